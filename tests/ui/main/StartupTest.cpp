// The program coming up against a simulated DF processor, the model query,
// the command line, and the shutdown.
#include "MainWindowFixture.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/VYR7070State.h"
#include "net/IPremoteSlave.h"
#include "platform/RegistryStore.h"
#include "platform/StatusLight.h"
#include "platform/WorkArea.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "platform/ClickableLabel.h"
#include "receiver/RXControl.h"
#include "rxsim/RxSimulator.h"
#include "support/Pty.h"
#include "support/RegistryValues.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmShowTaskbarBut.h"
#include "ui/main/frmSplash.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using StartupTest = MainWindowFixture;

// Every command the DF processor receives from the program's start until its
// window runs: output stopped, model, the start/stop that leaves the device in
// mode 0, the antenna query, then the stored settings through the normal
// command path, the fine tune of the loaded frequency (twice: choosing the
// stored receiver in its list loads the main settings once more), and at
// activation the
// first status read (nothing differs, so nothing is sent again) and the
// restart of the bearing output.
TEST_F(StartupTest, DeviceReceivesTheStartUpSequenceInOrder)
{
    frmZelvane &w = start();

    OpModeData modes; // the operating modes as the window found them
    const int op = 0;
    const QStringList expected = {
        "STOP", "MODEL", "START", "STOP", "MODE=00", "BAND=00", "GAIN=08", "BAND=01",
        VYR7070State::CommandText(VYR7070State::MODE, op), VYR7070State::CommandText(VYR7070State::TONE, modes.AxisTones(op)),
        VYR7070State::CommandText(VYR7070State::BINT, modes.IntegTime(op)), "IFBW=00", "VATN=01", "THLD=00", "FT=0100",
        "FT=0100", "STATUS", "START"};
    EXPECT_EQ(sim.commands(), expected);

    EXPECT_TRUE(w.m_blnRunning);
    EXPECT_FALSE(w.m_blnCommandInProgress);
    EXPECT_TRUE(w.tmrCheckStatus->isActive());
    EXPECT_TRUE(w.tmrCheckDataRate->isActive());
    EXPECT_TRUE(w.tmrCheckQueue->isActive());
    EXPECT_EQ(w.m_lngVYR_Revision, 0x420308);
    EXPECT_EQ(MainState().m_lngVYR_Revision, 0x420308); // one shared value
    EXPECT_TRUE(IsVYR7070B);
    EXPECT_EQ(w.windowTitle(), " Tarvix2b - Remote Operation for VYR-7070B Processor & Host Receiver");
    EXPECT_EQ(w.atc()->windowTitle(), " Tarvix2b - Remote Operation for VYR-7070B Processor & Host Receiver");
    // The reported antenna is the only model; its first band is selected.
    EXPECT_EQ(w.cboAntType->count(), 1);
    EXPECT_EQ(w.cboAntType->currentText(), "XY1");
    EXPECT_EQ(w.cboAntBand->currentIndex(), 0);
    EXPECT_EQ(w.cboOpMode->count(), modes.OpModeCount());
    EXPECT_TRUE(w.optBandwidth.value(0)->isChecked());
    EXPECT_TRUE(w.optBandwidth.value(0)->isEnabled()); // shipped options: 6, 15 and 30 kHz
    EXPECT_TRUE(w.optBandwidth.value(1)->isEnabled());
    EXPECT_TRUE(w.VideoGain->isHidden());
    EXPECT_EQ(w.hsbVidGain->value(), 8);
    EXPECT_EQ(w.atc()->hsbVidGain->value(), 8);
    EXPECT_EQ(w.picStatusLight->fillColor(), 0xFF00);
    EXPECT_EQ(w.atc()->picStatusLight->fillColor(), 0xFF00);
    EXPECT_EQ(w.m_intFineTuneNow, 100);
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_EQ(programEnds, 0);
}

bool splashShown() { return frmSplash::isLoaded() && frmSplash::instance().isVisible(); }

