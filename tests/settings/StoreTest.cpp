/*
 * Tests the settings store: ReadINI, WriteINI, ExpandHexEscapes and RemoveStaleTemporaries,
 * working on files in TestEnv's temporary folder. Reads return the first line that begins with the
 * key, ignoring case, and expand lower-case &hXX escapes. A ".ini" file has a ".bak" shadow, which
 * is used, and copied back, when the file is unreadable or lacks the key. Writes replace lines of
 * exactly that key, escape line breaks, write the shadow before the file through temporaries, and
 * keep mode, owner and links. Status codes and texts come back through SetStatusSinks, boxes and
 * program ends through the environment, and an optional last test kills a writer process again and
 * again.
 */
#include "settings/Store.h"
#include "settings/VbRules.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <random>
#include <vector>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

// Passed to posix_spawn so the writer child inherits the test's environment.
extern char **environ;

namespace {

const QString kMain = QStringLiteral("Tarvix2.ini");
// The shadow name is the settings name with ".ini" replaced by ".bak"; the upper-case "QJ.INI"
// gets none.
const QString kShadow = QStringLiteral("Tarvix2.bak");

const char *const kFatalEnd =
    "' file. Tarvix2 is going to close. Please check that the software is correctly installed in the computer.";

// Expected prompt of the fatal box when a key cannot be found; `file` is the file the box names,
// which the cases below show is the last file tried.
QString seekFailureText(const QString &key, const QString &file)
{
    return QStringLiteral("An error occured while trying to seek key '") + key + QStringLiteral("' from file '") + file
        + QLatin1String(kFatalEnd);
}

// Expected prompt of the box shown whenever the shadow had to stand in for the settings file.
QString backupUsedText(const QString &shadow)
{
    return QStringLiteral("An error occured while trying to open '") + shadow
        + QStringLiteral("' file. Tarvix2 had to use the backup copy of the INI file. Please check that the software "
                         "is correctly installed in the computer and that the computer is always closed properly.");
}

class StoreTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // Collects every status code and status text the store emits, in order.
        Store::SetStatusSinks([this](int code) { codes.push_back(code); }, [this](const QString &t) { texts << t; });
    }
    void TearDown() override
    {
        // The sinks capture `this`, so they are cleared before the fixture goes away.
        Store::SetStatusSinks({}, {});
        TestEnv::TearDown();
    }
    // On failure, prints the first prompt; value(0) yields an empty call when none was recorded.
    void expectNoBox() { EXPECT_TRUE(boxes.calls.isEmpty()) << boxes.calls.value(0).prompt.toStdString(); }

    // A plain vector: comparing empty Qt lists trips the sanitizer in Qt 6.4.
    std::vector<int> codes;
    QStringList texts;
};

// ---------------------------------------------------------------- reading

struct ReadCase {
    const char *what;
    QByteArray file;
    const char *key;
    QString expected;
};

