// The receiver panel against both simulators: what the receiver and the DF
// processor get at the start and after a change of receiver, from the step
// buttons (held and released), the memory channels, the sliders and the mode
// lists, and what the panel shows of it.
#include "ReceiverPanelFixture.h"

#include "platform/ClickableLabel.h"
#include "receiver/MemChSelect.h"
#include "receiver/VFOFreqSelect.h"
#include "platform/StatusLight.h"
#include "settings/StatusLine.h"
#include "settings/Utilities.h"
#include "support/Screenshots.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

using Frames = QStringList;

// The receiver's answer to each set: the binary receiver acknowledges.
const Frames AsciiStart = {"PW1", "LC1", "AI0"};
const Frames BinaryStart = {"FEFEA4E01801", "FEFEA4E07F01", "FEFEA4E01A0500"};

class ReceiverPanel : public ReceiverPanelFixture {
protected:
    // The presets of a station that worked with receiver n: squelch 40,
    // volume 50, attenuator 1, receiver mode 2 ("AM 6k"), 12.5 kHz steps,
    // channel 001 of bank 0 (145.5 MHz) or the frequency 433.92 MHz.
    void presets(int n, bool channel)
    {
        useReceiver(n);
        setMainSetting("SQLPreset", "040");
        setMainSetting("VolPreset", "050");
        setMainSetting("AttPreset", "1");
        setMainSetting("RadioOpModePreset", "2");
        setMainSetting("TuneIncPreset", n == Ascii ? "6" : "3");
        setMainSetting("MemCh", "001");
        setMainSetting("RXFrequency", "0433.9200000");
        setMainSetting("VFOMode", channel ? "0" : "1");
    }

    void press(QPushButton *b)
    {
        QTest::mousePress(b, Qt::LeftButton);
    }
    void release(QPushButton *b) { QTest::mouseRelease(b, Qt::LeftButton); }
    void click(QPushButton *b)
    {
        press(b);
        release(b);
    }
};

// ---------------------------------------------------------------- start and receiver change

// The link starts with the settings load and sends the stored frequency;
// choosing the stored receiver in its list empties the ring, starts the
// link again and loads the settings once more, and then every preset goes
// out (frequency or channel, squelch, volume, attenuator, mode), each set
// read back.
TEST_F(ReceiverPanel, StartUpOfTheAsciiReceiverOnTheStoredChannel)
{
    presets(Ascii, true);
    frmZelvane &w = start();
    ASSERT_TRUE(idle(w));
    const Frames expected = AsciiStart + Frames{"RF0145500000", "RF"} + AsciiStart
                            + Frames{"RF0145500000", "RF", "SQ102", "AG128", "SQ", "AG", "AT1", "AT", "MD1", "BW1", "MD", "BW"};
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5000"));
    EXPECT_EQ(w.atc()->RXFreq->text(), QStringLiteral("145.5000"));
    EXPECT_EQ(w.MemCh->text(), QStringLiteral("001"));
    EXPECT_EQ(w.atc()->MemCh->text(), QStringLiteral("001"));
    EXPECT_EQ(w.RXf->text(), QStringLiteral("0145500000"));
    EXPECT_EQ(w.TuneIncCombo->currentIndex(), 6);
    EXPECT_EQ(w.AttCombo->currentIndex(), 1);
    EXPECT_EQ(w.RadioOpMode->currentText(), QStringLiteral("AM 6k"));
    EXPECT_EQ(w.m_intSQLSlider, 40);
    EXPECT_EQ(w.m_intVolSlider, 50);
    EXPECT_EQ(device().frequencyMHz(), 145.5);
    EXPECT_EQ(device().squelch(), 102);
    EXPECT_EQ(device().volume(), 128);
    EXPECT_EQ(device().attenuatorRow(), 1);
    EXPECT_EQ(device().modeRow(), 1);
    EXPECT_EQ(device().bandwidthRow(), 1);
    EXPECT_FALSE(SuppressCtlEvents);
}

