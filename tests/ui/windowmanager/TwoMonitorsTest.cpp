// The program's windows on two monitors under a window manager: each stays
// on the monitor it is on, through a minimise and a hide, a window opened
// from another opens on that one's monitor, and a window beside a parked one
// keeps clear of the strip of it that the manager leaves on screen.
#include "DesktopFixture.h"

#include "platform/WorkArea.h"
#include "support/EventPump.h"

#include <QWidget>

#include <memory>

namespace {

class TwoMonitors : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        keeper = std::make_unique<platform::WorkAreaKeeper>();
    }

    // Shown and worked in by the operator (the manager gives it the focus).
    static bool showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        return framedOnScreen(w) && pumpUntil([&] { return w.isActiveWindow(); });
    }

    std::unique_ptr<platform::WorkAreaKeeper> keeper;
};

TEST_F(TwoMonitors, WindowsStayOnTheMonitorTheyAreOn)
{
    // The first window, partly below and beyond the right monitor, placed
    // before any frame is known: whole on that monitor, frame and all.
    {
        const std::unique_ptr<QWidget> first = window(QStringLiteral("First"), QPoint(2300, 900));
        first->show();
        ASSERT_TRUE(framedOnScreen(*first));
        EXPECT_TRUE(pumpUntil([&] {
            const QRect r = onScreen(QStringLiteral("First"));
            return RightMonitor.contains(r) && r.right() == RightMonitor.right() && r.bottom() == RightMonitor.bottom();
        })) << rectText(onScreen(QStringLiteral("First")));
    }
    // The main window put on the right monitor.
    const std::unique_ptr<QWidget> main = window(QStringLiteral("Main"), QPoint(1502, 240));
    ASSERT_TRUE(showActive(*main));
    EXPECT_TRUE(pumpUntil([&] { return onScreen(QStringLiteral("Main")).topLeft() == QPoint(1502, 240); }))
        << rectText(onScreen(QStringLiteral("Main")));

    // Minimised and restored: where it was.
    main->showMinimized();
    ASSERT_TRUE(pumpUntil([&] { return onScreen(QStringLiteral("Main")).isNull(); }));
    main->showNormal();
    main->activateWindow();
    ASSERT_TRUE(framedOnScreen(*main));
    EXPECT_TRUE(pumpUntil([&] { return onScreen(QStringLiteral("Main")).topLeft() == QPoint(1502, 240); }))
        << "restored at " << rectText(onScreen(QStringLiteral("Main")));

    // A window opened from it, stored at a place on the left monitor: at
    // that place on the right one, frame and all on the monitor.
    const std::unique_ptr<QWidget> logger = window(QStringLiteral("Logger"), QPoint(100, 220));
    logger->show();
    ASSERT_TRUE(framedOnScreen(*logger));
    EXPECT_TRUE(pumpUntil([&] { return onScreen(QStringLiteral("Logger")).topLeft() == QPoint(1380, 220); }))
        << rectText(onScreen(QStringLiteral("Logger")));
    saveScreenshot(QStringLiteral("two_monitors.png"));

    // Pushed partly off the right monitor's right edge, hidden and shown
    // again: back whole on that monitor, at its right edge.
    logger->move(2300, 300);
    ASSERT_TRUE(pumpUntil([&] { return onScreen(QStringLiteral("Logger")).left() == 2300; }))
        << rectText(onScreen(QStringLiteral("Logger")));
    logger->hide();
    ASSERT_TRUE(pumpUntil([&] { return onScreen(QStringLiteral("Logger")).isNull(); }));
    logger->show();
    ASSERT_TRUE(framedOnScreen(*logger));
    EXPECT_TRUE(pumpUntil([&] {
        const QRect r = onScreen(QStringLiteral("Logger"));
        return RightMonitor.contains(r) && r.right() == RightMonitor.right();
    })) << rectText(onScreen(QStringLiteral("Logger")));
}

// A network station's window parked beyond the desktop: the manager keeps a
// strip of it on the right monitor; a window opened below it comes up on that
// monitor, clear of the strip, with the manager's frame counted (the window
// is placed before the manager has framed it).
TEST_F(TwoMonitors, WindowBelowAParkedWindowKeepsClearOfItsStrip)
{
    const std::unique_ptr<QWidget> main = window(QStringLiteral("Parked"), QPoint(400, 240));
    platform::parkBeyondWorkArea(main.get());
    main->show();
    ASSERT_TRUE(framedOnScreen(*main));
    // What the manager keeps of it on screen, if anything.
    pumpUntil([&] { return onScreen(QStringLiteral("Parked")).left() < 2560; }, 5000);
    const QRect parked = onScreen(QStringLiteral("Parked"));
    EXPECT_GE(parked.left(), 2560 - parked.width() / 4) << "mostly out of sight: " << rectText(parked);
    const QRect strip = parked & RightMonitor;

    const std::unique_ptr<QWidget> logger = window(QStringLiteral("Logger"), QPoint(main->x(), main->y() + 310));
    logger->show();
    ASSERT_TRUE(framedOnScreen(*logger));
    EXPECT_TRUE(pumpUntil([&] {
        const QRect r = onScreen(QStringLiteral("Logger"));
        return RightMonitor.contains(r) && !r.intersects(strip);
    })) << rectText(onScreen(QStringLiteral("Logger"))) << " beside " << rectText(strip);
    saveScreenshot(QStringLiteral("two_monitors_parked.png"));
}

} // namespace
