#include "platform/AtomicFile.h"

#include "platform/FileIdentity.h"
#include "platform/FileOwner.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool g_unnamed = true;

// A temporary left this long is no write in progress, whatever its process
// number says (the number may have been given to another process since).
constexpr time_t kStaleAfterSeconds = 10 * 60;

bool writeAll(int fd, const char *p, qsizetype left)
{
    while (left > 0) {
        const ssize_t put = ::write(fd, p, size_t(left));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        left -= put;
    }
    return true;
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Flushes each folder of the given targets once.
void syncFoldersOf(const std::vector<QByteArray> &targets)
{
    std::vector<QByteArray> done;
    for (const QByteArray &target : targets) {
        const QByteArray folder = folderOf(target);
        if (std::find(done.begin(), done.end(), folder) != done.end())
            continue;
        syncFolder(folder);
        done.push_back(folder);
    }
}

// The file a path names once its symbolic links are followed: a file kept
// as a link (to share it, or to keep it on another disk) is replaced where
// the link points, and the link stays as it is. A relative link counts from
// the link's own folder. Empty for links in a loop or too deep a chain.
QByteArray followLinks(const QByteArray &native)
{
    constexpr int kMaxLinks = 40;
    QByteArray at = native;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(at.constData(), to.data(), size_t(to.size()));
        if (n <= 0 || n >= to.size())
            return {};
        to.truncate(n);
        at = to.startsWith('/') ? to : folderOf(at) + '/' + to;
    }
    return {};
}

QByteArray tempNameOf(const QByteArray &target) { return target + '.' + QByteArray::number(qint64(::getpid())) + ".tmp"; }

// The process number of a temporary's name "<name>.<digits>.tmp"; 0 when
// the name has another form. `nameLength` is set to the length of <name>.
pid_t pidOfTemporary(const char *name, size_t &nameLength)
{
    const size_t len = std::strlen(name);
    constexpr size_t suffix = 4; // ".tmp"
    if (len <= suffix || std::strcmp(name + len - suffix, ".tmp") != 0)
        return 0;
    size_t digitsBegin = len - suffix;
    while (digitsBegin > 0 && name[digitsBegin - 1] >= '0' && name[digitsBegin - 1] <= '9')
        --digitsBegin;
    const size_t digits = len - suffix - digitsBegin;
    // The name before the number must not be empty.
    if (digits == 0 || digits > 9 || digitsBegin < 2 || name[digitsBegin - 1] != '.')
        return 0;
    long pid = 0;
    for (size_t i = digitsBegin; i < len - suffix; ++i)
        pid = pid * 10 + (name[i] - '0');
    nameLength = digitsBegin - 1;
    return pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
}

// Whether the identity the file work runs under is in the group.
bool inGroup(gid_t gid)
{
    if (gid == fileGid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = ::getgroups(n, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// Whether the file's mode bits let the user the file work runs under (see
// FileIdentityScope) write it: the class the user falls in decides, as for
// an open. Root, whom an open never refuses, goes by the owner's bits: they
// say whether the file was made read-only, and another user's file that its
// owner may write is no locked file.
bool modeAllowsWrite(const struct stat &st)
{
    const uid_t me = fileUid();
    if (st.st_uid == me || me == 0)
        return (st.st_mode & S_IWUSR) != 0;
    if (inGroup(st.st_gid))
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

bool processIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// An unnamed file in the folder, or -1 when the file system has none.
int openUnnamed(const QByteArray &folder)
{
#ifdef O_TMPFILE
    if (g_unnamed)
        return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    Q_UNUSED(folder);
    errno = EOPNOTSUPP;
    return -1;
}

// A named temporary made anew by this writer. Its name is known beforehand
// (the process number is public), so nothing that stands there is opened or
// followed: a file or link in the way (left by an earlier run under the same
// number, or planted) is removed and the name made once more.
int openNewNamed(const QByteArray &name)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt > 0 || ::unlink(name.constData()) != 0)
            return fd;
    }
    return -1;
}

// Gives the unnamed file behind fd the name `name`. Through /proc, which any
// user may do; linking the descriptor itself needs a privilege.
bool nameUnnamed(int fd, const QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
            return true;
        // A name of this process's own left by an earlier run under the same
        // process number.
        if (errno != EEXIST || ::unlink(name.constData()) != 0)
            return false;
    }
    return false;
}

} // namespace