// The splash shows from after the network lists (the synchronised controls
// are listed by then) through the settings load; the network link starts
// after it, its timer with it.
TEST_F(StartupTest, OtherPartsRunInStartUpOrder)
{
    QStringList calls;
    frmZelvane &w = makeWindow();
    const IPremoteSlave::Link &link = IPremoteSlave::link();
    // The receiver starts with the settings load: its port (not mapped here)
    // does not open.
    w.rxControl().setStatusSink([&](int code) {
        calls << QStringLiteral("receiver status %1").arg(code) + (splashShown() ? QStringLiteral(" (splash)") : QString());
        if (link.ControlsList[0].CtrlName == QLatin1String("cboAntType"))
            calls << QStringLiteral("controls listed");
        if (w.IPremoteTmr->isActive())
            calls << QStringLiteral("link started");
    });

    w.Form_Load();
    // (Choosing the stored receiver in its list starts the receiver again.)
    EXPECT_EQ(calls, QStringList({"receiver status 1 (splash)", "controls listed", "receiver status 1 (splash)", "controls listed"}));
    EXPECT_TRUE(w.IPremoteTmr->isActive());
    EXPECT_FALSE(frmSplash::isLoaded()); // unloaded, not just hidden
    // Not a network station: ten rows without a master, and the list hidden.
    EXPECT_EQ(w.ListView_ConStatus->topLevelItemCount(), 10);
    EXPECT_FALSE(w.ListView_ConStatus->isVisibleTo(&w));
    // The arrangement of application mode 0.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.atc()->isVisible());
    EXPECT_FALSE(w.mnuConfigSensors->isVisible());
}

struct CommandLineCase {
    const char *commandLine;
    bool atcStartup;
    int appMode;
    int instance;
};

void PrintTo(const CommandLineCase &c, std::ostream *os) { *os << '"' << c.commandLine << "\" atc=" << c.atcStartup; }

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SelectsModeAndStation)
{
    const CommandLineCase &c = GetParam();
    int mode = -1, instance = -1;
    frmZelvane::ParseCommandLine(QString::fromLatin1(c.commandLine), c.atcStartup, mode, instance);
    EXPECT_EQ(mode, c.appMode);
    EXPECT_EQ(instance, c.instance);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest,
                         ::testing::Values(CommandLineCase{"-i7", false, 2, 7}, CommandLineCase{"-i 12", false, 2, 12},
                                           CommandLineCase{"-i", false, 2, 0}, CommandLineCase{"-i7", true, 2, 7},
                                           CommandLineCase{"-I7", false, 0, -1}, CommandLineCase{"-I7", true, 1, -1},
                                           CommandLineCase{"", true, 1, -1}, CommandLineCase{"", false, 0, -1},
                                           // a number beyond the station range names none
                                           CommandLineCase{"-i99999", false, 2, 0}));

// The settings file decides the ATC start when "-i" is absent; a network
// station starts without the splash and names its site.
TEST_F(StartupTest, CommandLineAndAtcSettingAtLoad)
{
    // The receiver starts (its port, not mapped here, reports a port error)
    // come while the splash shows, if it shows at all: the link start of the
    // settings load, and again when the stored receiver is chosen in its
    // list.
    int splashes = 0;
    const auto countSplash = [&](frmZelvane &w) { w.rxControl().setStatusSink([&](int) { splashes += splashShown(); }); };
    {
        QByteArray ini = readFile(QStringLiteral("Tarvix2.ini"));
        ini.replace("ATCMODE_Startup=0", "ATCMODE_Startup=1");
        writeFile(QStringLiteral("Tarvix2.ini"), ini);
    }
    frmZelvane &atcWindow = makeWindow(QStringLiteral("-I7"));
    countSplash(atcWindow);
    atcWindow.Form_Load();
    EXPECT_EQ(AppMode, 1);
    EXPECT_EQ(splashes, 2);

    window.reset();
    frmDFComm::unloadInstance();
    ResetGlobals();
    // Station 7 of the station file.
    writeFile(QStringLiteral("QJ.INI"), readFile(QStringLiteral("QJ.INI")) + "IPDF007ID=7\r\nIPDF007Name=North\r\n");
    frmZelvane &w = makeWindow(QStringLiteral("-i7"));
    countSplash(w);
    w.Form_Load();
    EXPECT_EQ(AppMode, 2);
    EXPECT_EQ(InstanceNumber, 7);
    EXPECT_EQ(splashes, 2); // none more: no splash
    EXPECT_EQ(w.windowTitle(), "REZurodedu - Site: North (007)");
    EXPECT_EQ(frmShowTaskbarBut::instance().windowTitle(), "REZurodedu - Site: North (007)");
    EXPECT_FALSE(frmShowTaskbarBut::instance().isVisible()); // shown only when a remote master pairs
}

struct ModelReplyCase {
    const char *reply;
    qint32 code;
};

void PrintTo(const ModelReplyCase &c, std::ostream *os) { *os << '"' << c.reply << '"'; }

class ModelReplyTest : public ::testing::TestWithParam<ModelReplyCase> {};

