// The DF fine tune of a receiver that is tuned on a 10 kHz grid (its
// definition sets VYRFTOn): every path that gives the receiver a new
// frequency gives the DF processor the rest of it before the receiver's
// read-back is shown, so that the read-back, taken through the fine tune,
// shows the frequency asked for. One test per path; the periodic follow-up
// of the queue timer is held, as the read-back can come before it.
#include "ReceiverPanelFixture.h"

#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "receiver/MemChSelect.h"
#include "receiver/VFOFreqSelect.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using Frames = QStringList;

class ReceiverFineTune : public ReceiverPanelFixture {
protected:
    // The ASCII receiver with DF fine tuning, 12.5 kHz steps, on channel 001
    // of bank 0 (channel operation) or on the frequency.
    void presets(bool channel, const QByteArray &frequency)
    {
        withDfFineTune();
        useReceiver(Ascii);
        setMainSetting("TuneIncPreset", "6");
        setMainSetting("MemBankinUse", "0");
        setMainSetting("MemCh", "001");
        setMainSetting("RXFrequency", frequency);
        setMainSetting("VFOMode", channel ? "0" : "1");
    }

    // Started and settled, the queue timer's follow-up held.
    frmZelvane &tuned()
    {
        frmZelvane &w = running();
        w.tmrCheckQueue->stop();
        return w;
    }

    // In channel operation on channel 001 (145.5125), 145.5375 typed: shown,
    // and only its fine tune sent.
    frmZelvane &typedBesideTheChannel()
    {
        presets(true, "0433.9200000");
        setKey("Mem_Bank0", "001", "0145.5125000");
        frmZelvane &w = tuned();
        w.RXFreq_MouseDown();
        w.vfoFreqSelect().VFOFreq->setText(QStringLiteral("145.5375"));
        w.vfoFreqSelect().OK->click();
        EXPECT_TRUE(idle(w));
        return w;
    }

    // After the read-back: nothing is left for the periodic follow-up to
    // correct, and the display shows the frequency asked for.
    void settledOn(frmZelvane &w, const QString &shown)
    {
        ASSERT_TRUE(idle(w));
        w.tmrCheckQueue_Timer();
        EXPECT_EQ(fineTunes(), QStringList());
        EXPECT_EQ(w.RXFreq->text(), shown);
        EXPECT_EQ(w.atc()->RXFreq->text(), shown);
    }

    // The receiver got `sent` and the DF processor `fineTune`, and then
    // they settled on the frequency `shown`.
    void tunedTo(frmZelvane &w, const Frames &sent, const QStringList &fineTune, const QString &shown)
    {
        ASSERT_TRUE(idle(w));
        // A command that awaits no reply leaves the ring at once, and a fine
        // tune asked for while a reply is handled goes once that is done:
        // both are waited for as long as they may take to arrive.
        framesArrive(sent.size());
        pumpUntil([&] { return sim.commands().filter(QRegularExpression(QStringLiteral("^FT="))).size() >= fineTune.size(); });
        EXPECT_EQ(frames(), sent);
        EXPECT_EQ(fineTunes(), fineTune);
        settledOn(w, shown);
    }
};

// 145.5375 goes to the receiver as 145.54 and to the DF processor as -2.5 kHz.
TEST_F(ReceiverFineTune, ATypedFrequency)
{
    presets(false, "0145.5125000");
    frmZelvane &w = tuned();
    EXPECT_EQ(w.m_intFineTuneNow, 125);
    w.RXFreq_MouseDown();
    w.vfoFreqSelect().VFOFreq->setText(QStringLiteral("145.5375"));
    w.vfoFreqSelect().OK->click();
    tunedTo(w, Frames{"RF0145540000", "RF"}, QStringList{"FT=0075"}, QStringLiteral("145.5375"));
    EXPECT_NEAR(CurF, 145.5375, 1e-9);
}

