// Where the program's windows come up on a desktop of one or two screens:
// the geometry on its own, then the keeper on real windows over fake screens
// (the two monitors of one desktop side by side, the left one the primary,
// with a panel at its bottom).
#include "platform/WorkArea.h"
#include "support/RectText.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect &r, std::ostream *os) { *os << rectText(r); }
QT_END_NAMESPACE

namespace {

using platform::ScreenArea;

const ScreenArea Left{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984)};
const ScreenArea Right{QRect(1280, 0, 1280, 1024), QRect(1280, 0, 1280, 1024)};

TEST(ScreenPlacement, ScreenHoldingTheMostOfAWindow)
{
    const QList<ScreenArea> two = {Left, Right};
    const struct {
        QRect window;
        int screen;
    } cases[] = {
        {QRect(1502, 240, 600, 400), 1},
        {QRect(100, 100, 600, 400), 0},
        {QRect(1000, 0, 600, 400), 1},   // 280 on the left, 320 on the right
        {QRect(1000, 0, 500, 400), 0},   // 280 and 220
        {QRect(2600, 100, 600, 400), 1}, // beyond every screen: the nearest
        {QRect(-700, 100, 600, 400), 0},
        {QRect(1400, 2000, 600, 400), 1}, // below both, nearer the right one
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::screenHolding(two, c.window), c.screen) << rectText(c.window);
    EXPECT_EQ(platform::screenHolding({}, QRect(0, 0, 10, 10)), -1);
}

TEST(ScreenPlacement, FittedTheLeastWayIn)
{
    const QRect area(1280, 0, 1280, 1024);
    const struct {
        QRect window, fitted;
    } cases[] = {
        {QRect(1502, 240, 600, 400), QRect(1502, 240, 600, 400)},
        {QRect(2300, 240, 600, 400), QRect(1960, 240, 600, 400)},
        {QRect(1200, -30, 600, 400), QRect(1280, 0, 600, 400)},
        {QRect(1500, 900, 600, 400), QRect(1500, 624, 600, 400)},
        {QRect(1500, 100, 1400, 1100), QRect(1280, 0, 1400, 1100)}, // larger: its title bar in reach
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::fittedInto(c.window, area), c.fitted) << rectText(c.window);
}

TEST(ScreenPlacement, ClearOfWhatIsCovered)
{
    const QRect area(0, 0, 1280, 1024);
    // A window manager keeps a strip of 60 pixels of a parked window on
    // screen.
    const QRect strip(1220, 240, 60, 425);
    const struct {
        QList<QRect> covered;
        QSize size;
        QRect clear;
    } cases[] = {
        {{strip}, QSize(600, 400), QRect(0, 0, 1220, 1024)},
        {{QRect(1400, 240, 60, 400)}, QSize(600, 400), area}, // beyond the area: nothing to keep clear of
        {{}, QSize(600, 400), area},
        // Beside it there is too little room; below it there is enough.
        {{QRect(200, 0, 1080, 300)}, QSize(600, 400), QRect(0, 300, 1280, 724)},
        // Nowhere clear for that size: the largest part.
        {{QRect(200, 100, 1080, 800)}, QSize(600, 400), QRect(0, 0, 200, 1024)},
        // The whole area covered: the area, not nothing.
        {{QRect(-10, -10, 2000, 2000)}, QSize(600, 400), area},
        // Two strips, one above the other, at the right edge.
        {{strip, QRect(1230, 700, 50, 200)}, QSize(600, 400), QRect(0, 0, 1220, 1024)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::clearArea(area, c.covered, c.size), c.clear) << rectText(c.clear);
}

TEST(ScreenPlacement, CarriedToAnotherScreen)
{
    EXPECT_EQ(platform::carriedTo(QRect(100, 220, 600, 400), Left, Right), QRect(1380, 220, 600, 400));
    EXPECT_EQ(platform::carriedTo(QRect(1502, 240, 600, 400), Right, Left), QRect(222, 240, 600, 400));
}

// Real windows (drawn off screen) over the two fake monitors.
class WorkAreaKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setScreenAreas({Left, Right});
        keeper = std::make_unique<platform::WorkAreaKeeper>();
    }
    void TearDown() override
    {
        keeper.reset();
        platform::setScreenAreas({});
    }

    // A window as the program makes one, 600 by 400 with its frame: placed
    // (or not) before it shows.
    static std::unique_ptr<QWidget> window(const QRect *placed = nullptr, QWidget *owner = nullptr)
    {
        auto w = std::make_unique<QWidget>(owner, Qt::Window);
        sizeWithFrame(*w, QSize(600, 400));
        if (placed)
            w->move(placed->topLeft());
        return w;
    }
    static void sizeWithFrame(QWidget &w, const QSize &outer)
    {
        w.winId(); // the frame is known once the window exists
        w.resize(outer - (w.frameGeometry().size() - w.size()));
    }
    // The window, shown and made the active one, as the operator works in it.
    static void showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QApplication::processEvents();
    }

    std::unique_ptr<platform::WorkAreaKeeper> keeper;
};