TEST_P(ModelReplyTest, FirmwareCode)
{
    EXPECT_EQ(frmZelvane::FirmwareRevisionCode(QString::fromLatin1(GetParam().reply)), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModelReplyTest,
    ::testing::Values(ModelReplyCase{"VYR-7070B DF PROCESSOR FIRMWARE REV. B.03.08", 0x420308},
                      ModelReplyCase{"VYR-7070B DF PROCESSOR FIRMWARE REV. B0", 0x420000},
                      ModelReplyCase{"VYR-7000B DF PROCESSOR FIRMWARE REV. B.03.01", 0x420301},
                      ModelReplyCase{"VYR-7070B DF PROCESSOR FIRMWARE REV. C.12.34", 0x430C22},
                      ModelReplyCase{"VYR-7070B DF PROCESSOR FIRMWARE REV. XX", 0},
                      ModelReplyCase{"VYR-7070B", 0}, ModelReplyCase{"", 0}));

TEST_F(StartupTest, OlderModelIsNamedInBothCaptions)
{
    sim.setModel(QStringLiteral("VYR-7000B"));
    sim.setFirmware(QStringLiteral("B.03.01"));
    frmZelvane &w = makeWindow();
    w.Form_Load();
    EXPECT_EQ(w.m_lngVYR_Revision, 0x420301);
    EXPECT_FALSE(IsVYR7070B);
    EXPECT_TRUE(w.windowTitle().contains("for VYR-7000B Processor"));
    EXPECT_TRUE(w.atc()->windowTitle().contains("for VYR-7000B Processor"));
    EXPECT_EQ(prompts, 0);
}

// A device that names its model but a firmware text nobody can read is asked
// a bounded number of times, then the operator chooses (here: demo mode).
TEST_F(StartupTest, UnreadableFirmwareEndsInThePromptNotALoop)
{
    sim.setModelReply(QStringLiteral("VYR-7070B DF PROCESSOR FIRMWARE REV. XX"));
    answerPrompts([](EnableDemoMode &d) { d.OkDemo_Click(); });
    frmZelvane &w = makeWindow();
    w.Form_Load();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(count(QStringLiteral("MODEL")), 3);
    EXPECT_TRUE(DemoMode);
    EXPECT_EQ(w.m_lngVYR_Revision, 0x5A0000);
    EXPECT_FALSE(w.tmrCheckStatus->isActive());
    EXPECT_FALSE(w.tmrCheckDataRate->isActive());
    EXPECT_TRUE(w.tmrCheckQueue->isActive());
}

// A silent device: the prompt after every failed query; Retry asks again,
// DEMO MODE goes on with the newest firmware code and sends nothing more.
TEST_F(StartupTest, SilentDeviceRetryThenDemo)
{
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    answerPrompts([this](EnableDemoMode &d) {
        if (prompts == 1)
            d.OkContinue_Click();
        else
            d.OkDemo_Click();
    });
    frmZelvane &w = makeWindow();
    w.Form_Load();
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(count(QStringLiteral("MODEL")), 6); // three tries per query
    EXPECT_TRUE(DemoMode);
    EXPECT_TRUE(IsVYR7070B);
    EXPECT_EQ(w.m_lngVYR_Revision, 0x5A0000);
    EXPECT_TRUE(w.windowTitle().contains("VYR-7070B"));
    EXPECT_EQ(count(QStringLiteral("MODE=00")), 0);
    EXPECT_EQ(count(QStringLiteral("BAND=00")), 0);
    EXPECT_FALSE(w.tmrCheckStatus->isActive());
    EXPECT_FALSE(w.tmrCheckDataRate->isActive());
}

// The stored averaging time reaches the processor as when the operator
// chooses it: after the operating mode's integration time, so it is the one
// that holds.
TEST_F(StartupTest, StoredAveragingTimeIsSentToTheProcessor)
{
    struct Case {
        qint32 stored;
        const char *label;
        int averagingSends;
        const char *integration;
    };
    OpModeData modes;
    const QString modeIntegration = VYR7070State::CommandText(VYR7070State::BINT, modes.IntegTime(0));
    for (const Case &c : {Case{20, "Avg 2.0", 1, "BINT=07"}, Case{5, "Avg 0.5", 1, "BINT=07"}, Case{0, "Avg 0.0", 0, ""}}) {
        SCOPED_TRACE(c.stored);
        putRegLong(QStringLiteral("Avg Time"), c.stored);
        sim.clearCommands();
        frmZelvane &w = start();
        pumpUntil([&] { return !w.m_blnCommandInProgress; });
        const QString expected = *c.integration ? QString::fromLatin1(c.integration) : modeIntegration;
        EXPECT_EQ(count(QStringLiteral("BINT=07")), c.averagingSends);
        EXPECT_EQ(QStringLiteral("BINT=") + sim.setting(QStringLiteral("BINT")), expected);
        EXPECT_EQ(w.lblAvg->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(w.AveTime(), c.stored);
        EXPECT_EQ(w.m_clsVYRState->Averaging(), c.averagingSends > 0);
        // The status read-back finds the processor as the window has it.
        EXPECT_EQ(w.picStatusLight->fillColor(), 0xFF00);
        EXPECT_TRUE(boxes.calls.isEmpty());
        closeWindow();
        ResetGlobals();
    }
}

// A receiver behind the DF processor. The start-up has stopped the
// processor's bearing output, so no bearing line can confirm an end of
// pass-through: the processor gets one end code for each entry (a second
// one would reach it as a command it does not know), and the start takes
// about as long as with the receiver on a port of its own.
TEST_F(StartupTest, ReceiverBehindTheProcessorStartsAboutAsQuicklyAsOnItsOwnPort)
{
    rxsim::Definition def;
    ASSERT_TRUE(rxsim::Definition::load(path(QStringLiteral("Receiver.ini")), 0, def));
    rxsim::RxSimulator own(def);
    ASSERT_TRUE(own.isValid());
    rxsim::RxDevice behind;
    behind.setDefinition(def);
    sim.setReceiver([&behind](const QByteArray &b) { return behind.receive(b); });
    mapSerialPorts({{1, sim.slavePath()}, {2, own.slavePath()}});

    qint64 took[2] = {0, 0};
    for (const int rxPort : {2, 1}) {
        SCOPED_TRACE(rxPort == 1 ? "behind the processor" : "own port");
        for (const char *f : {"Tarvix2.ini", "Tarvix2.bak"}) {
            QFile shipped(QDir(QStringLiteral(TARVIX_DATA_DIR)).filePath(QLatin1String(f)));
            ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
            writeFile(QLatin1String(f),
                      shipped.readAll().replace("RxON=0", "RxON=1").replace("RxCOMport=2", "RxCOMport=" + QByteArray::number(rxPort)));
        }
        sim.clearCommands();
        const qint64 t0 = clock.monotonicMs();
        frmZelvane &w = start();
        took[rxPort - 1] = clock.monotonicMs() - t0;
        EXPECT_TRUE(RadioOn);
        EXPECT_EQ(PassThruMode, rxPort == 1);
        // The receiver's first commands done, the processor answers for
        // itself again.
        EXPECT_TRUE(pumpUntil([&] { return w.rxControl().CmdsinBuf == 0 && !PassThruActive; }));
        if (rxPort == 1) {
            EXPECT_FALSE(behind.wire().isEmpty()); // the receiver was reached through the processor
            const int entries = count(QLatin1String(dfsim::DfSimulator::PassThruEnterCode));
            EXPECT_GE(entries, 1);
            EXPECT_EQ(count(QLatin1String(dfsim::DfSimulator::PassThruEndCode)), entries) << sim.commands().join(' ').toStdString();
        }
        EXPECT_TRUE(boxes.calls.isEmpty());
        closeWindow();
        ResetGlobals();
    }
    EXPECT_LT(took[0], took[1] + 3000) << "behind the processor " << took[0] << " ms, own port " << took[1] << " ms";
}

TEST_F(StartupTest, AntennaQuerySwitchedOffInTheRegistry)
{
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, QStringLiteral("AntChk"), 0);
    frmZelvane &w = makeWindow();
    w.Form_Load();
    EXPECT_EQ(count(QStringLiteral("BAND=00")), 0);
    EXPECT_GT(w.cboAntType->count(), 1); // the catalogue, not the reported antenna
}

// Any other stored value asks the processor for its antenna, like no value.
TEST_F(StartupTest, AntennaQueryOnByAnyOtherValue)
{
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, QStringLiteral("AntChk"), 5);
    frmZelvane &w = makeWindow();
    EXPECT_EQ(w.m_lngVYR_Revision, 0); // not known before the model query
    w.Form_Load();
    EXPECT_EQ(count(QStringLiteral("BAND=00")), 1);
    EXPECT_EQ(w.cboAntType->currentText(), QStringLiteral("XY1"));
}

