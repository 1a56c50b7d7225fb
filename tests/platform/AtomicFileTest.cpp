#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

using platform::AtomicFileSet;

// Run with unnamed temporaries (where the file system has them) and with
// named ones from the start (as on a file system without).
class AtomicFileTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { AtomicFileSet::setUnnamedTemporaries(unnamed()); }
    void TearDown() override { AtomicFileSet::setUnnamedTemporaries(true); }
    static bool unnamed() { return GetParam(); }

    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    void put(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray get(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QStringList temporaries() const { return QDir(dir.path()).entryList({"*.tmp"}, QDir::Files); }

    QTemporaryDir dir;
};

TEST_P(AtomicFileTest, NoTargetChangesBeforeCommitAndNoTemporaryOutlivesTheSet)
{
    const qsizetype whileWriting = unnamed() ? 0 : 2; // an unnamed temporary shows nowhere
    put("a", "old a");
    {
        AtomicFileSet set;
        ASSERT_EQ(set.prepare(path("a"), "new a"), AtomicFileSet::Result::Ok);
        ASSERT_EQ(set.prepare(path("b"), "new b"), AtomicFileSet::Result::Ok);
        EXPECT_EQ(temporaries().size(), whileWriting);
        EXPECT_EQ(get("a"), QByteArray("old a"));
        EXPECT_EQ(get("b"), QByteArray("<none>"));
    } // dropped uncommitted
    EXPECT_EQ(temporaries(), QStringList());
    EXPECT_EQ(get("a"), QByteArray("old a"));

    AtomicFileSet set;
    ASSERT_EQ(set.prepare(path("a"), "new a"), AtomicFileSet::Result::Ok);
    EXPECT_EQ(set.prepare(path("b"), "new b", AtomicFileSet::Fault::DiskFull), AtomicFileSet::Result::WriteFailed);
    EXPECT_EQ(set.prepare(path("missing/c"), "new c"), AtomicFileSet::Result::CannotCreate);
    EXPECT_EQ(temporaries().size(), whileWriting / 2); // only the one that was prepared
    ASSERT_EQ(set.commit(), AtomicFileSet::Result::Ok);
    EXPECT_EQ(get("a"), QByteArray("new a"));
    EXPECT_EQ(get("b"), QByteArray("<none>"));
    EXPECT_EQ(temporaries(), QStringList());
}

TEST_P(AtomicFileTest, AFailedRenameStopsTheCommitInItsOrder)
{
    put("first", "old 1");
    put("third", "old 3");
    ASSERT_TRUE(QDir(dir.path()).mkpath("second/inside")); // a folder cannot be replaced by a file
    AtomicFileSet set;
    ASSERT_EQ(set.prepare(path("first"), "new 1"), AtomicFileSet::Result::Ok);
    ASSERT_EQ(set.prepare(path("second"), "new 2"), AtomicFileSet::Result::Ok);
    ASSERT_EQ(set.prepare(path("third"), "new 3"), AtomicFileSet::Result::Ok);
    EXPECT_EQ(set.commit(), AtomicFileSet::Result::RenameFailed);
    EXPECT_EQ(get("first"), QByteArray("new 1"));
    EXPECT_TRUE(QFileInfo(path("second")).isDir());
    EXPECT_EQ(get("third"), QByteArray("old 3"));
    EXPECT_EQ(temporaries(), QStringList());
}

TEST_P(AtomicFileTest, TheNewFileKeepsThePermissionsOfTheOld)
{
    put("a", "old");
    const QByteArray native = QFile::encodeName(path("a"));
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    ASSERT_TRUE(platform::replaceFileAtomically(path("a"), "new"));
    EXPECT_EQ(get("a"), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A rename ignores the permissions of the file it replaces; the set does
// not: a target whose mode bits give this user no write is refused, also
// for root, and nothing of it is written.
TEST_P(AtomicFileTest, ATargetWithoutWritePermissionIsRefused)
{
    put("locked", "old");
    put("open", "old");
    const QByteArray native = QFile::encodeName(path("locked"));
    ASSERT_EQ(::chmod(native.constData(), 0444), 0);
    AtomicFileSet set;
    ASSERT_EQ(set.prepare(path("open"), "new"), AtomicFileSet::Result::Ok);
    EXPECT_EQ(set.prepare(path("locked"), "new"), AtomicFileSet::Result::NotWritable);
    ASSERT_EQ(set.commit(), AtomicFileSet::Result::Ok);
    EXPECT_EQ(get("open"), QByteArray("new"));
    EXPECT_EQ(get("locked"), QByteArray("old"));
    EXPECT_FALSE(platform::replaceFileAtomically(path("locked"), "new"));
    EXPECT_EQ(get("locked"), QByteArray("old"));
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(temporaries(), QStringList());
}

// Root passes every permission check, so for root the owner's bits tell
// whether a file was made read-only: another user's file that its owner may
// write is written, one its owner may not write is refused. (Only root can
// give a file to another user; the refusals above hold for every user.)
// A file root replaces keeps its owner.
TEST_P(AtomicFileTest, RootGoesByTheOwnersBitsOfAnotherUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr uid_t otherUser = 65534; // nobody
    const struct {
        mode_t mode;
        AtomicFileSet::Result expected;
    } cases[] = {
        {0644, AtomicFileSet::Result::Ok},
        {0600, AtomicFileSet::Result::Ok},
        {0444, AtomicFileSet::Result::NotWritable},
        {0466, AtomicFileSet::Result::NotWritable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::number(c.mode, 8).toStdString());
        put("other", "old");
        const QByteArray native = QFile::encodeName(path("other"));
        ASSERT_EQ(::chown(native.constData(), otherUser, otherUser), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        AtomicFileSet set;
        EXPECT_EQ(set.prepare(path("other"), "new"), c.expected);
        ASSERT_EQ(set.commit(), AtomicFileSet::Result::Ok);
        EXPECT_EQ(get("other"), c.expected == AtomicFileSet::Result::Ok ? QByteArray("new") : QByteArray("old"));
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        // Still the operator's: a run as root must not leave the operator a
        // file that is no longer theirs to save.
        EXPECT_EQ(st.st_uid, otherUser);
        EXPECT_EQ(st.st_gid, gid_t(otherUser));
        ASSERT_TRUE(QFile::remove(path("other")));
    }
    EXPECT_EQ(temporaries(), QStringList());
}

// A file root makes is the operator's whose folder it is in: it takes the
// folder's owner, or that of the file named for it (a shadow: the file it
// shadows). Otherwise a run as root leaves a file of root's (mode 644) that
// the operator's next run refuses as one made read-only.
TEST_P(AtomicFileTest, ANewFileOfRootTakesTheOwnerOfItsFolderOrOfTheNamedFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr uid_t folderOwner = 65534; // nobody
    constexpr uid_t fileOwner = 4321;
    const auto chownPath = [](const QString &p, uid_t uid) {
        return ::chown(QFile::encodeName(p).constData(), uid, gid_t(uid));
    };
    ASSERT_EQ(chownPath(dir.path(), folderOwner), 0);
    put("settings.ini", "old");
    ASSERT_EQ(chownPath(path("settings.ini"), fileOwner), 0);

    AtomicFileSet set;
    ASSERT_EQ(set.prepare(path("settings.bak"), "new", AtomicFileSet::Fault::None, path("settings.ini")), AtomicFileSet::Result::Ok);
    ASSERT_EQ(set.prepare(path("plain"), "new"), AtomicFileSet::Result::Ok);
    // Named for a file that is not there: the folder's owner.
    ASSERT_EQ(set.prepare(path("other.bak"), "new", AtomicFileSet::Fault::None, path("other.ini")), AtomicFileSet::Result::Ok);
    ASSERT_EQ(set.commit(), AtomicFileSet::Result::Ok);
    const struct {
        const char *name;
        uid_t owner;
    } expected[] = {{"settings.bak", fileOwner}, {"plain", folderOwner}, {"other.bak", folderOwner}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path(e.name)).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, e.owner);
        EXPECT_EQ(st.st_gid, gid_t(e.owner));
        EXPECT_EQ(get(e.name), QByteArray("new"));
    }
    EXPECT_EQ(temporaries(), QStringList());
}

// A file kept as a symbolic link (shared between accounts, on another disk)
// is written where the link points, its temporary beside the target; the
// link stays as it was. Relative links count from the link's folder, and a
// link to a link is followed to the end.
TEST_P(AtomicFileTest, ALinkStaysALinkAndItsTargetIsReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("shared/deeper"));
    put("shared/a.ini", "old a");
    put("shared/deeper/b.ini", "old b");
    ASSERT_EQ(::chmod(QFile::encodeName(path("shared/a.ini")).constData(), 0640), 0);
    const struct {
        const char *link;
        QByteArray pointsTo; // as the link holds it
        const char *target;
    } cases[] = {
        {"absolute", QFile::encodeName(path("shared/a.ini")), "shared/a.ini"},
        {"relative", "shared/deeper/b.ini", "shared/deeper/b.ini"},
        {"chain", "relative", "shared/deeper/b.ini"},
        {"dangling", "shared/new.ini", "shared/new.ini"}, // the target is made, as an open would
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        const QByteArray link = QFile::encodeName(path(c.link));
        ASSERT_EQ(::symlink(c.pointsTo.constData(), link.constData()), 0);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        const QByteArray link = QFile::encodeName(path(c.link));
        const QByteArray text = QByteArray("new through ") + c.link;
        ASSERT_TRUE(platform::replaceFileAtomically(path(c.link), text));
        struct stat st {};
        ASSERT_EQ(::lstat(link.constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        char held[PATH_MAX] = {};
        ASSERT_GT(::readlink(link.constData(), held, sizeof held - 1), 0);
        EXPECT_EQ(QByteArray(held), c.pointsTo);
        EXPECT_EQ(get(c.target), text);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("shared/a.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    for (const char *folder : {"", "shared", "shared/deeper"})
        EXPECT_EQ(QDir(path(folder)).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList()) << folder;

    // Links in a loop name no file: nothing is written, nothing replaced.
    ASSERT_EQ(::symlink("loop2", QFile::encodeName(path("loop1")).constData()), 0);
    ASSERT_EQ(::symlink("loop1", QFile::encodeName(path("loop2")).constData()), 0);
    EXPECT_FALSE(platform::replaceFileAtomically(path("loop1"), "new"));
    ASSERT_EQ(::lstat(QFile::encodeName(path("loop1")).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(temporaries(), QStringList());
}

// The named temporary's name is known beforehand (the process number is
// public). Whatever stands at that name (a link to a file elsewhere, a
// file) is taken out of the way and never written through; the target gets
// the new bytes.
TEST_P(AtomicFileTest, WhatStandsAtTheTemporarysNameIsNeverWrittenThrough)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString other = elsewhere.filePath(QStringLiteral("other"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone else's");
    }
    const QString temp = path(QStringLiteral("a.")) + QString::number(::getpid()) + QStringLiteral(".tmp");
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "file");
        put("a", "old");
        if (link)
            ASSERT_TRUE(QFile::link(other, temp));
        else
            put(QFileInfo(temp).fileName(), "left");
        ASSERT_TRUE(platform::replaceFileAtomically(path("a"), "new"));
        EXPECT_EQ(get("a"), QByteArray("new"));
        EXPECT_FALSE(QFileInfo(path("a")).isSymLink());
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("someone else's"));
        EXPECT_EQ(temporaries(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTest, ::testing::Values(true, false),
    [](const auto &info) { return std::string(info.param ? "Unnamed" : "Named"); });

// ------------------------------------------------------ stale temporaries

// A process number that no process has any more.
pid_t goneProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(StaleTemporaries, OnlyLeftoversOfGoneOrLongAgoWritersOfTheGivenFilesAreRemoved)
{
    QTemporaryDir dir;
    const auto file = [&](const QString &name) { return dir.path() + QLatin1Char('/') + name; };
    const auto put = [&](const QString &name) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    const auto makeOld = [&](const QString &name) {
        const utimbuf longAgo{::time(nullptr) - 3600, ::time(nullptr) - 3600};
        ASSERT_EQ(::utime(QFile::encodeName(file(name)).constData(), &longAgo), 0);
    };
    const QString gone = QString::number(goneProcess());
    const QString alive = QString::number(::getpid());
    const QStringList targets = {"Tarvix2.ini", "Mem_Bank3.bak", "Logger.ini"};
    const QStringList removed = {
        "Tarvix2.ini." + gone + ".tmp", // a writer killed before its rename
        "Mem_Bank3.bak." + gone + ".tmp",
        "Logger.ini." + alive + ".tmp", // a live number, but written long ago
    };
    const QStringList kept = {
        "Tarvix2.ini." + alive + ".tmp", // a write in progress
        "Tarvix2.ini",
        "notes.tmp",       // not of the pattern
        "." + gone + ".tmp", // no name before the number
        "Tarvix2.ini.12x.tmp",
        "Tarvix2.ini.0.tmp",
        "Tarvix2.ini." + gone + ".tmp.old",
        // The operator's own files of the same pattern, not of a file written
        // here: kept however old, whatever their number.
        "notes." + gone + ".tmp",
        "old.777777.tmp",
        "Receiver.ini." + gone + ".tmp",
    };
    for (const QString &n : removed + kept)
        put(n);
    makeOld("Logger.ini." + alive + ".tmp");
    makeOld("old.777777.tmp");
    // A folder of the pattern is no temporary of ours.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Tarvix2.ini." + gone + ".tmp.d"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Logger.ini." + gone + ".tmp"));

    const auto ofTargets = [&](const QString &name) { return targets.contains(name); };
    EXPECT_EQ(platform::removeStaleTemporaries(dir.path(), ofTargets), 3);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList expected = kept;
    expected << "Tarvix2.ini." + gone + ".tmp.d"
             << "Logger.ini." + gone + ".tmp";
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);

    // Writing a file removes its own leftovers, and nothing else.
    put("Tarvix2.ini." + gone + ".tmp");
    put("Mem_Bank3.bak." + gone + ".tmp");
    ASSERT_TRUE(platform::replaceFileAtomically(file("Tarvix2.ini"), "new"));
    EXPECT_FALSE(QFile::exists(file("Tarvix2.ini." + gone + ".tmp")));
    EXPECT_TRUE(QFile::exists(file("Mem_Bank3.bak." + gone + ".tmp")));
    EXPECT_TRUE(QFile::exists(file("notes." + gone + ".tmp")));
    EXPECT_TRUE(QFile::exists(file("old.777777.tmp")));
}

} // namespace
