#pragma once
#include <QString>
#include <QVariant>

namespace platform {

// Backing store of the per-user registry values: one INI file in the user's
// configuration folder. Key paths use backslashes and become nested groups.
class RegistryStore {
public:
    static QString filePath();
    static void setFilePath(const QString &path); // empty restores the default

    // Returns false when the key path or value does not exist.
    static bool read(const QString &keyPath, const QString &name, QVariant &out);
    static bool write(const QString &keyPath, const QString &name, const QVariant &value);
};

} // namespace platform