// Each case rewrites the file and reads with showError set; none may emit a code or open a box.
TEST_F(StoreTest, ReadsTheFirstLineThatBeginsWithTheKey)
{
    // In "&h26h41", &h26 expands to '&', which joins the following "h41" into a new escape giving
    // A, so expansion rescans its own output; "&&h6841" works the same way the other way round.
    const ReadCase cases[] = {
        {"a longer key standing first wins", "VYRIF0Enabled=1\r\nVYRIF0=6\r\n", "VYRIF0", "1"},
        {"prefix match ignores case", "MEMCHANNEL=7\r\nMemCh=3\r\n", "MemCh", "7"},
        {"key in other case", "rxon=1\r\n", "RxON", "1"},
        {"line ending right after =", "A=1\r\nSerialTimeOut=\r\nB=2\r\n", "SerialTimeOut", ""},
        {"value is not trimmed", "Name= spaced \r\n", "Name", " spaced "},
        {"value after the first =", "K=a=b\r\n", "K", "a=b"},
        {"line without = gives the whole line", "[Flags]\r\nFlag\r\n", "Flag", "Flag"},
        {"escape makes a control character", "T=A&h0DB\r\n", "T", QStringLiteral("A\rB")},
        {"lower-case hex digits", "T=&h0d&h0a\r\n", "T", QStringLiteral("\r\n")},
        {"upper-case &H is plain text", "T=A&H0DB\r\n", "T", "A&H0DB"},
        {"escape code 00", "T=&h00\r\n", "T", QString(QChar(0))},
        {"produced & starts a new escape", "T=&h26h41\r\n", "T", "A"},
        {"produced h completes an escape", "T=&&h6841\r\n", "T", "A"},
        {"LF-only lines", "A=1\nB=2\nC=3", "B", "2"},
        {"CR-only lines", "A=1\rB=2\rC=3\r", "C", "3"},
        {"last line without ending", "A=1\r\nB=last", "B", "last"},
        {"Latin-1 bytes", "N=\xe9t\xe9\xff\r\n", "N", QString::fromLatin1("\xe9t\xe9\xff")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(kMain, c.file);
        EXPECT_EQ(Store::ReadINI(kMain, QString::fromLatin1(c.key), true), c.expected);
    }
    EXPECT_TRUE(codes.empty());
    expectNoBox();
}

// Only exactly two hex digits after a lower-case "&h" are accepted; anything else, including a
// missing second digit or a sign, throws VbError 13.
TEST_F(StoreTest, EscapeExpansionRejectsWhatIsNotTwoHexDigits)
{
    EXPECT_EQ(Store::ExpandHexEscapes(QStringLiteral("x&hFFy")), QStringLiteral("x") + QChar(0xFF) + QStringLiteral("y"));
    for (const char *bad : {"&hZZ", "a&h4", "&h", "&h 1", "&h-1"}) {
        try {
            Store::ExpandHexEscapes(QString::fromLatin1(bad));
            ADD_FAILURE() << bad << " was accepted";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number, 13) << bad;
        }
    }
}

// With showError false, an absent key gives an empty string, with no code, no box and no shadow
// created.
TEST_F(StoreTest, AbsentKeyWithoutShowErrorIsQuiet)
{
    writeFile(kMain, "A=1\r\n");
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("B"), false), QString());
    EXPECT_TRUE(codes.empty());
    expectNoBox();
    EXPECT_FALSE(QFile::exists(path(kShadow)));
}

// The upper-case ".INI" file has no shadow, so a missing key reports code 2 once and goes on,
// without a box or an end.
TEST_F(StoreTest, UpperCaseExtensionHasNoShadow)
{
    writeFile(QStringLiteral("QJ.INI"), "IPQJ00=1\r\n");
    EXPECT_EQ(Store::ReadINI(QStringLiteral("QJ.INI"), QStringLiteral("IPDF001"), true), QString());
    EXPECT_EQ(codes, std::vector<int>{2});
    expectNoBox();
    EXPECT_EQ(endTrap->ends, 0);
}

// The key is missing in the file but present in the shadow: code 2 for the file, one critical
// "Fatal Error" box, and the file overwritten with the shadow's bytes.
TEST_F(StoreTest, KeyFoundOnlyInTheShadowRestoresTheFile)
{
    const QByteArray shadow = "RxON=1\r\nMemCh=5\r\n";
    writeFile(kMain, "RxON=1\r\n"); // lost its last line
    writeFile(kShadow, shadow);

    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("MemCh"), true), QStringLiteral("5"));
    EXPECT_EQ(codes, std::vector<int>{2});
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, backupUsedText(kShadow));
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Fatal Error"));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbCritical);
    EXPECT_EQ(readFile(kMain), shadow);
    EXPECT_EQ(readFile(kShadow), shadow);
    // The restored file answers by itself now.
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("MemCh"), true), QStringLiteral("5"));
    // The second read is served by the restored file and adds no box.
    EXPECT_EQ(boxes.calls.size(), 1);
}

