#include "platform/PlainFile.h"

#include "platform/FileIdentity.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

PlainFileRead readPlainFile(const QString &path, qint64 maxBytes)
{
    using Status = PlainFileRead::Status;
    PlainFileRead r;
    // As the owner of the program folder in a run as root: a link the owner
    // planted reads nothing the owner could not read.
    const FileIdentityScope identity;
    if (!identity)
        return r;
    // Non-blocking, so that a pipe in the file's place cannot hold the
    // program up before the check below turns it away.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        r.status = (errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Unreadable;
        return r;
    }
    const auto fail = [&](Status s) {
        ::close(fd);
        r.status = s;
        r.bytes.clear();
        return r;
    };
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return fail(Status::Unreadable);
    if (!S_ISREG(opened.st_mode))
        return fail(Status::NotPlainFile);
    if (opened.st_size > maxBytes)
        return fail(Status::TooLarge);
    r.bytes.reserve(qsizetype(opened.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(Status::Unreadable);
        if (got == 0)
            break;
        // The file may grow while it is read.
        if (r.bytes.size() + got > maxBytes)
            return fail(Status::TooLarge);
        r.bytes.append(buf, qsizetype(got));
    }
    if (::fstat(fd, &r.info) != 0)
        return fail(Status::Unreadable);
    ::close(fd);
    r.status = Status::Ok;
    return r;
}

} // namespace platform
