// A run as root in a program folder that an ordinary user owns: whatever
// that owner plants there (links into root's folders or to root's files, a
// named temporary in the way, the folder itself swapped for a link), the
// settings files are written only where the owner could write them, and a
// folder of root's outside comes out byte for byte, owner and mode as it
// went in.
#include "SettingsFixture.h"

#include "platform/AtomicFile.h"
#include "platform/FileIdentity.h"
#include "platform/RegistryStore.h"
#include "support/RootRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMain = QStringLiteral("Tarvix2.ini");
const QString kShadow = QStringLiteral("Tarvix2.bak");
const QByteArray kSettings = "RxON=0\r\nMemCh=1\r\n";
const QByteArray kRootBytes = "root:x:0:0:root:/root:/bin/bash\n";

class RootRunTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a run as root";
        SettingsFixture::SetUp();
        Store::SetStatusSinks([this](int code) { storeCodes << code; }, [this](const QString &text) { texts << text; });
        clock.setTime(QDateTime(QDate(2024, 3, 4), QTime(7, 8, 9)));
        ASSERT_TRUE(readable.isValid());
        rootFile = readable.addFile(QStringLiteral("passwd"), kRootBytes);
        ASSERT_TRUE(readable.isValid());
    }
    void TearDown() override
    {
        platform::AtomicFileSet::setUnnamedTemporaries(true);
        if (::geteuid() == 0)
            SettingsFixture::TearDown();
    }

    // The program folder, with what the test put in it, goes to its owner;
    // then the program starts as root in it.
    void handOver()
    {
        ASSERT_TRUE(giveTree(dir.path(), kFolderOwner));
        platform::rememberFileOwners();
    }
    void plantLink(const QString &name, const QString &to)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(path(name)).constData()), 0) << name.toStdString();
    }
    bool isLink(const QString &name) const { return QFileInfo(path(name)).isSymLink(); }
    QString savingError(const QString &name) const { return QStringLiteral("07:08:09> Err saving ") + name; }

    RootFolder readable{0755};
    QString rootFile;
    QStringList texts;
};

// The shadow as the folder's owner plants it (see forEachPlantingAgainstRoot):
// a link to a name not yet there in a folder only root may enter or in one
// the owner may read but not write, a link to a file of root's, or a hard
// link of one. The save is refused, said once, nothing is made or changed
// in root's folders, and the planted shadow stays where it was.
TEST_F(RootRunTest, ASaveThroughAShadowPlantedByTheFoldersOwnerLeavesRootsFoldersAsTheyWere)
{
    writeFile(kMain, kSettings);
    forEachPlantingAgainstRoot(dir.path(), QFile::encodeName(path(kShadow)), QStringLiteral("made-by-root"), [&] {
        texts.clear();
        struct stat planted {};
        ASSERT_EQ(::lstat(QFile::encodeName(path(kShadow)).constData(), &planted), 0);

        Store::WriteINI(kMain, QStringLiteral("RxON"), QStringLiteral("1"));
        EXPECT_EQ(texts, QStringList{savingError(kMain)});
        EXPECT_EQ(readFile(kMain), kSettings);
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path(kShadow)).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(S_ISLNK(after.st_mode), S_ISLNK(planted.st_mode));
    });
}

// The settings file as a link to a file of root's, beside the owner's
// shadow: the start-up takes every value from the shadow, but the restore
// of the file from it is refused, said once (not at every read), and root's
// file keeps its bytes.
TEST_F(RootRunTest, TheRestoreThroughALinkToAFileOfRootsIsRefusedAndSaidOnce)
{
    plantLink(kMain, rootFile);
    writeFile(kShadow, "RxON=1\r\nMemCh=7\r\nVolPreset=042\r\n");
    handOver();
    const QStringList before = readable.state();

    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("RxON"), true), QStringLiteral("1"));
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("MemCh"), true), QStringLiteral("7"));
    EXPECT_EQ(Store::ReadINI(kMain, QStringLiteral("VolPreset"), true), QStringLiteral("042"));
    EXPECT_EQ(readable.state(), before);
    EXPECT_TRUE(isLink(kMain));
    EXPECT_EQ(texts, QStringList{savingError(kMain)});
    EXPECT_EQ(boxes.calls.size(), 1); // the backup copy was used
    EXPECT_FALSE(programEnded());
}

