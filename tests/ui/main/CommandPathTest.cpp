// The DF command path of the running main window against the simulated
// processor: busy flag and queue, read-back, light and warnings, demo mode,
// the panel handlers, averaging and offsets, and a screenshot with a live
// bearing.
#include "MainWindowFixture.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "receiver/RXControl.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "support/TimerDriver.h"
#include "dflink/OpModeData.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmLogger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace {

class CommandPathTest : public MainWindowFixture {
protected:
    frmZelvane &running()
    {
        frmZelvane &w = start();
        sim.clearCommands();
        boxes.calls.clear();
        return w;
    }
    static void selectBand(frmZelvane &w, int index)
    {
        CodeChange::setListIndex(w.cboAntBand, index);
        w.cboAntBand_Click();
    }
    const QStringList readBack = {"STATUS", "START"};
};

// Two band choices while a status read runs leave one waiting action; its
// replay sends the band selected at replay time, then reads back.
TEST_F(CommandPathTest, BandChangesWhileBusyReplayTheLatestBand)
{
    frmZelvane &w = running();
    w.SetBusy();
    selectBand(w, 0);
    selectBand(w, 1);
    EXPECT_EQ(w.CommandQueue().Count(), 1);
    EXPECT_TRUE(sim.commands().isEmpty());

    w.tmrCheckQueue_Timer(); // still busy: nothing replays
    EXPECT_EQ(w.CommandQueue().Count(), 1);
    w.m_blnCommandInProgress = false;
    w.tmrCheckQueue_Timer();
    EXPECT_EQ(sim.commands(), QStringList({"BAND=02"}) + readBack);
    EXPECT_EQ(w.CommandQueue().Count(), 0);
    EXPECT_EQ(w.antennaData()->SelBandIndex(), 1);
    EXPECT_FALSE(w.m_blnCommandInProgress);
}

// Every action code replays its own handler with the current control state;
// an unknown code is dropped.
TEST_F(CommandPathTest, EveryActionCodeReplaysItsSetting)
{
    frmZelvane &w = running();
    CodeChange::setChecked(w.optBandwidth.value(2), true);
    CodeChange::setChecked(w.optTrackHold.value(1), true);
    CodeChange::setValue(w.hsbVidGain, 11);
    CodeChange::setChecked(w.VideoGain, false);
    w.cmdDFMode->setText(QStringLiteral("Enabl&e"));
    struct Case {
        int code;
        QStringList sent;
    };
    const Case cases[] = {
        {3, {"IFBW=02"}}, {8, {"THLD=01"}}, {10, {"GAIN=11"}}, {9, {"VATN=00"}}, {5, {"DOFF=01"}}, {11, {}}, {4, {}}, {99, {}},
    };
    for (const Case &c : cases) {
        sim.clearCommands();
        w.ReplayAction(c.code);
        const QStringList expected = c.sent.isEmpty() && c.code != 11 ? QStringList() : c.sent + readBack;
        EXPECT_EQ(sim.commands(), expected) << "code " << c.code;
    }
    EXPECT_EQ(w.atc()->optTrackHold.value(1)->isChecked(), true);
    EXPECT_EQ(w.atc()->hsbVidGain->value(), 11);
}

TEST_F(CommandPathTest, FailedReadBackWarnsWithCentredHeading)
{
    frmZelvane &w = running();
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    w.cmdGetStatus_Click();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QString(12, ' ') + "WARNING\r\rCould not read VYR-7070 status.");
    EXPECT_EQ(boxes.calls[0].flags, 48);
    EXPECT_EQ(boxes.calls[0].title, "Hardware Communication");
    EXPECT_EQ(w.picStatusLight->fillColor(), 0xFF);
    EXPECT_EQ(w.atc()->picStatusLight->fillColor(), 0xFF);
    EXPECT_FALSE(w.LastStatusOK());
    EXPECT_EQ(count("STATUS"), 3);

    // A setting the device does not take: the same warning with its own text.
    boxes.calls.clear();
    CodeChange::setChecked(w.optBandwidth.value(1), true);
    w.optBandwidth_Click(1);
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QString(16, ' ') + "WARNING\r\rCould not confirm IF Bandwidth setting.");
}

