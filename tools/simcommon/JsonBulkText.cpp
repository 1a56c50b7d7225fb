/*
 * Appends whole entries until the size reaches the request, so the result usually overshoots it; a
 * request of 1 or less gives "[]".
 */
#include "simcommon/JsonBulkText.h"

namespace simcommon {

QByteArray escapedStringList(qsizetype bytes)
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

} // namespace simcommon