TEST_F(ReceiverPanel, StartUpOfTheBinaryReceiverOnTheStoredFrequency)
{
    presets(Binary, false);
    frmZelvane &w = start();
    ASSERT_TRUE(idle(w));
    // 433.92 MHz in packed BCD, lowest digits first: 00 00 92 33 04. The set
    // waits for its acknowledgement, so the first read-back never goes out.
    const Frames freq = {"FEFEA4E0000000923304"};
    const Frames expected = BinaryStart + freq + BinaryStart + freq
                            + Frames{"FEFEA4E003", "FEFEA4E014030102", "FEFEA4E014010128", "FEFEA4E01403", "FEFEA4E01401", "FEFEA4E01110",
                                     "FEFEA4E011", "FEFEA4E00603", "FEFEA4E01A0300", "FEFEA4E004", "FEFEA4E01A03"};
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("433.9200"));
    EXPECT_EQ(device().frequencyMHz(), 433.92);
    EXPECT_EQ(device().squelch(), 102);
    EXPECT_EQ(device().attenuatorRow(), 1);
    EXPECT_EQ(device().modeRow(), 1);
}

// Another receiver chosen in the list: nothing queued for the previous one
// goes to it; it gets its own start and the presets, the lists of its own
// (first entries: the presets were saved for the other receiver).
TEST_F(ReceiverPanel, AChangeOfReceiverStartsItWithThePresets)
{
    presets(Ascii, false);
    frmZelvane &w = running();
    // A query waits for the old receiver's answer, which comes only after
    // the change (and is not taken for the new receiver's).
    receiver->setHoldReplies(true);
    w.rxControl().FreqCmd(0, false);
    ASSERT_TRUE(pumpUntil([&] { return receiver->held() > 0; }));
    EXPECT_TRUE(w.SerialTimeOut->isActive());
    frames();
    rxsim::Definition binary;
    ASSERT_TRUE(rxsim::Definition::load(path(QStringLiteral("Receiver.ini")), Binary, binary));
    device().setDefinition(binary);

    w.RXCombo->setCurrentIndex(Binary);
    emit w.RXCombo->activated(Binary);
    receiver->setHoldReplies(false); // the stale answer, then the new receiver's
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(CurRX, Binary);
    EXPECT_FALSE(w.SerialTimeOut->isActive());
    const Frames expected = BinaryStart
                            + Frames{"FEFEA4E0000000923304", "FEFEA4E003", "FEFEA4E014030102", "FEFEA4E014010128", "FEFEA4E01403", "FEFEA4E01401",
                                     "FEFEA4E01100", "FEFEA4E011", "FEFEA4E00605", "FEFEA4E01A0301", "FEFEA4E004", "FEFEA4E01A03"};
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(w.AttCombo->currentIndex(), 0);
    EXPECT_EQ(w.RadioOpMode->currentIndex(), 0);
    EXPECT_EQ(w.TuneIncCombo->currentIndex(), 0);
    EXPECT_EQ(w.TuneIncCombo->currentText().trimmed(), QStringLiteral("1 kHz"));
}

// ---------------------------------------------------------------- stepping

class Stepping : public ReceiverPanel {
protected:
    void SetUp() override
    {
        ReceiverPanel::SetUp();
        // A gap between the first two bands: 25 to 30 MHz.
        QByteArray ini = readFile(QStringLiteral("Receiver.ini"));
        ini.replace("RX0Band00HighEdge=29.9999999", "RX0Band00HighEdge=25.0000000");
        writeFile(QStringLiteral("Receiver.ini"), ini);
        writeFile(QStringLiteral("Receiver.bak"), ini);
        presets(Ascii, false);
        setMainSetting("TuneIncPreset", "9"); // 1 MHz
    }
};

// Each press steps at once, each release reads the frequency back; the DF
// processor gets the antenna band of the frequency (and its read-back).
TEST_F(Stepping, UpAndDownAcrossABandGapAndTheEdges)
{
    setMainSetting("RXFrequency", "0024.0000000");
    frmZelvane &w = running();

    click(w.VFOUp); // 25: the top of the first band
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0025000000", "RF"}));
    click(w.VFOUp); // into the gap: on to the next band
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0030000000", "RF"}));
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("30.0000"));
    click(w.VFODown); // back across the gap
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0025000000", "RF"}));
    EXPECT_DOUBLE_EQ(CurF, 25.0);
    EXPECT_EQ(sim.commands(), QStringList()); // all in the antenna's 20-80 MHz

    // Out of the antenna band: the DF processor takes the next one when the
    // button comes up.
    w.rxControl().SetCurrentFreq(80.0);
    press(w.VFOUp);
    EXPECT_EQ(sim.commands(), QStringList());
    release(w.VFOUp);
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0081000000", "RF"}));
    EXPECT_EQ(sim.commands(), (QStringList{"BAND=02", "STATUS", "START"}));

    // The bottom edge (10 kHz, on the 10 kHz steps the frequency chose):
    // refused, only the read-back.
    w.rxControl().SetFreqFromEntry(QStringLiteral("0.01"));
    EXPECT_EQ(w.TuneIncCombo->currentText().trimmed(), QStringLiteral("10 kHz"));
    press(w.VFODown);
    EXPECT_TRUE(w.StatusDisp->text().endsWith(QStringLiteral("> Error - frequency outside receiver range.")));
    release(w.VFODown);
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0000010000", "RF", "RF"}));
    EXPECT_DOUBLE_EQ(CurF, 0.01);
}

