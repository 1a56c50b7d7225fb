/*
 * Gives the folder that settings files live in. That is a folder set by setProgramFolder if any,
 * else the executable's folder, else the working directory when no application exists.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString g_folder;
}

QString programFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString &folder) { g_folder = folder; }

QString programFile(const QString &name) { return programFolder() + QLatin1Char('/') + name; }

} // namespace platform