// The receiver behind the DF processor: the fine tune waits while the
// processor relays the receiver's commands, but the read-back taken then is
// already read through it.
TEST_F(ReceiverFineTune, ATypedFrequencyWithTheReceiverBehindTheProcessor)
{
    presets(false, "0145.5125000");
    setMainSetting("RxCOMport", "1");
    rxsim::RxDevice behind(device().definition());
    sim.setReceiver([&behind](const QByteArray &b) { return behind.receive(b); });
    frmZelvane &w = start();
    w.tmrCheckQueue->stop();
    ASSERT_TRUE(pumpUntil([&] { return w.rxControl().CmdsinBuf == 0 && !PassThruActive; }));
    w.tmrCheckQueue_Timer();
    EXPECT_EQ(w.m_intFineTuneNow, 125);
    fineTunes();
    w.RXFreq_MouseDown();
    w.vfoFreqSelect().VFOFreq->setText(QStringLiteral("145.5375"));
    w.vfoFreqSelect().OK->click();
    ASSERT_TRUE(pumpUntil([&] { return w.rxControl().CmdsinBuf == 0 && !PassThruActive; }));
    EXPECT_EQ(behind.frequencyMHz(), 145.54);
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5375"));
    EXPECT_EQ(fineTunes(), QStringList());
    w.tmrCheckQueue_Timer(); // the DF side free again: the queued fine tune
    EXPECT_EQ(fineTunes(), QStringList{"FT=0075"});
    settledOn(w, QStringLiteral("145.5375"));
}

// The stored frequency is 433.92; the channel recalled at the start is
// 145.5125: the receiver gets 145.51, the DF processor the 2.5 kHz.
TEST_F(ReceiverFineTune, AChannelRecalledAtTheStart)
{
    presets(true, "0433.9200000");
    setKey("Mem_Bank0", "001", "0145.5125000");
    frmZelvane &w = start();
    w.tmrCheckQueue->stop();
    ASSERT_TRUE(idle(w));
    EXPECT_TRUE(frames().contains(QStringLiteral("RF0145510000")));
    const QStringList ft = fineTunes();
    ASSERT_FALSE(ft.isEmpty());
    EXPECT_EQ(ft.last(), QStringLiteral("FT=0125"));
    EXPECT_EQ(w.m_intFineTuneNow, 125);
    settledOn(w, QStringLiteral("145.5125"));
}

TEST_F(ReceiverFineTune, ChannelUpAndDown)
{
    presets(true, "0433.9200000");
    frmZelvane &w = tuned();
    MemBank()[0].Channel[2] = QStringLiteral("0145.5125000");
    QTest::mouseClick(w.ChUp, Qt::LeftButton);
    tunedTo(w, Frames{"RF0145510000", "RF"}, QStringList{"FT=0125"}, QStringLiteral("145.5125"));

    QTest::mouseClick(w.ChDown, Qt::LeftButton); // 145.5: no offset
    tunedTo(w, Frames{"RF0145500000", "RF"}, QStringList{"FT=0100"}, QStringLiteral("145.5000"));
}

// To channel operation the channel is recalled; back to the frequency, the
// frequency in use stays and so does its fine tune.
TEST_F(ReceiverFineTune, TheSwitchBetweenFrequencyAndChannel)
{
    presets(false, "0433.9200000");
    setKey("Mem_Bank0", "001", "0145.5125000");
    frmZelvane &w = tuned();
    w.VFOEnabled.value(1)->click();
    tunedTo(w, Frames{"RF0145510000", "RF"}, QStringList{"FT=0125"}, QStringLiteral("145.5125"));

    w.VFOEnabled.value(0)->click();
    tunedTo(w, Frames{"RF0145510000", "RF"}, QStringList(), QStringLiteral("145.5125"));
}

// Channel 004 of the shipped bank, 446.00625, beyond the 100 Hz that the
// fine tune reaches: the receiver gets 446.01, the DF processor -3.7 kHz,
// and the display shows the channel to 100 Hz, as it did before the
// read-back. As near as the station comes to the channel: it is not sent
// again.
TEST_F(ReceiverFineTune, AChannelChosenByNumber)
{
    presets(true, "0433.9200000");
    frmZelvane &w = tuned();
    w.MemCh_MouseDown();
    w.memChSelect().NewSelection->setText(QStringLiteral("4"));
    w.memChSelect().OK->click();
    tunedTo(w, Frames{"RF0446010000", "RF"}, QStringList{"FT=0063"}, QStringLiteral("446.0063"));
}