// The refusal is the reason the operator is left with: a hold whose steps
// all were refused changes nothing and checks no antenna band at the
// release, and the periodic check holds off too, so no antenna warning takes
// the range error's place.
TEST_F(Stepping, TheTopEdgeRefusesTheStep)
{
    const QString rangeError = QStringLiteral("> Error - frequency outside receiver range.");
    setMainSetting("RXFrequency", "2999.0000000");
    frmZelvane &w = running();
    click(w.VFOUp); // 3000: the top edge, outside every antenna band
    ASSERT_TRUE(idle(w));
    EXPECT_TRUE(w.StatusDisp->text().endsWith(QStringLiteral("> Warning - frequency outside DF antenna range.")));
    EXPECT_EQ(frames(), (Frames{"RF3000000000", "RF"}));

    for (int ticks : {0, 2}) {
        SCOPED_TRACE(ticks);
        Utilities::SetStatusText(QString());
        w.rxControl().AntRangeCheckHold = false; // a warning would show again
        press(w.VFOUp);
        for (int t = 0; t < ticks; ++t)
            w.ArrowsClicked_Timer();
        EXPECT_TRUE(w.StatusDisp->text().endsWith(rangeError));
        release(w.VFOUp);
        ASSERT_TRUE(idle(w));
        EXPECT_TRUE(w.StatusDisp->text().endsWith(rangeError)) << w.StatusDisp->text().toStdString();
        EXPECT_TRUE(w.atc()->StatusDisp->text().endsWith(rangeError));
        w.tmrCheckQueue_Timer();
        EXPECT_TRUE(w.StatusDisp->text().endsWith(rangeError));
        EXPECT_EQ(frames(), (Frames{"RF"}));
        EXPECT_EQ(w.RXFreq->text(), QStringLiteral("3000.0000"));
    }

    // Steps that went somewhere before the edge: the antenna band is checked
    // for where they went.
    w.rxControl().SetCurrentFreq(2999.0);
    Utilities::SetStatusText(QString());
    w.rxControl().AntRangeCheckHold = false;
    press(w.VFOUp);
    w.ArrowsClicked_Timer();
    release(w.VFOUp);
    ASSERT_TRUE(idle(w));
    EXPECT_TRUE(w.StatusDisp->text().endsWith(QStringLiteral("> Warning - frequency outside DF antenna range.")));
    EXPECT_TRUE(w.rxControl().AntRangeCheckHold);
}

// Held: one step at once and one per tick of the 200 ms repeat while the
// button stays down; one read-back at the release, and the antenna band
// checked then.
TEST_F(Stepping, AHeldButtonRepeatsUntilReleased)
{
    setMainSetting("RXFrequency", "0145.5000000");
    setMainSetting("TuneIncPreset", "6");
    frmZelvane &w = running();
    press(w.VFOUp);
    EXPECT_TRUE(w.ArrowsClicked->isActive());
    EXPECT_EQ(w.ArrowsClicked->interval(), 200);
    EXPECT_EQ(w.rxControl().HeldStepButton, 1);
    w.ArrowsClicked_Timer();
    w.ArrowsClicked_Timer();
    release(w.VFOUp);
    EXPECT_FALSE(w.ArrowsClicked->isActive());
    EXPECT_EQ(w.rxControl().HeldStepButton, 0);
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0145512500", "RF0145525000", "RF0145537500", "RF"}));
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5375"));
    // A tick after the button came up ends the repeat without a step.
    w.ArrowsClicked->start();
    w.ArrowsClicked_Timer();
    EXPECT_FALSE(w.ArrowsClicked->isActive());
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), Frames());
}

