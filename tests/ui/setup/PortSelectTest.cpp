// The serial-port dialog against simulated devices on pseudo-terminals: a
// DF processor on COM1, a receiver on COM2 and a second DF processor on
// COM3. The lists and what they preselect, the DF processor moved (asked for
// its model on its new port, bearing output restarted, the port stored),
// "DF Only", the receiver behind the DF processor, a receiver port that does
// not open, a refused DF port, a model reply that never gives a firmware
// code, no ports at all; what the settings file, its shadow and the registry
// hold after OK and after Cancel; and a screenshot.
#include "SetupFixture.h"

#include "platform/ClickableLabel.h"
#include "receiver/RXControl.h"
#include "receiver/VFOFreqSelect.h"
#include "rxsim/RxSimulator.h"
#include "settings/Store.h"
#include "support/Screenshots.h"
#include "ui/setup/frmPortSelect.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QPushButton>

namespace {

class PortSelect : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        rxsim::Definition def;
        ASSERT_TRUE(rxsim::Definition::load(path(QStringLiteral("Receiver.ini")), 0, def));
        receiver = std::make_unique<rxsim::RxSimulator>(def);
        ASSERT_TRUE(receiver->isValid());
        behind.setDefinition(def);
        other = std::make_unique<dfsim::DfSimulator>();
        ASSERT_TRUE(other->isValid());
        other->setBearingRate(0.1);
        for (dfsim::DfSimulator *df : {&sim, other.get()}) {
            // One bearing line for each START and for each end of
            // pass-through, as the processors send them.
            QObject::connect(df, &dfsim::DfSimulator::commandReceived, df, [df](const QString &c) {
                if (c == QLatin1String(dfsim::DfSimulator::PassThruEndCode))
                    df->emitBearingLines(1);
            });
        }
        mapSerialPorts({{1, sim.slavePath()}, {2, receiver->slavePath()}, {3, other->slavePath()}});
    }
    void TearDown() override
    {
        SetupFixture::TearDown();
        receiver.reset();
        other.reset();
    }

    // Receiver control as the settings file starts with it.
    void startWithReceiver(const QByteArray &on, const QByteArray &port)
    {
        for (const char *f : {"Tarvix2.ini", "Tarvix2.bak"})
            writeFile(QLatin1String(f),
                      readFile(QLatin1String(f)).replace("RxON=0", "RxON=" + on).replace("RxCOMport=2", "RxCOMport=" + port));
    }

    // The dialog from the Configure menu; the action runs in it while it is
    // shown.
    void withPortDialog(frmZelvane &w, const std::function<void(frmPortSelect &)> &action)
    {
        withDialog<frmPortSelect>(w, w.mnuConfigPort, action);
    }
    static void choose(frmPortSelect &d, const QString &df, const QString &radio)
    {
        d.cboComPort->setCurrentIndex(d.cboComPort->findText(df));
        d.cboRadioComPort->setCurrentIndex(d.cboRadioComPort->findText(radio));
        ASSERT_EQ(d.cboComPort->currentText(), df);
        ASSERT_EQ(d.cboRadioComPort->currentText(), radio);
    }
    void pressOK(frmZelvane &w, const QString &df, const QString &radio)
    {
        withPortDialog(w, [&](frmPortSelect &d) {
            choose(d, df, radio);
            d.cmdOK->click();
            EXPECT_FALSE(d.isVisible());
        });
    }

    // The receiver keys of the settings file or its shadow, in file order.
    QStringList receiverKeys(const char *file) const
    {
        QStringList out;
        for (const QByteArray &line : readFile(QLatin1String(file)).split('\n'))
            if (line.startsWith("RxON=") || line.startsWith("RxCOMport="))
                out << QString::fromLatin1(line.trimmed());
        return out;
    }
    QStringList settingsAfter() const
    {
        const qint32 port = regLong(QStringLiteral("COM Port"));
        return receiverKeys("Tarvix2.ini") + receiverKeys("Tarvix2.bak")
            + QStringList{QStringLiteral("COM Port=") + (port == -9999 ? QStringLiteral("(none)") : QString::number(port))};
    }
    QString statusText(frmZelvane &w) const { return w.StatusDisp->text(); }

    std::unique_ptr<rxsim::RxSimulator> receiver;
    rxsim::RxDevice behind; // a receiver behind the DF processor on COM1
    std::unique_ptr<dfsim::DfSimulator> other;
};