void AtomicFileSet::setUnnamedTemporaries(bool on) { g_unnamed = on; }

int removeStaleTemporaries(const QString &folder, const std::function<bool(const QString &name)> &ofFile)
{
    const FileIdentityScope identity;
    if (!identity)
        return 0;
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int dirFd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    const uid_t me = fileUid();
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent *e = ::readdir(dir)) {
        size_t nameLength = 0;
        const pid_t pid = pidOfTemporary(e->d_name, nameLength);
        if (pid == 0 || !ofFile(QFile::decodeName(QByteArray(e->d_name, qsizetype(nameLength)))))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        if (!processIsGone(pid) && now - st.st_mtime < kStaleAfterSeconds)
            continue;
        if (::unlinkat(dirFd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

AtomicFileSet::~AtomicFileSet() { abort(); }

void AtomicFileSet::drop(Pending &p)
{
    const FileIdentityScope identity;
    if (!p.temp.isEmpty() && identity)
        ::unlink(p.temp.constData());
    if (p.fd >= 0)
        ::close(p.fd);
    p.fd = -1;
    p.temp.clear();
}

AtomicFileSet::Result AtomicFileSet::prepare(const QString &path, const QByteArray &bytes, Fault fault, const QString &ownerOf)
{
    // Every step as the owner of the program folder would take it, so that
    // a run as root writes nowhere that owner could not.
    const FileIdentityScope identity;
    if (!identity)
        return Result::CannotCreate;
    Pending p;
    p.target = followLinks(QFile::encodeName(path));
    if (p.target.isEmpty())
        return Result::CannotCreate;
    struct stat st {};
    const bool replacing = ::stat(p.target.constData(), &st) == 0;
    if (replacing && !modeAllowsWrite(st))
        return Result::NotWritable;
    const QByteArray folder = folderOf(p.target);
    const QString name = QFile::decodeName(p.target.mid(p.target.lastIndexOf('/') + 1));
    removeStaleTemporaries(QFile::decodeName(folder), [&name](const QString &of) { return of == name; });

    int fd = openUnnamed(folder);
    if (fd < 0) {
        p.temp = tempNameOf(p.target);
        fd = openNewNamed(p.temp);
        if (fd < 0)
            return Result::CannotCreate;
    }
    p.fd = fd;
    if (replacing) {
        // The new file is the old one's: same owner when root writes (or an
        // operator would find their own settings refused after a run as
        // root), same mode. The owner goes first: a change of owner clears
        // set-id bits.
        if (fileUid() == 0)
            (void)::fchown(fd, st.st_uid, st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        takeFolderOwner(fd, QFile::decodeName(p.target), ownerOf);
    }
    const bool diskFull = fault == Fault::DiskFull;
    bool ok = writeAll(fd, bytes.constData(), diskFull ? bytes.size() / 2 : bytes.size()) && !diskFull;
    ok = ok && ::fsync(fd) == 0;
    if (!p.temp.isEmpty()) {
        // A named temporary is complete on the disk; its descriptor is done.
        ok = (::close(p.fd) == 0) && ok;
        p.fd = -1;
    }
    if (!ok) {
        drop(p);
        return Result::WriteFailed;
    }
    m_pending.push_back(std::move(p));
    return Result::Ok;
}

AtomicFileSet::Result AtomicFileSet::commit()
{
    const FileIdentityScope identity;
    if (!identity) {
        abort();
        return Result::RenameFailed;
    }
    std::vector<QByteArray> renamed;
    Result result = Result::Ok;
    for (Pending &p : m_pending) {
        if (result == Result::Ok && p.temp.isEmpty()) {
            const QByteArray name = tempNameOf(p.target);
            if (nameUnnamed(p.fd, name))
                p.temp = name;
            else
                result = Result::RenameFailed;
        }
        if (result == Result::Ok && ::rename(p.temp.constData(), p.target.constData()) == 0) {
            p.temp.clear();
            renamed.push_back(p.target);
        } else {
            result = Result::RenameFailed;
        }
        drop(p);
    }
    m_pending.clear();
    syncFoldersOf(renamed);
    return result;
}

void AtomicFileSet::abort()
{
    for (Pending &p : m_pending)
        drop(p);
    m_pending.clear();
}

bool replaceFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFileSet set;
    return set.prepare(path, bytes) == AtomicFileSet::Result::Ok && set.commit() == AtomicFileSet::Result::Ok;
}

} // namespace platform