// ---------------------------------------------------------------- memory channels

class Channels : public ReceiverPanel {
protected:
    void SetUp() override
    {
        ReceiverPanel::SetUp();
        presets(Ascii, true);
    }
};

TEST_F(Channels, StepAcrossTheEndsAndOverBlankChannels)
{
    setMainSetting("MemCh", "999");
    frmZelvane &w = running();
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("- - - -.- - - -"));
    click(w.ChUp); // 000: 144 MHz
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0144000000", "RF"}));
    EXPECT_EQ(w.MemCh->text(), QStringLiteral("000"));
    EXPECT_EQ(w.atc()->MemCh->text(), QStringLiteral("000"));
    click(w.ChDown); // 999: blank, nothing sent, no read-back
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), Frames());
    EXPECT_EQ(w.MemCh->text(), QStringLiteral("999"));
    EXPECT_EQ(w.atc()->RXFreq->text(), QStringLiteral("- - - -.- - - -"));

    // Held down from 999 over blank channels: nothing tunes.
    press(w.ChDown);
    for (int i = 0; i < 3; ++i)
        w.ArrowsClicked_Timer();
    release(w.ChDown);
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(w.MemCh->text(), QStringLiteral("995"));
    EXPECT_EQ(frames(), Frames());

    // The ATC window's channel buttons step the same way.
    CodeChange::setListIndex(w.MemBankCombo, 0);
    w.atc()->ChButton_MouseDown(3);
    w.atc()->ChButton_MouseUp(3);
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(w.MemCh->text(), QStringLiteral("996"));
}

TEST_F(Channels, AChannelWrittenErasedAndRecalled)
{
    setMainSetting("VFOMode", "1");
    frmZelvane &w = running();
    // The frequency typed in, channel 005 chosen: in frequency operation the
    // number moves, the receiver stays.
    w.RXFreq_MouseDown();
    w.vfoFreqSelect().VFOFreq->setText(QStringLiteral("446.00625"));
    w.vfoFreqSelect().OK->click();
    w.MemCh_MouseDown();
    EXPECT_EQ(w.memChSelect().NewSelection->text(), QStringLiteral("001"));
    w.memChSelect().NewSelection->setText(QStringLiteral("5"));
    w.memChSelect().OK->click();
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0446006250", "RF"}));
    EXPECT_EQ(w.MemCh->text(), QStringLiteral("005"));

    w.MemWrite->click();
    EXPECT_EQ(MemBank()[0].Channel[5], QStringLiteral("0446.0062500"));
    EXPECT_TRUE(readFile(QStringLiteral("Mem_Bank0.ini")).contains("\r\n005=0446.0062500\r\n"));
    EXPECT_EQ(w.StatusDisp->text(), QStringLiteral("Channel written succesfully."));

    // Channel operation recalls it: set and read-back.
    w.rxControl().SetCurrentFreq(145.5);
    w.VFOEnabled.value(1)->click();
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0446006250", "RF"}));
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("446.0063"));

    w.MemErase->click();
    EXPECT_EQ(w.StatusDisp->text(), QStringLiteral("Channel erased."));
    EXPECT_TRUE(readFile(QStringLiteral("Mem_Bank0.ini")).contains("\r\n005=            \r\n"));
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("446.0063")); // the display stays
    click(w.ChDown); // 004: the same frequency, stored by the shipped bank
    click(w.ChUp);   // the erased channel now: blank, nothing sent
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0446006250", "RF"}));
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("- - - -.- - - -"));
}

TEST_F(Channels, AnotherBankRecallsTheSameNumberThere)
{
    frmZelvane &w = running();
    MemBank()[1].Channel[1] = QStringLiteral("0118.1000000");
    w.MemBankCombo->setCurrentIndex(1);
    emit w.MemBankCombo->activated(1);
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF0118100000", "RF"}));
    EXPECT_EQ(w.MemBankText->text(), w.MemBankCombo->itemText(1));
}

// ---------------------------------------------------------------- the DF processor in step