// The lists hold the ports found, "DF Only" first for the receiver; the DF
// processor's port is selected, and the receiver's port only while receiver
// control reads exactly "1".
TEST_F(PortSelect, ListsThePortsFoundAndPreselectsTheReceiverOnlyForRxOnOne)
{
    frmZelvane &w = running();
    struct Row {
        const char *rxOn;
        int rxPort;
        const char *selected;
    };
    const Row rows[] = {
        {"1", 2, "COM2"}, {"1", 3, "COM3"}, {"1", 7, "COM1"},     {"0", 2, "DF Only"}, {"2", 2, "DF Only"},
        {"-1", 2, "DF Only"}, {"1.0", 2, "DF Only"}, {" 1", 2, "DF Only"}, {"", 2, "DF Only"},
    };
    for (const Row &row : rows) {
        Store::WriteINI(Store::MainSettingsFile, QStringLiteral("RxON"), QLatin1String(row.rxOn));
        RXCommPort = row.rxPort;
        frmPortSelect d(w);
        ASSERT_TRUE(d.FillControls());
        EXPECT_EQ(d.cboRadioComPort->currentText(), QLatin1String(row.selected)) << row.rxOn << " " << row.rxPort;
        EXPECT_EQ(d.cboComPort->currentText(), QStringLiteral("COM1"));
        EXPECT_EQ(d.cboComPort->count(), 3);
        EXPECT_EQ(d.cboRadioComPort->itemText(0), QStringLiteral("DF Only"));
        EXPECT_EQ(d.cboRadioComPort->count(), 4);
        EXPECT_TRUE(d.cmdOK->isEnabled());
        EXPECT_EQ(d.cmdOK->text(), QStringLiteral("OK"));
    }
    // The search gave the DF processor its port back, open.
    EXPECT_TRUE(frmDFComm::instance().PortOpen());
    EXPECT_EQ(frmDFComm::instance().SerialPort(), 1);
    EXPECT_EQ(frmPortSelect::PortOfEntry(QStringLiteral("COM12")), 12);
    EXPECT_EQ(frmPortSelect::PortOfEntry(QStringLiteral("DF Only")), 0);
}

