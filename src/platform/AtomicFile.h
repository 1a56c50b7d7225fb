#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace platform {

// Replacing files so that a crash at any moment leaves each of them whole,
// with its old or its new contents, and leaves nothing else behind.
//
// Each new content is first written in full to a temporary file in its
// target's folder and flushed to the disk. The temporary has no name while
// it is written, so a writer killed then leaves nothing; at commit it is
// given the name "<target>.<process id>.tmp" and at once renamed over the
// target, and the folder is flushed so that the rename itself is kept. On a
// file system without unnamed files the temporary carries that name from the
// start, made anew (nothing standing at that name is opened or followed).
// The new file takes the owner and the permission bits of the file it
// replaces; a file made anew by root takes the owner of its folder (see
// takeFolderOwner). A target that is a symbolic link is followed: the file
// it points to is replaced, its temporary beside it, and the link stays.
//
// In a run as root every step is taken as the owner of the program folder
// (see FileIdentityScope): a link, a hard link or a swapped folder that
// leads where that owner may not write fails as it would for the owner.
//
// A rename takes no notice of the permissions of the file it replaces, so
// the set checks them itself: a file whose mode bits give this user no
// write permission (the owner's, the group's or the others' bits, whichever
// class the user the work runs under falls in) is refused, as opening it for
// writing would be.
// Root is refused too, by the owner's bits: a file made read-only is meant
// to stay as it is.
//
// A writer killed between naming and renaming (or while writing a named
// temporary) still leaves one such file. So before a file is written, its
// own temporaries that no writer can still be using are removed (see
// removeStaleTemporaries); files of other names are left alone.
class AtomicFileSet {
public:
    enum class Result {
        Ok,
        CannotCreate, // the temporary file could not be created
        NotWritable,  // the target is there without write permission
        WriteFailed,  // writing or flushing the temporary file failed
        RenameFailed, // the temporary file could not take the target's place
    };

    // Test seam: how one prepare() fails on purpose.
    enum class Fault {
        None,
        DiskFull, // half the bytes are written, then the write fails
    };

    AtomicFileSet() = default;
    ~AtomicFileSet(); // drops the temporaries of an uncommitted set
    AtomicFileSet(const AtomicFileSet &) = delete;
    AtomicFileSet &operator=(const AtomicFileSet &) = delete;

    // Writes the new content of `path` to its temporary file and flushes it.
    // On failure nothing of this file is left behind; the files prepared
    // before stay prepared. When `path` is made anew by root, it takes the
    // owner of `ownerOf` when given (a shadow copy: the file it shadows),
    // else that of its folder.
    Result prepare(const QString &path, const QByteArray &bytes, Fault fault = Fault::None, const QString &ownerOf = QString());
    // Renames the prepared files over their targets in the order they were
    // prepared, then flushes their folders. A rename that fails stops there:
    // its temporary and those after it are dropped, their targets are left
    // as they were, and the targets renamed before keep their new contents.
    Result commit();
    // Drops every prepared temporary; no target changes.
    void abort();

    // Test seam: false makes every temporary a named file from the start, as
    // on a file system without unnamed files; true (the default) uses unnamed
    // files where the file system has them.
    static void setUnnamedTemporaries(bool on);

private:
    struct Pending {
        QByteArray target; // native paths
        QByteArray temp;   // the named temporary; empty while it has no name
        int fd = -1;       // the open unnamed temporary
    };
    static void drop(Pending &p);
    std::vector<Pending> m_pending;
};

// One file replaced on its own: prepare, then commit.
bool replaceFileAtomically(const QString &path, const QByteArray &bytes);

// Removes from the folder the temporaries "<name>.<process id>.tmp" left by
// writers that were killed, for the files whose name (without folder)
// `ofFile` accepts: plain files of this user whose process is gone, or that
// are older than any write takes. Nothing else is touched: a file of the
// same pattern for any other name is someone else's. Writing a file does
// this for that file; the program may also call it at start-up for the files
// it writes. Gives the number of files removed.
int removeStaleTemporaries(const QString &folder, const std::function<bool(const QString &name)> &ofFile);

} // namespace platform