// Firmware B.00.01 to B.03.00 sends the shorter status line, without the
// attenuator: a setting is confirmed at the first read-back, no warning.
TEST_F(CommandPathTest, FirmwareUpToB0300ConfirmsAtTheFirstReadBack)
{
    sim.setFirmware(QStringLiteral("B.02.00"));
    frmZelvane &w = start();
    ASSERT_EQ(w.m_lngVYR_Revision, 0x420200);
    ASSERT_EQ(sim.statusLine().size(), 97);
    EXPECT_TRUE(boxes.calls.isEmpty());
    sim.clearCommands();
    w.lblVoltage->clear();
    CodeChange::setChecked(w.optBandwidth.value(1), true);
    w.optBandwidth_Click(1);
    EXPECT_EQ(sim.commands(), QStringList({"IFBW=01"}) + readBack);
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_TRUE(w.LastStatusOK());
    EXPECT_EQ(w.picStatusLight->fillColor(), 0xFF00);
    EXPECT_EQ(w.lblVoltage->text(), QStringLiteral("12.3 V"));
}

// Blanks before "WARNING": half the text's length plus two, halves to even.
TEST(WarningPrompt, HeadingPadding)
{
    const struct {
        int length;
        int blanks;
    } cases[] = {{0, 2}, {1, 2}, {3, 4}, {5, 4}, {20, 12}, {21, 12}, {23, 14}};
    for (const auto &c : cases) {
        const QString text(c.length, 'x');
        EXPECT_EQ(frmZelvane::WarningPrompt(text), QString(c.blanks, ' ') + "WARNING\r\rCould not " + text + ".") << c.length;
    }
}

// The quiet status check: with the logger stopped only the first failure
// after a success warns; while it records, every failure does.
TEST_F(CommandPathTest, QuietStatusCheckWarnsOncePerOutage)
{
    frmZelvane &w = running();
    ASSERT_NE(w.logger(), nullptr);
    bool &logging = w.logger()->m_Logging;
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    for (int i = 0; i < 2; ++i) {
        w.m_clsBrgDisplay->setLastStatus(0); // a status read is due
        w.tmrCheckStatus_Timer();
    }
    EXPECT_EQ(boxes.calls.size(), 1);

    logging = true;
    boxes.calls.clear();
    for (int i = 0; i < 2; ++i) {
        w.m_clsBrgDisplay->setLastStatus(0);
        w.tmrCheckStatus_Timer();
    }
    EXPECT_EQ(boxes.calls.size(), 2);

    // Back to a success: the next outage warns again.
    logging = false;
    boxes.calls.clear();
    sim.setReplies(dfsim::DfSimulator::Replies::Normal);
    w.cmdGetStatus_Click();
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    w.m_clsBrgDisplay->setLastStatus(0);
    w.tmrCheckStatus_Timer();
    EXPECT_EQ(boxes.calls.size(), 1);
}

TEST_F(CommandPathTest, DemoModeConfirmsGreenAndSendsNothing)
{
    frmZelvane &w = running();
    w.SetStatusLight(0xFF);
    DemoMode = true;
    w.cmdGetStatus_Click();
    EXPECT_EQ(w.picStatusLight->fillColor(), 0xFF00);
    EXPECT_EQ(w.atc()->picStatusLight->fillColor(), 0xFF00);
    selectBand(w, 1);
    w.hsbVidGain->setValue(4); // as the operator moves it
    w.Form_Activate();
    w.StatusTimeout_Timer();
    settle();
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_EQ(w.picStatusLight->fillColor(), 0xFF00);
    EXPECT_TRUE(w.StatusTimeout->isActive()); // keeps showing the demo message
    // The attenuator box is ticked (the device's low gain): 17 of 72.
    EXPECT_NEAR(w.anggBrgDisplay->magnitude(), (68.0 - 51.0) / 72.0 * 4.0 / 16.0, 1e-9);
    EXPECT_EQ(w.atc()->hsbVidGain->value(), 4);
}

