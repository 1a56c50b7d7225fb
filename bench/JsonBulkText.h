#pragma once
// A bulk JSON text for the reader's measurements: one list of many strings
// full of escapes, as captions and values with quotes, line ends and accents
// arrive. Strict JSON in ASCII, so that QJsonDocument reads the same bytes.
// Shared by the JSON benchmark and tools/measure/jsonbulk.
#include <QByteArray>

inline QByteArray escapedStringList(qsizetype bytes)
{
    QByteArray out = "[";
    for (int i = 0; out.size() < bytes; ++i) {
        if (i)
            out += ',';
        out += "\"Band " + QByteArray::number(i % 8 + 1) + ": \\\"" + QByteArray::number(20 + i % 980) + " - "
            + QByteArray::number(80 + i % 3520) + " MHz\\\"\\r\\n\\tstation \\u00e9\\/" + QByteArray::number(i) + "\"";
    }
    out += ']';
    return out;
}
