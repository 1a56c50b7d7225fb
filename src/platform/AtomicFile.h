#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

// Replacing files so that a crash at any moment leaves each of them whole,
// with its old or its new contents.
//
// Each new content is first written in full to a temporary file beside its
// target ("<target>.<process id>.tmp", so two instances never write into each
// other's) and flushed to the disk; only then is the temporary renamed over
// the target, and the folder flushed so that the rename itself is kept. The
// new file takes the permission bits of the file it replaces.
class AtomicFileSet {
public:
    enum class Result {
        Ok,
        CannotCreate, // the temporary file could not be created
        WriteFailed,  // writing or flushing the temporary file failed
        RenameFailed, // the temporary file could not take the target's place
    };

    // Test seam: how one prepare() fails on purpose.
    enum class Fault {
        None,
        DiskFull, // half the bytes are written, then the write fails
    };

    AtomicFileSet() = default;
    ~AtomicFileSet(); // removes the temporaries of an uncommitted set
    AtomicFileSet(const AtomicFileSet &) = delete;
    AtomicFileSet &operator=(const AtomicFileSet &) = delete;

    // Writes the new content of `path` to its temporary file and flushes it.
    // On failure nothing of this file is left behind; the files prepared
    // before stay prepared.
    Result prepare(const QString &path, const QByteArray &bytes, Fault fault = Fault::None);
    // Renames the prepared files over their targets in the order they were
    // prepared, then flushes their folders. A rename that fails stops there:
    // its temporary and those after it are removed, their targets are left
    // as they were, and the targets renamed before keep their new contents.
    Result commit();
    // Removes every prepared temporary; no target changes.
    void abort();

private:
    struct Pending {
        QByteArray target; // native paths
        QByteArray temp;
    };
    std::vector<Pending> m_pending;
};

// One file replaced on its own: prepare, then commit.
bool replaceFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace platform
