// Memory channels: stepping with wrap and blank channels, writing with the
// overwrite question, erasing, choosing a channel by number and naming a
// bank; each change in the bank file at once, and a file that cannot be
// written costing nothing. The receiver's port stays closed: what would be
// sent waits in the ring.
#include "ReceiverFixture.h"

#include "settings/VbRules.h"

namespace {

// Each test starts in channel mode on bank 0, channel 1 (145.5 MHz), with a 12.5 kHz step. The
// shown frequency, the channel number and bank renames are recorded next to the status codes.
class MemoryChannels : public ReceiverFixture {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        RadioOn = true;
        CurRX = AsciiReceiver;
        Store::LoadMemBanks(); // the shipped banks
        rx->setChannelMode(true);
        rx->setMemoryChannel(0, 1); // 145.5 MHz
        rx->Values.TuneIncIndex = 6;  // 12.5 kHz
        recorder.record(rx.get(), &RXControl::frequencyShown, QStringLiteral("shown"));
        recorder.record(rx.get(), &RXControl::channelShown, QStringLiteral("channel"));
        recorder.record(rx.get(), &RXControl::memBankRenamed, QStringLiteral("renamed"));
    }

    // Gives a reference into bank 0's channel text, so a test can plant a value or read one back
    // without going through the file.
    QString &channel(int n) { return MemBank()[0].Channel[size_t(n)]; }
    // An erased channel is the empty text brought to the bank's fixed channel width; comparisons
    // against it need that width.
    static QString blank() { return FixedText::Assign(QString(), MemBankRec::ChannelWidth); }
    // The line of a channel in the bank file.
    QByteArray fileLine(int n)
    {
        // The key of a channel line is its three-digit number followed by '='; channel 5 gives
        // "005=".
        const QByteArray prefix = vb::Format(n, QStringLiteral("000")).toLatin1() + '=';
        // The file is read again on every call, so a check sees what was saved rather than what is
        // in memory.
        for (const QByteArray &line : readFile(QStringLiteral("Mem_Bank0.ini")).split('\n'))
            if (line.startsWith(prefix))
                return line.trimmed();
        // If the channel has no line in the file, the result is empty.
        return {};
    }
};

TEST_F(MemoryChannels, StepsWrapAtTheEndsAndTuneToTheChannel)
{
    rx->setMemoryChannel(0, 999);
    channel(0) = QStringLiteral("0433.5000000");
    // Stepping up from 999 wraps to 000. Tuning there queues only the set command, "RF" plus 433.5
    // MHz as ten digits of hertz, with no read-back.
    rx->MemChStep(true, false);
    EXPECT_EQ(takeEvents(), (QStringList{"channel:000", "shown:433.5000"}));
    EXPECT_EQ(queued(), QStringList{"RF0433500000|"});
    EXPECT_DOUBLE_EQ(CurF, 433.5);

    rx->FlushRing();
    // Stepping down from 000 wraps to 999, which is blank. The display shows the dash pattern,
    // nothing is queued and CurF keeps 433.5.
    rx->MemChStep(false, true);
    EXPECT_EQ(takeEvents(), (QStringList{"channel:999", "shown:- - - -.- - - -"})); // a blank channel
    EXPECT_EQ(queued(), QStringList());
    EXPECT_DOUBLE_EQ(CurF, 433.5);
}

TEST_F(MemoryChannels, InFrequencyOperationOnlyTheNumberMoves)
{
    rx->setChannelMode(false);
    CurF = 7.1;
    // With channel mode off, stepping only moves the number from 001 to 002; no command goes out
    // and the tuned frequency stays.
    rx->MemChStep(true, false);
    EXPECT_EQ(takeEvents(), QStringList{"channel:002"});
    EXPECT_EQ(queued(), QStringList());
    EXPECT_EQ(CurF, 7.1);
}

