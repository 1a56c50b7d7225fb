// The real program as a process: how it ends when its settings cannot be
// used, how it closes on a stop request from the system, Esc at the splash,
// and the serial ports released at every end.
#include "dfsim/DfSimulator.h"
#include "rxsim/RxSimulator.h"
#include "support/ProgramProcess.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

const QString SettingsFatal = QStringLiteral(
    "Fatal Error\t16\tAn error occured while retrieving data from 'Tarvix2.ini' file. Tarvix2 is going to close. Please "
    "check that the software is correctly installed in the computer.");

// A simulated DF processor mapped as COM1 of the program's folder.
void mapSimulator(ProgramProcess &p, const dfsim::DfSimulator &sim)
{
    p.writeFile(QStringLiteral("SerialPorts.ini"), "COM1=" + sim.slavePath().toLocal8Bit() + "\r\n");
}

// The program is running: after the first status read the bearing output
// was started again.
bool running(const dfsim::DfSimulator &sim)
{
    const QStringList c = sim.commands();
    const qsizetype status = c.indexOf(QStringLiteral("STATUS"));
    return status >= 0 && c.indexOf(QStringLiteral("START"), status) > status;
}

// The first shipped receiver's simulator behind COM2 and the DF processor's
// behind COM1, with receiver control on, for a program not yet started.
class BothDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.isValid());
        ASSERT_TRUE(sim.isValid());
        rxsim::Definition d;
        QString error;
        ASSERT_TRUE(rxsim::Definition::load(p.path(QStringLiteral("Receiver.ini")), 0, d, &error)) << error.toStdString();
        receiver = std::make_unique<rxsim::RxSimulator>(d);
        ASSERT_TRUE(receiver->isValid());
        p.writeFile(QStringLiteral("SerialPorts.ini"),
                    "COM1=" + sim.slavePath().toLocal8Bit() + "\r\nCOM2=" + receiver->slavePath().toLocal8Bit() + "\r\n");
        p.setMainSetting(QStringLiteral("RxON"), QStringLiteral("1"));
    }

    dfsim::DfSimulator sim;
    ProgramProcess p;
    std::unique_ptr<rxsim::RxSimulator> receiver;
};

struct UnusableSettingsCase {
    const char *name;
    std::function<void(ProgramProcess &)> spoil;
    QString box = SettingsFatal; // the one box shown before the end
};

void PrintTo(const UnusableSettingsCase &c, std::ostream *os) { *os << c.name; }

class UnusableSettingsTest : public ::testing::TestWithParam<UnusableSettingsCase> {};