// The activation handler runs when the window becomes the program's active
// window, not when a message box in front of it closes.
TEST_F(StartupTest, ActivationChecksStatusOnlyComingFromAnotherWindowOfTheProgram)
{
    frmZelvane &w = start();
    if (!w.isActiveWindow())
        GTEST_SKIP() << "this platform does not activate windows";
    const auto activate = [](QWidget *x) {
        x->show();
        x->activateWindow();
        pumpUntil([x] { return x->isActiveWindow(); });
        return x->isActiveWindow();
    };
    pumpUntil([&] { return !w.m_blnCommandInProgress; });
    sim.clearCommands();
    w.m_clsBrgDisplay->setLastStatus(0); // a status read is due: an activation would read it

    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Hardware Communication"), QStringLiteral("WARNING"));
        ASSERT_TRUE(activate(&box));
        box.close();
    }
    ASSERT_TRUE(activate(&w));
    settle();
    EXPECT_EQ(count(QStringLiteral("STATUS")), 0) << "back from a message box";

    ASSERT_TRUE(activate(w.atc()));
    ASSERT_TRUE(activate(&w));
    pumpUntil([&] { return count(QStringLiteral("STATUS")) > 0; });
    EXPECT_EQ(count(QStringLiteral("STATUS")), 1) << "back from the ATC window";
}

