#pragma once
#include <QString>

// The marks of the receiver definitions' command templates and reply
// patterns, for every part of the receiver engine that reads them.
namespace RXTemplates {

inline const QString FreqDataMacro = QStringLiteral("#FreqData#");
inline const QString ModeDataMacro = QStringLiteral("#ModeData#");
inline const QString BcdTag = QStringLiteral("&bcd");
inline const QString DecToHexTag = QStringLiteral("&DecToHexASCII");
// The letter a frequency fills in a template.
inline constexpr QChar FreqMarker = u'f';
// Any character, in a reply pattern.
inline constexpr QChar Wildcard = u'x';

} // namespace RXTemplates