// For each way the file can be unreadable, the shadow answers and the backup box appears, with no
// status code; a FIFO in the file's place must be treated as unreadable rather than read.
TEST_F(StoreTest, UnreadableFileFallsBackToTheShadowWithoutStatus)
{
    enum Kind { Missing, Malformed, Folder, Pipe };
    const std::pair<const char *, Kind> cases[] = {
        {"file missing", Missing},
        {"malformed escape", Malformed},
        {"a folder in its place", Folder},
        {"a pipe in its place", Pipe},
    };
    const QByteArray mainPath = QFile::encodeName(path(kMain));
    for (const auto &[what, kind] : cases) {
        SCOPED_TRACE(what);
        codes.clear();
        boxes.calls.clear();
        // Clears what the previous case left under the file's name: a file, or else a folder
        // (rmdir simply fails when there is none).
        QFile::remove(path(kMain));
        QDir(dir.path()).rmdir(kMain);
        switch (kind) {
        case Missing: break;
        case Malformed: writeFile(kMain, "K=&hQQ\r\n"); break;
        case Folder: ASSERT_TRUE(QDir(dir.path()).mkdir(kMain)); break;
        case Pipe: ASSERT_EQ(::mkfifo(mainPath.constData(), 0600), 0); break;
        }
        writeFile(kShadow, "K=good\r\n");

        EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("K"), false), QStringLiteral("good"));
        EXPECT_TRUE(codes.empty());
        ASSERT_EQ(boxes.calls.size(), 1);
        EXPECT_EQ(boxes.calls[0].prompt, backupUsedText(kShadow));
        // The folder case is not checked for restoration, since a folder still stands where the
        // file would go.
        if (kind != Folder) {
            EXPECT_EQ(readFile(kMain), QByteArray("K=good\r\n")); // restored
        }
    }
}

// Both files lack the key: code 2 is reported for each, the result is empty, no box opens and
// neither file is touched.
TEST_F(StoreTest, KeyMissingFromBothFilesShowsCodeTwiceAndGoesOn)
{
    writeFile(kMain, "A=1\r\n");
    writeFile(kShadow, "A=1\r\n");
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("Missing"), true), QString());
    EXPECT_EQ(codes, (std::vector<int>{2, 2}));
    expectNoBox();
    EXPECT_EQ(readFile(kMain), QByteArray("A=1\r\n"));
    EXPECT_EQ(readFile(kShadow), QByteArray("A=1\r\n"));
}

// The first case has the key missing and no shadow, giving code 2 and a box naming the shadow; the
// second has the file absent, giving no code and a box naming QJ.INI. Each case ends the program,
// so the total is two.
TEST_F(StoreTest, FatalEndsNameTheKeyAndTheFile)
{
    struct Case {
        const char *what;
        QString file;
        bool writeIt;
        // A plain vector: comparing empty Qt lists trips the sanitizer in Qt 6.4.
    std::vector<int> codes;
        QString boxFile;
    };
    const Case cases[] = {
        {"key missing and no shadow", kMain, true, {2}, kShadow},
        {"upper-case name that cannot be opened", QStringLiteral("QJ.INI"), false, {}, QStringLiteral("QJ.INI")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        codes.clear();
        boxes.calls.clear();
        if (c.writeIt)
            writeFile(c.file, "A=1\r\n");
        EXPECT_THROW(Store::ReadINI(c.file, QStringLiteral("Key9"), true), platform::ProgramEnded);
        EXPECT_EQ(codes, c.codes);
        ASSERT_EQ(boxes.calls.size(), 1);
        EXPECT_EQ(boxes.calls[0].prompt, seekFailureText(QStringLiteral("Key9"), c.boxFile));
        EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Fatal Error"));
        EXPECT_EQ(boxes.calls[0].flags, platform::vbCritical);
    }
    EXPECT_EQ(endTrap->ends, 2);
}

// When neither file can be read, the VbError reaches the caller with no box and no end: 53 when
// both are missing, 13 when a malformed escape is met.
TEST_F(StoreTest, FileAndShadowBothUnreadableGoToTheCaller)
{
    struct Case {
        const char *what;
        QByteArray file;
        QByteArray shadow;
        int number;
    };
    const Case cases[] = {
        {"both missing", {}, {}, 53},
        {"both malformed", "K=&hxx\r\n", "K=&hyy\r\n", 13},
        {"file missing, shadow malformed", {}, "K=&h1\r\n", 13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path(kMain));
        QFile::remove(path(kShadow));
        if (!c.file.isEmpty())
            writeFile(kMain, c.file);
        if (!c.shadow.isEmpty())
            writeFile(kShadow, c.shadow);
        try {
            Store::ReadINI(kMain, QStringLiteral("K"), true);
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number, c.number);
        }
    }
    expectNoBox();
    EXPECT_EQ(endTrap->ends, 0);
}

