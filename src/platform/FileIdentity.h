#pragma once
#include <sys/types.h>

#include <vector>

namespace platform {

// A run as root must be no tool for whoever owns the folders the program
// works in. The owner of the program folder can plant anything there: a
// settings file that is a link into /etc, a log name that is a link to a
// file of root's, a folder swapped for a link while a save runs. Checking
// each path for such plantings would race with the planter; instead a run
// as root does its file work as the owner of the folder would: it takes
// that owner's file-system identity for the time of each file operation,
// and the kernel refuses whatever the owner could not do. Files made then
// belong to the owner by themselves.
//
// Only the calling thread's file-system identity changes (its fsuid, fsgid
// and groups), so the serial ports and sockets still open as root, and
// other threads are not touched. Outside a run as root, or where root owns
// the folder, nothing changes.

// Where a file lives decides whose identity its work runs under.
enum class FileRealm {
    ProgramFolder, // settings and shadows, banks, data files, logs, traces
    UserSettings,  // the registry file, below the user's home
};

// Remembers, when the program runs as root, the owners of the program
// folder and of the registry file's folder (its nearest folder that exists:
// the home when nothing of it is made yet). Only the first call remembers:
// a folder swapped for a link later cannot hand the program another owner.
// Called at start, before any file is touched.
void rememberFileOwners();
// Test seam: forgets what was remembered; the next call remembers anew.
void forgetFileOwners();

// The identity the file work of the calling thread runs under now: that of
// the innermost FileIdentityScope, else the process's own.
uid_t fileUid();
gid_t fileGid();

// For the time of one file operation the calling thread works as the owner
// remembered for the realm. Scopes nest; each gives back the identity that
// was in force before it.
class FileIdentityScope {
public:
    explicit FileIdentityScope(FileRealm realm = FileRealm::ProgramFolder);
    ~FileIdentityScope();
    FileIdentityScope(const FileIdentityScope &) = delete;
    FileIdentityScope &operator=(const FileIdentityScope &) = delete;

    // False when the owner's identity could not be taken: then no file work
    // may follow, as root would do it.
    explicit operator bool() const { return m_ok; }

    struct Identity {
        bool switched = false; // false: the process's own
        uid_t uid = 0;
        gid_t gid = 0;
        std::vector<gid_t> groups;
    };

private:
    Identity m_previous;
    bool m_ok = true;
};

} // namespace platform
