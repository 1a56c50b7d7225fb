#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The lines of a text file of the program's (settings, maps, data files):
// lines end in CR LF, LF or CR alike, so a file saved by any editor reads the
// same; a last line without an ending counts too.
QStringList splitLines(const QString &text);

} // namespace platform