// ---------------------------------------------------------------- writing

TEST_F(StoreTest, WriteReplacesEveryLineOfExactlyThatKey)
{
    // "rxon=" and "RXON=" match "RxON" ignoring case and are rewritten with the caller's spelling;
    // "RxONX", "SQLPresetX" and "RxON =9" are other keys. The unterminated last line gains CR LF.
    writeFile(kMain,
        "rxon=0\r\nRxONX=5\r\nSQLPresetX=1\r\nRXON=0\r\nRxON =9\r\nSQLPreset=3\r\n[Section]\r\n\r\nLast=x");
    Store::WriteINI(kMain, QStringLiteral("RxON"), QStringLiteral("1"));
    Store::WriteINI(kMain, QStringLiteral("SQLPreset"), QStringLiteral("7"));

    const QByteArray expected =
        "RxON=1\r\nRxONX=5\r\nSQLPresetX=1\r\nRxON=1\r\nRxON =9\r\nSQLPreset=7\r\n[Section]\r\n\r\nLast=x\r\n";
    EXPECT_EQ(readFile(kMain), expected);
    EXPECT_EQ(readFile(kShadow), expected);
    EXPECT_TRUE(texts.isEmpty());
    // Nothing but the two files is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{kShadow, kMain}));
}

// Writing a key that is absent, into an empty or missing file, throws nothing, shows the "Err
// saving" text, and leaves both the file and the older shadow unchanged.
TEST_F(StoreTest, WriteThatFindsNoKeyChangesNothing)
{
    struct Case {
        const char *what;
        bool exists;
        QByteArray file;
    };
    const Case cases[] = {
        {"absent key", true, "RxON=0\r\nMemCh=1\r\n"},
        {"empty file", true, ""},
        {"missing file", false, {}},
    };
    // Fixed clock so the time prefix of the status text is exact.
    clock.setTime(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        texts.clear();
        QFile::remove(path(kMain));
        if (c.exists)
            writeFile(kMain, c.file);
        writeFile(kShadow, "older copy\r\n");
        EXPECT_NO_THROW(Store::WriteINI(kMain, QStringLiteral("NoSuchKey"), QStringLiteral("1")));
        EXPECT_EQ(texts, QStringList{QStringLiteral("07:08:09> Err saving Tarvix2.ini")});
        EXPECT_EQ(QFile::exists(path(kMain)), c.exists);
        EXPECT_EQ(readFile(kMain), c.file);
        EXPECT_EQ(readFile(kShadow), QByteArray("older copy\r\n"));
    }
    EXPECT_TRUE(codes.empty());
    expectNoBox();
}