TEST_F(ReceiverPanel, TheDfFineTuneFollowsTheReceiverFrequency)
{
    withDfFineTune();
    presets(Ascii, false);
    setMainSetting("RXFrequency", "0145.5000000");
    setMainSetting("TuneIncPreset", "2"); // 1 kHz
    frmZelvane &w = running();
    w.tmrCheckQueue->stop();

    // Each step within the receiver's 10 kHz goes to the DF processor at
    // once; the receiver is only asked where it is.
    click(w.VFOUp); // 145.501
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), Frames{"RF"});
    EXPECT_EQ(fineTunes(), QStringList{"FT=0110"});
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5010"));
    for (int i = 0; i < 5; ++i)
        click(w.VFOUp); // on to 145.506: the receiver goes to 145.51
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"RF", "RF", "RF", "RF", "RF0145510000", "RF"}));
    EXPECT_EQ(fineTunes(), (QStringList{"FT=0120", "FT=0130", "FT=0140", "FT=0150", "FT=0060"}));
    w.tmrCheckQueue_Timer(); // nothing left to follow
    EXPECT_EQ(fineTunes(), QStringList());
    // The read-back of 145.51 with the DF offset is the frequency shown.
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5060"));
    EXPECT_NEAR(CurF, 145.506, 1e-9);
}

TEST_F(ReceiverPanel, TheAntennaRangeWarnsWhenTheFrequencyLeavesTheAntennasBands)
{
    presets(Ascii, false);
    setMainSetting("RXFrequency", "0145.5000000");
    frmZelvane &w = running();
    w.tmrCheckQueue->stop();
    EXPECT_EQ(w.cboAntBand->currentText(), QStringLiteral("80-200 MHz"));
    w.rxControl().SetFreqFromEntry(QStringLiteral("50"));
    EXPECT_EQ(w.cboAntBand->currentText(), QStringLiteral("20-80 MHz"));
    EXPECT_EQ(sim.commands(), (QStringList{"BAND=01", "STATUS", "START"}));
    w.rxControl().SetFreqFromEntry(QStringLiteral("433.92"));
    EXPECT_EQ(w.StatusDisp->text().mid(8), QStringLiteral("> Warning - frequency outside DF antenna range."));
    EXPECT_EQ(w.cboAntBand->currentText(), QStringLiteral("20-80 MHz"));
    EXPECT_TRUE(w.rxControl().AntRangeCheckHold);
    // Held: the periodic check does not warn again.
    Utilities::SetStatusText(QString());
    w.tmrCheckQueue_Timer();
    EXPECT_EQ(w.StatusDisp->text(), QString());
}

TEST_F(ReceiverPanel, ModeCouplingBothWays)
{
    presets(Ascii, false);
    frmZelvane &w = running();
    // The receiver mode was chosen last: the DF processor follows "AM 6k".
    ASSERT_EQ(w.RadioOpModeChg->text(), QStringLiteral("1"));
    w.tmrOpModeChg_Timer();
    EXPECT_EQ(w.cboOpMode->currentText(), QStringLiteral("AM/Medium"));
    EXPECT_TRUE(w.optBandwidth.value(1)->isChecked());
    const QStringList dfSide = sim.commands();
    EXPECT_TRUE(dfSide.contains(QStringLiteral("MODE=09"))) << dfSide.join(' ').toStdString();
    EXPECT_TRUE(dfSide.contains(QStringLiteral("IFBW=01"))) << dfSide.join(' ').toStdString();
    EXPECT_EQ(frames(), Frames());
    sim.clearCommands();
    w.tmrOpModeChg_Timer(); // in step: nothing
    EXPECT_EQ(sim.commands(), QStringList());

    // The DF mode chosen last: the receiver follows "SSB/Slow" with LSB.
    w.cboOpMode->setFocus();
    w.cboOpMode_GotFocus();
    CodeChange::setListIndex(w.cboOpMode, 1);
    w.cboOpMode_Click();
    sim.clearCommands();
    w.tmrOpModeChg_Timer();
    EXPECT_EQ(w.RadioOpMode->currentText(), QStringLiteral("LSB"));
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"MD3", "BW0", "MD", "BW"}));
    EXPECT_EQ(sim.commands(), QStringList());
    EXPECT_TRUE(w.tmrOpModeChg->isActive()); // the mode list starts the coupling while running
}

// ---------------------------------------------------------------- sliders

