#pragma once
#include <QString>
#include <QVariant>

namespace platform {

// Backing store of the per-user registry values: one INI file in the user's
// configuration folder. Key paths use backslashes and become nested groups.
// A run as root works on it as the owner of that folder (see
// FileIdentityScope), so the folder and file it makes stay the user's.
class RegistryStore {
public:
    static QString filePath();
    static void setFilePath(const QString &path); // empty restores the default

    // Returns false when the key path or value does not exist.
    static bool read(const QString &keyPath, const QString &name, QVariant &out);
    // Each write outside a batch reads and writes the whole file; false when
    // it could not be written.
    static bool write(const QString &keyPath, const QString &name, const QVariant &value);

    // While a batch lives, writes are gathered (reads see them) and the file
    // is read once and written once, when the outermost batch ends: a close
    // that saves many values costs one write, however large the file.
    // Writes inside a batch report success; whether the file took them is
    // told by the end.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
    };
};

} // namespace platform
