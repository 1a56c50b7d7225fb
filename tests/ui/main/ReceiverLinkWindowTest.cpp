// The main window with receiver control on and the receiver simulator on
// its receiver port: the link starts with the window, decoded replies land
// in the controls of both windows, and the shutdown switches the receiver
// off.
#include "ReceiverPanelFixture.h"

#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace {

class ReceiverLinkWindowTest : public ReceiverPanelFixture {
protected:
    void SetUp() override
    {
        ReceiverPanelFixture::SetUp();
        useReceiver(Ascii);
    }
};

TEST_F(ReceiverLinkWindowTest, StartsWithTheWindowShowsRepliesAndSwitchesOffAtTheEnd)
{
    setMainSetting("VFOMode", "1"); // the frequency is free (no channel to keep)
    frmZelvane &w = start();
    rxsim::RxDevice &dev = device();
    ASSERT_TRUE(pumpUntil([&] { return dev.frames().size() >= 3; }));
    EXPECT_EQ(dev.wire().left(15), QByteArray("PW1\r\nLC1\r\nAI0\r\n"));
    EXPECT_TRUE(w.RXCommTimer->isActive());
    EXPECT_TRUE(dev.powered());
    // The presets of the start have gone out and been read back.
    ASSERT_TRUE(idle(w));
    RXControl &rx = w.rxControl();
    const int head = rx.CmdBufPtr;

    dev.setSquelch(128);
    dev.setVolume(64);
    dev.setAttenuatorRow(2);
    dev.setModeRow(1);
    dev.setBandwidthRow(1);
    dev.setFrequencyMHz(144.25);
    for (const char *q : {"SQ|SQL", "AG|Vol", "AT|Att", "MD|Mode", "BW|BW", "RF|Freq"}) {
        const QStringList parts = QString::fromLatin1(q).split(QLatin1Char('|'));
        rx.QueueRXCmd(parts[0] + QStringLiteral("\r\n"), parts[1]);
    }
    ASSERT_TRUE(idle(w));

    EXPECT_EQ(w.SQLSlider->value(), 50);
    EXPECT_EQ(w.atc()->SQLSlider->value(), 50);
    EXPECT_EQ(w.m_intSQLSlider, 50);
    EXPECT_EQ(w.VolSlider->value(), 25);
    EXPECT_EQ(w.atc()->VolSlider->value(), 25);
    EXPECT_EQ(w.AttCombo->currentIndex(), 2);
    // AM reported (AM 15k keeps the bandwidth), then 6 kHz: AM 6k.
    EXPECT_EQ(w.RadioOpMode->currentText(), QStringLiteral("AM 6k"));
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("144.2500"));
    EXPECT_DOUBLE_EQ(CurF, 144.25);
    EXPECT_EQ(w.Text1->text(), QString::number((head + 6) % RXControl::RingSize) + QStringLiteral(" I 0"));
    EXPECT_FALSE(SuppressCtlEvents);

    dev.clearFrames();
    w.Form_Unload();
    ASSERT_TRUE(pumpUntil([&] { return !dev.frames().isEmpty(); }));
    EXPECT_EQ(dev.wire(), QByteArray("PW0\r\n"));
    EXPECT_FALSE(dev.powered());
}

// The receiver's cable pulled while it is idle: the status line of both
// windows says so as it does for the processor's port, and the light turns
// red.
TEST_F(ReceiverLinkWindowTest, ALostReceiverPortIsAPortError)
{
    frmZelvane &w = start();
    ASSERT_TRUE(idle(w));
    settle();
    receiver->vanish();
    ASSERT_TRUE(pumpUntil([&] { return !w.rxControl().RXComm().PortOpen(); }));
    settle();
    for (QLabel *status : {static_cast<QLabel *>(w.StatusDisp), static_cast<QLabel *>(w.atc()->StatusDisp)})
        EXPECT_TRUE(status->text().endsWith(QLatin1String("> COM port error."))) << status->text().toStdString();
    EXPECT_EQ(w.RXStatusLight->fillColor(), 0xFF);
}

// The receiver gone before the shutdown: its switch-off fails quietly and
// the shutdown still runs to its end.
TEST_F(ReceiverLinkWindowTest, AVanishedReceiverDoesNotHoldUpTheShutdown)
{
    frmZelvane &w = start();
    ASSERT_TRUE(pumpUntil([&] { return receiver->device().frames().size() >= 3; }));
    receiver->vanish();
    ASSERT_TRUE(pumpUntil([&] { return !w.rxControl().RXComm().PortOpen(); }));
    w.Form_Unload();
    EXPECT_EQ(programEnds, 1);
}

} // namespace
