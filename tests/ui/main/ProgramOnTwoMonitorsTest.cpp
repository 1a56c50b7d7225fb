// The real program on one desktop of two monitors side by side under a
// window manager: its windows stay on the monitor the operator put the main
// window on.
#include "dfsim/DfSimulator.h"
#include "support/ProgramProcess.h"
#include "support/RectText.h"
#include "support/Screenshots.h"
#include "support/VirtualDisplay.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QString MainTitle = QStringLiteral(" Tarvix2b - Remote Operation for VYR-7070B Processor & Host Receiver");
const QString LoggerTitle = QStringLiteral("Logger");
const QRect RightMonitor(1280, 0, 1280, 1024);

// The main window stored on the right monitor at 1502,240, the logger shown
// from the start below it: both come up on the right monitor, and the main
// window comes back where it was after a minimise.
TEST(ProgramOnTwoMonitors, WindowsStayOnTheRightMonitor)
{
    REQUIRE_WINDOW_MANAGER_TOOLS();
    VirtualDisplay display(QSize(2560, 1024));
    ASSERT_TRUE(display.isValid());
    ASSERT_TRUE(display.splitIntoMonitors(2));
    ASSERT_TRUE(display.startWindowManager());
    dfsim::DfSimulator sim;
    ProgramProcess p;
    ASSERT_TRUE(p.isValid());
    ASSERT_TRUE(sim.isValid());
    p.writeFile(QStringLiteral("SerialPorts.ini"), "COM1=" + sim.slavePath().toLocal8Bit() + "\r\n");
    p.setMainSetting(QStringLiteral("CenterOnScreen"), QStringLiteral("0"));
    p.setMainSetting(QStringLiteral("MainLeft"), QStringLiteral("22530")); // 1502 pixels
    p.setMainSetting(QStringLiteral("MainTop"), QStringLiteral("3600"));   // 240 pixels
    for (const char *name : {"Logger.ini", "Logger.bak"}) {
        QByteArray ini = p.readFile(QLatin1String(name));
        ini.replace("LoggerFeaturesEnabled=0", "LoggerFeaturesEnabled=1")
            .replace("LoggerVisibleAtStartup=0", "LoggerVisibleAtStartup=1");
        p.writeFile(QLatin1String(name), ini);
    }
    p.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setEnvironment(QStringLiteral("DISPLAY"), display.name());
    const auto shown = [&](const QString &title) { return display.windowGeometry(title); };

    p.start();
    ASSERT_TRUE(p.pumpUntil([&] { return !shown(MainTitle).isNull() && !shown(LoggerTitle).isNull(); }, 60000))
        << display.windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.pumpUntil([&] { return shown(MainTitle).topLeft() == QPoint(1502, 240); }, 10000)) << rectText(shown(MainTitle));
    EXPECT_TRUE(p.pumpUntil([&] { return RightMonitor.contains(shown(LoggerTitle)); }, 10000)) << rectText(shown(LoggerTitle));
    // The picture once both windows are drawn (their menu bar and frames
    // are light, the screen's background black).
    QImage picture;
    const auto drawn = [&](const QRect &outer) { return picture.pixel(outer.topLeft() + QPoint(12, 40)) != qRgb(0, 0, 0); };
    EXPECT_TRUE(p.pumpUntil(
        [&] {
            picture = display.screenshot();
            return drawn(shown(MainTitle)) && drawn(shown(LoggerTitle));
        },
        10000));
    EXPECT_TRUE(picture.save(screenshotPath(QStringLiteral("program_two_monitors.png"))));

    ASSERT_TRUE(display.minimise(MainTitle));
    ASSERT_TRUE(p.pumpUntil([&] { return shown(MainTitle).isNull(); }, 10000));
    ASSERT_TRUE(display.restore(MainTitle));
    ASSERT_TRUE(p.pumpUntil([&] { return !shown(MainTitle).isNull(); }, 10000));
    EXPECT_TRUE(p.pumpUntil([&] { return shown(MainTitle).topLeft() == QPoint(1502, 240); }, 10000))
        << "restored at " << rectText(shown(MainTitle));
}

} // namespace