// Kept inside the work area of the screen it is (mostly) on: a window on
// the right monitor stays there, one pushed partly off an edge comes back
// whole on that monitor. On one screen nothing changes: a window pushed
// partly off an edge comes back whole, in the work area.
TEST_F(WorkAreaKeeperTest, KeepsAWindowOnItsOwnScreen)
{
    const QList<ScreenArea> two = {Left, Right}, one = {Left};
    const struct {
        QList<ScreenArea> screens;
        QRect placed, shown;
    } cases[] = {
        {two, QRect(1502, 240, 600, 400), QRect(1502, 240, 600, 400)},
        {two, QRect(2300, 240, 600, 400), QRect(1960, 240, 600, 400)},   // past the right monitor's right edge
        {two, QRect(1600, 800, 600, 400), QRect(1600, 624, 600, 400)},   // below the right monitor
        {two, QRect(1000, 700, 600, 400), QRect(1280, 624, 600, 400)},   // more on the right than on the left
        {two, QRect(300, 800, 600, 400), QRect(300, 584, 600, 400)},     // above the left monitor's panel
        {two, QRect(-100, 100, 600, 400), QRect(0, 100, 600, 400)},
        {one, QRect(1000, 240, 600, 400), QRect(680, 240, 600, 400)},
        {one, QRect(100, 900, 600, 400), QRect(100, 584, 600, 400)},
        {one, QRect(1502, 240, 600, 400), QRect(680, 240, 600, 400)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screens.size() == 1 ? "one screen" : "two screens");
        platform::setScreenAreas(c.screens);
        const std::unique_ptr<QWidget> w = window(&c.placed);
        w->show();
        EXPECT_EQ(w->frameGeometry(), c.shown) << "placed at " << rectText(c.placed);
        // Hidden and shown again (as after a minimise): where it was.
        w->hide();
        w->show();
        EXPECT_EQ(w->frameGeometry(), c.shown) << "shown again, placed at " << rectText(c.placed);
    }
}

// A window opened from another opens on that window's screen, at the same
// place on it; once opened it comes back where the operator left it.
TEST_F(WorkAreaKeeperTest, OpensAWindowOnTheScreenOfTheWindowItIsOpenedFrom)
{
    const QRect mainPlace(1502, 240, 600, 400);
    const std::unique_ptr<QWidget> main = window(&mainPlace);
    showActive(*main);
    ASSERT_EQ(main->frameGeometry(), mainPlace);

    // Its stored place on the left monitor.
    const QRect stored(100, 220, 600, 400);
    const std::unique_ptr<QWidget> other = window(&stored);
    other->show();
    EXPECT_EQ(other->frameGeometry(), QRect(1380, 220, 600, 400));
    // Moved to the left monitor by the operator, hidden and shown again.
    other->move(200, 300);
    other->hide();
    other->show();
    EXPECT_EQ(other->frameGeometry(), QRect(200, 300, 600, 400));

    // Placed by nobody: the middle of the opener's screen.
    const std::unique_ptr<QWidget> unplaced = window();
    unplaced->show();
    EXPECT_EQ(unplaced->frameGeometry(), QRect(1280 + 340, 312, 600, 400));

    // The opener hidden as the opened one shows (a window that stands in
    // for it): still its screen.
    other->hide();
    unplaced->hide();
    const std::unique_ptr<QWidget> standIn = window(&stored);
    main->hide();
    standIn->show();
    EXPECT_EQ(standIn->frameGeometry(), QRect(1380, 220, 600, 400));
}

// Dialogs and boxes: over their owner (the toolkit's place) on its screen, a
// box without an owner on the screen of the window last worked in; a dialog
// is no window that others open from.
TEST_F(WorkAreaKeeperTest, DialogsAndBoxesOpenOnTheScreenOfTheirWindow)
{
    const QRect mainPlace(1502, 240, 600, 400);
    const std::unique_ptr<QWidget> main = window(&mainPlace);
    showActive(*main);

    QDialog dialog(main.get());
    sizeWithFrame(dialog, QSize(300, 200));
    showActive(dialog);
    EXPECT_TRUE(QRect(1280, 0, 1280, 1024).contains(dialog.frameGeometry())) << rectText(dialog.frameGeometry());

    QMessageBox box;
    box.setText(QStringLiteral("Stand by"));
    box.show();
    EXPECT_TRUE(QRect(1280, 0, 1280, 1024).contains(box.frameGeometry())) << rectText(box.frameGeometry());
}

// A parked window lies beyond the rightmost screen, but for the one column
// that tells a window manager which screen to keep it at; what the manager
// keeps of it on screen, windows shown there move clear of, frames counted.
TEST_F(WorkAreaKeeperTest, ParkedWindowBeyondTheDesktopAndWindowsClearOfItsStrip)
{
    const QRect mainPlace(600, 240, 600, 400);
    const std::unique_ptr<QWidget> main = window(&mainPlace);
    main->show();
    platform::parkBeyondWorkArea(main.get());
    EXPECT_EQ(main->frameGeometry().left(), 2559) << rectText(main->frameGeometry());
    EXPECT_TRUE(platform::isParked(main.get()));

    // A window placed below the parked one, before and after a window
    // manager pulls 60 pixels of it back on screen.
    const QRect below(main->x(), 550, 600, 400);
    const std::unique_ptr<QWidget> before = window(&below);
    before->show();
    EXPECT_TRUE(Right.workArea.contains(before->frameGeometry())) << rectText(before->frameGeometry());
    main->move(2500, 240);
    ASSERT_TRUE(platform::isParked(main.get()));
    const QRect strip = main->frameGeometry() & Right.geometry;
    ASSERT_FALSE(strip.isEmpty());
    for (QWidget *w : {before.get(), window(&below).release()}) {
        w->show();
        EXPECT_TRUE(Right.workArea.contains(w->frameGeometry())) << rectText(w->frameGeometry());
        EXPECT_FALSE(w->frameGeometry().intersects(strip)) << rectText(w->frameGeometry());
        if (w != before.get())
            delete w;
    }
    // Brought back: parked no longer, whole on its screen.
    platform::fitIntoWorkArea(main.get());
    EXPECT_FALSE(platform::isParked(main.get()));
    EXPECT_TRUE(Right.workArea.contains(main->frameGeometry())) << rectText(main->frameGeometry());
}

} // namespace