// The ".INI" file is written in place with no shadow, and its LF ending becomes CR LF.
TEST_F(StoreTest, UpperCaseExtensionIsWrittenWithoutShadow)
{
    writeFile(QStringLiteral("QJ.INI"), "IPQJ00=old\n");
    Store::WriteINI(QStringLiteral("QJ.INI"), QStringLiteral("IPQJ00"), QStringLiteral("new"));
    EXPECT_EQ(readFile(QStringLiteral("QJ.INI")), QByteArray("IPQJ00=new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("QJ.INI")});
}

// Bytes 0x80 to 0xFF travel as Latin-1 characters, through vb::fromBytes on write and vb::toBytes
// on read.
TEST_F(StoreTest, ValuesRoundTripByteForByte)
{
    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high += char(b);
    const QByteArray other = "Other=\xe4\xf6\xfc \xa0&H41\r\n";
    writeFile(kMain, "Bank=x\r\n" + other);

    Store::WriteINI(kMain, QStringLiteral("Bank"), vb::fromBytes(high));
    EXPECT_EQ(readFile(kMain), "Bank=" + high + "\r\n" + other);
    const QString read = Store::ReadINI(kMain, QStringLiteral("Bank"), true);
    EXPECT_EQ(vb::toBytes(read), high);

    // A value read and written back leaves the file as it was.
    const QByteArray before = readFile(kMain);
    // The upper-case "&H41" is plain text when read and is written back unchanged, so the round
    // trip is byte for byte.
    Store::WriteINI(kMain, QStringLiteral("Other"), Store::ReadINI(kMain, QStringLiteral("Other"), true));
    EXPECT_EQ(readFile(kMain), before);
}

// CR and LF are written as &h0D and &h0A, so the embedded "RxON=1" stays inside Name and the real
// RxON line keeps 0.
TEST_F(StoreTest, LineBreaksInAValueStayInsideTheValue)
{
    writeFile(kMain, "Name=a\r\nRxON=0\r\n");
    const QString hostile = QStringLiteral("x\r\nRxON=1\ny\r");
    Store::WriteINI(kMain, QStringLiteral("Name"), hostile);
    EXPECT_EQ(readFile(kMain), QByteArray("Name=x&h0D&h0ARxON=1&h0Ay&h0D\r\nRxON=0\r\n"));
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("Name"), true), hostile);
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("RxON"), true), QStringLiteral("0"));
}

TEST_F(StoreTest, WriteKeepsEveryLineOfALongFile)
{
    QByteArray file;
    for (int i = 0; i < 3000; ++i)
        file += "Ch" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
    writeFile(kMain, file);
    // The last key of 3000 is replaced: 2999 * 7 = 20993 becomes x, and every other line is kept.
    Store::WriteINI(kMain, QStringLiteral("Ch2999"), QStringLiteral("x"));
    QByteArray expected = file;
    expected.replace("Ch2999=20993", "Ch2999=x");
    EXPECT_EQ(readFile(kMain), expected);
    EXPECT_EQ(readFile(kShadow), expected);
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("Ch1500"), true), QStringLiteral("10500"));
}

// The replaced file keeps mode 0640 rather than taking a new file's default.
TEST_F(StoreTest, KeepsTheFileModeAcrossAWrite)
{
    writeFile(kMain, "A=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path(kMain)).constData(), 0640), 0);
    Store::WriteINI(kMain, QStringLiteral("A"), QStringLiteral("2"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path(kMain)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A settings file or shadow made read-only (to lock the settings) is not
// replaced, whoever runs the program: the mode bits decide, so root is
// refused as well. Both files stay as they were.
TEST_F(StoreTest, ReadOnlyFileOrShadowIsNotReplaced)
{
    // In 0466 the owner has no write bit even though group and others do; only the owner's bits
    // count.
    const struct {
        const char *what;
        mode_t file, shadow;
    } cases[] = {
        {"read-only file", 0444, 0644},
        {"read-only shadow", 0644, 0444},
        {"both read-only", 0444, 0444},
        {"writable by others, not by its owner", 0466, 0644},
    };
    clock.setTime(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)));
    const QByteArray file = "RxON=0\r\nMemCh=1\r\n", shadow = "RxON=0\r\nMemCh=0\r\n";
    const auto modeOf = [this](const QString &name) {
        struct stat st {};
        return ::stat(QFile::encodeName(path(name)).constData(), &st) == 0 ? mode_t(st.st_mode & 07777) : mode_t(0);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        texts.clear();
        for (const QString &name : {kMain, kShadow}) {
            // Gives the owner back read and write before removing the previous case's files.
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(path(name));
        }
        writeFile(kMain, file);
        writeFile(kShadow, shadow);
        ASSERT_EQ(::chmod(QFile::encodeName(path(kMain)).constData(), c.file), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path(kShadow)).constData(), c.shadow), 0);

        Store::WriteINI(kMain, QStringLiteral("RxON"), QStringLiteral("1"));
        EXPECT_EQ(texts, QStringList{QStringLiteral("07:08:09> Err saving Tarvix2.ini")});
        EXPECT_EQ(readFile(kMain), file);
        EXPECT_EQ(readFile(kShadow), shadow);
        EXPECT_EQ(modeOf(kMain), c.file);
        EXPECT_EQ(modeOf(kShadow), c.shadow);
        // A refused write leaves no temporary behind, and a read still sees the old value.
        EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("RxON"), true), QStringLiteral("0"));
    }
    // Made writable again, it is written.
    for (const QString &name : {kMain, kShadow})
        ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), 0644), 0);
    Store::WriteINI(kMain, QStringLiteral("RxON"), QStringLiteral("1"));
    EXPECT_EQ(readFile(kMain), QByteArray("RxON=1\r\nMemCh=1\r\n"));
    EXPECT_EQ(readFile(kShadow), readFile(kMain));
    EXPECT_TRUE(codes.empty());
    expectNoBox();
}

