#pragma once
// A bulk JSON text for the reader's measurements: one list of many strings
// full of escapes, as captions and values with quotes, line ends and accents
// arrive. Strict JSON in ASCII, so that QJsonDocument reads the same bytes.
// Shared by the JSON benchmark and tools/measure/jsonbulk.
#include <QByteArray>

namespace simcommon {

// A list of at least `bytes` bytes.
QByteArray escapedStringList(qsizetype bytes);

} // namespace simcommon
