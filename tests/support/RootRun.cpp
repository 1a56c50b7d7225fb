/*
 * Helpers for tests run as root. giveTree hands a tree to a user, RootFolder makes a temporary
 * folder of root's with a chosen mode and files of root's, and state snapshots its entries.
 * forEachPlantingAgainstRoot combines them: for each of four plantings it makes the link, gives
 * the program folder to kFolderOwner, has platform remember file owners, runs the attempt, and
 * compares both root folders' snapshots from before and after.
 */
#include "support/RootRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "platform/FileIdentity.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool giveOne(const QString &path, uid_t uid)
{
    // lchown changes a link itself, not its target; the group gets the same number as the user.
    return ::lchown(QFile::encodeName(path).constData(), uid, gid_t(uid)) == 0;
}

} // namespace

bool giveTree(const QString &path, uid_t uid)
{
    bool ok = giveOne(path, uid);
    // Every entry below, hidden and system ones too; without FollowSymlinks, linked folders are
    // not descended into.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = giveOne(it.next(), uid) && ok;
    return ok;
}

RootFolder::RootFolder(mode_t mode)
{
    // Changing the owner to 0 needs root, so when not run as root the folder is not valid.
    m_valid = m_dir.isValid() && ::chown(QFile::encodeName(m_dir.path()).constData(), 0, 0) == 0
        && ::chmod(QFile::encodeName(m_dir.path()).constData(), mode) == 0;
}

// An empty name gives the folder itself.
QString RootFolder::path(const QString &name) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }

QString RootFolder::addFile(const QString &name, const QByteArray &bytes)
{
    const QString p = path(name);
    QFile f(p);
    // A failed or short write marks the folder invalid, but the file is still given to root and
    // its path returned.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        m_valid = false;
    f.close();
    const QByteArray native = QFile::encodeName(p);
    if (::chown(native.constData(), 0, 0) != 0 || ::chmod(native.constData(), 0644) != 0)
        m_valid = false;
    return p;
}

QStringList RootFolder::state() const
{
    QStringList lines;
    const auto describe = [&lines](const QString &p, const QString &name) {
        struct stat st {};
        // lstat describes a link itself, not what it points to.
        if (::lstat(QFile::encodeName(p).constData(), &st) != 0) {
            lines << name + QStringLiteral(" <gone>");
            return;
        }
        QString line = QStringLiteral("%1 type %2 owner %3:%4 mode %5 links %6")
                           .arg(name)
                           .arg(st.st_mode & S_IFMT, 0, 8)
                           .arg(st.st_uid)
                           .arg(st.st_gid)
                           .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
                           .arg(st.st_nlink);
        if (S_ISREG(st.st_mode)) {
            QFile f(p);
            // The first 16 hex digits of the SHA-256 digest are enough to show that the content
            // changed.
            line += QStringLiteral(" bytes ")
                + (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().left(16))
                                               : QStringLiteral("<unreadable>"));
        }
        lines << line;
    };
    describe(m_dir.path(), QStringLiteral("."));
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        describe(p, QDir(m_dir.path()).relativeFilePath(p));
    }
    // Sorting makes the snapshot independent of the iterator's order.
    lines.sort();
    return lines;
}

void forEachPlantingAgainstRoot(const QString &folder, const QByteArray &at, const QString &newName,
                                const std::function<void()> &attempt)
{
    RootFolder rootOnly(0700);
    RootFolder readable(0755);
    const QString rootFile = readable.addFile(QStringLiteral("root-file"), "root's own line\n");
    // ASSERT returns from this function when either folder of root's could not be made.
    ASSERT_TRUE(rootOnly.isValid() && readable.isValid());
    const auto native = [](const QString &p) { return QFile::encodeName(p); };
    const struct {
        const char *name;
        std::function<int()> plant;
    } cases[] = {
        {"dangling link into a folder only root may enter", [&] { return ::symlink(native(rootOnly.path(newName)).constData(), at.constData()); }},
        {"dangling link into a folder of root's others may read", [&] { return ::symlink(native(readable.path(newName)).constData(), at.constData()); }},
        {"link to a file of root's", [&] { return ::symlink(native(rootFile).constData(), at.constData()); }},
        {"hard link of a file of root's", [&] { return ::link(native(rootFile).constData(), at.constData()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's remembered owners and its planted name; unlink fails
        // harmlessly when nothing is there.
        platform::forgetFileOwners();
        ::unlink(at.constData());
        ASSERT_EQ(c.plant(), 0);
        // Done after planting, so that the new link itself goes to the owner.
        ASSERT_TRUE(giveTree(folder, kFolderOwner));
        // giveTree's lchown on a hard link changes the one inode that both names share, so the
        // ownership has to be put back.
        ASSERT_EQ(::chown(native(rootFile).constData(), 0, 0), 0); // a hard link's file stays root's
        // Remembered after the handover, as at a start of the program.
        platform::rememberFileOwners();
        const QStringList before[] = {rootOnly.state(), readable.state()};
        attempt();
        EXPECT_EQ(rootOnly.state(), before[0]);
        EXPECT_EQ(readable.state(), before[1]);
    }
}