// A run as root on a folder without its shadows (a first install, a cleaned
// folder) leaves the operator files they can still save: the shadow a write
// makes takes the owner of the file it shadows, and a file brought back from
// its shadow the owner of the folder. (Only root can give a file away.)
TEST_F(StoreTest, FilesMadeByRootBelongToTheOperator)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    // Folder owner and operator are plain numbers; chown needs no account for them.
    constexpr uid_t folderOwner = 65534; // nobody
    constexpr uid_t operatorUid = 4321;
    const auto owner = [this](const QString &name) {
        struct stat st {};
        return ::stat(QFile::encodeName(path(name)).constData(), &st) == 0 ? std::pair(st.st_uid, st.st_gid)
                                                                            : std::pair(uid_t(0), gid_t(0));
    };
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), folderOwner, folderOwner), 0);
    writeFile(kMain, "RxON=0\r\nMemCh=1\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(path(kMain)).constData(), operatorUid, operatorUid), 0);

    Store::WriteINI(kMain, QStringLiteral("RxON"), QStringLiteral("1"));
    EXPECT_EQ(readFile(kShadow), QByteArray("RxON=1\r\nMemCh=1\r\n"));
    // The shadow, created by root, takes the owner of the file it shadows, and the replaced file
    // keeps its owner.
    EXPECT_EQ(owner(kShadow), std::pair(operatorUid, gid_t(operatorUid)));
    EXPECT_EQ(owner(kMain), std::pair(operatorUid, gid_t(operatorUid)));
    EXPECT_TRUE(texts.isEmpty()) << texts.value(0).toStdString();

    // Removing the file makes the read restore it from the shadow; the restored file belongs to
    // the folder's owner.
    ASSERT_TRUE(QFile::remove(path(kMain)));
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("MemCh"), true), QStringLiteral("1"));
    EXPECT_EQ(readFile(kMain), readFile(kShadow));
    EXPECT_EQ(owner(kMain), std::pair(folderOwner, gid_t(folderOwner)));
}