TEST_P(UnusableSettingsTest, ReportsAndEndsWithFailureStatus)
{
    dfsim::DfSimulator sim;
    ProgramProcess p;
    ASSERT_TRUE(p.isValid());
    ASSERT_TRUE(sim.isValid());
    mapSimulator(p, sim);
    GetParam().spoil(p);

    p.start();
    ASSERT_TRUE(p.waitForExit(60000)) << "the program did not end";
    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit) << "ended by a signal (abort, crash)";
    EXPECT_EQ(p.process().exitCode(), 1);
    EXPECT_EQ(p.messageBoxes(), QStringList{GetParam().box});
    EXPECT_EQ(ProgramProcess::serialLockFiles(sim.slavePath()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Program, UnusableSettingsTest,
    ::testing::Values(
        UnusableSettingsCase{"BothMainSettingsFilesMissing",
            [](ProgramProcess &p) {
                p.removeFile(QStringLiteral("Tarvix2.ini"));
                p.removeFile(QStringLiteral("Tarvix2.bak"));
            }},
        UnusableSettingsCase{"ReceiverPortBeyondWholeNumbers",
            [](ProgramProcess &p) { p.setMainSetting(QStringLiteral("RxCOMport"), QStringLiteral("70000")); }},
        UnusableSettingsCase{"NoReceiverDescribed",
            [](ProgramProcess &p) {
                QList<QByteArray> lines = p.readFile(QStringLiteral("Receiver.ini")).split('\n');
                lines.removeIf([](const QByteArray &line) { return line.startsWith("RX0Name="); });
                p.writeFile(QStringLiteral("Receiver.ini"), lines.join('\n'));
            },
            QStringLiteral("Tarvix2\t0\tErr no radio configuration in INI file")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProgramProcess, TerminationSignalRunsTheShutdownAndSavesThePresets)
{
    dfsim::DfSimulator sim;
    sim.setBearingRate(5);
    ProgramProcess p;
    ASSERT_TRUE(p.isValid());
    ASSERT_TRUE(sim.isValid());
    mapSimulator(p, sim);
    // Presets written in a form the shutdown writes differently, so that the
    // saved file shows they were written again.
    p.setMainSetting(QStringLiteral("RXFrequency"), QStringLiteral("145.5"));
    p.setMainSetting(QStringLiteral("VFOMode"), QStringLiteral("1")); // the frequency, not a channel
    p.setMainSetting(QStringLiteral("VolPreset"), QStringLiteral("7"));
    p.setMainSetting(QStringLiteral("SQLPreset"), QStringLiteral("3"));

    p.start();
    ASSERT_TRUE(p.pumpUntil([&] { return running(sim); }, 60000)) << sim.commands().join(QLatin1Char(' ')).toStdString();
    sim.clearCommands();
    p.sendSignal(SIGTERM);
    // A second request, sent once the program has taken the first (so that
    // two requests reach it, not one), changes nothing.
    ASSERT_TRUE(p.pumpUntil([&] { return !p.signalPending(SIGTERM); }, 60000));
    p.sendSignal(SIGTERM);
    ASSERT_TRUE(p.waitForExit(60000));

    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.process().exitCode(), 0);
    const QByteArray ini = p.readFile(QStringLiteral("Tarvix2.ini"));
    EXPECT_TRUE(ini.contains("\r\nRXFrequency=0145.5000000\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\r\nVolPreset=007\r\n"));
    EXPECT_TRUE(ini.contains("\r\nSQLPreset=003\r\n"));
    EXPECT_EQ(p.readFile(QStringLiteral("Tarvix2.bak")), ini);
    // Nothing half-written is left beside the settings files.
    EXPECT_EQ(QDir(p.folder()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    // The shutdown sends nothing to the DF processor.
    EXPECT_EQ(sim.commands(), QStringList());
    EXPECT_EQ(p.messageBoxes(), QStringList());
}

// Every settings file of the program's folder, by name.
QMap<QString, QByteArray> settingsFiles(const ProgramProcess &p)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(p.folder()).entryList({"*.ini", "*.INI", "*.bak", "*.txt"}, QDir::Files))
        files[name] = p.readFile(name);
    return files;
}

// A stop request while the start-up still waits for a DF processor that
// does not answer (one switched off when the station is shut down): the
// program ends, and as it loaded no settings yet it saves none. The receiver
// presets it never read must not overwrite those in the settings files.
struct CloseDuringStartUpCase {
    const char *name;
    int signalNumber;
    int modelQueries; // sent before the request comes
};

void PrintTo(const CloseDuringStartUpCase &c, std::ostream *os) { *os << c.name; }

class CloseDuringStartUpTest : public ::testing::TestWithParam<CloseDuringStartUpCase> {};

TEST_P(CloseDuringStartUpTest, LeavesEverySettingsFileAsItWas)
{
    const CloseDuringStartUpCase &c = GetParam();
    dfsim::DfSimulator sim;
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    ProgramProcess p;
    ASSERT_TRUE(p.isValid());
    ASSERT_TRUE(sim.isValid());
    mapSimulator(p, sim);
    p.setMainSetting(QStringLiteral("RXFrequency"), QStringLiteral("0433.9200000"));
    p.setMainSetting(QStringLiteral("VFOMode"), QStringLiteral("1"));
    p.setMainSetting(QStringLiteral("SQLPreset"), QStringLiteral("040"));
    const QMap<QString, QByteArray> before = settingsFiles(p);
    ASSERT_TRUE(before.contains(QStringLiteral("Tarvix2.ini")));

    p.start();
    ASSERT_TRUE(p.pumpUntil([&] { return sim.commands().count(QStringLiteral("MODEL")) >= c.modelQueries; }, 60000));
    p.sendSignal(c.signalNumber);
    ASSERT_TRUE(p.waitForExit(60000)) << "the program did not end";

    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.process().exitCode(), 0);
    const QMap<QString, QByteArray> after = settingsFiles(p);
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(QDir(p.folder()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    EXPECT_EQ(p.messageBoxes(), QStringList());
    EXPECT_EQ(ProgramProcess::serialLockFiles(sim.slavePath()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Program, CloseDuringStartUpTest,
    ::testing::Values(CloseDuringStartUpCase{"TerminateWhileTheModelQueryWaits", SIGTERM, 1},
                      CloseDuringStartUpCase{"HangUpAtTheLastModelQuery", SIGHUP, 3},
                      CloseDuringStartUpCase{"InterruptAtTheLastModelQuery", SIGINT, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// With receiver control on: the receiver gets its start, and the stop
// request switches it off and saves the presets.
TEST_F(BothDevicesTest, TerminationSignalSwitchesTheReceiverOff)
{
    p.setMainSetting(QStringLiteral("VFOMode"), QStringLiteral("1"));
    p.setMainSetting(QStringLiteral("RXFrequency"), QStringLiteral("433.92"));
    p.setMainSetting(QStringLiteral("SQLPreset"), QStringLiteral("40"));

    p.start();
    ASSERT_TRUE(p.pumpUntil([&] { return running(sim) && receiver->device().wire().contains("BW\r\n"); }, 60000));
    EXPECT_TRUE(receiver->device().powered());
    EXPECT_EQ(receiver->device().frequencyMHz(), 433.92);
    EXPECT_EQ(receiver->device().squelch(), 102);
    receiver->device().clearFrames();
    p.sendSignal(SIGTERM);
    ASSERT_TRUE(p.waitForExit(60000));
    p.pumpUntil([&] { return !receiver->device().frames().isEmpty(); }, 2000);

    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.process().exitCode(), 0);
    EXPECT_EQ(receiver->device().wire(), QByteArray("PW0\r\n"));
    EXPECT_FALSE(receiver->device().powered());
    const QByteArray ini = p.readFile(QStringLiteral("Tarvix2.ini"));
    EXPECT_TRUE(ini.contains("\r\nRXFrequency=0433.9200000\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\r\nSQLPreset=040\r\n"));
    EXPECT_TRUE(ini.contains("\r\nVFOMode=1\r\n"));
    EXPECT_EQ(p.messageBoxes(), QStringList());
}

// The receiver behind the processor and no receiver there: the processor
// relays while the receiver's commands are retried. A stop request then
// ends the relaying before the program lets the port go, so that the next
// start finds the processor answering for itself.
TEST(ProgramProcess, TerminationSignalWhileTheProcessorRelaysEndsTheRelaying)
{
    dfsim::DfSimulator sim;
    ProgramProcess p;
    ASSERT_TRUE(p.isValid());
    ASSERT_TRUE(sim.isValid());
    mapSimulator(p, sim);
    p.setMainSetting(QStringLiteral("RxON"), QStringLiteral("1"));
    p.setMainSetting(QStringLiteral("RxCOMport"), QStringLiteral("1"));
    // The processor's first bearing line after it has left pass-through.
    QObject::connect(&sim, &dfsim::DfSimulator::commandReceived, &sim, [&sim](const QString &c) {
        if (c == QLatin1String(dfsim::DfSimulator::PassThruEndCode))
            sim.emitBearingLines(1);
    });

    p.start();
    // Past the start-up's own pass-through: relaying for a receiver command.
    ASSERT_TRUE(p.pumpUntil([&] { return sim.commands().count(QLatin1String(dfsim::DfSimulator::PassThruEnterCode)) >= 2 && sim.passThruActive(); },
                            60000))
        << sim.commands().join(QLatin1Char(' ')).toStdString();
    sim.clearCommands();
    p.sendSignal(SIGTERM);
    ASSERT_TRUE(p.waitForExit(60000));
    p.pumpUntil([&] { return !sim.passThruActive(); }, 2000);

    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.process().exitCode(), 0);
    EXPECT_FALSE(sim.passThruActive());
    ASSERT_FALSE(sim.commands().isEmpty());
    EXPECT_EQ(sim.commands().last(), QLatin1String(dfsim::DfSimulator::PassThruEndCode)) << sim.commands().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(p.messageBoxes(), QStringList());
    EXPECT_EQ(ProgramProcess::serialLockFiles(sim.slavePath()), QStringList());
}

// Esc while the splash shows ends the program at once: no shutdown (the
// settings file stays as it was), no further start-up step.
TEST(ProgramProcess, EscAtTheSplashEndsTheProgramAtOnce)
{
    if (!VirtualDisplay::available())
        GTEST_SKIP() << "no X server program (Xvfb) installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid());
    dfsim::DfSimulator sim;
    // The antenna query goes unanswered: the start-up would wait three times
    // eight seconds for it, all the while showing the splash.
    sim.setUnanswered({QStringLiteral("BAND")});
    ProgramProcess p;
    ASSERT_TRUE(p.isValid());
    ASSERT_TRUE(sim.isValid());
    mapSimulator(p, sim);
    p.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setEnvironment(QStringLiteral("DISPLAY"), display.name());
    const QByteArray settings = p.readFile(QStringLiteral("Tarvix2.ini"));

    p.start();
    ASSERT_TRUE(p.pumpUntil([&] { return sim.commands().contains(QStringLiteral("BAND=00")); }, 60000));
    ASSERT_EQ(display.windowTitles(), QStringList{QStringLiteral("Tarvix2")}); // the splash alone
    ASSERT_TRUE(display.typeKey(QStringLiteral("Tarvix2"), "Escape"));
    ASSERT_TRUE(p.waitForExit(10000)) << "Esc did not end the program";

    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.process().exitCode(), 0);
    EXPECT_EQ(p.readFile(QStringLiteral("Tarvix2.ini")), settings);
    EXPECT_FALSE(sim.commands().contains(QStringLiteral("STATUS")));
    EXPECT_EQ(p.messageBoxes(), QStringList());
    EXPECT_EQ(ProgramProcess::serialLockFiles(sim.slavePath()), QStringList());
}

// However the program ends, the DF and the receiver port it opened are
// closed and leave no lock file behind: another account (or the next
// operator) would otherwise find the port busy.
struct PortsReleasedCase {
    enum Stage {
        StartUp, // the program ends on its own while it starts
        Running, // the program comes up before it is ended
        Prompt,  // the DF processor is silent: the communication-error prompt shows
    };
    const char *name;
    bool onDisplay;       // needs a window system of its own
    Stage endedAt;
    const char *memBank;  // "MemBankinUse" of the main settings
    std::function<bool(ProgramProcess &, const VirtualDisplay *)> end;
    int exitCode;
    QStringList boxes;
};

void PrintTo(const PortsReleasedCase &c, std::ostream *os) { *os << c.name; }

const QString MainTitle = QStringLiteral(" Tarvix2b - Remote Operation for VYR-7070B Processor & Host Receiver");
const QString PromptTitle = QStringLiteral("Tarvix2b"); // the communication-error prompt

// Waits until the window of that title shows. Each look is a connection to
// the display server: looking at every turn of the event loop would leave the
// program none.
bool windowShows(ProgramProcess &p, const VirtualDisplay &display, const QString &title)
{
    QElapsedTimer sinceLook;
    bool shown = false;
    return p.pumpUntil(
        [&] {
            if (!shown && (!sinceLook.isValid() || sinceLook.elapsed() >= 100)) {
                sinceLook.start();
                shown = display.windowTitles().contains(title);
            }
            return shown;
        },
        60000);
}

class PortsReleasedTest : public BothDevicesTest, public ::testing::WithParamInterface<PortsReleasedCase> {};

TEST_P(PortsReleasedTest, NoLockFileOfItsPortsRemains)
{
    const PortsReleasedCase &c = GetParam();
    std::unique_ptr<VirtualDisplay> display;
    if (c.onDisplay) {
        if (!VirtualDisplay::available())
            GTEST_SKIP() << "no X server program (Xvfb) installed";
        display = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display->isValid());
    }
    p.setMainSetting(QStringLiteral("MemBankinUse"), QLatin1String(c.memBank));
    if (display) {
        p.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setEnvironment(QStringLiteral("DISPLAY"), display->name());
    }
    const QStringList devices = {sim.slavePath(), receiver->slavePath()};
    if (c.endedAt == PortsReleasedCase::Prompt)
        sim.setReplies(dfsim::DfSimulator::Replies::Silent);

    p.start();
    if (c.endedAt == PortsReleasedCase::Running) {
        ASSERT_TRUE(p.pumpUntil([&] { return running(sim) && receiver->device().wire().contains("BW\r\n"); }, 60000));
        // While it runs, each port has its lock file where the test looks.
        for (const QString &device : devices)
            EXPECT_FALSE(ProgramProcess::serialLockFiles(device).isEmpty()) << device.toStdString();
        ASSERT_TRUE(c.end(p, display.get()));
    } else if (c.endedAt == PortsReleasedCase::Prompt) {
        ASSERT_TRUE(windowShows(p, *display, PromptTitle)) << display->windowTitles().join(QLatin1Char('|')).toStdString();
        // The DF port is open; the receiver's opens with the settings, after the prompt.
        EXPECT_FALSE(ProgramProcess::serialLockFiles(sim.slavePath()).isEmpty());
        ASSERT_TRUE(c.end(p, display.get()));
    }
    ASSERT_TRUE(p.waitForExit(60000)) << "the program did not end";

    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.process().exitCode(), c.exitCode);
    EXPECT_EQ(p.messageBoxes(), c.boxes);
    for (const QString &device : devices)
        EXPECT_EQ(ProgramProcess::serialLockFiles(device), QStringList()) << device.toStdString();
}

// Types the keys one after the other into the shown window of that title.
bool typeKeys(const VirtualDisplay *display, const QString &windowTitle, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (!display->typeKey(windowTitle, key))
            return false;
    return true;
}

INSTANTIATE_TEST_SUITE_P(Program, PortsReleasedTest,
    ::testing::Values(
        PortsReleasedCase{"StopRequest", false, PortsReleasedCase::Running, "0",
            [](ProgramProcess &p, const VirtualDisplay *) {
                p.sendSignal(SIGTERM);
                return true;
            },
            0, {}},
        PortsReleasedCase{"CloseBox", true, PortsReleasedCase::Running, "0",
            [](ProgramProcess &, const VirtualDisplay *display) { return display->closeWindow(MainTitle); }, 0, {}},
        // File, Exit, from the keyboard: the menu's access key opens it and
        // the entry's takes it.
        PortsReleasedCase{"FileExit", true, PortsReleasedCase::Running, "0",
            [](ProgramProcess &, const VirtualDisplay *display) { return typeKeys(display, MainTitle, {"f", "x"}); }, 0, {}},
        // Exit at the communication-error prompt: the focus goes from Retry
        // round to Exit, and the space bar presses it.
        PortsReleasedCase{"CommunicationErrorExit", true, PortsReleasedCase::Prompt, "0",
            [](ProgramProcess &, const VirtualDisplay *display) { return typeKeys(display, PromptTitle, {"Tab", "Tab", "space"}); },
            0, {}},
        // A bank number beyond the banks fails the main settings after both
        // ports were opened.
        PortsReleasedCase{"SettingsFailureAfterThePortsOpened", false, PortsReleasedCase::StartUp, "12", {}, 1, {SettingsFatal}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