// ---------------------------------------------------------------- shutdown

TEST_F(StartupTest, ShutdownSavesTheTenPresetsOnceAndSendsNothing)
{
    frmZelvane &w = start();
    CurF = 145.125;
    CurRX = 0;
    w.MemCh->setText(QStringLiteral("7"));
    w.VFOEnabled.value(0)->setChecked(true);
    w.VolSlider->setValue(42);
    w.SQLSlider->setValue(5);
    sim.clearCommands();

    const QStringList order = {"RXinUse", "RXFrequency", "MemCh", "VFOMode", "MemBankinUse",
                               "VolPreset", "SQLPreset", "AttPreset", "TuneIncPreset", "RadioOpModePreset"};
    QStringList keys;
    for (const auto &p : w.ReceiverPresets())
        keys << p.first;
    EXPECT_EQ(keys, order);

    // No data-rate watch while the program closes: the bearings stop then.
    bool watchWhileClosing = true;
    w.UnloadProbe = [&](int step) {
        if (step == 2)
            watchWhileClosing = w.tmrCheckDataRate->isActive();
    };
    w.Form_Unload();
    EXPECT_FALSE(watchWhileClosing);
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(IsClosing);
    EXPECT_FALSE(w.m_blnRunning);
    EXPECT_FALSE(w.tmrCheckStatus->isActive());
    EXPECT_FALSE(w.tmrCheckDataRate->isActive());
    EXPECT_FALSE(w.tmrCheckQueue->isActive());
    EXPECT_EQ(w.m_clsVYRState, nullptr);
    EXPECT_EQ(w.m_clsBrgDisplay, nullptr);
    const QStringList expected = {"RXinUse=0", "RXFrequency=0145.1250000", "MemCh=007", "VFOMode=1", "MemBankinUse=0",
                                  "VolPreset=042", "SQLPreset=005", "AttPreset=0", "TuneIncPreset=0", "RadioOpModePreset=0"};
    const QString ini = QString::fromLatin1(readFile(QStringLiteral("Tarvix2.ini")));
    for (const QString &line : expected)
        EXPECT_TRUE(ini.contains(line + "\r\n")) << line.toStdString();
    settle(); // anything on its way would arrive now
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();

    // A second unload (File, Exit during the drain) does nothing.
    CurF = 150.0;
    w.Form_Unload();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(QString::fromLatin1(readFile(QStringLiteral("Tarvix2.ini"))).contains("RXFrequency=0145.1250000"));
}