// A drag sends at most one set per tick of the 250 ms drag timer and only
// when the value moved; its end sends the last value and one read-back.
TEST_F(ReceiverPanel, ADraggedSliderSendsAtMostOneSetPerTick)
{
    presets(Ascii, false);
    frmZelvane &w = running();
    w.SQLSlider->setSliderDown(true);
    w.SQLSlider->setValue(10);
    w.SQLSlider->setValue(20);
    EXPECT_TRUE(w.SlidersDraged->isActive());
    EXPECT_EQ(w.SlidersDraged->interval(), 250);
    EXPECT_EQ(w.atc()->SQLSlider->value(), 20);
    w.SlidersDraged_Timer();
    w.SlidersDraged_Timer(); // not moved since
    w.SQLSlider->setValue(30);
    w.SQLSlider->setValue(50);
    w.SlidersDraged_Timer();
    w.SQLSlider->setValue(60);
    w.SQLSlider->setSliderDown(false);
    EXPECT_FALSE(w.SlidersDraged->isActive());
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), (Frames{"SQ051", "SQ128", "SQ153", "SQ"}));

    // The ATC window's slider drives this one.
    w.atc()->VolSlider->setValue(100);
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(w.VolSlider->value(), 100);
    EXPECT_EQ(frames(), (Frames{"AG255", "AG"}));
}

// ---------------------------------------------------------------- status

TEST_F(ReceiverPanel, TheStatusButtonAsksTheReceiver)
{
    presets(Ascii, false);
    frmZelvane &w = running();
    w.atc()->RcvrStatus->click();
    ASSERT_TRUE(idle(w));
    ASSERT_TRUE(framesArrive(3));
    // The answered status query initialises the receiver again.
    EXPECT_EQ(frames(), (Frames{"ID", "LC1", "AI0"}));
    EXPECT_EQ(w.RXStatusLight->fillColor(), 0xFF00);
    w.StatusDisp_Click();
    EXPECT_EQ(w.atc()->StatusDisp->text(), QString());
}

// ---------------------------------------------------------------- shutdown

// The close box: the receiver is switched off, and the ten presets of the
// panel as the operator left it are saved for the next start.
TEST_F(ReceiverPanel, TheCloseBoxSwitchesTheReceiverOffAndSavesThePresets)
{
    presets(Binary, false);
    frmZelvane &w = running();
    w.SQLSlider->setValue(60);
    w.VolSlider->setValue(25);
    w.AttCombo->setCurrentIndex(2);
    emit w.AttCombo->activated(2);
    w.RadioOpMode->setCurrentIndex(4);
    emit w.RadioOpMode->activated(4);
    w.TuneIncCombo->setCurrentIndex(5);
    emit w.TuneIncCombo->activated(5);
    w.rxControl().SetFreqFromEntry(QStringLiteral("118.1"));
    w.rxControl().MemChSelection(QStringLiteral("3"));
    ASSERT_TRUE(idle(w));
    frames();

    w.close();
    EXPECT_EQ(programEnds, 1);
    ASSERT_TRUE(framesArrive(1));
    EXPECT_EQ(frames(), Frames{"FEFEA4E01800"});
    EXPECT_FALSE(device().powered());
    const QByteArray ini = readFile(QStringLiteral("Tarvix2.ini"));
    for (const char *line : {"RXinUse=1", "RXFrequency=0118.1000000", "MemCh=003", "VFOMode=1", "MemBankinUse=0", "VolPreset=025",
                             "SQLPreset=060", "AttPreset=2", "TuneIncPreset=5", "RadioOpModePreset=4"})
        EXPECT_TRUE(ini.contains("\r\n" + QByteArray(line) + "\r\n")) << line;
    EXPECT_EQ(readFile(QStringLiteral("Tarvix2.bak")), ini);
}

TEST_F(ReceiverPanel, ScreenshotWithTheAsciiReceiverLive)
{
    presets(Ascii, true);
    frmZelvane &w = running();
    w.resize(w.sizeHint());
    EXPECT_TRUE(w.grab().save(screenshotPath(QStringLiteral("frmZelvane_receiver_ascii.png"))));
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5000"));
    EXPECT_EQ(w.RXStatusLight->fillColor(), 0xFF00);
}

TEST_F(ReceiverPanel, ScreenshotWithTheBinaryReceiverLive)
{
    presets(Binary, false);
    frmZelvane &w = running();
    w.resize(w.sizeHint());
    EXPECT_TRUE(w.grab().save(screenshotPath(QStringLiteral("frmZelvane_receiver_binary.png"))));
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("433.9200"));
    EXPECT_EQ(w.RXStatusLight->fillColor(), 0xFF00);
}

} // namespace
