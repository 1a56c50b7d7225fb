// The receiver's status poll and spectrum request of the main window's
// timers, and the entry dialogs the panel opens, against both simulators.
#include "ReceiverPanelFixture.h"

#include "net/IPremoteSlave.h"
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "receiver/MemBankNameEntry.h"
#include "receiver/MemChSelect.h"
#include "receiver/VFOFreqSelect.h"
#include "settings/MemBanks.h"
#include "settings/StatusLine.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class ReceiverTimers : public ReceiverPanelFixture {
protected:
    void SetUp() override
    {
        ReceiverPanelFixture::SetUp();
        // The spectrum is asked for at the test's ticks only, also during
        // the start.
        testDrivenTimers << &frmZelvane::tmrFFTupdate;
    }

    frmZelvane &running()
    {
        frmZelvane &w = start();
        EXPECT_TRUE(idle(w));
        w.tmrOpModeChg->stop();
        w.StatusTimer->stop();
        w.tmrFFTupdate->stop();
        frames();
        return w;
    }

    void editReceiverIni(const QByteArray &from, const QByteArray &to)
    {
        QByteArray ini = readFile(QStringLiteral("Receiver.ini"));
        ini.replace(from, to);
        writeFile(QStringLiteral("Receiver.ini"), ini);
        writeFile(QStringLiteral("Receiver.bak"), ini);
    }
};

// Every third minute, but never while a strong signal is received: then
// the query waits for the first minute with a weak one.
TEST_F(ReceiverTimers, TheStatusPollWaitsForAWeakSignal)
{
    useReceiver(Ascii);
    setMainSetting("RadioPollInterval", "3");
    frmZelvane &w = running();
    EXPECT_EQ(w.StatusTimer->interval(), 60000);
    w.anggBrgDisplay->setMagnitude(0.1);
    w.StatusTimer_Timer();
    w.StatusTimer_Timer();
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(frames(), QStringList());
    w.StatusTimer_Timer();
    ASSERT_TRUE(idle(w));
    ASSERT_TRUE(framesArrive(3));
    EXPECT_EQ(frames(), (QStringList{"ID", "LC1", "AI0"}));

    w.anggBrgDisplay->setMagnitude(0.25);
    for (int minute = 0; minute < 10; ++minute)
        w.StatusTimer_Timer();
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(frames(), QStringList());
    w.anggBrgDisplay->setMagnitude(0.2);
    w.StatusTimer_Timer();
    ASSERT_TRUE(idle(w));
    ASSERT_TRUE(framesArrive(1));
    EXPECT_EQ(frames().value(0), QStringLiteral("ID"));
}

// The spectrum query goes out when nothing else waits; the decoded
// spectrum around the frequency goes to the network link.
TEST_F(ReceiverTimers, TheSpectrumIsAskedForAndPassedOn)
{
    editReceiverIni("RX0FFTautoQueryEnabled=0", "RX0FFTautoQueryEnabled=1");
    editReceiverIni("RX0FFTQueryString=&h00", "RX0FFTQueryString=FQ");
    editReceiverIni("RX0FFTQueryResponseDecodeHandler=NONE", "RX0FFTQueryResponseDecodeHandler=FFT_AR2300");
    useReceiver(Ascii);
    setMainSetting("VFOMode", "1");
    setMainSetting("RXFrequency", "0145.5000000");
    QStringList spectra;
    IPremoteSlave::SetSpectrumRoute([&](double sf, double ef, int bins, const QString &) { spectra << QStringLiteral("%1-%2/%3").arg(sf).arg(ef).arg(bins); });
    frmZelvane &w = running();
    EXPECT_EQ(w.tmrFFTupdate->interval(), 200);
    w.rxControl().FreqCmd(0, false);
    w.tmrFFTupdate_Timer(); // the frequency query waits: no spectrum now
    ASSERT_TRUE(idle(w));
    w.tmrFFTupdate_Timer();
    ASSERT_TRUE(idle(w));
    IPremoteSlave::SetSpectrumRoute({});
    EXPECT_EQ(frames(), (QStringList{"RF", "FQ"}));
    EXPECT_EQ(spectra, QStringList{"145-146/160"}); // span 1 MHz at the slider's 0
}