TEST_F(MemoryChannels, AChannelOf10000MegahertzOrMoreIsSteppedDownOnce)
{
    // Band 2's high edge is raised so that a value of 10000 MHz or more falls inside a band.
    def().Band[2].HighEdge = 20000;
    rx->Values.TuneIncIndex = 9; // 1 MHz
    channel(1) = QStringLiteral("10000.000000");
    rx->MemChStep(false, false);
    // Going by the test's name, 10000 MHz taken down by one 1 MHz step gives 9999.0, sent as
    // 9999000000 Hz.
    EXPECT_DOUBLE_EQ(CurF, 9999.0);
    EXPECT_EQ(queued(), QStringList{"RF9999000000|"});
}

TEST_F(MemoryChannels, WriteIntoABlankChannelAndRecallIt)
{
    rx->setMemoryChannel(0, 5);
    CurF = 446.00625;
    rx->MemChWrite();
    // 446.00625 is stored with four integer digits and seven decimals. It is shown rounded to four
    // decimals (446.0063) and sent as 0446006250 Hz.
    EXPECT_EQ(channel(5), QStringLiteral("0446.0062500"));
    EXPECT_EQ(fileLine(5), QByteArray("005=0446.0062500"));
    EXPECT_TRUE(boxes.calls.isEmpty());
    // Re-tuned to the written channel and read back.
    EXPECT_EQ(queued(), (QStringList{"RF0446006250|", "RF|Freq"}));
    EXPECT_EQ(takeEvents(), (QStringList{"shown:446.0063", "status:15"}));
}

TEST_F(MemoryChannels, OverwritingAsksFirst)
{
    CurF = 145.55;
    // The answers are used in order: the first write is cancelled and the second is confirmed.
    boxes.answers = {platform::vbCancel, platform::vbOK};
    rx->MemChWrite();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Memory not blank"));
    EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("Warning - channel not blank - click Ok button to overwrite"));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbOKCancel | platform::vbQuestion);
    EXPECT_EQ(channel(1), QStringLiteral("0145.5000000"));
    EXPECT_EQ(fileLine(1), QByteArray("001=0145.5000000"));
    EXPECT_EQ(takeEvents(), QStringList()); // Cancel says nothing

    rx->MemChWrite();
    EXPECT_EQ(channel(1), QStringLiteral("0145.5500000"));
    EXPECT_EQ(fileLine(1), QByteArray("001=0145.5500000"));
    EXPECT_TRUE(takeEvents().contains(QStringLiteral("status:15")));
}

TEST_F(MemoryChannels, EraseBlanksTheChannelOnlyInAWritableBank)
{
    // The memory copy is blanked and the file line keeps its key with an empty value.
    rx->MemChErase();
    EXPECT_EQ(channel(1), blank());
    EXPECT_EQ(fileLine(1), QByteArray("001="));
    EXPECT_EQ(takeEvents(), QStringList{"status:14"}); // the displays stay
    EXPECT_EQ(queued(), QStringList());

    // With write protection set, both erase and write are refused with status 13, and channel 2
    // keeps its stored frequency.
    MemBank()[0].WriteProtect = 1;
    rx->setMemoryChannel(0, 2);
    rx->MemChErase();
    rx->MemChWrite();
    EXPECT_EQ(channel(2), QStringLiteral("0145.6000000"));
    EXPECT_EQ(takeEvents(), (QStringList{"status:13", "status:13"}));
}

TEST_F(MemoryChannels, NothingIsWrittenFromABlankDisplay)
{
    rx->ShowFrequency(QLatin1String(RXControl::BlankChannel));
    // Clears the events from showing the blank text, so that only the refused write's status is
    // checked.
    takeEvents();
    rx->MemChWrite();
    EXPECT_EQ(takeEvents(), QStringList{"status:13"});
    EXPECT_EQ(channel(1), QStringLiteral("0145.5000000"));
}