// Requests during shutdown clear the busy flag and send nothing.
TEST_F(CommandPathTest, NothingIsSentWhileClosing)
{
    frmZelvane &w = running();
    IsClosing = true;
    w.cmdGetStatus_Click();
    w.optTrackHold_Click(1);
    w.cmdFineTune();
    settle();
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_FALSE(w.m_blnCommandInProgress);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// The antenna check is a device exchange: not started while another runs,
// but run as soon as that one ends, once however often it was asked for;
// not while the processor relays the receiver, nor while closing.
TEST_F(CommandPathTest, AntennaCheckWaitsForTheBusyFlag)
{
    frmZelvane &w = running();
    sim.setAntennaReply(QStringLiteral("QZ9,100-200,200-400/-12,400-800"));
    w.SetBusy();
    w.cmdAntChk_Click();
    w.cmdAntChk_Click();
    w.tmrCheckQueue_Timer();
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(w.CommandQueue().Count(), 1);
    w.m_blnCommandInProgress = false;
    PassThruActive = true;
    w.tmrCheckQueue_Timer();
    EXPECT_TRUE(sim.commands().isEmpty());
    PassThruActive = false;
    w.tmrCheckQueue_Timer();
    EXPECT_EQ(sim.commands(), QStringList({"BAND=00", "BAND=01"}) + readBack);
    EXPECT_EQ(w.cboAntType->currentText(), "QZ9");
    EXPECT_EQ(w.CommandQueue().Count(), 0);
    EXPECT_FALSE(w.m_blnCommandInProgress);

    sim.clearCommands();
    w.cmdAntChk_Click();
    EXPECT_EQ(sim.commands(), QStringList({"BAND=00", "BAND=01"}) + readBack);
    EXPECT_EQ(w.cboAntType->currentText(), "QZ9");
    EXPECT_EQ(w.cboAntBand->count(), 3);
    EXPECT_EQ(w.cboAntBand->currentIndex(), 0);

    // Unknown antenna: back to the catalogue, first model and band.
    sim.clearCommands();
    sim.setAntennaReply(QStringLiteral("ANT UNKNOWN"));
    w.cmdAntChk_Click();
    EXPECT_FALSE(w.antennaData()->KnownData());
    EXPECT_EQ(w.cboAntType->count(), w.antennaData()->ModelCount());
    EXPECT_EQ(w.cboAntType->currentIndex(), 0);
    EXPECT_EQ(count("BAND=01"), 1);

    sim.clearCommands();
    IsClosing = true;
    w.SetBusy();
    w.cmdAntChk_Click();
    w.m_blnCommandInProgress = false;
    w.cmdAntChk_Click();
    w.tmrCheckQueue_Timer();
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(w.CommandQueue().Count(), 0);
}

// The fine tune follows the frequency: once per change, not on every tick
// (the frequency label shows the frequency rounded).
TEST_F(CommandPathTest, FineTuneFollowsTheFrequencyOnce)
{
    frmZelvane &w = running();
    RadioOn = true;
    Radio()[size_t(CurRX)].VYRFTOn = true;
    w.rxControl().AntRangeCheckHold = true; // the antenna band stays as it is
    CurF = 145.12345;
    w.RXFreq->setText(QStringLiteral("145.1235"));
    w.tmrCheckQueue_Timer();
    EXPECT_EQ(w.m_intFineTuneNow, 134);
    EXPECT_EQ(sim.commands(), QStringList({"FT=0134"}) + readBack);
    sim.clearCommands();
    for (int i = 0; i < 3; ++i)
        w.tmrCheckQueue_Timer();
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();

    CurF = 145.1300;
    w.tmrCheckQueue_Timer();
    w.tmrCheckQueue_Timer();
    EXPECT_EQ(sim.commands(), QStringList({"FT=0100"}) + readBack);
}

// Without receiver fine tuning the offset is brought back to "none" once.
TEST_F(CommandPathTest, FineTuneWithoutReceiverReturnsToNoOffset)
{
    frmZelvane &w = running();
    w.m_intFineTuneNow = 120;
    w.tmrCheckQueue_Timer();
    w.tmrCheckQueue_Timer();
    EXPECT_EQ(sim.commands(), QStringList({"FT=0100"}) + readBack);
    EXPECT_EQ(w.m_intFineTuneNow, 100);
}

// The periodic antenna range check follows the receiver frequency, but not a
// blank memory channel, and not while the band list holds it. (Without any
// antenna band every check ends in the warning that holds further checks.)
TEST_F(CommandPathTest, AntennaRangeCheckSkipsABlankMemoryChannel)
{
    frmZelvane &w = running();
    CodeChange::clearList(w.cboAntBand);
    bool &held = w.rxControl().AntRangeCheckHold;
    RadioOn = true;
    const struct {
        int frequencyOption;
        const char *display;
        int expected;
    } cases[] = {
        {0, "145.5000", 1},        // VFO
        {1, "0145.5000", 1},       // a stored memory channel
        {1, "- - - -.- - - -", 0}, // a blank memory channel
        {0, "- - - -.- - - -", 1}, // VFO mode never shows a blank channel as one
    };
    for (const auto &c : cases) {
        held = false;
        CodeChange::setChecked(w.VFOEnabled.value(c.frequencyOption), true);
        w.RXFreq->setText(QString::fromLatin1(c.display));
        w.tmrCheckQueue_Timer();
        EXPECT_EQ(int(held), c.expected) << c.frequencyOption << " " << c.display;
        w.tmrCheckQueue_Timer(); // held: no second warning
    }
    RadioOn = false;
    held = false;
    w.tmrCheckQueue_Timer();
    EXPECT_FALSE(held);
}

TEST_F(CommandPathTest, ButtonsAndOperatingMode)
{
    frmZelvane &w = running();
    w.cmdDFMode_Click();
    EXPECT_EQ(w.cmdDFMode->text(), "Enabl&e");
    EXPECT_TRUE(w.m_clsBrgDisplay->DFOff());
    EXPECT_EQ(sim.commands(), QStringList({"DOFF=01"}) + readBack);
    sim.clearCommands();
    w.cmdDFMode_Click();
    EXPECT_EQ(w.cmdDFMode->text(), "Disabl&e");
    EXPECT_EQ(w.cmdDFMode->toolTip(), "Disable DF operation.");
    EXPECT_EQ(sim.commands(), QStringList({"DOFF=00"}) + readBack);

    sim.clearCommands();
    w.cmdFreeze_Click();
    EXPECT_EQ(w.cmdFreeze->text(), "&Resume");
    EXPECT_FALSE(w.m_clsBrgDisplay->Enabled());
    w.cmdFreeze_Click();
    EXPECT_TRUE(w.m_clsBrgDisplay->Enabled());
    const bool speed = w.m_blnNormBearingSpeed;
    w.cmdSpeed_Click();
    EXPECT_NE(w.m_blnNormBearingSpeed, speed);
    EXPECT_EQ(w.atc()->cmdSpeed->text(), w.cmdSpeed->text());
    EXPECT_TRUE(sim.commands().isEmpty());

    CodeChange::setListIndex(w.cboOpMode, 3);
    w.cboOpMode_Click();
    EXPECT_EQ(sim.commands().first(), "MODE=03");
    EXPECT_EQ(sim.commands().mid(3), readBack);
    EXPECT_EQ(w.opModeData()->SelOpMode(), 3);
}

// The freeze button names what its next click does, whatever started or
// stopped the display: DF on starts it and DF off stops it, as the button's
// own clicks do.
TEST_F(CommandPathTest, FreezeButtonTellsWhetherTheDisplayRuns)
{
    frmZelvane &w = running();
    const struct {
        const char *step;
        void (frmZelvane::*act)();
        bool runs;
    } steps[] = {
        {"freeze", &frmZelvane::cmdFreeze_Click, false}, {"DF off", &frmZelvane::cmdDFMode_Click, false},
        {"DF on", &frmZelvane::cmdDFMode_Click, true},   {"freeze", &frmZelvane::cmdFreeze_Click, false},
        {"DF off", &frmZelvane::cmdDFMode_Click, false}, {"resume", &frmZelvane::cmdFreeze_Click, true},
        {"DF on", &frmZelvane::cmdDFMode_Click, true},   {"DF off", &frmZelvane::cmdDFMode_Click, false},
        {"DF on", &frmZelvane::cmdDFMode_Click, true},   {"freeze", &frmZelvane::cmdFreeze_Click, false},
        {"resume", &frmZelvane::cmdFreeze_Click, true},
    };
    int n = 0;
    for (const auto &s : steps) {
        ++n;
        (w.*s.act)();
        EXPECT_EQ(w.m_clsBrgDisplay->Enabled(), s.runs) << n << ". " << s.step;
        EXPECT_EQ(w.cmdFreeze->text(), QString::fromLatin1(s.runs ? "F&reeze" : "&Resume")) << n << ". " << s.step;
        EXPECT_EQ(w.cmdFreeze->toolTip(), QString::fromLatin1(s.runs ? "Stop display updates." : "Resume display updates."))
            << n << ". " << s.step;
    }
}

// The speed button's caption and tool tip both name what the next press
// does, on both windows and whichever window's button is pressed: "Slo&w"
// while the vector runs at full speed, "No&rm" while it waits for the
// readout's intervals; the start-up shows the speed it starts with.
TEST_F(CommandPathTest, SpeedButtonTipSaysWhatAPressDoes)
{
    const QString toSlow = QStringLiteral("Press for Slow Bearing Vector updates at digital readout intervals.");
    const QString toFull = QStringLiteral("Press to Update Bearing Vector at full speed.");
    for (const QByteArray startFull : {"1", "0"}) {
        SCOPED_TRACE("NormBearingSpeedDefault=" + startFull.toStdString());
        for (const char *file : {"Tarvix2.ini", "Tarvix2.bak"})
            writeFile(QLatin1String(file), readFile(QStringLiteral("Tarvix2.ini"))
                                               .replace("NormBearingSpeedButtonVisible=0", "NormBearingSpeedButtonVisible=1")
                                               .replace("NormBearingSpeedDefault=1", "NormBearingSpeedDefault=" + startFull));
        frmZelvane &w = running();
        frmATC_Zelvane &atc = *w.atc();
        EXPECT_EQ(w.m_blnNormBearingSpeed, startFull == "1");
        for (QPushButton *pressed : {w.cmdSpeed, atc.cmdSpeed, atc.cmdSpeed, w.cmdSpeed}) {
            const bool full = w.m_blnNormBearingSpeed;
            for (const QPushButton *b : {w.cmdSpeed, atc.cmdSpeed}) {
                EXPECT_EQ(b->text(), full ? "Slo&w" : "No&rm");
                EXPECT_EQ(b->toolTip(), full ? toSlow : toFull);
            }
            pressed->click();
            EXPECT_NE(w.m_blnNormBearingSpeed, full);
        }
        closeWindow();
    }
}

// Switching DF off leaves no bearing on either window that could be read as
// current, however many lines still arrive; switching it on shows the new
// bearing again.
TEST_F(CommandPathTest, DfOffLeavesNoBearingOnEitherWindowUntilDfOn)
{
    frmZelvane &w = running();
    frmATC_Zelvane &atc = *w.atc();
    const auto readouts = bearingReadouts(w);
    // Both windows show the bearing (the antenna band's offset moves it a
    // little); the main label may be relative to the antenna.
    const auto showing = [&](double bearing) {
        const auto near = [bearing](double shown) { return std::abs(std::fmod(shown + 360.0, 360.0) - bearing) < 1.5; };
        for (const BearingReadout &r : readouts)
            if (!near(r.bearing->text().toDouble()) || r.magnitude->text().isEmpty() || r.gauge->magnitude() <= 0)
                return false;
        return near(w.anggBrgDisplay->value()) && near(atc.anggBrgDisplay->value());
    };
    sim.setBearing(123.0, 600.0);
    ASSERT_TRUE(pumpUntil([&] {
        sim.emitBearingLines(1);
        return showing(123.0);
    })) << w.lblBearing->text().toStdString() << " / " << atc.lblBearing->text().toStdString();

    w.cmdDFMode_Click();
    ASSERT_TRUE(w.m_clsBrgDisplay->DFOff());
    // More lines than one display period still come from the processor.
    sim.setBearing(200.0, 600.0);
    int lines = 0;
    QObject counter;
    QObject::connect(&frmDFComm::instance(), &frmDFComm::RcvdBearingMsg, &counter, [&lines] { ++lines; });
    sim.emitBearingLines(40);
    ASSERT_TRUE(pumpUntil([&] { return lines >= 40; }));
    for (const BearingReadout &r : readouts) {
        EXPECT_EQ(r.bearing->text(), QString()) << r.window;
        EXPECT_EQ(r.magnitude->text(), QString()) << r.window;
        EXPECT_EQ(r.gauge->magnitude(), 0.0) << r.window << ": a needle of no length shows no bearing";
    }

    w.cmdDFMode_Click();
    ASSERT_FALSE(w.m_clsBrgDisplay->DFOff());
    EXPECT_TRUE(pumpUntil([&] {
        sim.emitBearingLines(1);
        return showing(200.0);
    })) << w.lblBearing->text().toStdString() << " / " << atc.lblBearing->text().toStdString();
}

// The signal goes while the display is frozen: the frozen bearing stays on
// show while the button offers "Resume", but not once the display runs again.
TEST_F(CommandPathTest, ResumedAfterTheSignalWentShowsNoBearing)
{
    frmZelvane &w = running();
    const auto readouts = bearingReadouts(w);
    sim.setBearing(123.0, 600.0);
    sim.setSupplyVoltage(138);
    ASSERT_TRUE(pumpUntil([&] {
        sim.emitBearingLines(1);
        for (const BearingReadout &r : readouts)
            if (r.bearing->text().isEmpty() || r.magnitude->text().isEmpty() || r.gauge->magnitude() <= 0)
                return false;
        return true;
    }));
    w.cmdGetStatus_Click();
    ASSERT_FALSE(w.lblVoltage->text().isEmpty());
    w.cmdFreeze_Click();
    // Silence: the data-rate watch finds no signal.
    for (int i = 0; i < 2; ++i) {
        clock.advanceMs(1000);
        w.m_clsBrgDisplay->CheckDataRate();
    }
    ASSERT_EQ(w.anggBrgDisplay->caption(), QStringLiteral("No Signal"));

    w.cmdFreeze_Click();
    for (const BearingReadout &r : readouts) {
        EXPECT_EQ(r.bearing->text(), QString()) << r.window;
        EXPECT_EQ(r.magnitude->text(), QString()) << r.window;
        EXPECT_EQ(r.gauge->magnitude(), 0.0) << r.window;
    }
    EXPECT_EQ(w.lblVoltage->text(), QString());
    EXPECT_EQ(w.atc()->lblVoltage->text(), QString());
}

// The data-rate watch has a timer of its own: while the processor sends its
// 50 lines a second both windows show a live bearing, and "No Signal"
// follows the last line within a second, long before the next status read.
TEST_F(CommandPathTest, NoSignalWithinASecondOfTheLastLine)
{
    frmZelvane &w = running();
    const auto readouts = bearingReadouts(w);
    TimerDriver timers(clock);
    timers.add(w.tmrCheckDataRate, [&] { w.tmrCheckDataRate_Timer(); });
    timers.add(w.tmrCheckStatus, [&] { w.tmrCheckStatus_Timer(); });
    const QByteArray line = dfsim::DfSimulator::BearingLine(123, 600).toLatin1() + "\r";
    for (int i = 0; i < 150; ++i) { // 3 s
        frmDFComm::instance().ReceiveBytes(line);
        timers.run(20);
        for (const BearingReadout &r : readouts)
            ASSERT_NE(r.gauge->caption(), QStringLiteral("No Signal")) << r.window << " after " << i << " lines";
    }
    for (const BearingReadout &r : readouts)
        ASSERT_FALSE(r.bearing->text().isEmpty()) << r.window;

    const qint64 lastLine = clock.monotonicMs();
    ASSERT_TRUE(timers.runUntil([&] { return w.anggBrgDisplay->caption() == QLatin1String("No Signal"); }, 2000));
    EXPECT_LE(clock.monotonicMs() - lastLine, 1000);
    for (const BearingReadout &r : readouts) {
        EXPECT_EQ(r.gauge->caption(), QStringLiteral("No Signal")) << r.window;
        EXPECT_EQ(r.bearing->text(), QString()) << r.window;
        EXPECT_EQ(r.magnitude->text(), QString()) << r.window;
        EXPECT_EQ(r.gauge->magnitude(), 0.0) << r.window;
    }
}

// The processor's cable pulled: both windows say "No Signal" and the status
// line names the port error as soon as the link closes the dead port.
TEST_F(CommandPathTest, ALostProcessorPortSaysSoAtOnce)
{
    frmZelvane &w = running();
    const auto readouts = bearingReadouts(w);
    sim.setBearing(123.0, 600.0);
    ASSERT_TRUE(pumpUntil([&] {
        sim.emitBearingLines(1);
        return !w.lblBearing->text().isEmpty() && w.anggBrgDisplay->caption().isEmpty();
    }));
    const qint64 before = clock.monotonicMs();
    sim.vanish();
    ASSERT_TRUE(pumpUntil([] { return !frmDFComm::instance().PortOpen(); }));
    EXPECT_LT(clock.monotonicMs() - before, 250) << "no data-rate check could tell it yet";
    for (const BearingReadout &r : readouts) {
        EXPECT_EQ(r.gauge->caption(), QStringLiteral("No Signal")) << r.window;
        EXPECT_EQ(r.bearing->text(), QString()) << r.window;
    }
    for (QLabel *status : {static_cast<QLabel *>(w.StatusDisp), static_cast<QLabel *>(w.atc()->StatusDisp)})
        EXPECT_TRUE(status->text().endsWith(QLatin1String("> COM port error."))) << status->text().toStdString();
}

// Averaging: 1..4 tenths change nothing, 0 switches it off; the offset label
// and the stored device value.
TEST_F(CommandPathTest, AveragingAndBearingOffset)
{
    frmZelvane &w = running();
    int t = 20;
    w.NewAveTime(t);
    EXPECT_EQ(w.lblAvg->text(), "Avg 2.0");
    EXPECT_EQ(w.m_clsBrgDisplay->Interval(), 20);
    EXPECT_EQ(sim.commands(), QStringList({"BINT=07"}) + readBack);
    sim.clearCommands();
    t = 3;
    w.NewAveTime(t);
    EXPECT_EQ(w.lblAvg->text(), "Avg 2.0");
    EXPECT_EQ(w.m_clsBrgDisplay->Interval(), 20);
    t = 0;
    w.NewAveTime(t);
    EXPECT_EQ(w.lblAvg->text(), "Avg 0.0");
    EXPECT_FALSE(w.m_clsVYRState->Averaging());
    EXPECT_EQ(sim.commands().mid(1), readBack); // integration time back, then the read-back
    EXPECT_TRUE(sim.commands().first().startsWith("BINT="));
    // Without a setting, the empty text never warns.
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    t = 10;
    w.NewAveTime(t);
    EXPECT_TRUE(boxes.calls.isEmpty());

    const struct {
        int offset;
        const char *label;
        int device;
    } offsets[] = {{1800, "Ofs +180.0", 1800}, {1801, "Ofs +180.1", -1799}, {-55, "Ofs -5.5", -55}, {0, "Ofs 0.0", 0}};
    for (const auto &o : offsets) {
        int v = o.offset;
        w.BrgOffsetChange(v);
        EXPECT_EQ(w.lblBearingOffset->text(), o.label);
        EXPECT_EQ(w.m_clsVYRState->BrgOffset(), o.device);
        EXPECT_EQ(w.GetBearingOffset(), o.offset);
    }
}

TEST_F(CommandPathTest, BearingCorrectionsWrapAtOneDecimal)
{
    frmZelvane &w = running();
    const struct {
        int userOffset;
        float bearing;
        float result;
    } cases[] = {{0, 359.96f, 0.0f}, {10, 359.5f, 0.5f}, {-100, 5.0f, 355.0f}, {1800, 90.0f, 270.0f}, {0, 12.34f, 12.3f}};
    for (const auto &c : cases) {
        int v = c.userOffset;
        w.BrgOffsetChange(v);
        float r = -1;
        w.CorrectUserBearingOffset(c.bearing, r);
        EXPECT_FLOAT_EQ(r, c.result) << c.userOffset << " " << c.bearing;
    }
    // The reported antenna's first band carries +0.3 degrees.
    float r = -1;
    w.CorrectBearingOffset(359.8f, r);
    EXPECT_FLOAT_EQ(r, 0.1f);
}

// Band offsets the processor reports are taken as the antenna file's are:
// a full turn or more gives no offset, so no corrected bearing leaves the
// dial.
TEST_F(CommandPathTest, ReportedBandOffsetsKeepBearingsOnTheDial)
{
    frmZelvane &w = running();
    sim.setAntennaReply(QStringLiteral("QZ9,100-200/5000,200-400/-5000,400-800/3600,800-1000/3599,1000-1300/-3599,1300-1500/-12"));
    w.cmdAntChk_Click();
    ASSERT_EQ(w.cboAntBand->count(), 6);
    const int degreesAdded[] = {0, 0, 0, 3599, -3599, -12}; // tenths
    for (int band = 0; band < 6; ++band) {
        SCOPED_TRACE(band);
        CodeChange::setListIndex(w.cboAntBand, band);
        int offDial = 0;
        double worst = 0;
        for (int k = 0; k < 3600; ++k) {
            const float b = float(k / 10.0);
            float r = -1;
            w.CorrectBearingOffset(b, r);
            if (!(r >= 0 && r < 360))
                ++offDial;
            worst = std::max(worst, std::fabs(std::remainder(double(r) - b - degreesAdded[band] / 10.0, 360.0)));
        }
        EXPECT_EQ(offDial, 0);
        EXPECT_LT(worst, 0.06);
        // The whole bearing path, from the processor's line on.
        for (int degrees = 0; degrees < 360; degrees += 15) {
            BearingResult r;
            ASSERT_TRUE(w.m_clsBrgDisplay->ComputeBearing(dfsim::DfSimulator::BearingLine(degrees, 900), r));
            EXPECT_TRUE(r.bearing >= 0 && r.bearing < 360) << degrees << " gives " << r.bearing;
        }
    }
}

TEST_F(CommandPathTest, OrientationCompassAndMeterGroups)
{
    frmZelvane &w = running();
    // Selectable orientation (stored 2): "Air" sets 3.
    w.optAntOrient_Click(1);
    EXPECT_EQ(w.m_clsBrgDisplay->AntOrient(), 3);
    // Fixed orientation: the options are disabled and a click changes nothing.
    for (QRadioButton *b : std::as_const(w.optAntOrient))
        b->setEnabled(false);
    w.optAntOrient_Click(0);
    EXPECT_EQ(w.m_clsBrgDisplay->AntOrient(), 3);

    w.optCompass_Click(2);
    EXPECT_EQ(w.m_clsBrgDisplay->Compass(), 6);
    EXPECT_EQ(w.anggBrgDisplay->dialFace(), frmZelvane::ImageBearingBackground360);
    w.optCompass_Click(0);
    EXPECT_EQ(w.anggBrgDisplay->dialFace(), frmZelvane::ImageBearingBackground180);

    w.optMeterType_Click(1);
    EXPECT_EQ(w.m_clsVYRState->MeterType(), 1);
    EXPECT_TRUE(w.atc()->optMeterType.value(1)->isChecked());
    EXPECT_TRUE(sim.commands().isEmpty());
}

// The running window with a live bearing from the processor.
TEST_F(CommandPathTest, ScreenshotOfTheRunningWindow)
{
    frmZelvane &w = running();
    sim.setBearing(123.0, 600.0);
    sim.setLevel(QLatin1Char('S'), 70);
    sim.setSupplyVoltage(138);
    w.cmdGetStatus_Click(); // the supply voltage comes with the status
    pumpUntil([&] {
        sim.emitBearingLines(1);
        return !w.lblBearing->text().isEmpty() && w.lblBearing->text() != "- - -";
    });
    EXPECT_FALSE(w.lblBearing->text().isEmpty());
    EXPECT_NEAR(w.anggBrgDisplay->value(), 123.3, 0.6);
    EXPECT_FALSE(w.lblMagnitude->text().isEmpty());

    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QPixmap shot = w.grab();
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/running_main.png")));
}

} // namespace
