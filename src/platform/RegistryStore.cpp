#include "platform/RegistryStore.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {
QString g_path;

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
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(keyPath));
    const QString n = nameOf(name);
    if (!s.contains(n))
        return false;
    out = s.value(n);
    return true;
}

bool RegistryStore::write(const QString &keyPath, const QString &name, const QVariant &value)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(keyPath));
    s.setValue(nameOf(name), value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace platform