TEST_F(ReceiverTimers, AnUnknownSpectrumDecoderIsRefusedOnce)
{
    editReceiverIni("RX0FFTautoQueryEnabled=0", "RX0FFTautoQueryEnabled=1");
    editReceiverIni("RX0FFTQueryString=&h00", "RX0FFTQueryString=FQ");
    useReceiver(Ascii);
    frmZelvane &w = running();
    int reports = 0;
    w.rxControl().setStatusSink([&](int code) { reports += code == 4; });
    for (int tick = 0; tick < 10; ++tick)
        w.tmrFFTupdate_Timer();
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(frames(), QStringList());
    EXPECT_EQ(reports, 1);
}

// ---------------------------------------------------------------- the entry dialogs

TEST_F(ReceiverTimers, ClicksOpenTheEntryDialogsFilled)
{
    useReceiver(Ascii);
    setMainSetting("VFOMode", "1");
    setMainSetting("RXFrequency", "0145.5000000");
    frmZelvane &w = running();

    QTest::mousePress(w.RXFreq, Qt::LeftButton);
    EXPECT_TRUE(w.vfoFreqSelect().isVisible());
    EXPECT_EQ(w.vfoFreqSelect().VFOFreq->text(), QStringLiteral("145.5000000"));
    EXPECT_EQ(w.vfoFreqSelect().VFOFreq->selectedText(), QStringLiteral("145.5000000"));
    w.vfoFreqSelect().Cancel->click();

    // The ATC window's channel number opens the same channel dialog.
    emit w.atc()->MemCh->mouseDown(Qt::LeftButton);
    EXPECT_TRUE(w.memChSelect().isVisible());
    EXPECT_EQ(w.memChSelect().NewSelection->selectedText(), QStringLiteral("000"));
    w.memChSelect().Cancel->click();

    QTest::mouseDClick(w.MemBankText, Qt::LeftButton);
    ASSERT_TRUE(w.memBankNameEntry().isVisible());
    EXPECT_EQ(w.memBankNameEntry().EntNameDesc->text(), QStringLiteral("Type in new name for 'Local Repeaters':"));
    EXPECT_EQ(w.memBankNameEntry().NewName->selectedText(), QStringLiteral("Local Repeaters"));
    w.memBankNameEntry().NewName->setText(QStringLiteral("Repeaters North"));
    w.memBankNameEntry().OK->click();
    EXPECT_EQ(w.MemBankCombo->itemText(0), QStringLiteral("Repeaters North"));
    EXPECT_EQ(w.MemBankText->text(), QStringLiteral("Repeaters North"));
    EXPECT_TRUE(readFile(QStringLiteral("Mem_Bank0.ini")).startsWith("BankName=Repeaters North\r\n"));

    // A write-protected bank cannot be renamed.
    MemBank()[0].WriteProtect = 1;
    QTest::mouseDClick(w.MemBankText, Qt::LeftButton);
    EXPECT_FALSE(w.memBankNameEntry().isVisible());
}

// A bank's name is the bank file's text, not markup: the rename dialog
// shows it as written.
TEST_F(ReceiverTimers, RenameDialogShowsTheBanksNameAsWritten)
{
    useReceiver(Ascii);
    const QByteArray name = R"(<b>Local</b> <img width="30000" height="30000">)";
    setKey("Mem_Bank0", "BankName", name);
    frmZelvane &w = running();
    QTest::mouseDClick(w.MemBankText, Qt::LeftButton);
    ASSERT_TRUE(w.memBankNameEntry().isVisible());
    const QLabel *prompt = w.memBankNameEntry().EntNameDesc;
    EXPECT_EQ(prompt->text(), QStringLiteral("Type in new name for '") + QString::fromLatin1(name) + QStringLiteral("':"));
    EXPECT_EQ(prompt->textFormat(), Qt::PlainText);
    EXPECT_LT(prompt->sizeHint().height(), 100);
    w.memBankNameEntry().Cancel->click();
}

} // namespace
