#include "platform/FileOwner.h"

#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QByteArray folderOf(const QByteArray &native)
{
    const qsizetype slash = native.lastIndexOf('/');
    return slash > 0 ? native.left(slash) : QByteArray(slash == 0 ? "/" : ".");
}

void takeFolderOwner(int fd, const QString &path, const QString &ownerOf)
{
    // Working as the folder's owner (see FileIdentityScope), the file is the
    // owner's already, and handing it on is the owner's right no more.
    if (fd < 0 || fileUid() != 0)
        return;
    struct stat st {};
    bool known = !ownerOf.isEmpty() && ::stat(QFile::encodeName(ownerOf).constData(), &st) == 0;
    if (!known)
        known = ::stat(folderOf(QFile::encodeName(path)).constData(), &st) == 0;
    if (known)
        (void)::fchown(fd, st.st_uid, st.st_gid);
}

} // namespace platform
