#pragma once
#include <QString>

namespace platform {

// The folder every settings file is read from and written to: the folder of
// the executable, unless a test points it elsewhere.
QString programFolder();
void setProgramFolder(const QString &folder); // empty restores the default
// programFolder() + "/" + name.
QString programFile(const QString &name);

} // namespace platform
