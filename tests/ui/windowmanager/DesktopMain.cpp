// The test program's own start: the desktop first, then the application on
// it.
#include "DesktopFixture.h"

#include "support/EventPump.h"
#include "support/QtMessageFilter.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

#include <memory>

namespace {
// Points at the display owned by main, set only once the X server, the two-monitor split and the
// window manager have all come up.
VirtualDisplay *g_desktop = nullptr;
// Why the desktop is missing; stays empty when it exists or when tests are only being listed.
QString g_problem;
} // namespace

const VirtualDisplay *desktop() { return g_desktop; }
QString desktopProblem() { return g_problem; }

// The window is parentless and not yet shown, so the move is a placement request the window
// manager sees when the caller shows it.
std::unique_ptr<QWidget> DesktopTest::window(const QString &title, const QPoint &placed, const QSize &size)
{
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window);
    w->setWindowTitle(title);
    w->resize(size);
    w->move(placed);
    return w;
}

// Dereferences the desktop unchecked; DesktopTest::SetUp skips or fails every test that has none.
QRect DesktopTest::onScreen(const QString &title) { return g_desktop->windowGeometry(title); }

testing::AssertionResult DesktopTest::framedOnScreen(const QWidget &window)
{
    const auto exposed = [&] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    if (pumpUntil([&] {
            // The manager's frame is larger than the window.
            const QRect outer = onScreen(window.windowTitle());
            // A window not yet framed is reported at its own size, e.g. 600 by 400; only a larger
            // rectangle shows the manager's frame around it.
            return window.isVisible() && exposed() && !outer.isNull() && outer.size() != window.size();
        }))
        return testing::AssertionSuccess();
    // On timeout the message records visibility, exposure, Qt's and the server's geometry and the
    // stacking, to tell which step never happened.
    return testing::AssertionFailure() << window.windowTitle().toStdString() << (window.isVisible() ? " visible" : " hidden")
                                       << (exposed() ? ", exposed" : ", not exposed") << ", at " << rectText(window.geometry())
                                       << " in a frame at " << rectText(window.frameGeometry()) << ", on screen at "
                                       << rectText(onScreen(window.windowTitle())) << "; shown: "
                                       << stacking().join(QLatin1Char('|')).toStdString();
}

QStringList DesktopTest::stacking() { return g_desktop->windowTitles(); }

bool DesktopTest::above(const QString &upper, const QString &lower)
{
    const QStringList order = stacking();
    const qsizetype u = order.indexOf(upper), l = order.indexOf(lower);
    // Titles run lowest first, so the higher index lies above; a title not shown gives false.
    return u >= 0 && l >= 0 && u > l;
}

void DesktopTest::saveScreenshot(const QString &name)
{
    // Every window shown and drawn as it is now, and the drawing with the X
    // server (a round trip on the program's own connection) before the
    // picture.
    pumpUntil([] {
        // Keeps pumping while any visible top-level window still lacks an exposed native window.
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !(w->windowHandle() && w->windowHandle()->isExposed()))
                return false;
        return true;
    });
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
    // The input-focus request's reply returns only after the server has handled the earlier
    // drawing requests; the reply is freed with free, as xcb requires.
    if (const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
    EXPECT_TRUE(g_desktop->screenshot().save(screenshotPath(name)));
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Only listing the tests needs no desktop.
    std::unique_ptr<VirtualDisplay> display;
    // Listing only prints test names, so no X server is started for it.
    if (!GTEST_FLAG_GET(list_tests)) {
        g_problem = VirtualDisplay::missingWindowManagerTools();
        if (g_problem.isEmpty()) {
            display = std::make_unique<VirtualDisplay>(QSize(2560, 1024));
            if (!display->isValid())
                g_problem = QStringLiteral("the X server did not start");
            else if (!display->splitIntoMonitors(2))
                g_problem = QStringLiteral("the screen could not be split into two monitors");
            else if (!display->startWindowManager())
                g_problem = QStringLiteral("the window manager did not start");
            else
                g_desktop = display.get();
        }
    }
    if (g_desktop) {
        // These take effect only because they are set before QApplication is constructed and picks
        // its platform plugin.
        qputenv("DISPLAY", g_desktop->name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        // The private desktop has no session bus; none is to be started for
        // it through the display either.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    } else {
        // Without a desktop the application still starts offscreen, so each test can skip or fail
        // in its SetUp.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QtMessageFilter quietPlugin;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvix2"));
    const int result = RUN_ALL_TESTS();
    // The display is destroyed when main returns, so the global must not point at it past this
    // point.
    g_desktop = nullptr;
    return result;
}