// The same through a memory bank: the bank loads from its shadow, and
// root's file stays as it was.
TEST_F(RootRunTest, ABankKeptAsALinkToAFileOfRootsLoadsFromItsShadowAndLeavesIt)
{
    const QString bank = QStringLiteral("Mem_Bank0.ini");
    plantLink(bank, rootFile);
    QByteArray shadow = "BankName=Owner's\r\nWriteProtect=0\r\n";
    for (int i = 0; i < 1000; ++i)
        shadow += QStringLiteral("%1=0145.5000000\r\n").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
    writeFile(QStringLiteral("Mem_Bank0.bak"), shadow);
    handOver();
    const QStringList before = readable.state();

    Store::LoadMemBanks();
    EXPECT_EQ(MemBank()[0].BankName, QStringLiteral("Owner's"));
    EXPECT_EQ(MemBank()[0].Channel[999], QStringLiteral("0145.5000000"));
    EXPECT_EQ(readable.state(), before);
    EXPECT_EQ(texts, QStringList{savingError(bank)});
    EXPECT_FALSE(programEnded());
}

// Where the folder has no unnamed temporaries, the temporary's name is known
// beforehand (the process number is public): a link planted at it is taken
// out of the way, never written through, and the save goes on.
TEST_F(RootRunTest, ALinkPlantedAtTheNamedTemporaryIsNotWrittenThrough)
{
    platform::AtomicFileSet::setUnnamedTemporaries(false);
    writeFile(kMain, kSettings);
    writeFile(kShadow, kSettings);
    const QString pid = QString::number(::getpid());
    plantLink(kMain + QLatin1Char('.') + pid + QStringLiteral(".tmp"), rootFile);
    plantLink(kShadow + QLatin1Char('.') + pid + QStringLiteral(".tmp"), rootFile);
    handOver();
    const QStringList before = readable.state();

    Store::WriteINI(kMain, QStringLiteral("RxON"), QStringLiteral("1"));
    EXPECT_EQ(readable.state(), before);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();
    EXPECT_EQ(readFile(kMain), QByteArray("RxON=1\r\nMemCh=1\r\n"));
    EXPECT_EQ(readFile(kShadow), readFile(kMain));
    EXPECT_FALSE(isLink(kMain));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::System | QDir::Hidden), QStringList());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path(kMain)).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kFolderOwner);
}

// The program folder swapped for a link to a folder of root's after the
// start: files are still made only where the folder's owner may make them.
TEST_F(RootRunTest, AProgramFolderSwappedForALinkToAFolderOfRootsGetsNothing)
{
    writeFile(kMain, kSettings);
    handOver();
    const QByteArray native = QFile::encodeName(dir.path());
    ASSERT_EQ(::rename(native.constData(), (native + ".moved").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(readable.path()).constData(), native.constData()), 0);
    const QStringList before = readable.state();

    EXPECT_FALSE(platform::replaceFileAtomically(path(kMain), kSettings));
    EXPECT_FALSE(platform::replaceFileAtomically(path(QStringLiteral("passwd")), kSettings));
    EXPECT_EQ(readable.state(), before);

    // The owner's folder back where it was, for the fixture's end.
    ASSERT_EQ(::unlink(native.constData()), 0);
    ASSERT_EQ(::rename((native + ".moved").constData(), native.constData()), 0);
}

// A run as root with the owner's home: the registry folder and file it
// makes are the home owner's, so the owner's own runs go on saving there.
TEST_F(RootRunTest, TheRegistryMadeByRootBelongsToTheHomesOwner)
{
    const QString registry = path(QStringLiteral("home/.config/Tarvix2/registry.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("home")));
    platform::RegistryStore::setFilePath(registry);
    handOver();

    EXPECT_TRUE(platform::RegistryStore::write(QStringLiteral("HKEY_CURRENT_USER\\Software"), QStringLiteral("Value"), 7));
    for (const QString &made : {QStringLiteral("home/.config"), QStringLiteral("home/.config/Tarvix2"), QStringLiteral("home/.config/Tarvix2/registry.ini")}) {
        SCOPED_TRACE(made.toStdString());
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path(made)).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, kFolderOwner);
    }
    QVariant read;
    EXPECT_TRUE(platform::RegistryStore::read(QStringLiteral("HKEY_CURRENT_USER\\Software"), QStringLiteral("Value"), read));
    EXPECT_EQ(read.toInt(), 7);
}

// The registry file as a link to a file of root's: nothing is written
// through it.
TEST_F(RootRunTest, ARegistryFileKeptAsALinkToAFileOfRootsLeavesIt)
{
    plantLink(QStringLiteral("registry.ini"), rootFile);
    handOver();
    const QStringList before = readable.state();

    EXPECT_FALSE(platform::RegistryStore::write(QStringLiteral("HKEY_CURRENT_USER\\Software"), QStringLiteral("Value"), 7));
    EXPECT_EQ(readable.state(), before);
}

} // namespace
