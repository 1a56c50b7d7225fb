#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QString>

// Where tests write their screenshots: "screenshots" beside the test program.
inline QString screenshotPath(const QString &name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}