// An operator who keeps the settings file as a link to a file elsewhere
// (shared between accounts, on a backed-up disk) keeps the link: a write
// updates the linked file, and the shadow beside the link as always.
TEST_F(StoreTest, ASettingsFileKeptAsALinkStaysALink)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString linked = elsewhere.filePath(QStringLiteral("Tarvix2.ini"));
    {
        QFile f(linked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RxON=0\r\nMemCh=1\r\n");
    }
    ASSERT_TRUE(QFile::link(linked, path(kMain)));

    Store::WriteINI(kMain, QStringLiteral("RxON"), QStringLiteral("1"));
    const QByteArray expected = "RxON=1\r\nMemCh=1\r\n";
    // After the write, the settings name is still a link to the same target, which holds the new
    // content.
    EXPECT_EQ(QFileInfo(path(kMain)).symLinkTarget(), linked);
    QFile f(linked);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
    EXPECT_EQ(readFile(kShadow), expected);
    // The shadow beside the link is a regular file, not a second link.
    EXPECT_FALSE(QFileInfo(path(kShadow)).isSymLink());
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("RxON"), true), QStringLiteral("1"));
    // No temporary is left in the linked file's folder either.
    EXPECT_EQ(QDir(elsewhere.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(texts.isEmpty()) << texts.value(0).toStdString();
}

// The temporaries of killed settings writes are removed at start-up and by
// the next write; the operator's own files that merely look alike stay.
TEST_F(StoreTest, OnlyTheTemporariesOfSettingsFilesAreRemoved)
{
    const QString gone = QStringLiteral("999999999"); // above any process number
    // Temporaries of settings files are named "<settings name>.<process number>.tmp"; the
    // operator's files differ in name or in the number part.
    const QStringList ours = {"Tarvix2.ini." + gone + ".tmp", "Tarvix2.bak." + gone + ".tmp",
        "Mem_Bank3.ini." + gone + ".tmp", "Mem_Bank3.bak." + gone + ".tmp", "QJ.INI." + gone + ".tmp"};
    const QStringList operators = {"notes.2024.tmp", "old.777777.tmp", "notes." + gone + ".tmp"};
    const utimbuf hourAgo{::time(nullptr) - 3600, ::time(nullptr) - 3600};
    const auto putAll = [&](const QStringList &names) {
        for (const QString &n : names) {
            writeFile(n, "x");
            ASSERT_EQ(::utime(QFile::encodeName(path(n)).constData(), &hourAgo), 0);
        }
    };
    const auto left = [&] {
        QStringList l = QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
        l.sort();
        return l;
    };
    QStringList expected = operators;
    expected.sort();

    putAll(ours + operators);
    // Start-up cleanup removes only the settings temporaries.
    Store::RemoveStaleTemporaries();
    EXPECT_EQ(left(), expected);

    // A write removes stale settings temporaries as well, and still writes the shadow.
    putAll({"Tarvix2.ini." + gone + ".tmp", "Tarvix2.bak." + gone + ".tmp"});
    writeFile(kMain, "A=1\r\n");
    Store::WriteINI(kMain, QStringLiteral("A"), QStringLiteral("2"));
    EXPECT_EQ(left(), expected);
    EXPECT_EQ(readFile(kShadow), QByteArray("A=2\r\n"));
}

// ------------------------------------------------ reads see outside edits

TEST_F(StoreTest, ReadsSeeEveryEditMadeBehindTheStore)
{
    // Each step changes the file without the store's help, and the next read must return the new
    // value.
    writeFile(kMain, "A=1\r\nB=2\r\n");
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("A"), true), QStringLiteral("1"));

    // Same size, within the same time-stamp tick.
    writeFile(kMain, "A=3\r\nB=2\r\n");
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("A"), true), QStringLiteral("3"));

    // An old file (trusted by the cache), then edited in place with its old
    // time stamp put back: the change time still tells.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(path(kMain));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("A"), true), QStringLiteral("3"));
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("B"), true), QStringLiteral("2"));
    {
        QFile f(path(kMain));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites the first three bytes in place, so the size stays the same and only the
        // change time reveals the edit.
        f.write("A=4");
        f.flush();
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("A"), true), QStringLiteral("4"));

    // Replaced by another file, then removed.
    writeFile(QStringLiteral("other.txt"), "A=5\r\nB=2\r\n");
    ASSERT_TRUE(QFile::remove(path(kMain)));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("other.txt")), path(kMain)));
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("A"), true), QStringLiteral("5"));
    ASSERT_TRUE(QFile::remove(path(kMain)));
    writeFile(kShadow, "A=6\r\n");
    // With the file gone, the read falls back to the shadow.
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("A"), true), QStringLiteral("6"));
}

// ------------------------------------------------------ crash resistance

#ifdef STORE_WRITE_LOOP_PATH

QByteArray image(qint64 counter)
{
    // A whole-file image identified by its counter: 40 fixed lines with Latin-1 bytes, the counter
    // line and a tail byte.
    QByteArray b;
    for (int i = 0; i < 40; ++i)
        b += "Line" + QByteArray::number(i) + "=\xe9\xa0 value " + QByteArray::number(i * 13) + "\r\n";
    b += "Counter=" + QByteArray::number(counter) + "\r\n";
    b += "Tail=\xff\r\n";
    return b;
}

