#include "SettingsFixture.h"

#include "platform/ProgramExit.h"
#include "settings/VbRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A bank file: header lines, then the channels given (others blank).
QStringList bankLines(const QStringList &header, const QMap<int, QString> &channels, int skip = -1)
{
    QStringList lines = header;
    for (int i = 0; i < 1000; ++i) {
        if (i == skip)
            continue;
        lines << QStringLiteral("%1=%2").arg(i, 3, 10, QLatin1Char('0')).arg(channels.value(i, QString(12, ' ')));
    }
    return lines;
}

const QStringList kHeader = {"REM Repeaters of the region", "BankName=Local", "WriteProtect=0"};

} // namespace

class MemBanks : public SettingsFixture {};

TEST_F(MemBanks, RoundTripUnderACommaLocale)
{
    GermanLocale comma;
    const QStringList lines = bankLines(kHeader, {{0, "0144.0000000"}, {12, "0145.5000000"}, {999, "1296.2000000"}});
    writeLines(QStringLiteral("Mem_Bank3.ini"), lines);
    const QByteArray before = readFile(QStringLiteral("Mem_Bank3.ini"));

    Store::LoadMemBanks();
    const MemBankRec &bank = MemBank()[3];
    EXPECT_EQ(bank.BankName, QStringLiteral("Local"));
    EXPECT_EQ(bank.Channel[12], QStringLiteral("0145.5000000"));
    EXPECT_EQ(bank.Channel[999], QStringLiteral("1296.2000000"));
    EXPECT_EQ(bank.Channel[13], QString(12, ' '));
    EXPECT_EQ(target.memBankList, (QMap<int, QString>{{3, "Local"}}));

    Store::SaveMemBank(QStringLiteral("Mem_Bank3.ini"));
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank3.ini")), before);
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank3.bak")), before);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

TEST_F(MemBanks, ChannelTextsAreNormalised)
{
    writeLines(QStringLiteral("Mem_Bank0.ini"),
        bankLines({"BankName=B", "WriteProtect=0"}, {{1, "145.5"}, {2, "7"}, {3, "abc"}}));
    Store::LoadMemBanks();
    EXPECT_EQ(MemBank()[0].Channel[1], QStringLiteral("0145.5000000"));
    EXPECT_EQ(MemBank()[0].Channel[2], QStringLiteral("0007.0000000"));
    EXPECT_EQ(MemBank()[0].Channel[3], QStringLiteral("abc         ")); // not a number: blank channel
    EXPECT_FALSE(programEnded());
}

// Each channel line is read by its number: a missing line (a hand edit, an
// old crash) costs that one channel, and a save after it keeps every other.
TEST_F(MemBanks, MissingChannelLineCostsOnlyThatChannel)
{
    QMap<int, QString> channels;
    for (int i = 0; i < 1000; ++i)
        channels[i] = Utilities::FormatDot(100 + i / 8.0, QStringLiteral("0000.0000000"));
    writeLines(QStringLiteral("Mem_Bank0.ini"), bankLines(kHeader, channels, 500));
    Store::LoadMemBanks();
    MemBankRec &bank = MemBank()[0];
    EXPECT_EQ(bank.Channel[499], channels[499]);
    EXPECT_TRUE(FixedText::IsCleared(bank.Channel[500]));
    EXPECT_EQ(bank.Channel[501], channels[501]);
    EXPECT_EQ(bank.Channel[999], channels[999]);
    EXPECT_TRUE(StatusLine::Text().endsWith(QStringLiteral("Err reading memory bank file.")));
    EXPECT_FALSE(programEnded());

    // Channel 3 written: the bank file and its shadow keep every other
    // channel; the one never read is blank text, not NULs.
    bank.Channel[3] = QStringLiteral("0433.5000000");
    Store::SaveMemBank(QStringLiteral("Mem_Bank0.ini"));
    for (const QString &name : {QStringLiteral("Mem_Bank0.ini"), QStringLiteral("Mem_Bank0.bak")}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList saved = readLines(name);
        ASSERT_EQ(saved.size(), kHeader.size() + 1000);
        EXPECT_EQ(saved.mid(0, kHeader.size()), kHeader);
        EXPECT_EQ(saved[kHeader.size() + 3], QStringLiteral("003=0433.5000000"));
        EXPECT_EQ(saved[kHeader.size() + 500], QStringLiteral("500=            "));
        int kept = 0;
        for (int i = 501; i < 1000; ++i)
            kept += saved[kHeader.size() + i] == QStringLiteral("%1=%2").arg(i).arg(channels[i]) ? 1 : 0;
        EXPECT_EQ(kept, 499);
        EXPECT_FALSE(readFile(name).contains('\0'));
    }
}

// A bank file cut short (a crash while it was written, a full disk) beside
// a whole shadow: the channels the file lacks, and the half line where it
// was cut, come from the shadow (status 7 still says the file was short),
// and the next save writes both files whole again.
TEST_F(MemBanks, ABankFileCutShortTakesTheRestFromItsShadow)
{
    QMap<int, QString> channels;
    for (int i = 0; i < 1000; ++i)
        channels[i] = Utilities::FormatDot(100 + i / 8.0, QStringLiteral("0000.0000000"));
    const QByteArray whole = crlf(bankLines(kHeader, channels));
    const QByteArray line331 = "331=" + channels[331].toLatin1() + "\r\n";
    const qsizetype at331 = whole.indexOf(line331);
    ASSERT_GT(at331, 0);
    const struct {
        const char *what;
        qsizetype cut; // bytes kept of the whole file
    } cases[] = {
        {"after the line of channel 330", at331},
        {"inside the value of channel 331", at331 + 10},
        {"inside the number of channel 331", at331 + 2},
        {"between CR and LF of channel 331", at331 + line331.size() - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetMemBanks();
        StatusLine::Reset();
        writeFile(QStringLiteral("Mem_Bank0.ini"), whole.left(c.cut));
        writeFile(QStringLiteral("Mem_Bank0.bak"), whole);

        Store::LoadMemBanks();
        const MemBankRec &bank = MemBank()[0];
        int same = 0;
        for (int i = 0; i < 1000; ++i)
            same += bank.Channel[size_t(i)] == channels[i] ? 1 : 0;
        EXPECT_EQ(same, 1000);
        EXPECT_TRUE(StatusLine::Text().endsWith(QStringLiteral("Err reading memory bank file.")));

        MemBank()[0].Channel[5] = QStringLiteral("0433.5000000");
        Store::SaveMemBank(QStringLiteral("Mem_Bank0.ini"));
        QByteArray expected = whole;
        expected.replace("005=" + channels[5].toLatin1(), "005=0433.5000000");
        EXPECT_EQ(readFile(QStringLiteral("Mem_Bank0.ini")), expected);
        EXPECT_EQ(readFile(QStringLiteral("Mem_Bank0.bak")), expected);
    }
    EXPECT_FALSE(programEnded());
}

// Cut inside the line of its last channel, the file still names every
// channel; the half line gives way to the shadow's whole one all the same,
// and the next save writes it whole.
TEST_F(MemBanks, AHalfLastLineGivesWayToTheShadow)
{
    const QByteArray whole = crlf(bankLines(kHeader, {{0, "0145.5000000"}, {999, "0446.0062500"}}));
    for (const qsizetype kept : {whole.size() - 6, whole.size() - 14}) { // inside the value; just after "999="
        SCOPED_TRACE(kept);
        ResetMemBanks();
        writeFile(QStringLiteral("Mem_Bank0.ini"), whole.left(kept));
        writeFile(QStringLiteral("Mem_Bank0.bak"), whole);
        Store::LoadMemBanks();
        EXPECT_EQ(MemBank()[0].Channel[999], QStringLiteral("0446.0062500"));
        MemBank()[0].Channel[5] = QStringLiteral("0433.5000000");
        Store::SaveMemBank(QStringLiteral("Mem_Bank0.ini"));
        QByteArray expected = whole;
        expected.replace("005=            ", "005=0433.5000000");
        EXPECT_EQ(readFile(QStringLiteral("Mem_Bank0.ini")), expected);
        EXPECT_EQ(readFile(QStringLiteral("Mem_Bank0.bak")), expected);
    }
    EXPECT_FALSE(programEnded());
}

// A last line that lacks only its line end is whole: it is the newest value
// of its channel and wins over an older shadow. Only a shadow line that
// carries the same text further (the file was cut inside the value) is more
// of it.
TEST_F(MemBanks, AWholeLastLineWithoutItsLineEndWinsOverTheShadow)
{
    const QByteArray file = crlf(bankLines(kHeader, {{0, "0145.5000000"}, {999, "0446.0062500"}})).chopped(2);
    const struct {
        const char *shadow; // the shadow's value of channel 999
        const char *loaded;
    } cases[] = {
        {"0145.5000000", "0446.0062500"}, // older and other
        {"0446.0062500", "0446.0062500"}, // the same
        {"0446.006", "0446.0062500"},     // a cut shadow
        {"            ", "0446.0062500"}, // an erased channel
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shadow);
        ResetMemBanks();
        StatusLine::Reset();
        writeFile(QStringLiteral("Mem_Bank0.ini"), file);
        writeFile(QStringLiteral("Mem_Bank0.bak"),
            crlf(bankLines(kHeader, {{0, "0145.5000000"}, {999, QString::fromLatin1(c.shadow)}})));
        Store::LoadMemBanks();
        EXPECT_EQ(MemBank()[0].Channel[999], QString::fromLatin1(c.loaded));
        EXPECT_FALSE(StatusLine::Text().contains(QStringLiteral("Err reading memory bank file.")));

        MemBank()[0].Channel[5] = QStringLiteral("0433.5000000");
        Store::SaveMemBank(QStringLiteral("Mem_Bank0.ini"));
        QByteArray expected = file + "\r\n";
        expected.replace("005=            ", "005=0433.5000000");
        EXPECT_EQ(readFile(QStringLiteral("Mem_Bank0.ini")), expected);
        EXPECT_EQ(readFile(QStringLiteral("Mem_Bank0.bak")), expected);
    }
    EXPECT_FALSE(programEnded());
}

// A bank whose channels were never read (it had no name) is saved with the
// channels of either file: those its cut file lacks come from the shadow.
TEST_F(MemBanks, SaveNeverBlanksAChannelTheShadowHolds)
{
    const QStringList header = {"BankName=", "WriteProtect=0"};
    const QByteArray whole = crlf(bankLines(header, {{0, "0145.5000000"}, {700, "0433.0000000"}}));
    writeFile(QStringLiteral("Mem_Bank2.ini"), whole.left(whole.indexOf("331=")));
    writeFile(QStringLiteral("Mem_Bank2.bak"), whole);
    Store::LoadMemBanks();
    ASSERT_TRUE(FixedText::IsCleared(MemBank()[2].Channel[700]));
    MemBank()[2].BankName = QStringLiteral("Named");
    Store::SaveMemBank(QStringLiteral("Mem_Bank2.ini"));
    QByteArray expected = whole;
    expected.replace("BankName=\r\n", "BankName=Named\r\n");
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank2.ini")), expected);
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank2.bak")), expected);
}

// Channel lines out of order, or with other lines among them, are read by
// their numbers all the same; a gap is reported only when a channel is
// missing.
TEST_F(MemBanks, ChannelLinesAreFoundWhereverTheyStand)
{
    const struct {
        const char *what;
        QStringList channelLines;
    } cases[] = {
        {"reversed", {"999=0999.0000000", "001=0001.0000000", "000=0000.5000000"}},
        {"comment among them", {"000=0000.5000000", "REM moved", "001=0001.0000000"}},
        {"first line wins", {"000=0000.5000000", "001=0001.0000000", "001=0002.0000000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetMemBanks();
        StatusLine::Reset();
        writeLines(QStringLiteral("Mem_Bank2.ini"), QStringList{"BankName=B", "WriteProtect=0"} + c.channelLines);
        Store::LoadMemBanks();
        EXPECT_EQ(MemBank()[2].Channel[0], QStringLiteral("0000.5000000"));
        EXPECT_EQ(MemBank()[2].Channel[1], QStringLiteral("0001.0000000"));
        EXPECT_TRUE(StatusLine::Text().endsWith(QStringLiteral("Err reading memory bank file.")));
    }

    // All 1000 lines present in any order: no gap to report.
    QStringList all = bankLines({}, {{0, "0144.0000000"}, {999, "1296.2000000"}});
    std::reverse(all.begin(), all.end());
    ResetMemBanks();
    StatusLine::Reset();
    writeLines(QStringLiteral("Mem_Bank2.ini"), QStringList{"BankName=B", "WriteProtect=0"} + all);
    Store::LoadMemBanks();
    EXPECT_EQ(MemBank()[2].Channel[0], QStringLiteral("0144.0000000"));
    EXPECT_EQ(MemBank()[2].Channel[999], QStringLiteral("1296.2000000"));
    EXPECT_FALSE(StatusLine::Text().contains(QStringLiteral("Err reading memory bank file.")));
    EXPECT_FALSE(programEnded());
}

// A bank whose channels were never read (no name at start-up) keeps its
// file's channels when it is named; an erased channel is written blank.
TEST_F(MemBanks, SaveNeverBlanksAChannelTheFileHolds)
{
    writeLines(QStringLiteral("Mem_Bank2.ini"),
        bankLines({"BankName=", "WriteProtect=0"}, {{0, "0145.5000000"}, {7, "0433.0000000"}, {998, "1296.0000000"}}));
    Store::LoadMemBanks();
    ASSERT_TRUE(FixedText::IsCleared(MemBank()[2].Channel[0]));
    MemBank()[2].BankName = QStringLiteral("Named");
    MemBank()[2].Channel[7] = FixedText::Assign(QString(), MemBankRec::ChannelWidth); // erased
    Store::SaveMemBank(QStringLiteral("Mem_Bank2.ini"));
    for (const QString &name : {QStringLiteral("Mem_Bank2.ini"), QStringLiteral("Mem_Bank2.bak")}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList saved = readLines(name);
        ASSERT_EQ(saved.size(), 2 + 1000);
        EXPECT_EQ(saved.mid(0, 2), (QStringList{"BankName=Named", "WriteProtect=0"}));
        EXPECT_EQ(saved[2 + 0], QStringLiteral("000=0145.5000000"));
        EXPECT_EQ(saved[2 + 7], QStringLiteral("007=            "));
        EXPECT_EQ(saved[2 + 998], QStringLiteral("998=1296.0000000"));
    }
}

TEST_F(MemBanks, FileWithoutChannelZero)
{
    writeLines(QStringLiteral("Mem_Bank1.ini"), {"BankName=Empty", "WriteProtect=0", "REM nothing yet"});
    Store::LoadMemBanks();
    EXPECT_EQ(MemBank()[1].BankName, QStringLiteral("Empty"));
    EXPECT_TRUE(StatusLine::Text().endsWith(QStringLiteral("Err reading memory bank file.")));

    MemBank()[1].Channel[7] = QStringLiteral("0145.5000000");
    Store::SaveMemBank(QStringLiteral("Mem_Bank1.ini"));
    const QStringList saved = readLines(QStringLiteral("Mem_Bank1.ini"));
    ASSERT_EQ(saved.size(), 3 + 1000);
    EXPECT_EQ(saved.mid(0, 3), (QStringList{"BankName=Empty", "WriteProtect=0", "REM nothing yet"}));
    EXPECT_EQ(saved[3 + 7], QStringLiteral("007=0145.5000000"));
}

TEST_F(MemBanks, BankWithoutANameAndMissingBanks)
{
    writeLines(QStringLiteral("Mem_Bank2.ini"), bankLines({"BankName=", "WriteProtect=0"}, {{0, "0145.5000000"}}));
    Store::LoadMemBanks();
    EXPECT_EQ(target.memBankList, (QMap<int, QString>{{2, "Not Available"}}));
    EXPECT_TRUE(FixedText::IsCleared(MemBank()[2].Channel[0])); // channels not read
    EXPECT_TRUE(MemBank()[0].BankName.isEmpty());
    EXPECT_TRUE(boxes.calls.isEmpty());
}

TEST_F(MemBanks, UnreadableWriteProtectionEndsTheProgram)
{
    for (const QString &wp : {QStringLiteral("WriteProtect=abc"), QStringLiteral("WriteProtect=")}) {
        writeLines(QStringLiteral("Mem_Bank0.ini"), bankLines({"BankName=B", wp}, {}));
        boxes.calls.clear();
        EXPECT_THROW(Store::LoadMemBanks(), platform::ProgramEnded) << wp.toStdString();
        ASSERT_EQ(boxes.calls.size(), 1);
        EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Fatal Error"));
        EXPECT_EQ(boxes.calls[0].prompt,
            QStringLiteral("An error occured while retrieving data from 'Mem_Bankx.INI' file. Tarvix2 is going to close. "
                           "Please check that the software is correctly installed in the computer."));
    }
}

TEST_F(MemBanks, SaveKeepsTheHeaderAndRenames)
{
    writeLines(QStringLiteral("Mem_Bank3.ini"), bankLines(kHeader, {{0, "0144.0000000"}}));
    Store::LoadMemBanks();
    MemBank()[3].BankName = QStringLiteral("Regional");
    MemBank()[3].Channel[5] = QStringLiteral("0433.5000000");
    Store::SaveMemBank(QStringLiteral("Mem_Bank3.ini"));

    const QStringList saved = readLines(QStringLiteral("Mem_Bank3.ini"));
    EXPECT_EQ(saved.mid(0, 3), (QStringList{"REM Repeaters of the region", "BankName=Regional", "WriteProtect=0"}));
    EXPECT_EQ(saved[3 + 5], QStringLiteral("005=0433.5000000"));
    // The shadow holds the new channels too, so a later recovery from it
    // brings back nothing old.
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank3.bak")), readFile(QStringLiteral("Mem_Bank3.ini")));
    QFile::remove(path(QStringLiteral("Mem_Bank3.ini")));
    ResetMemBanks();
    Store::LoadMemBanks(); // the bank file itself is gone: skipped
    EXPECT_TRUE(MemBank()[3].BankName.isEmpty());
    writeFile(QStringLiteral("Mem_Bank3.ini"), "WriteProtect=0\r\n"); // damaged: no name, no channels
    Store::LoadMemBanks();
    EXPECT_EQ(MemBank()[3].BankName, QStringLiteral("Regional"));
    Store::LoadMemBankChannels(QStringLiteral("Mem_Bank3.ini"), 3);
    EXPECT_EQ(MemBank()[3].Channel[5], QStringLiteral("0433.5000000"));
}

TEST_F(MemBanks, HeaderWithoutANameLineKeepsTheChannels)
{
    writeLines(QStringLiteral("Mem_Bank4.ini"), bankLines({"WriteProtect=0"}, {}));
    MemBank()[4].BankName = QStringLiteral("New");
    MemBank()[4].Channel[1] = QStringLiteral("0145.5000000");
    Store::SaveMemBank(QStringLiteral("Mem_Bank4.ini"));
    EXPECT_TRUE(StatusLine::Text().endsWith(QStringLiteral("> Err saving Mem_Bank4.ini")));
    EXPECT_EQ(readLines(QStringLiteral("Mem_Bank4.ini"))[2], QStringLiteral("001=0145.5000000"));
}

// A bank saved by a run as root beside no shadow: the shadow made is the
// bank file owner's, who can still save the bank afterwards. (Only root can
// give a file away.)
TEST_F(MemBanks, AShadowMadeByRootBelongsToTheBankFilesOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr uid_t operatorUid = 4321;
    writeLines(QStringLiteral("Mem_Bank3.ini"), bankLines(kHeader, {{0, "0144.0000000"}}), false);
    ASSERT_EQ(::chown(QFile::encodeName(path(QStringLiteral("Mem_Bank3.ini"))).constData(), operatorUid, operatorUid), 0);
    Store::LoadMemBanks();
    MemBank()[3].Channel[5] = QStringLiteral("0433.5000000");
    Store::SaveMemBank(QStringLiteral("Mem_Bank3.ini"));
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank3.bak")), readFile(QStringLiteral("Mem_Bank3.ini")));
    for (const char *name : {"Mem_Bank3.ini", "Mem_Bank3.bak"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path(QLatin1String(name))).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, operatorUid) << name;
        EXPECT_EQ(st.st_gid, gid_t(operatorUid)) << name;
    }
}

// A bank file kept as a link stays one: the save writes the linked file.
TEST_F(MemBanks, ABankFileKeptAsALinkStaysALink)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    writeLines(QStringLiteral("shared/Mem_Bank3.ini"), bankLines(kHeader, {{0, "0144.0000000"}}), false);
    ASSERT_TRUE(QFile::link(QStringLiteral("shared/Mem_Bank3.ini"), path(QStringLiteral("Mem_Bank3.ini"))));
    Store::LoadMemBanks();
    MemBank()[3].Channel[5] = QStringLiteral("0433.5000000");
    Store::SaveMemBank(QStringLiteral("Mem_Bank3.ini"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Mem_Bank3.ini"))).isSymLink());
    EXPECT_EQ(readLines(QStringLiteral("shared/Mem_Bank3.ini"))[3 + 5], QStringLiteral("005=0433.5000000"));
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank3.bak")), readFile(QStringLiteral("shared/Mem_Bank3.ini")));
}

// Saves that are refused leave both files as they were.
struct RefusalCase {
    const char *name;
    std::function<void(MemBanks &)> prepare;
    int error;
    friend std::ostream &operator<<(std::ostream &o, const RefusalCase &c) { return o << c.name; }
};

class BankSaveRefusal : public MemBanks, public ::testing::WithParamInterface<RefusalCase> {
public:
    void makeReadOnly(const QString &name) { QFile::setPermissions(path(name), QFile::ReadOwner | QFile::ReadGroup); }
    void failWriteOf(const QString &suffix)
    {
        Store::SetBankWriteFaultHook([suffix](const QString &p) { return p.endsWith(suffix); });
    }
};

TEST_P(BankSaveRefusal, LeavesTheOldBankWhole)
{
    writeLines(QStringLiteral("Mem_Bank5.ini"), bankLines(kHeader, {{0, "0144.0000000"}}));
    Store::LoadMemBanks();
    const QByteArray before = readFile(QStringLiteral("Mem_Bank5.ini"));
    MemBank()[5].Channel[0] = QStringLiteral("0999.0000000");
    GetParam().prepare(*this);

    try {
        Store::SaveMemBank(QStringLiteral("Mem_Bank5.ini"));
        FAIL() << "saved";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number, GetParam().error);
    }
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank5.ini")), before);
    EXPECT_EQ(readFile(QStringLiteral("Mem_Bank5.bak")), before);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
    EXPECT_FALSE(programEnded());
}

INSTANTIATE_TEST_SUITE_P(Saves, BankSaveRefusal,
    ::testing::Values(
        RefusalCase{"WriteProtectedBank", [](MemBanks &) { MemBank()[5].WriteProtect = 1; }, 75},
        RefusalCase{"ReadOnlyFile",
            [](MemBanks &t) { static_cast<BankSaveRefusal &>(t).makeReadOnly(QStringLiteral("Mem_Bank5.ini")); }, 75},
        RefusalCase{"ReadOnlyShadow",
            [](MemBanks &t) { static_cast<BankSaveRefusal &>(t).makeReadOnly(QStringLiteral("Mem_Bank5.bak")); }, 75},
        RefusalCase{"BrokenEscapeInName", [](MemBanks &) { MemBank()[5].BankName = QStringLiteral("Air&hZone"); }, 5},
        RefusalCase{"EscapeMadeByAnEscape", [](MemBanks &) { MemBank()[5].BankName = QStringLiteral("A&h26hZZ"); }, 5},
        RefusalCase{"LineBreakInName", [](MemBanks &) { MemBank()[5].BankName = QStringLiteral("Two\r\nLines"); }, 5},
        RefusalCase{"DiskFullWritingTheFile",
            [](MemBanks &t) { static_cast<BankSaveRefusal &>(t).failWriteOf(QStringLiteral("Mem_Bank5.ini")); }, 57},
        RefusalCase{"DiskFullWritingTheShadow",
            [](MemBanks &t) { static_cast<BankSaveRefusal &>(t).failWriteOf(QStringLiteral("Mem_Bank5.bak")); }, 57}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MemBanks, SaveOfAMissingFileIsAnError)
{
    try {
        Store::SaveMemBank(QStringLiteral("Mem_Bank6.ini"));
        FAIL() << "saved";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number, 53);
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Mem_Bank6.ini"))));
}

// Something else than a plain file of ours in a bank file's place: refused
// at once, never waited for.
TEST_F(MemBanks, NoPlainBankFileIsRefusedAtOnce)
{
    enum Kind { Pipe, Folder, Oversize };
    const struct {
        const char *what;
        Kind kind;
        int error;
    } cases[] = {
        {"a pipe", Pipe, 75},
        {"a folder", Folder, 75},
        {"a file larger than any settings file", Oversize, 7},
    };
    const QString name = QStringLiteral("Mem_Bank7.ini");
    const QByteArray native = QFile::encodeName(path(name));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path(name));
        QDir(dir.path()).rmdir(name);
        switch (c.kind) {
        case Pipe: ASSERT_EQ(::mkfifo(native.constData(), 0600), 0); break;
        case Folder: ASSERT_TRUE(QDir(dir.path()).mkdir(name)); break;
        case Oversize:
            writeLines(name, bankLines(kHeader, {}));
            ASSERT_EQ(::truncate(native.constData(), 65 * 1024 * 1024), 0); // sparse: no real disk space
            break;
        }
        writeLines(QStringLiteral("Mem_Bank7.bak"), bankLines(kHeader, {}));
        const QByteArray shadowBefore = readFile(QStringLiteral("Mem_Bank7.bak"));
        MemBank()[7].BankName = QStringLiteral("Local");

        try {
            Store::SaveMemBank(name);
            ADD_FAILURE() << "saved";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number, c.error);
        }
        EXPECT_EQ(readFile(QStringLiteral("Mem_Bank7.bak")), shadowBefore);
        EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());

        boxes.calls.clear();
        EXPECT_THROW(Store::LoadMemBankChannels(name, 7), platform::ProgramEnded);
        ASSERT_EQ(boxes.calls.size(), 1);
        EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Fatal Error"));
    }
}

TEST(BankNames, StorableNames)
{
    EXPECT_TRUE(Store::IsStorableBankName(QStringLiteral("Local Repeaters")));
    EXPECT_TRUE(Store::IsStorableBankName(QStringLiteral("A&h41B"))); // reads back as AAB, but reads
    EXPECT_TRUE(Store::IsStorableBankName(QStringLiteral("R&D &H1")));
    EXPECT_FALSE(Store::IsStorableBankName(QStringLiteral("end&h")));
    EXPECT_FALSE(Store::IsStorableBankName(QStringLiteral("&h4")));
    EXPECT_FALSE(Store::IsStorableBankName(QStringLiteral("a\nb")));
}
