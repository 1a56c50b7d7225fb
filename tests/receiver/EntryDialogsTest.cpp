// The receiver's entry dialogs: what each box lets the operator type, when
// OK can be pressed, and what OK, Enter and Cancel hand to the engine.
#include "ReceiverFixture.h"

#include "receiver/MemBankNameEntry.h"
#include "receiver/MemChSelect.h"
#include "receiver/VFOFreqSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every test here starts with receiver control on and the ASCII receiver selected, so an accepted
// entry leaves its commands in the ring. The shipped banks are loaded so that bank 0 has a name
// that can be replaced.
class EntryDialogs : public ReceiverFixture {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        RadioOn = true;
        CurRX = AsciiReceiver;
        Store::LoadMemBanks();
        rx->Values.TuneIncIndex = 6;
    }
};

TEST_F(EntryDialogs, FrequencyEntryTakesDigitsAndOneNumberInTheBands)
{
    VFOFreqSelect d(*rx);
    // openWith leaves the whole given text selected, so the first typed key replaces it rather
    // than adding to it.
    d.openWith(QStringLiteral("145.5000000"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Enter Frequency"));
    EXPECT_EQ(d.Unit->text(), QStringLiteral("Mhz"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.VFOFreq->selectedText(), QStringLiteral("145.5000000"));

    // Trace: 4 kept, x dropped, 3 kept, '-' dropped, 3 kept, ',' dropped, '.' kept, 9 kept, space
    // dropped, 2 kept, a dropped, giving "433.92".
    QTest::keyClicks(d.VFOFreq, QStringLiteral("4x3-3,.9 2a"));
    EXPECT_EQ(d.VFOFreq->text(), QStringLiteral("433.92"));
    EXPECT_TRUE(d.OK->isEnabled());
    // setText skips the key filter, so these two lines show that OK follows the check of the whole
    // text, both for the band range and for the one decimal point.
    d.VFOFreq->setText(QStringLiteral("3500")); // beyond every band
    EXPECT_FALSE(d.OK->isEnabled());
    d.VFOFreq->setText(QStringLiteral("1.2.3")); // pasted
    EXPECT_FALSE(d.OK->isEnabled());

    d.VFOFreq->setText(QStringLiteral("433.92"));
    QTest::keyClick(d.VFOFreq, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_DOUBLE_EQ(CurF, 433.92);
    // 433.92 MHz is sent as ten digits of hertz (0433920000), followed by the read-back command
    // whose reply type is Freq.
    EXPECT_EQ(queued(), (QStringList{"RF0433920000|", "RF|Freq"}));
}

TEST_F(EntryDialogs, EnterWithABadFrequencySaysSoAndTunesNothing)
{
    CurF = 145.5;
    VFOFreqSelect d(*rx);
    d.openWith(QStringLiteral("3500"));
    // Enter behaves like Return; the refused value gives status 8, and both CurF and the ring stay
    // as they were.
    QTest::keyClick(d.VFOFreq, Qt::Key_Enter);
    EXPECT_EQ(takeEvents(), QStringList{"status:8"});
    EXPECT_EQ(CurF, 145.5);
    EXPECT_EQ(queued(), QStringList());
}

TEST_F(EntryDialogs, ChannelEntryTakesDigitsOnly)
{
    MemChSelect d(*rx);
    d.openWith(QStringLiteral("001"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Mem. Ch. (000-999)"));
    // The point, the letter and the minus sign are dropped, so the selected "001" is replaced by
    // "03".
    QTest::keyClicks(d.NewSelection, QStringLiteral("0.a-3"));
    EXPECT_EQ(d.NewSelection->text(), QStringLiteral("03"));
    d.OK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(rx->MemChannel(), 3);

    d.openWith(QStringLiteral("003"));
    // "1000" is out of the 000-999 range; the dialog still closes, but the channel stays at 3 and
    // status 10 is reported.
    QTest::keyClicks(d.NewSelection, QStringLiteral("1000"));
    QTest::keyClick(d.NewSelection, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(rx->MemChannel(), 3);
    EXPECT_TRUE(takeEvents().contains(QStringLiteral("status:10")));
}

TEST_F(EntryDialogs, BankNameEntryKeepsToItsCharacters)
{
    MemBankNameEntry d(*rx);
    d.EntNameDesc->setText(QStringLiteral("Type in new name for 'Local Repeaters':"));
    d.openWith(QStringLiteral("Local Repeaters"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Enter Name "));
    // '&', '{', '}' and '#' are dropped while spaces stay, which is why two spaces remain where "&
    // " was typed.
    QTest::keyClicks(d.NewName, QStringLiteral("Air & {sea} #1"));
    EXPECT_EQ(d.NewName->text(), QStringLiteral("Air  sea 1"));
    QTest::keyClick(d.NewName, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(MemBank()[0].BankName, QStringLiteral("Air  sea 1"));

    d.openWith(QStringLiteral("x"));
    d.NewName->clear();
    // An empty name is refused with status 9, yet the dialog still closes.
    d.OK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(takeEvents(), QStringList{"status:9"});

    d.openWith(QStringLiteral("x"));
    d.Cancel->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(MemBank()[0].BankName, QStringLiteral("Air  sea 1"));
}

} // namespace
