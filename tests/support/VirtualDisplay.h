#pragma once
// A private X display (Xvfb) for tests that need a real window system: a
// program started on it shows its windows there, and the test can find them
// by title and type keys into them. A test where the screens or the window
// manager matter splits the screen into monitors and starts a window manager
// on it.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

struct _XDisplay;
using Display = struct _XDisplay;

class VirtualDisplay {
public:
    // Starts the server with one screen of that size; isValid() tells
    // whether it runs.
    explicit VirtualDisplay(const QSize &screenSize = QSize(1280, 1024));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Whether an X server program is installed at all.
    static bool available();
    // Why a test of monitors and a window manager cannot run here: the
    // programs it needs (the X server, xrandr, openbox, xdotool) that are not
    // installed; empty when it can.
    static QString missingWindowManagerTools();
    bool isValid() const { return !m_name.isEmpty(); }
    // The display name for DISPLAY (":N").
    QString name() const { return m_name; }

    // Splits the screen into that many monitors of equal width side by
    // side, the left one the primary, as one desktop over several monitors
    // shows to programs started afterwards. False when it could not.
    bool splitIntoMonitors(int count) const;
    // Starts a window manager (openbox) and waits until it manages the
    // screen; it frames and places the windows from then on, and ends with
    // the display. False when it could not.
    bool startWindowManager();
    // Runs a tool of the X server (xrandr, xdotool) on the display to its
    // end: its output, or a null array when it failed.
    QByteArray run(const QString &program, const QStringList &arguments) const;

    // Titles of the top-level windows that are on the screen, in their
    // stacking order, the lowest first.
    QStringList windowTitles() const;
    // Where the shown top-level windows of that title lie on the screen,
    // outer edges (a window manager's frame included), in the window
    // system's order.
    QList<QRect> windowGeometries(const QString &windowTitle) const;
    // The first of them; a null rectangle while none shows.
    QRect windowGeometry(const QString &windowTitle) const;
    // Minimises the shown top-level window of that title, as its title bar's
    // button does, and restores it, as a click on its taskbar entry does
    // (both through the window manager). False when there is no such window.
    bool minimise(const QString &windowTitle) const;
    bool restore(const QString &windowTitle) const;
    // Presses and releases the left mouse button at a point of the screen,
    // as a hand does (the window manager sees it). False when it could not.
    bool click(const QPoint &at) const;
    // The whole screen as it shows now.
    QImage screenshot() const;
    // Presses a key (an X key name such as "Escape") in the shown top-level
    // window of that title once it has the keyboard focus, holds it for a
    // moment as a hand does, and releases it, as the window system delivers
    // a typed key. False when no such window shows or the focus does not
    // come to it.
    bool typeKey(const QString &windowTitle, const char *keyName) const;
    // Asks the shown top-level window of that title to close, as its close
    // box does. False when no such window shows.
    bool closeWindow(const QString &windowTitle) const;

private:
    // The one connection the questions about the screen go through (a
    // connection for each look would use up the server's connections while a
    // test looks again and again).
    Display *queries() const;

    mutable Display *m_queries = nullptr;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_name;
};

// A test that cannot run here, for the reason given (empty: it can). In CI,
// which installs what the tests need (scripts/deps.sh), that fails the test;
// on a machine without it, the test is skipped, saying why.
#define SKIP_OR_FAIL_IF(problem)                                                                                        \
    do {                                                                                                               \
        const QString problem_ = (problem);                                                                            \
        if (!problem_.isEmpty()) {                                                                                     \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                FAIL() << problem_.toStdString();                                                                      \
            GTEST_SKIP() << problem_.toStdString();                                                                    \
        }                                                                                                              \
    } while (false)

// In a test that needs monitors and a window manager.
#define REQUIRE_WINDOW_MANAGER_TOOLS() SKIP_OR_FAIL_IF(VirtualDisplay::missingWindowManagerTools())