// The times a file is replaced by a new one written whole (renamed to its
// name), as the kernel reports them. The renames from the new files' names
// are watched too: the kernel folds events that follow each other alike into
// one.
class FileReplacements {
public:
    explicit FileReplacements(const QString &file) : m_name(QFile::encodeName(QFileInfo(file).fileName()))
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_valid = m_fd >= 0
            && ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(file).absolutePath()).constData(), IN_MOVED_FROM | IN_MOVED_TO) >= 0;
    }
    ~FileReplacements()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileReplacements(const FileReplacements &) = delete;
    FileReplacements &operator=(const FileReplacements &) = delete;
    bool isValid() const { return m_valid; }

    // The replacements since the last call.
    int count()
    {
        int n = 0;
        alignas(inotify_event) char buf[65536];
        ssize_t got;
        while ((got = ::read(m_fd, buf, sizeof buf)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                if ((e->mask & IN_MOVED_TO) && e->len > 0 && QByteArray(e->name) == m_name)
                    ++n;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return n;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_valid = false;
};

// The close saves the shared objects' settings to the registry file in one
// write, whatever else the file holds: a large value of another program
// part is read and written once, not once for each value saved.
TEST_F(StartupTest, TheCloseWritesTheRegistryFileOnce)
{
    frmZelvane &w = start();
    // The file holds nothing of the objects' yet, so each of their values
    // changes it.
    const QString large(1024 * 1024, QLatin1Char('x'));
    {
        QSettings file(platform::RegistryStore::filePath(), QSettings::IniFormat);
        file.clear();
        file.setValue(QStringLiteral("HKEY_CURRENT_USER/Software/Other/Large"), large);
    }
    w.m_clsBrgDisplay->setCompass(5);
    FileReplacements writes(platform::RegistryStore::filePath());
    ASSERT_TRUE(writes.isValid());

    w.Form_Unload();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(regLong(QStringLiteral("Compass")), 5);
    QVariant kept;
    ASSERT_TRUE(platform::RegistryStore::read(QStringLiteral("HKEY_CURRENT_USER\\Software\\Other"), QStringLiteral("Large"), kept));
    EXPECT_EQ(kept.toString(), large);
}

// The receiver behind the processor, and no receiver there: each receiver
// command keeps the processor relaying while its retries run. File, Exit
// then ends the relaying before the port is let go, so the next start finds
// the processor answering for itself.
TEST_F(StartupTest, AnExitWhileTheProcessorRelaysEndsTheRelaying)
{
    for (const char *f : {"Tarvix2.ini", "Tarvix2.bak"})
        writeFile(QLatin1String(f), readFile(QLatin1String(f)).replace("RxON=0", "RxON=1").replace("RxCOMport=2", "RxCOMport=1"));
    // The processor's first bearing line after it has left pass-through.
    QObject::connect(&sim, &dfsim::DfSimulator::commandReceived, &sim, [this](const QString &c) {
        if (c == QLatin1String(dfsim::DfSimulator::PassThruEndCode))
            sim.emitBearingLines(1);
    });
    answerPrompts([](EnableDemoMode &d) { d.OkDemo_Click(); });
    frmZelvane &w = start();
    ASSERT_TRUE(PassThruMode);
    w.rxControl().StatusQuery(); // unanswered: the processor relays while it is retried
    ASSERT_TRUE(pumpUntil([&] { return PassThruActive && sim.passThruActive(); }));
    sim.clearCommands();

    w.mnuFileExit_Click();
    EXPECT_EQ(programEnds, 1);
    // The receiver switched off through the processor, then the processor
    // back on its own.
    EXPECT_TRUE(sim.relayed().endsWith("PW0\r\n")) << sim.relayed().right(20).constData();
    EXPECT_FALSE(sim.passThruActive());
    EXPECT_EQ(sim.commands(), QStringList{QString::fromLatin1(dfsim::DfSimulator::PassThruEndCode)});
    EXPECT_FALSE(frmDFComm::instance().PortOpen() && w.rxControl().RXComm().PortOpen());

    closeWindow();
    ResetGlobals();
    sim.clearCommands();
    start();
    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(DemoMode);
    EXPECT_EQ(sim.commands().mid(0, 2), (QStringList{"STOP", "MODEL"}));
}

// The exit comes while the program enters pass-through for a retry of the
// receiver (the processor has its code, the program still waits before it
// switches ports): the processor is told to stop relaying all the same, and
// the switch is not finished after the close.
TEST_F(StartupTest, AnExitWhileThePassThroughIsEnteredEndsIt)
{
    for (const char *f : {"Tarvix2.ini", "Tarvix2.bak"})
        writeFile(QLatin1String(f), readFile(QLatin1String(f)).replace("RxON=0", "RxON=1").replace("RxCOMport=2", "RxCOMport=1"));
    rxsim::Definition def;
    ASSERT_TRUE(rxsim::Definition::load(path(QStringLiteral("Receiver.ini")), 0, def));
    rxsim::RxDevice behind;
    behind.setDefinition(def);
    sim.setReceiver([&behind](const QByteArray &b) { return behind.receive(b); });
    frmZelvane &w = start();
    ASSERT_TRUE(PassThruMode);
    ASSERT_TRUE(pumpUntil([&] { return w.rxControl().CmdsinBuf == 0 && !PassThruActive; }));
    behind.setReplies(rxsim::RxDevice::Replies::Silent);
    bool closed = false;
    QObject::connect(&sim, &dfsim::DfSimulator::commandReceived, &sim, [&](const QString &c) {
        if (c == QLatin1String(dfsim::DfSimulator::PassThruEnterCode) && !closed) {
            // Once the processor has taken the code, in the program's wait.
            QMetaObject::invokeMethod(
                &sim,
                [&] {
                    closed = true;
                    EXPECT_TRUE(PassThruSwitching);
                    w.mnuFileExit_Click();
                },
                Qt::QueuedConnection);
        }
        if (c == QLatin1String(dfsim::DfSimulator::PassThruEndCode))
            sim.emitBearingLines(1);
    });
    sim.clearCommands();
    w.rxControl().StatusQuery(); // the receiver has gone quiet: unanswered
    ASSERT_TRUE(pumpUntil([&] { return closed; }));
    settle();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(sim.passThruActive());
    EXPECT_EQ(sim.commands(), (QStringList{"T2R5P1M8K3", "3K8M1P5R2T"}));
    EXPECT_FALSE(PassThruActive);
    EXPECT_FALSE(PassThruSwitching);
    EXPECT_FALSE(w.rxControl().RXComm().PortOpen());
}

// From the first moment of the close to the program's end, its windows take
// no input and show the busy cursor: neither a press nor a key reaches a
// button of either window, and the close box does not take the window away
// while the close drains.
TEST_F(StartupTest, ClosingWindowsTakeNoInputUnderTheBusyCursor)
{
    frmZelvane &w = start();
    frmATC_Zelvane &atc = *w.atc();
    const bool speed = w.m_blnNormBearingSpeed;
    QList<int> cursors;
    w.UnloadProbe = [&](int step) {
        const QCursor *cursor = QApplication::overrideCursor();
        cursors << (cursor ? int(cursor->shape()) : -1);
        if (step != 2) // the drain
            return;
        for (QPushButton *button : {w.cmdSpeed, atc.cmdSpeed}) {
            const std::string name = button->window()->objectName().toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(w.m_blnNormBearingSpeed, speed) << name << ": press";
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            EXPECT_EQ(w.m_blnNormBearingSpeed, speed) << name << ": key";
        }
        QCloseEvent closeBox;
        QCoreApplication::sendEvent(w.windowHandle(), &closeBox);
        EXPECT_TRUE(w.isVisible());
    };
    w.Form_Unload();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(cursors, QList<int>(8, int(Qt::WaitCursor)));
    // (A program that goes on after its end, as this test does, gets its
    // cursor back.)
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A list the load could leave without a selection is saved as its first
// entry, never as -1.
TEST_F(StartupTest, EmptyListSelectionIsNeverSaved)
{
    frmZelvane &w = start();
    for (QComboBox *box : {w.AttCombo, w.TuneIncCombo, w.RadioOpMode, w.MemBankCombo})
        box->setCurrentIndex(-1);
    w.Form_Unload();
    const QString ini = QString::fromLatin1(readFile(QStringLiteral("Tarvix2.ini")));
    for (const char *line : {"MemBankinUse=0\r\n", "AttPreset=0\r\n", "TuneIncPreset=0\r\n", "RadioOpModePreset=0\r\n"})
        EXPECT_TRUE(ini.contains(QLatin1String(line))) << line;
    EXPECT_FALSE(ini.contains(QLatin1String("=-1")));
}

// A bank whose file is missing keeps its place in the list (position = bank
// number) but cannot be chosen.
TEST_F(StartupTest, MissingBankFileHoldsAPlaceNobodyCanChoose)
{
    QFile::remove(path(QStringLiteral("Mem_Bank3.ini")));
    QFile::remove(path(QStringLiteral("Mem_Bank3.bak")));
    frmZelvane &w = start();
    ASSERT_EQ(w.MemBankCombo->count(), 10);
    EXPECT_EQ(w.MemBankCombo->itemText(4), QStringLiteral("Bank 4"));
    const auto *model = qobject_cast<QStandardItemModel *>(w.MemBankCombo->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(3)->isEnabled());
    EXPECT_TRUE(model->item(2)->isEnabled());
    EXPECT_TRUE(model->item(4)->isEnabled());
    // Stepping through the list by keyboard passes over it (Page Down: the
    // arrows tune the receiver in this window).
    w.MemBankCombo->setCurrentIndex(2);
    w.MemBankCombo->setFocus();
    QTest::keyClick(w.MemBankCombo, Qt::Key_PageDown);
    EXPECT_EQ(w.MemBankCombo->currentIndex(), 4);
}

// A receiver time-out of no time would resend without pause.
TEST_F(StartupTest, ReceiverTimeOutOfNoTimeKeepsTheDesignInterval)
{
    frmZelvane &w = makeWindow();
    for (const char *value : {"0", "-20"}) {
        for (const char *file : {"Tarvix2.ini", "Tarvix2.bak"})
            writeFile(QLatin1String(file), readFile(QLatin1String(file)).replace("SerialTimeOut=5000", QByteArray("SerialTimeOut=") + value));
        Store::LoadRadioPortSettings();
        EXPECT_EQ(w.SerialTimeOut->interval(), 5000) << value;
        for (const char *file : {"Tarvix2.ini", "Tarvix2.bak"})
            writeFile(QLatin1String(file), readFile(QLatin1String(file)).replace(QByteArray("SerialTimeOut=") + value, "SerialTimeOut=5000"));
    }
}

// A close before the main settings are loaded (the start-up still waiting
// for the DF processor) saves no presets: the window shows none of the
// operator's yet, and both settings files stay as they were.
TEST_F(StartupTest, ShutdownBeforeTheSettingsAreLoadedWritesNoSettingsFile)
{
    const QByteArray ini = readFile(QStringLiteral("Tarvix2.ini"));
    const QByteArray bak = readFile(QStringLiteral("Tarvix2.bak"));
    frmZelvane &w = makeWindow();
    EXPECT_TRUE(w.ReceiverPresets().isEmpty());
    w.Form_Unload();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(readFile(QStringLiteral("Tarvix2.ini")), ini);
    EXPECT_EQ(readFile(QStringLiteral("Tarvix2.bak")), bak);
}

// Whatever fails on the way out, the presets are saved and the receiver is
// switched off.
TEST_F(StartupTest, FailingShutdownStepsDoNotSkipPresetsOrReceiverOff)
{
    RadioOn = true;
    Radio()[0].TurnOff = QStringLiteral("PWR OFF");
    Radio()[0].Delimiter = QStringLiteral("\r");
    CurF = 433.5;
    Pty receiver;
    mapSerialPorts({{1, sim.slavePath()}, {2, receiver.slavePath()}});
    const auto receiverOpen = [](frmZelvane &w) {
        w.rxControl().RXComm().setCommPort(2);
        ASSERT_TRUE(w.rxControl().RXComm().open());
    };
    const auto written = [&receiver] { return receiver.takeAllWritten(); };
    frmZelvane &w = makeWindow();
    w.mainSettingsLoaded();
    receiverOpen(w);
    w.UnloadProbe = [](int step) {
        if (step != 5 && step != 6)
            throw vb::VbError(91, "Object variable not set");
    };
    w.Form_Unload();
    EXPECT_TRUE(QString::fromLatin1(readFile(QStringLiteral("Tarvix2.ini"))).contains("RXFrequency=0433.5000000\r\n"));
    EXPECT_EQ(written(), QByteArray("PWR OFF\r"));
    EXPECT_EQ(programEnds, 1);

    // A receiver number outside the definitions sends no turn-off at all.
    ResetGlobals();
    RadioOn = true;
    CurRX = 12;
    frmZelvane &other = makeWindow();
    other.mainSettingsLoaded();
    receiverOpen(other);
    other.Form_Unload();
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(QString::fromLatin1(readFile(QStringLiteral("Tarvix2.ini"))).contains("RXinUse=12\r\n"));
}

// Sizes and places in the settings file far beyond any screen: both windows
// come up within the work area instead of asking for a window image of
// gigabytes.
TEST_F(StartupTest, WindowSizesFromTheSettingsStayWithinTheWorkArea)
{
    for (const char *value : {"3000000", "2147483647"}) {
        SCOPED_TRACE(value);
        for (const char *file : {"Tarvix2.ini", "Tarvix2.bak"}) {
            QByteArray text = readFile(QLatin1String(file));
            for (const char *key : {"CenterOnScreen", "MainTop", "MainLeft", "MainHeight", "MainWidthVYR", "MainWidthRadio",
                     "ATCMODE_WindowTop", "ATCMODE_WindowLeft", "ATCMODE_WindowWidth", "ATCMODE_WindowHeight"}) {
                const QByteArray k = QByteArray(key) + "=";
                const qsizetype at = text.indexOf("\n" + k) + 1;
                ASSERT_GT(at, 0) << key;
                text.replace(at, text.indexOf('\r', at) - at, k + (qstrcmp(key, "CenterOnScreen") == 0 ? "0" : value));
            }
            writeFile(QLatin1String(file), text);
        }
        frmZelvane &w = start();
        frmATC_Zelvane &atc = *w.atc();
        atc.show();
        int ticks = 0;
        pumpUntil([&] { return ++ticks > 20; });
        const QRect area = platform::workArea();
        for (QWidget *win : {static_cast<QWidget *>(&w), static_cast<QWidget *>(&atc)}) {
            SCOPED_TRACE(win->objectName().toStdString());
            // No larger than the area, or than what the window's own design
            // asks as its least size.
            const QSize least = win->minimumSizeHint().expandedTo(win->minimumSize()) + QSize(0, 100);
            EXPECT_LE(win->width(), std::max(area.width(), least.width()));
            EXPECT_LE(win->height(), std::max(area.height(), least.height()));
            EXPECT_GE(win->frameGeometry().left(), area.left());
            EXPECT_GE(win->frameGeometry().top(), area.top());
            EXPECT_LT(win->frameGeometry().left(), area.right());
            EXPECT_LT(win->frameGeometry().top(), area.bottom());
        }
        atc.hide();
        closeWindow();
    }
}

TEST_F(StartupTest, NetworkStationParksInsteadOfClosing)
{
    AppMode = 2;
    frmZelvane &w = makeWindow();
    int cancel = 0;
    w.Form_QueryUnload(cancel, 0);
    EXPECT_EQ(cancel, 1);
    w.mnuStreamingMonitor->setChecked(true);
    w.mnuFileExit_Click();
    EXPECT_FALSE(w.mnuStreamingMonitor->isChecked());
    EXPECT_EQ(programEnds, 0);
    EXPECT_FALSE(IsClosing);
}

} // namespace
