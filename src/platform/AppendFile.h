#pragma once
#include <QString>

namespace platform {

// Opens a file that the program adds records to (a log, a trace), creating
// it when it is not there. Only a plain file of one name is taken: a link
// at its name (whoever it belongs to), a hard link of another file, a pipe
// or a device is refused, and the open never waits (a pipe without a reader
// is refused at once). A run as root opens as the owner of the program
// folder (see FileIdentityScope); a file the open makes is given the owner
// of its folder (see takeFolderOwner).
struct AppendFile {
    int fd = -1;          // open for writing at the end; -1 when refused
    bool created = false; // made by this open (no other run's file)
    bool readable = false; // the descriptor may be read too
    qint64 size = 0;      // the file's size when opened
    QString error;        // why it was refused

    bool ok() const { return fd >= 0; }
};

AppendFile openForAppending(const QString &path);

} // namespace platform