// The DF processor moves to COM3: it is asked for its model there (after the
// stop of its output), its output starts again, and COM3 is stored; the
// receiver starts on COM2 and receiver control is stored on.
TEST_F(PortSelect, MovesTheProcessorAndStartsTheReceiver)
{
    frmZelvane &w = running();
    const int narrow = w.width();
    // (The start with receiver control off has told the receiver to give up
    // remote control.)
    settle();
    receiver->device().clearFrames();
    pressOK(w, QStringLiteral("COM3"), QStringLiteral("COM2"));

    EXPECT_TRUE(sim.commands().isEmpty());
    ASSERT_GE(other->commands().size(), 3);
    EXPECT_EQ(other->commands().mid(0, 3), (QStringList{"STOP", "MODEL", "START"}));
    EXPECT_TRUE(other->streaming());
    EXPECT_EQ(frmDFComm::instance().SerialPort(), 3);
    EXPECT_TRUE(frmDFComm::instance().PortOpen());
    EXPECT_TRUE(w.tmrCheckStatus->isActive());
    EXPECT_FALSE(w.m_blnCommandInProgress);

    ASSERT_TRUE(pumpUntil([&] { return receiver->device().frames().size() >= 3; }));
    EXPECT_EQ(receiver->device().wire().left(15), QByteArray("PW1\r\nLC1\r\nAI0\r\n"));
    EXPECT_TRUE(RadioOn);
    EXPECT_FALSE(PassThruMode);
    EXPECT_TRUE(w.rxControl().RXComm().PortOpen());
    EXPECT_TRUE(w.tmrOpModeChg->isActive());
    EXPECT_GT(w.width(), narrow); // the receiver panel shown
    EXPECT_EQ(settingsAfter(), (QStringList{"RxON=1", "RxCOMport=2", "RxON=1", "RxCOMport=2", "COM Port=3"}));
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// OK with the receiver kept on its port: the receiver stays where the
// operator had it (a frequency typed since the start, the volume moved), not
// where the settings file last saw it, and the file now holds it.
TEST_F(PortSelect, TheReceiverStaysWhereTheOperatorHadIt)
{
    startWithReceiver("1", "2");
    for (const char *f : {"Tarvix2.ini", "Tarvix2.bak"})
        writeFile(QLatin1String(f), readFile(QLatin1String(f)).replace("VFOMode=0", "VFOMode=1"));
    frmZelvane &w = running();
    rxsim::RxDevice &dev = receiver->device();
    RXControl &rx = w.rxControl();
    const auto idle = [&] { return pumpUntil([&] { return rx.CmdsinBuf == 0; }); };
    ASSERT_TRUE(idle());
    ASSERT_DOUBLE_EQ(dev.frequencyMHz(), 144.0);
    w.RXFreq_MouseDown();
    w.vfoFreqSelect().VFOFreq->setText(QStringLiteral("145.5"));
    w.vfoFreqSelect().OK->click();
    w.VolSlider->setValue(42);
    ASSERT_TRUE(idle());
    ASSERT_DOUBLE_EQ(dev.frequencyMHz(), 145.5);
    const int volume = dev.volume();
    ASSERT_TRUE(readFile(QStringLiteral("Tarvix2.ini")).contains("RXFrequency=0144.0000000\r\n"));
    dev.clearFrames();

    pressOK(w, QStringLiteral("COM1"), QStringLiteral("COM2"));
    ASSERT_TRUE(idle());
    settle();
    EXPECT_DOUBLE_EQ(dev.frequencyMHz(), 145.5);
    EXPECT_EQ(dev.volume(), volume);
    for (const auto &frame : dev.frames())
        EXPECT_FALSE(frame.bytes.contains("0144000000")) << frame.bytes.constData();
    EXPECT_DOUBLE_EQ(CurF, 145.5);
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5000"));
    EXPECT_EQ(w.VolSlider->value(), 42);
    const QByteArray ini = readFile(QStringLiteral("Tarvix2.ini"));
    EXPECT_TRUE(ini.contains("RXFrequency=0145.5000000\r\n"));
    EXPECT_TRUE(ini.contains("VolPreset=042\r\n"));
}

// "DF Only": the receiver gets its front panel back (its remote control
// switched off ahead of anything still queued), its port closes, receiver
// control is stored off and the window loses the receiver panel.
TEST_F(PortSelect, DFOnlyHandsTheReceiverBackAndStoresReceiverControlOff)
{
    startWithReceiver("1", "2");
    frmZelvane &w = running();
    rxsim::RxDevice &dev = receiver->device();
    ASSERT_TRUE(pumpUntil([&] { return dev.frames().size() >= 3; }));
    ASSERT_TRUE(RadioOn);
    const int wide = w.width();
    // A query that the receiver leaves unanswered holds the ring.
    dev.setReplies(rxsim::RxDevice::Replies::Silent);
    w.rxControl().QueueRXCmd(QStringLiteral("RF\r\n"), QStringLiteral("Freq"));
    settle();
    dev.clearFrames();

    pressOK(w, QStringLiteral("COM1"), QStringLiteral("DF Only"));

    ASSERT_TRUE(pumpUntil([&] { return !dev.frames().isEmpty(); }));
    EXPECT_EQ(dev.wire(), QByteArray("LC0\r\n"));
    EXPECT_FALSE(dev.remote());
    EXPECT_FALSE(RadioOn);
    EXPECT_FALSE(w.rxControl().RXComm().PortOpen());
    EXPECT_EQ(sim.commands().mid(0, 3), (QStringList{"STOP", "MODEL", "START"}));
    EXPECT_LT(w.width(), wide);
    EXPECT_EQ(settingsAfter(), (QStringList{"RxON=0", "RxCOMport=2", "RxON=0", "RxCOMport=2", "COM Port=1"}));
}

// A receiver without a command to give up remote control is sent nothing.
TEST_F(PortSelect, DFOnlySendsNothingToAReceiverWithoutThatCommand)
{
    startWithReceiver("1", "2");
    frmZelvane &w = running();
    rxsim::RxDevice &dev = receiver->device();
    ASSERT_TRUE(pumpUntil([&] { return dev.frames().size() >= 3; }));
    settle();
    dev.clearFrames();
    Radio()[size_t(CurRX)].DisableRemoteControl = QString(QChar(0)); // marked absent

    pressOK(w, QStringLiteral("COM1"), QStringLiteral("DF Only"));
    settle();
    EXPECT_TRUE(dev.frames().isEmpty());
    EXPECT_EQ(w.rxControl().CmdsinBuf, 0);
    EXPECT_FALSE(RadioOn);
}

// The receiver on the DF processor's port: its commands go through the
// processor, and OK ends without the port error although the receiver's own
// port is not open.
TEST_F(PortSelect, TheReceiverOnTheProcessorsPortIsReachedThroughIt)
{
    sim.setReceiver([this](const QByteArray &b) { return behind.receive(b); });
    frmZelvane &w = running();
    pressOK(w, QStringLiteral("COM1"), QStringLiteral("COM1"));

    EXPECT_TRUE(PassThruMode);
    EXPECT_TRUE(RadioOn);
    EXPECT_FALSE(statusText(w).contains(QLatin1String("COM port error.")));
    EXPECT_TRUE(w.tmrOpModeChg->isActive());
    EXPECT_EQ(behind.wire().left(15), QByteArray("PW1\r\nLC1\r\nAI0\r\n"));
    EXPECT_EQ(sim.relayed().left(15), QByteArray("PW1\r\nLC1\r\nAI0\r\n"));
    const QStringList c = sim.commands();
    ASSERT_GE(c.size(), 5);
    EXPECT_EQ(c.mid(0, 5), (QStringList{"STOP", "MODEL", "START", "T2R5P1M8K3", "3K8M1P5R2T"}));
    EXPECT_EQ(settingsAfter(), (QStringList{"RxON=1", "RxCOMport=1", "RxON=1", "RxCOMport=1", "COM Port=1"}));
}

// A receiver behind the DF processor that stays silent keeps the processor
// relaying. OK ends the relaying first, so the processor itself answers the
// model query (before, MODEL went to the receiver and the communication
// error was offered), and the receiver's retries wait meanwhile.
TEST_F(PortSelect, TheProcessorAnswersItsModelQueryWhileASilentReceiverIsBehindIt)
{
    startWithReceiver("1", "1");
    behind.setReplies(rxsim::RxDevice::Replies::Silent);
    sim.setReceiver([this](const QByteArray &b) { return behind.receive(b); });
    answerPrompts([](EnableDemoMode &d) { d.OkDemo_Click(); });
    frmZelvane &w = running();
    RXControl &rx = w.rxControl();
    rx.QueueRXCmd(QStringLiteral("RF\r\n"), QStringLiteral("Freq"));
    ASSERT_TRUE(PassThruActive);
    ASSERT_TRUE(sim.passThruActive());
    sim.clearCommands();

    pressOK(w, QStringLiteral("COM1"), QStringLiteral("COM1"));

    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(DemoMode);
    const QStringList c = sim.commands();
    ASSERT_GE(c.size(), 4);
    EXPECT_EQ(c.mid(0, 4), (QStringList{"3K8M1P5R2T", "STOP", "MODEL", "START"}));
    EXPECT_TRUE(RadioOn);
    EXPECT_TRUE(PassThruMode);
}

// A receiver port that does not open (the receiver unplugged after the
// lists were filled): the port error, receiver control off for this run,
// "RxON" kept as written.
TEST_F(PortSelect, AReceiverPortThatDoesNotOpenIsAPortError)
{
    frmZelvane &w = running();
    withPortDialog(w, [&](frmPortSelect &d) {
        choose(d, QStringLiteral("COM1"), QStringLiteral("COM2"));
        receiver->vanish();
        d.cmdOK->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(statusText(w).endsWith(QLatin1String("> COM port error."))) << statusText(w).toStdString();
    EXPECT_FALSE(RadioOn);
    EXPECT_FALSE(w.rxControl().RXComm().PortOpen());
    EXPECT_EQ(settingsAfter(), (QStringList{"RxON=1", "RxCOMport=2", "RxON=1", "RxCOMport=2", "COM Port=1"}));
}

// A DF port that went away after the lists were filled: the link keeps its
// port (with its box), the processor is asked there, and the port in use is
// what is stored.
TEST_F(PortSelect, ARefusedProcessorPortKeepsAndStoresThePortInUse)
{
    frmZelvane &w = running();
    withPortDialog(w, [&](frmPortSelect &d) {
        choose(d, QStringLiteral("COM3"), QStringLiteral("DF Only"));
        other->vanish();
        d.cmdOK->click();
    });
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.contains(QLatin1String("The selected serial port is currently")));
    EXPECT_EQ(frmDFComm::instance().SerialPort(), 1);
    EXPECT_TRUE(frmDFComm::instance().PortOpen());
    EXPECT_EQ(sim.commands().mid(0, 3), (QStringList{"STOP", "MODEL", "START"}));
    EXPECT_EQ(regLong(QStringLiteral("COM Port")), 1);
}

// A processor whose model reply never gives a firmware code: after the
// start-up's few tries the communication-error prompt decides, and demo
// mode chosen there runs the simulated display and its timers.
TEST_F(PortSelect, AnUnreadableFirmwareEndsAtThePromptAndDemoModeRuns)
{
    other->setModelReply(QStringLiteral("VYR-7070B DF PROCESSOR"));
    answerPrompts([](EnableDemoMode &d) { d.OkDemo_Click(); });
    frmZelvane &w = running();
    ASSERT_TRUE(w.tmrCheckStatus->isActive());
    pressOK(w, QStringLiteral("COM3"), QStringLiteral("DF Only"));

    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(other->commands().count(QStringLiteral("MODEL")), 3);
    EXPECT_FALSE(other->commands().contains(QStringLiteral("START")));
    EXPECT_TRUE(DemoMode);
    EXPECT_EQ(w.m_lngVYR_Revision, 0x5A0000);
    EXPECT_TRUE(w.tmrDemoUDP->isActive());
    EXPECT_TRUE(w.tmrFFTupdate->isActive());
    EXPECT_FALSE(w.tmrCheckStatus->isActive());
    EXPECT_FALSE(w.tmrCheckDataRate->isActive());
    EXPECT_EQ(w.lblVoltage->text(), QStringLiteral("13.8"));
    EXPECT_EQ(regLong(QStringLiteral("COM Port")), 3);
}

// Demo mode left through the prompt's Retry once the processor answers:
// its output restarts and the status timer runs again, as after a start
// with the processor.
TEST_F(PortSelect, RetryLeavesDemoModeWithTheStatusTimerRunning)
{
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    answerPrompts([this](EnableDemoMode &d) {
        if (prompts == 1)
            d.OkDemo_Click();
        else
            d.OkContinue_Click();
    });
    frmZelvane &w = running();
    ASSERT_TRUE(DemoMode);
    ASSERT_FALSE(w.tmrCheckStatus->isActive());
    sim.setReplies(dfsim::DfSimulator::Replies::Normal);

    pressOK(w, QStringLiteral("COM1"), QStringLiteral("DF Only"));

    EXPECT_EQ(prompts, 2);
    EXPECT_FALSE(DemoMode);
    EXPECT_EQ(w.m_lngVYR_Revision, 0x420308);
    EXPECT_EQ(sim.commands().mid(0, 3), (QStringList{"STOP", "MODEL", "START"}));
    EXPECT_TRUE(w.tmrCheckStatus->isActive());
    EXPECT_TRUE(w.tmrCheckDataRate->isActive());
}

// Without any serial port the menu entry shows no dialog, only the search's
// box.
TEST_F(PortSelect, NoPortsShowsNoDialog)
{
    mapSerialPorts({});
    answerPrompts([](EnableDemoMode &d) { d.OkDemo_Click(); });
    frmZelvane &w = running();
    bool shown = false;
    whenModal([&](QWidget &) { shown = true; });
    activate(&w);
    w.mnuConfigPort->trigger();
    settle();
    EXPECT_FALSE(shown);
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.endsWith(QLatin1String("Could not find any available serial ports.")));
}

// Cancel, the close box and Esc change nothing: the files, the registry and
// the ports stay as they were, and nothing reaches the devices.
TEST_F(PortSelect, CancelCloseBoxAndEscChangeNothing)
{
    startWithReceiver("1", "2");
    frmZelvane &w = running();
    ASSERT_TRUE(pumpUntil([&] { return receiver->device().frames().size() >= 3; }));
    settle();
    receiver->device().clearFrames();
    sim.clearCommands();
    const QByteArray ini = readFile(QStringLiteral("Tarvix2.ini"));
    const QByteArray bak = readFile(QStringLiteral("Tarvix2.bak"));
    const QByteArray reg = readFile(QStringLiteral("registry.ini"));

    const std::function<void(frmPortSelect &)> ways[] = {
        [](frmPortSelect &d) { d.cmdCancel->click(); },
        [](frmPortSelect &d) { d.close(); },
        [](frmPortSelect &d) { QTest::keyClick(d.cboComPort, Qt::Key_Escape); },
    };
    for (const auto &way : ways) {
        withPortDialog(w, [&](frmPortSelect &d) {
            choose(d, QStringLiteral("COM3"), QStringLiteral("DF Only"));
            way(d);
            EXPECT_FALSE(d.isVisible());
        });
    }
    settle();
    EXPECT_EQ(readFile(QStringLiteral("Tarvix2.ini")), ini);
    EXPECT_EQ(readFile(QStringLiteral("Tarvix2.bak")), bak);
    EXPECT_EQ(readFile(QStringLiteral("registry.ini")), reg);
    EXPECT_EQ(settingsAfter(), (QStringList{"RxON=1", "RxCOMport=2", "RxON=1", "RxCOMport=2", "COM Port=(none)"}));
    EXPECT_EQ(frmDFComm::instance().SerialPort(), 1);
    EXPECT_TRUE(frmDFComm::instance().PortOpen());
    EXPECT_TRUE(w.rxControl().RXComm().PortOpen());
    EXPECT_TRUE(RadioOn);
    EXPECT_EQ(sim.commands(), QStringList());
    EXPECT_EQ(other->commands(), QStringList());
    EXPECT_TRUE(receiver->device().frames().isEmpty()) << receiver->device().frames().size();
}

TEST_F(PortSelect, HelpOpensTheSerialPortsContext)
{
    frmZelvane &w = running();
    withPortDialog(w, [](frmPortSelect &d) { d.cmdHelp->click(); });
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].context, 1);
}

TEST_F(PortSelect, Screenshot)
{
    startWithReceiver("1", "2");
    frmZelvane &w = running();
    withPortDialog(w, [](frmPortSelect &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Select Serial Ports"));
        EXPECT_EQ(d.cmdOK->toolTip(), QStringLiteral("Set serial port and return to main screen."));
        EXPECT_TRUE(d.grab().save(screenshotPath(QStringLiteral("frmPortSelect.png"))));
    });
}

} // namespace
