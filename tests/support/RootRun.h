#pragma once
// Tests of a run as root in a program folder that an ordinary user owns:
// the owner plants links and files, root runs the program, and a folder of
// root's outside the program folder must come out as it went in.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <functional>

// A user id that no account has: the owner of the program folder.
constexpr uid_t kFolderOwner = 4242;

// Gives the folder and everything below it to the user (and to the group
// of the same number); links themselves, not what they point to.
bool giveTree(const QString &path, uid_t uid);

// A folder of root's (mode 0700: only root may enter; 0755: anyone may read
// it, as /etc) with files of root's in it.
class RootFolder {
public:
    explicit RootFolder(mode_t mode);
    bool isValid() const { return m_valid; }
    QString path(const QString &name = QString()) const;
    // A file of root's, mode 0644; gives its path.
    QString addFile(const QString &name, const QByteArray &bytes);
    // Every entry: its name, type, owner, group, mode, link count and (for a
    // file) a digest of its bytes, one line each, sorted.
    QStringList state() const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// The ways the owner of the program folder plants a file's name against a
// run as root: a link to a name not there yet in a folder only root may
// enter, or in one anyone may read; a link to a file of root's; a hard link
// of that file. For each, in turn: the name `at` (a native path in the
// program folder `folder`) is planted anew, the folder given to the owner,
// the file owners remembered as at a start, and `attempt` run; then both
// folders of root's must be as they were. `newName` is the name the links
// point to in root's folders.
void forEachPlantingAgainstRoot(const QString &folder, const QByteArray &at, const QString &newName,
                                const std::function<void()> &attempt);
