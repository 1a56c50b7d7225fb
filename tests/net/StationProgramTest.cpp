// The real program as a network station (started with "-i7") against two
// simulated masters on loopback, with the simulated DF processor streaming
// bearings, on a virtual display where a stand-in shows the local master's
// workstation window.
#include "dfsim/DfSimulator.h"
#include "support/ProgramProcess.h"
#include "support/RectText.h"
#include "support/Screenshots.h"
#include "support/VirtualDisplay.h"
#include "testmaster/TestMaster.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using testmaster::TestMaster;

constexpr int Station = 7;

class StationProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!VirtualDisplay::available())
            GTEST_SKIP() << "no virtual display server";
        ASSERT_TRUE(display.isValid());
        ASSERT_TRUE(p.isValid());
        ASSERT_TRUE(sim.isValid());
        ASSERT_TRUE(local.listen());
        ASSERT_TRUE(remote.listen());
        p.writeFile(QStringLiteral("SerialPorts.ini"), "COM1=" + sim.slavePath().toLocal8Bit() + "\r\n");
        p.setMainSetting(QStringLiteral("NetEnabled"), QStringLiteral("1"));
        p.setMainSetting(QStringLiteral("NetDecimationFactor"), QStringLiteral("1"));
        // Written differently by the shutdown: the saved file shows it ran.
        p.setMainSetting(QStringLiteral("VolPreset"), QStringLiteral("7"));
        // The remote master is reached by its host name.
        p.writeFile(QStringLiteral("QJ.INI"),
                    testmaster::StationFile({{1, local.name(), QStringLiteral("127.0.0.1"), local.port()},
                                             {2, remote.name(), QStringLiteral("localhost"), remote.port()}},
                                            Station, Station, QStringLiteral("Site Seven")));
        p.setEnvironment(QStringLiteral("DISPLAY"), display.name());
        // The local master's workstation window.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display.name());
        workstation.setProcessEnvironment(env);
        workstation.start(QStringLiteral(TARVIX_MASTERWINDOW_PATH), {TestMaster::WorkstationTitle(local.name(), local.id())});
        ASSERT_TRUE(workstation.waitForReadyRead(20000));
        ASSERT_TRUE(pumpUntil(
            [&] { return display.windowTitles().contains(TestMaster::WorkstationTitle(local.name(), local.id())); }, 10000));
    }

    void TearDown() override
    {
        workstation.kill();
        workstation.waitForFinished(5000);
    }

    bool pumpUntil(const std::function<bool()> &done, int limitMs) { return p.pumpUntil(done, limitMs); }

    // The logger shown from the start.
    void showLoggerAtStart()
    {
        for (const char *name : {"Logger.ini", "Logger.bak"}) {
            QByteArray ini = p.readFile(QLatin1String(name));
            ini.replace("LoggerFeaturesEnabled=0", "LoggerFeaturesEnabled=1")
                .replace("LoggerVisibleAtStartup=0", "LoggerVisibleAtStartup=1");
            p.writeFile(QLatin1String(name), ini);
        }
    }
    // The main window is the larger of the two windows of the station's
    // title (the other gives it its taskbar button).
    QRect mainWindow()
    {
        QRect largest;
        for (const QRect &r : display.windowGeometries(StationTitle))
            if (r.height() > largest.height())
                largest = r;
        return largest;
    }
    QRect logger() { return display.windowGeometry(QStringLiteral("Logger")); }
    // "Show Config" from the paired local master.
    void showConfigFromTheMaster()
    {
        local.startHeartbeat(Station, 5, 2000);
        local.sendPairing(Station, 5);
        ASSERT_TRUE(pumpUntil([&] { return pairedWith(local) == 1; }, 10000));
        local.sendCtrl(Station, QStringLiteral("butServiceModeShow"), -1,
                       {{QStringLiteral("SyncToMaster"), true}, {QStringLiteral("Value"), true}});
    }
    const QString StationTitle = QStringLiteral("REZurodedu - Site: Site Seven (007)");
    const QRect screen{0, 0, 1280, 1024}; // no panels on this display

    static QList<QJsonObject> ctrlOf(const TestMaster &m, const QString &name)
    {
        QList<QJsonObject> out;
        for (const TestMaster::Item &i : m.packets(QStringLiteral("CTRL")))
            if (i.packet.value(QStringLiteral("CtrlName")).toString() == name)
                out << i.packet;
        return out;
    }
    // The caption a control last reported to the master.
    static QString reportedCaption(const TestMaster &m, const QString &name)
    {
        const QList<QJsonObject> reports = ctrlOf(m, name);
        return reports.isEmpty() ? QString() : reports.last().value(QStringLiteral("Caption")).toString();
    }
    static int pairedWith(const TestMaster &m)
    {
        return m.packets(QStringLiteral("CRC32")).last().packet.value(QStringLiteral("MasterPairedStationID")).toInt();
    }

    VirtualDisplay display;
    ProgramProcess p;
    dfsim::DfSimulator sim;
    TestMaster local{1, QStringLiteral("Local Master")};
    TestMaster remote{2, QStringLiteral("Remote Master")};
    QProcess workstation;
};