// A bank file that cannot be written: the bank stays as the file has it,
// in memory too, and the status line names the file.
TEST_F(MemoryChannels, AFileThatCannotBeWrittenLosesNoChannel)
{
    // The hook makes every bank save fail. It is reset to empty below so that later saves in the
    // test program succeed.
    Store::SetBankWriteFaultHook([](const QString &) { return true; });
    // A copy of the file is taken before the changes, to prove afterwards that it was left byte
    // for byte as it was.
    const QByteArray file = readFile(QStringLiteral("Mem_Bank0.ini"));
    CurF = 7.1;
    rx->setMemoryChannel(0, 5);
    rx->MemChWrite();
    rx->setMemoryChannel(0, 1);
    rx->MemChErase();
    rx->setMemoryChannel(0, 1);
    rx->MemBankRename(QStringLiteral("Renamed"));
    Store::SetBankWriteFaultHook({});

    EXPECT_EQ(channel(5), blank());
    EXPECT_EQ(channel(1), QStringLiteral("0145.5000000"));
    EXPECT_EQ(MemBank()[0].BankName, QStringLiteral("Local Repeaters"));
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank0.ini")), file);
    EXPECT_EQ(takeEvents(), QStringList()); // no success reported
    EXPECT_TRUE(StatusLine::Text().endsWith(QStringLiteral("> Err saving Mem_Bank0.ini"))) << StatusLine::Text().toStdString();
    EXPECT_EQ(queued(), QStringList()); // and nothing tuned
}

struct SelectionCase {
    const char *typed;
    const char *shown; // nullptr: refused
};

TEST_F(MemoryChannels, AChannelChosenByNumber)
{
    // Surrounding spaces are trimmed, so " 42 " is shown as 042. Values out of range, empty text,
    // letters, a sign or a fraction are all refused.
    const SelectionCase cases[] = {{"7", "007"}, {"000", "000"}, {"999", "999"}, {" 42 ", "042"}, {"1000", nullptr},
                                   {"", nullptr},  {"12a", nullptr}, {"-1", nullptr}, {"1.5", nullptr}};
    for (const SelectionCase &c : cases) {
        // The ring is emptied for each case, so that a refused case can check that nothing was
        // queued.
        rx->FlushRing();
        rx->MemChSelection(QString::fromLatin1(c.typed));
        const QStringList events = takeEvents();
        if (c.shown) {
            ASSERT_FALSE(events.isEmpty()) << c.typed;
            EXPECT_EQ(events.first(), QStringLiteral("channel:") + QLatin1String(c.shown)) << c.typed;
        } else {
            EXPECT_EQ(events, QStringList{"status:10"}) << c.typed;
            EXPECT_EQ(queued(), QStringList());
        }
    }
}

TEST_F(MemoryChannels, AChosenChannelIsTunedReadBackAndRangeChecked)
{
    rx->Values.AntBandEntries = {"100-200", "400-500"};
    rx->Values.AntBandIndex = 0;
    recorder.record(rx.get(), &RXControl::antennaBandSelected, QStringLiteral("antenna"));
    rx->MemChSelection(QStringLiteral("3")); // 433.5 MHz
    // Choosing by number, unlike stepping, also queues the frequency read-back.
    EXPECT_EQ(queued(), (QStringList{"RF0433500000|", "RF|Freq"}));
    // 433.5 MHz falls in the second antenna band (400-500), so index 1 is selected after the
    // display updates.
    EXPECT_EQ(takeEvents(), (QStringList{"channel:003", "shown:433.5000", "antenna:1"}));
}

TEST_F(MemoryChannels, BankNames)
{
    // The name is cut at the comma. The file begins with a BankName line ending in CR LF, and the
    // rename signal carries the bank index and the new name.
    rx->MemBankRename(QStringLiteral("Airband channels, north"));
    EXPECT_EQ(MemBank()[0].BankName, QStringLiteral("Airband channels"));
    EXPECT_TRUE(readFile(QStringLiteral("Mem_Bank0.ini")).startsWith("BankName=Airband channels\r\n"));
    EXPECT_EQ(takeEvents(), QStringList{"renamed:0,Airband channels"});

    // An empty name, '&' and a tab are each refused with status 9, and the name saved earlier
    // stays.
    for (const char *bad : {"", "Tom & Jerry", "tab\there"}) {
        rx->MemBankRename(QString::fromLatin1(bad));
        EXPECT_EQ(takeEvents(), QStringList{"status:9"}) << bad;
    }
    EXPECT_EQ(MemBank()[0].BankName, QStringLiteral("Airband channels"));
}

} // namespace
