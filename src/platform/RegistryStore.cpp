#include "platform/RegistryStore.h"

#include "platform/FileIdentity.h"

#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace platform {

namespace {
QString g_path;

// The file of the open batch; none while no batch is open.
int g_batchDepth = 0;
std::unique_ptr<QSettings> g_batch;

QString groupOf(const QString &keyPath)
{
    QString g = keyPath;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return g;
}

// QSettings treats '/' and '\' in a value name as group separators; a value
// name here is one level only.
QString nameOf(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return n;
}

std::unique_ptr<QSettings> openFile() { return std::make_unique<QSettings>(RegistryStore::filePath(), QSettings::IniFormat); }

} // namespace

QString RegistryStore::filePath()
{
    if (!g_path.isEmpty())
        return g_path;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tarvix2/registry.ini");
}

void RegistryStore::setFilePath(const QString &path) { g_path = path; }

bool RegistryStore::read(const QString &keyPath, const QString &name, QVariant &out)
{
    const FileIdentityScope identity(FileRealm::UserSettings);
    if (!identity)
        return false;
    const std::unique_ptr<QSettings> own = g_batch ? nullptr : openFile();
    QSettings &s = g_batch ? *g_batch : *own;
    const QString key = groupOf(keyPath) + QLatin1Char('/') + nameOf(name);
    if (!s.contains(key))
        return false;
    out = s.value(key);
    return true;
}

bool RegistryStore::write(const QString &keyPath, const QString &name, const QVariant &value)
{
    const FileIdentityScope identity(FileRealm::UserSettings);
    if (!identity)
        return false;
    const QString key = groupOf(keyPath) + QLatin1Char('/') + nameOf(name);
    if (g_batch) {
        g_batch->setValue(key, value);
        return true;
    }
    const std::unique_ptr<QSettings> s = openFile();
    s->setValue(key, value);
    s->sync();
    return s->status() == QSettings::NoError;
}

RegistryStore::Batch::Batch()
{
    if (g_batchDepth++ > 0)
        return;
    // Opening reads the file: as any file work, only as its owner. Without
    // that identity there is no batch, and each read and write is refused
    // on its own.
    const FileIdentityScope identity(FileRealm::UserSettings);
    if (identity)
        g_batch = openFile();
}

RegistryStore::Batch::~Batch()
{
    if (--g_batchDepth > 0 || !g_batch)
        return;
    const FileIdentityScope identity(FileRealm::UserSettings);
    if (!identity) {
        // Its end would write the file as root: the gathered values are
        // dropped unwritten instead.
        (void)g_batch.release();
        return;
    }
    g_batch.reset(); // writes the file
}

} // namespace platform