TEST_F(StationProgram, WorksForItsMastersAndEndsWithTheWorkstation)
{
    p.start({QStringLiteral("-i7")});

    // ---- both masters connected, bearing lines with the station's ID,
    // keep-alives every 1.2 s with the check value of no following control.
    // A loaded machine only delays the station's timer, so the period shows
    // as the least time each keep-alive needs since the masters' start; that
    // it is exactly every twelfth tick is counted in ticks by the station's
    // own tests.
    ASSERT_TRUE(pumpUntil(
        [&] {
            return local.keepAlives().size() >= 3 && remote.keepAlives().size() >= 3 && local.lines('B').size() >= 10
                && remote.lines('B').size() >= 10;
        },
        90000))
        << "keep-alives " << local.keepAlives().size() << "/" << remote.keepAlives().size() << ", bearing lines "
        << local.lines('B').size() << "/" << remote.lines('B').size();
    for (const TestMaster *m : {&local, &remote}) {
        const QByteArray line = m->lines('B').last().bytes;
        EXPECT_EQ(line.size(), 17) << line.toStdString();
        EXPECT_EQ(line.at(1), char(Station));
        const QList<TestMaster::KeepAlive> k = m->keepAlives();
        for (qsizetype i = 0; i < k.size(); ++i) {
            EXPECT_EQ(k[i].crc, QStringLiteral("C63AE6DD4FC9F9DDA66970E827D13F7C73FE841C"));
            EXPECT_GE(k[i].ms, (i + 1) * 1100) << "keep-alive " << i + 1 << " came too soon";
        }
    }
    EXPECT_TRUE(local.packets(QStringLiteral("CRC32"))
                    .last()
                    .bytes.startsWith(
                        R"(R{"Rev":2,"FromID":7,"ToID":[999],"Cmd":"CRC32","MasterPairedStationID":999,"Priority":0,"CRC":")"));

    // ---- the local master pairs and takes three controls
    local.startHeartbeat(Station, 5, 2000);
    local.sendPairing(Station, 5);
    ASSERT_TRUE(pumpUntil([&] { return pairedWith(local) == 1; }, 10000));
    for (const char *name : {"cboAntBand", "cmdDFMode", "lblAvg"})
        local.follow(Station, QLatin1String(name), -1);
    ASSERT_TRUE(pumpUntil([&] { return local.packets(QStringLiteral("CTRL")).size() >= 3; }, 10000));

    // ---- a DF setting from the master reaches the processor
    sim.clearCommands();
    local.sendCtrl(Station, QStringLiteral("cboAntBand"), -1, {{QStringLiteral("ListIndex"), 1}});
    ASSERT_TRUE(pumpUntil([&] { return sim.commands().contains(QStringLiteral("BAND=02")); }, 10000))
        << sim.commands().join(' ').toStdString();

    // ---- a change made by the station itself goes back as CTRL: the DF
    // on/off button pressed by the master changes its own caption
    local.sendCtrl(Station, QStringLiteral("cmdDFMode"), -1, {{QStringLiteral("Value"), true}});
    ASSERT_TRUE(
        pumpUntil([&] { return reportedCaption(local, QStringLiteral("cmdDFMode")) == QLatin1String("Enabl&e"); }, 10000));
    EXPECT_EQ(ctrlOf(local, QStringLiteral("cmdDFMode")).last().value(QStringLiteral("ToID")).toArray(), QJsonArray{1});
    // Pressed again: DF operation back on, the bearing lines with it.
    local.sendCtrl(Station, QStringLiteral("cmdDFMode"), -1, {{QStringLiteral("Value"), true}});
    ASSERT_TRUE(
        pumpUntil([&] { return reportedCaption(local, QStringLiteral("cmdDFMode")) == QLatin1String("Disabl&e"); }, 10000));

    // ---- the keep-alives carry the check value the master computes
    local.clearReceived();
    ASSERT_TRUE(pumpUntil([&] { return local.keepAlives().size() >= 3; }, 10000));
    for (const TestMaster::KeepAlive &k : local.keepAlives().mid(1)) {
        EXPECT_FALSE(k.pending);
        EXPECT_EQ(k.crc, k.expected);
    }

    // ---- the station's warning goes to the masters, not on screen
    // (The processor leaves the read-back unanswered.)
    sim.setUnanswered({QStringLiteral("STATUS")});
    local.sendCtrl(Station, QStringLiteral("cboAntBand"), -1, {{QStringLiteral("ListIndex"), 0}});
    ASSERT_TRUE(pumpUntil(
        [&] {
            return !local.packets(QStringLiteral("EVENT_MBOX")).isEmpty()
                && !remote.packets(QStringLiteral("EVENT_MBOX")).isEmpty();
        },
        20000));
    const QJsonObject box = local.packets(QStringLiteral("EVENT_MBOX")).first().packet;
    EXPECT_TRUE(box.value(QStringLiteral("Prompt"))
                    .toString()
                    .endsWith(QStringLiteral("WARNING\r\rCould not confirm Antenna Band setting.")))
        << box.value(QStringLiteral("Prompt")).toString().toStdString();
    EXPECT_EQ(box.value(QStringLiteral("ToID")).toArray(), QJsonArray{1});
    EXPECT_EQ(box.value(QStringLiteral("Title")).toString(), QStringLiteral("Hardware Communication"));
    sim.setUnanswered({});

    // ---- the master's box is shown on the station without waiting
    local.sendEventMbox(Station, QStringLiteral("Stand by"), 64, QStringLiteral("Master"));
    ASSERT_TRUE(pumpUntil([&] { return p.messageBoxes().contains(QStringLiteral("Master\t64\tStand by")); }, 10000))
        << p.messageBoxes().join('|').toStdString();

    // ---- hostile packets from both masters, then a good request
    for (const testmaster::Hostile &h : testmaster::HostilePackets(Station, 1)) {
        local.sendRaw(h.bytes + "\r\n");
        remote.sendRaw(h.bytes + "\r\n");
    }
    const qsizetype replies = ctrlOf(local, QStringLiteral("lblAvg")).size();
    local.sendCtrl(Station, QStringLiteral("lblAvg"), -1, {{QStringLiteral("Caption"), QJsonValue::Null}});
    ASSERT_TRUE(pumpUntil([&] { return ctrlOf(local, QStringLiteral("lblAvg")).size() > replies; }, 30000));
    const qsizetype lines = local.lines('B').size();
    ASSERT_TRUE(pumpUntil([&] { return local.lines('B').size() > lines + 10; }, 10000)) << "the bearing stream stopped";
    EXPECT_EQ(p.messageBoxes(), QStringList{QStringLiteral("Master\t64\tStand by")});

    // ---- the workstation window closes: the station's shutdown runs
    // Timed from before the window goes, so that a slow test process cannot
    // shorten what the station is seen to take; a loaded machine can only
    // lengthen it, up to the limit of the wait.
    QElapsedTimer gone;
    gone.start();
    workstation.terminate();
    ASSERT_TRUE(workstation.waitForFinished(10000));
    ASSERT_TRUE(p.waitForExit(20000)) << "the station did not end";
    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.process().exitCode(), 0);
    // The normal shutdown: its 5 s drain, and the presets written.
    EXPECT_GE(gone.elapsed(), 4500);
    EXPECT_TRUE(p.readFile(QStringLiteral("Tarvix2.ini")).contains("\r\nVolPreset=007\r\n")) << "presets not saved";
    EXPECT_TRUE(pumpUntil([&] { return !local.connected() && !remote.connected(); }, 5000));
}

