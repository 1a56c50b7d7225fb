#pragma once
// Tests of the program's windows under a real window manager: the test
// program runs on a desktop of its own, one X display of two monitors side by
// side (a 2560 by 1024 screen split into two of 1280 by 1024, the left one
// the primary) managed by openbox, set up before the application connects.
#include "support/RectText.h"
#include "support/VirtualDisplay.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <memory>

class QWidget;

// The desktop, or nullptr when it could not be set up; then why not.
const VirtualDisplay *desktop();
QString desktopProblem();

class DesktopTest : public ::testing::Test {
protected:
    // Without the desktop a test cannot run.
    void SetUp() override
    {
        if (!desktop())
            SKIP_OR_FAIL_IF(desktopProblem());
    }

    static constexpr QRect LeftMonitor{0, 0, 1280, 1024};
    static constexpr QRect RightMonitor{1280, 0, 1280, 1024};

    // A window of the program, of that title and size, placed there before
    // it shows.
    static std::unique_ptr<QWidget> window(const QString &title, const QPoint &placed, const QSize &size = QSize(600, 400));

    // Where the window manager shows the window of that title, frame
    // included; a null rectangle while it shows none.
    static QRect onScreen(const QString &title);
    // Waits until the window manager shows the window, framed; false when
    // it never does.
    static testing::AssertionResult framedOnScreen(const QWidget &window);
    // Titles of the shown windows, the lowest first.
    static QStringList stacking();
    // Whether the window of the first title lies above that of the second.
    static bool above(const QString &upper, const QString &lower);
    static void saveScreenshot(const QString &name);
};
