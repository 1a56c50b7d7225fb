#include "platform/FileIdentity.h"

#include "platform/FileOwner.h"
#include "platform/ProgramFolder.h"
#include "platform/RegistryStore.h"

#include <QFile>

#include <algorithm>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

using Identity = FileIdentityScope::Identity;

std::mutex g_mutex;
bool g_remembered = false;
Identity g_owners[2]; // by FileRealm; not switched where root runs nothing

// The identity this thread works under now, and the process's own groups
// (kept while another identity's are in force).
thread_local Identity t_current;
thread_local std::vector<gid_t> t_ownGroups;

// The owner of a folder as the identity to work under: the folder's user
// and group, with the groups the user belongs to (a shared folder the owner
// writes through a group stays theirs to write).
Identity identityOf(const struct stat &st)
{
    Identity id;
    id.switched = st.st_uid != 0;
    id.uid = st.st_uid;
    id.gid = st.st_gid;
    id.groups.push_back(st.st_gid);
    struct passwd pw {};
    struct passwd *found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(st.st_uid, &pw, buf.data(), buf.size(), &found) == 0 && found) {
        int n = 64;
        std::vector<gid_t> groups(static_cast<size_t>(n));
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0 && n > 0) {
            groups.resize(size_t(n));
            if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0)
                n = 0;
        }
        groups.resize(size_t(std::max(n, 0)));
        for (gid_t g : groups)
            if (std::find(id.groups.begin(), id.groups.end(), g) == id.groups.end())
                id.groups.push_back(g);
    }
    return id;
}

// The nearest folder of `native` (itself or one above it) that exists.
bool nearestFolder(QByteArray native, struct stat &st)
{
    for (int depth = 0; depth < 256 && !native.isEmpty(); ++depth) {
        if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return true;
        if (native == "/" || native == ".")
            return false;
        native = folderOf(native);
    }
    return false;
}

uid_t currentFsuid() { return uid_t(::setfsuid(uid_t(-1))); }
gid_t currentFsgid() { return gid_t(::setfsgid(gid_t(-1))); }

bool setGroups(const std::vector<gid_t> &groups)
{
    // The system call itself: the C library's wrapper would change every
    // thread of the process.
    return ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0;
}

std::vector<gid_t> ownGroups()
{
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(std::max(n, 0)));
    const int got = n > 0 ? ::getgroups(n, groups.data()) : 0;
    groups.resize(size_t(std::max(got, 0)));
    return groups;
}

bool apply(const Identity &id)
{
    if (id.switched) {
        if (!setGroups(id.groups))
            return false;
        ::setfsgid(id.gid);
        ::setfsuid(id.uid);
        return currentFsuid() == id.uid && currentFsgid() == id.gid;
    }
    // Root's rights come back with its file-system user.
    ::setfsuid(::geteuid());
    ::setfsgid(::getegid());
    const bool groupsBack = setGroups(t_ownGroups);
    return groupsBack && currentFsuid() == ::geteuid() && currentFsgid() == ::getegid();
}

bool same(const Identity &a, const Identity &b)
{
    return a.switched == b.switched && (!a.switched || (a.uid == b.uid && a.gid == b.gid && a.groups == b.groups));
}

} // namespace

void rememberFileOwners()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_remembered)
        return;
    g_remembered = true;
    if (::geteuid() != 0)
        return;
    struct stat st {};
    if (::stat(QFile::encodeName(programFolder()).constData(), &st) == 0)
        g_owners[int(FileRealm::ProgramFolder)] = identityOf(st);
    if (nearestFolder(folderOf(QFile::encodeName(RegistryStore::filePath())), st))
        g_owners[int(FileRealm::UserSettings)] = identityOf(st);
}

void forgetFileOwners()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_remembered = false;
    for (Identity &id : g_owners)
        id = {};
}

uid_t fileUid() { return t_current.switched ? t_current.uid : ::geteuid(); }
gid_t fileGid() { return t_current.switched ? t_current.gid : ::getegid(); }

FileIdentityScope::FileIdentityScope(FileRealm realm) : m_previous(t_current)
{
    Identity target;
    if (::geteuid() == 0) {
        std::lock_guard<std::mutex> lock(g_mutex);
        target = g_owners[int(realm)];
    }
    if (same(target, t_current))
        return;
    if (!t_current.switched)
        t_ownGroups = ownGroups();
    m_ok = apply(target);
    if (m_ok) {
        t_current = target;
    } else {
        apply(m_previous);
    }
}

FileIdentityScope::~FileIdentityScope()
{
    if (!m_ok || same(m_previous, t_current))
        return;
    apply(m_previous);
    t_current = m_previous;
}

} // namespace platform
