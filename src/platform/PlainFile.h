#pragma once
#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace platform {

// Reads a whole file that the program keeps its settings or data in. Only a
// plain file is read: a folder, a pipe, a device or a socket in its place is
// refused without ever waiting for it, and so is a file larger than the
// caller allows (it would be no file of ours). A run as root reads as the
// owner of the program folder (see FileIdentityScope).
struct PlainFileRead {
    enum class Status {
        Ok,
        Missing,      // no such file (or a folder on its path is missing)
        NotPlainFile, // a folder, pipe, device or socket
        TooLarge,     // more than the allowed bytes
        Unreadable,   // no permission, or the read failed
    };
    Status status = Status::Unreadable;
    QByteArray bytes;
    struct stat info {}; // of the file read, taken after reading (Ok only)

    bool ok() const { return status == Status::Ok; }
};

PlainFileRead readPlainFile(const QString &path, qint64 maxBytes);

} // namespace platform
