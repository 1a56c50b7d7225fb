#include "platform/AppendFile.h"

#include "platform/FileIdentity.h"
#include "platform/FileOwner.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString reasonFor(int err)
{
    if (err == ELOOP)
        return QStringLiteral("a link stands at its name");
    if (err == ENXIO)
        return QStringLiteral("a pipe or device stands at its name");
    return QString::fromLocal8Bit(std::strerror(err));
}

int openAppending(const QByteArray &native, int creating, bool &readable)
{
    // Non-blocking, so that a pipe without a reader refuses the open at once
    // instead of holding it.
    const int flags = O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | creating;
    // Read too where the file lets us: the end of an earlier run's file is
    // looked at through the same descriptor, never by its name again.
    int fd = ::open(native.constData(), O_RDWR | flags, 0666);
    readable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::open(native.constData(), O_WRONLY | flags, 0666);
    return fd;
}

AppendFile openAsFolderOwner(const QString &path)
{
    AppendFile f;
    const FileIdentityScope identity;
    if (!identity) {
        f.error = QStringLiteral("the folder owner's identity could not be taken");
        return f;
    }
    const QByteArray native = QFile::encodeName(path);
    // Whether the file is new is told by its making, not by a look before.
    int fd = openAppending(native, O_CREAT | O_EXCL, f.readable);
    f.created = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = openAppending(native, 0, f.readable);
    if (fd < 0) {
        f.error = reasonFor(errno);
        return f;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        f.error = reasonFor(errno);
    } else if (!S_ISREG(st.st_mode)) {
        f.error = QStringLiteral("not a plain file");
    } else if (st.st_nlink != 1) {
        f.error = QStringLiteral("the file has other names (hard links)");
    } else {
        // Writes to a plain file may block as usual.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        f.fd = fd;
        f.size = st.st_size;
        return f;
    }
    ::close(fd);
    f.created = false;
    return f;
}

} // namespace

AppendFile openForAppending(const QString &path)
{
    AppendFile f = openAsFolderOwner(path);
    if (f.created)
        takeFolderOwner(f.fd, path);
    return f;
}

} // namespace platform