// Every window the station shows lies wholly in the work area: the logger,
// shown from the start below the parked main window, and the main window
// when "Show Config" brings it back, grown taller by its station list than
// when its place was first worked out. Parked, the main window lies beyond
// the right edge.
TEST_F(StationProgram, ShowsItsWindowsInTheWorkArea)
{
    showLoggerAtStart();
    // The station's windows on the display.
    p.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.start({QStringLiteral("-i7")});
    ASSERT_TRUE(pumpUntil([&] { return !local.keepAlives().isEmpty() && !logger().isNull(); }, 60000));
    EXPECT_TRUE(screen.contains(logger())) << rectText(logger());
    EXPECT_GE(mainWindow().left(), screen.right() + 1) << "parked: " << rectText(mainWindow());

    showConfigFromTheMaster();
    ASSERT_TRUE(pumpUntil([&] { return screen.contains(mainWindow()); }, 10000)) << rectText(mainWindow());
    const QRect shown = mainWindow();
    EXPECT_NEAR(shown.center().x(), screen.center().x(), 2) << rectText(shown);
    EXPECT_TRUE(display.screenshot().save(screenshotPath(QStringLiteral("mode2_screen_show_config.png"))));
}

// Under a window manager, which frames the windows and keeps a strip of the
// parked main window on screen: the logger, shown from the start, lies
// wholly on the screen, its frame included, and clear of that strip (its
// close box and buttons are not under it); "Show Config" brings the main
// window back whole.
TEST_F(StationProgram, ShowsItsWindowsClearOfTheParkedWindowUnderAWindowManager)
{
    REQUIRE_WINDOW_MANAGER_TOOLS();
    ASSERT_TRUE(display.startWindowManager());
    showLoggerAtStart();
    p.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.start({QStringLiteral("-i7")});
    // Parked: the manager keeps a strip of it on screen.
    ASSERT_TRUE(pumpUntil([&] { return !local.keepAlives().isEmpty() && !logger().isNull() && !mainWindow().isNull(); }, 60000));
    ASSERT_TRUE(pumpUntil([&] { return mainWindow().intersects(screen); }, 10000)) << rectText(mainWindow());
    const QRect strip = mainWindow() & screen;
    EXPECT_LE(strip.width(), mainWindow().width() / 4) << "parked: " << rectText(mainWindow());
    EXPECT_TRUE(pumpUntil([&] { return screen.contains(logger()) && !logger().intersects(strip); }, 10000))
        << rectText(logger()) << " beside " << rectText(strip);
    EXPECT_TRUE(display.screenshot().save(screenshotPath(QStringLiteral("mode2_openbox_logger.png"))));

    showConfigFromTheMaster();
    EXPECT_TRUE(pumpUntil([&] { return screen.contains(mainWindow()); }, 10000)) << rectText(mainWindow());
}

} // namespace
