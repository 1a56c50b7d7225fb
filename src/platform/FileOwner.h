#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Files the program makes belong to the operator whose folder they are in,
// also when root runs the program: a file root leaves behind as its own
// (mode 644) is one the operator's next run may not replace, and takes for
// one the operator locked.
//
// Gives the file just made at `path` (open as `fd`) the owner and group of
// `ownerOf` when that is given and there (a shadow copy takes those of the
// file it shadows), else those of the folder it was made in. Only root can
// give a file away, and only root needs to: for any other user, and for
// root working as the folder's owner (see FileIdentityScope, under which
// new files are the owner's by themselves), the call does nothing.
void takeFolderOwner(int fd, const QString &path, const QString &ownerOf = QString());

// The folder of a file by its native path: "." for a bare name, "/" for a
// file in the root.
QByteArray folderOf(const QByteArray &native);

} // namespace platform
