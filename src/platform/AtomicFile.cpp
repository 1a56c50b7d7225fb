#include "platform/AtomicFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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

QByteArray folderOf(const QByteArray &native)
{
    const qsizetype slash = native.lastIndexOf('/');
    return slash > 0 ? native.left(slash) : QByteArray(slash == 0 ? "/" : ".");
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

} // namespace

AtomicFileSet::~AtomicFileSet() { abort(); }

AtomicFileSet::Result AtomicFileSet::prepare(const QString &path, const QByteArray &bytes, Fault fault)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + '.' + QByteArray::number(qint64(::getpid())) + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Result::CannotCreate;
    struct stat st {};
    if (::stat(target.constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    const bool diskFull = fault == Fault::DiskFull;
    bool ok = writeAll(fd, bytes.constData(), diskFull ? bytes.size() / 2 : bytes.size()) && !diskFull;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.constData());
        return Result::WriteFailed;
    }
    m_pending.push_back({target, temp});
    return Result::Ok;
}

AtomicFileSet::Result AtomicFileSet::commit()
{
    std::vector<QByteArray> renamed;
    Result result = Result::Ok;
    for (const Pending &p : m_pending) {
        if (result == Result::Ok && ::rename(p.temp.constData(), p.target.constData()) == 0) {
            renamed.push_back(p.target);
            continue;
        }
        result = Result::RenameFailed;
        ::unlink(p.temp.constData());
    }
    m_pending.clear();
    syncFoldersOf(renamed);
    return result;
}

void AtomicFileSet::abort()
{
    for (const Pending &p : m_pending)
        ::unlink(p.temp.constData());
    m_pending.clear();
}

bool replaceFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFileSet set;
    return set.prepare(path, bytes) == AtomicFileSet::Result::Ok && set.commit() == AtomicFileSet::Result::Ok;
}

} // namespace platform