// The counter of a file that must be one of the whole images; -1 otherwise.
qint64 counterOf(const QByteArray &bytes)
{
    // The 8 is the length of "Counter=".
    const qsizetype at = bytes.indexOf("Counter=");
    if (at < 0)
        return -1;
    const qsizetype end = bytes.indexOf('\r', at);
    bool ok = false;
    const qint64 v = bytes.mid(at + 8, end - at - 8).toLongLong(&ok);
    // Equality with the whole image for that counter rejects torn or mixed files; -1 then fails
    // the checks against `current`, which is never negative.
    return ok && bytes == image(v) ? v : -1;
}

// Reads the child's acknowledgements (one byte per finished write) until
// `wanted` have come or the pipe closes; gives the number read.
int readAcks(int fd, int wanted)
{
    int got = 0;
    char buf[256];
    // A negative `wanted` drains until the pipe closes or stays silent for 5 seconds.
    while (wanted < 0 || got < wanted) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            break;
        // Reads no more than is still wanted, so extra acknowledgements stay in the pipe for the
        // later drain.
        const ssize_t n = ::read(fd, buf, wanted < 0 ? sizeof buf : size_t(std::min<int>(wanted - got, sizeof buf)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += int(n);
    }
    return got;
}

QStringList temporaries(const QString &folder) { return QDir(folder).entryList({"*.tmp"}, QDir::Files | QDir::Hidden); }

// Each round spawns the writer, lets it finish one or two acknowledged writes, kills it at a
// random point, then checks that the file and the shadow are whole images in the right order.
TEST_F(StoreTest, KilledWriterLeavesBothFilesWholeAndNothingElse)
{
    writeFile(kMain, image(0));
    writeFile(kShadow, image(0));
    const QByteArray folder = QFile::encodeName(dir.path());
    std::mt19937 rng(20260101);
    qint64 current = 0;

    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe; the parent closes its write end so the
        // read sees end of file once the child dies.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // The child numbers its writes on from the last counter found in the file.
        const QByteArray start = QByteArray::number(current + 1);
        char *argv[] = {const_cast<char *>(STORE_WRITE_LOOP_PATH), const_cast<char *>(folder.constData()),
            const_cast<char *>(start.constData()), nullptr};
        pid_t pid = 0;
        const int rc = ::posix_spawn(&pid, STORE_WRITE_LOOP_PATH, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        ASSERT_EQ(rc, 0);

        // Let it finish a few writes, then kill it somewhere inside the next.
        const int wanted = 1 + int(rng() % 2);
        int acks = readAcks(fds[0], wanted);
        ASSERT_EQ(acks, wanted) << "the writer stopped on its own";
        ::usleep(useconds_t(rng() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Counts acknowledgements written after the wanted ones but before the kill.
        acks += readAcks(fds[0], -1);
        ::close(fds[0]);

        const qint64 inFile = counterOf(readFile(kMain));
        const qint64 inShadow = counterOf(readFile(kShadow));
        // The file holds every acknowledged write, plus at most the write in flight, which may
        // have completed without its acknowledgement.
        ASSERT_GE(inFile, current + acks) << readFile(kMain).toStdString();
        ASSERT_LE(inFile, current + acks + 1);
        // The shadow is written first: it is as new as the file or one ahead.
        ASSERT_GE(inShadow, inFile) << readFile(kShadow).toStdString();
        ASSERT_LE(inShadow, inFile + 1);
        ASSERT_EQ(Store::ReadINI(kMain, QStringLiteral("Counter"), true), QString::number(inFile));
        current = inFile;
        // A writer killed between naming its temporary and renaming it
        // leaves that one file; the next writer removes it.
        ASSERT_LE(temporaries(dir.path()).size(), 1) << temporaries(dir.path()).join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_GT(current, 100);
    // A final in-process write removes any temporary left by the last killed writer.
    Store::WriteINI(kMain, QStringLiteral("Counter"), QString::number(current + 1));
    EXPECT_EQ(temporaries(dir.path()), QStringList());
    EXPECT_TRUE(codes.empty());
    expectNoBox();
}

#endif

} // namespace