TEST_F(ReceiverFineTune, TheAtcWindowsChannelButtons)
{
    presets(true, "0433.9200000");
    frmZelvane &w = tuned();
    MemBank()[0].Channel[2] = QStringLiteral("0145.5125000");
    w.atc()->ChButton_MouseDown(3);
    w.atc()->ChButton_MouseUp(3);
    tunedTo(w, Frames{"RF0145510000", "RF"}, QStringList{"FT=0125"}, QStringLiteral("145.5125"));
}

// In channel operation a typed frequency is shown but not sent; the next
// read-back finds the receiver still on the channel and sends the channel
// again (status 12) with its fine tune, so the station comes back to the
// channel instead of staying between the two and sending the channel again
// at every read-back.
TEST_F(ReceiverFineTune, TheChannelSentAgainAfterAReadBack)
{
    frmZelvane &w = typedBesideTheChannel();
    EXPECT_EQ(frames(), Frames());
    EXPECT_EQ(fineTunes(), QStringList{"FT=0075"});

    w.rxControl().FreqCmd(0, false); // a poll's read-back
    tunedTo(w, Frames{"RF", "RF0145510000"}, QStringList{"FT=0125"}, QStringLiteral("145.5125"));
    EXPECT_EQ(w.StatusDisp->text().mid(8), QStringLiteral("> Err setting mem. ch. to radio."));
    w.rxControl().FreqCmd(0, false); // and the next: where the channel is
    tunedTo(w, Frames{"RF"}, QStringList(), QStringLiteral("145.5125"));
}

// The channel sent again from the handling of the receiver's reply: its fine
// tune, whose command waits for the processor's acknowledgement, goes out
// once that handling is done (the reply consumed, the channel sent, its
// status shown), not from inside it while the receive tick runs again.
TEST_F(ReceiverFineTune, TheChannelsFineTuneWaitsUntilTheReplyIsHandled)
{
    frmZelvane &w = typedBesideTheChannel();
    frames();
    fineTunes();

    QStringList statusWhenSent;
    QObject::connect(&sim, &dfsim::DfSimulator::commandReceived, &sim, [&](const QString &c) {
        if (c.startsWith(QLatin1String("FT=")))
            statusWhenSent << w.StatusDisp->text().mid(8);
    });
    w.rxControl().FreqCmd(0, false); // a poll's read-back
    tunedTo(w, Frames{"RF", "RF0145510000"}, QStringList{"FT=0125"}, QStringLiteral("145.5125"));
    EXPECT_EQ(statusWhenSent, QStringList{"> Err setting mem. ch. to radio."});
}

// A network station whose master is paired: the master writes the Hz
// display of the station.
class MastersFrequency : public ReceiverFineTune {
protected:
    void SetUp() override
    {
        ReceiverFineTune::SetUp();
        becomeNetworkStation();
    }
};

TEST_F(MastersFrequency, TunesTheDfProcessorToo)
{
    presets(false, "0145.5125000");
    frmZelvane &w = start(QStringLiteral("-i7"));
    w.IPremoteTmr->stop();
    w.tmrCheckQueue->stop();
    ASSERT_TRUE(idle(w));
    frames();
    fineTunes();
    IPremoteSlave::link().Process_Slave_R_String(QStringLiteral("{\"Rev\":1,\"FromID\":1,\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":5}"));
    IPremoteSlave::link().Process_Slave_R_String(
        QStringLiteral("{\"Rev\":2,\"FromID\":1,\"ToID\":[7],\"Cmd\":\"CTRL\",\"Form\":\"frmZelvane\",\"CtrlName\":\"RXf\",\"CtrlItem\":-1,"
                       "\"SyncToMaster\":true,\"Caption\":\"145537500\"}"));
    tunedTo(w, Frames{"RF0145540000", "RF"}, QStringList{"FT=0075"}, QStringLiteral("145.5375"));
}

} // namespace
