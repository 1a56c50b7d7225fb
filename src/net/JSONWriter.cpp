/*
 * Turns a Value tree into JSON text, appended piece by piece to a cStringBuilder. write visits the
 * held alternative and hands each kind to its own helper; objects, lists and arrays recurse back
 * into write for their members. Numbers come from std::to_chars, so the decimal point does not
 * follow the locale, and currency is written as fixed point from its scaled integer. encodeInto
 * escapes string contents down to printable ASCII. Each public entry point starts its own builder
 * and returns the finished text.
 */
#include "net/JSON.h"
#include "net/cStringBuilder.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace JSON {

namespace {

// The bytes are taken as Latin-1; to_chars and the escapes produce only ASCII.
void appendAscii(cStringBuilder &out, const char *first, const char *last)
{
    out.Append(QLatin1String(first, qsizetype(last - first)));
}

void writeInteger(cStringBuilder &out, qint64 v)
{
    // A qint64 needs at most 20 characters with its sign, so 24 always suffices.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    appendAscii(out, buf, r.ptr);
}

// The shortest text that reads back as the same number. A whole number
// outside the 32-bit range is written with an exponent, as its plain digits
// would read back as an integer that does not fit. A value that is no number
// at all (NaN, infinity) has no JSON text and is written as null.
template <typename Real>
void writeReal(cStringBuilder &out, Real v)
{
    if (!std::isfinite(v)) {
        out.Append(QLatin1String("null"));
        return;
    }
    // Zero has one text: "-0" would read back as the integer 0.
    if (v == 0)
        v = 0;
    char buf[64];
    // Without a format, to_chars gives the shortest text that reads back exactly, for float as a
    // float.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    const std::string_view text(buf, size_t(r.ptr - buf));
    // Example: 4294967296.0 comes out as "4294967296", which has no point or exponent and is above
    // the qint32 maximum. It is rewritten as "4.294967296e+09". 2147483647.0 stays as plain
    // digits.
    if (text.find_first_of(".eE") == std::string_view::npos
        && (double(v) > std::numeric_limits<qint32>::max() || double(v) < std::numeric_limits<qint32>::min()))
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    appendAscii(out, buf, r.ptr);
}

// Fixed point with up to four decimals, trailing zeros dropped.
void writeCurrency(cStringBuilder &out, Currency c)
{
    const bool negative = c.scaled < 0;
    // The magnitude of the most negative value still fits unsigned.
    const quint64 magnitude = negative ? 0 - quint64(c.scaled) : quint64(c.scaled);
    // A sign, at most 20 digits, the point and 4 decimals fit in 32 characters.
    char buf[32];
    char *p = buf;
    if (negative)
        *p++ = '-';
    // Example: scaled 50 gives integer part "0", then fraction 50 gives digits 0, 0, 5 as the
    // scale falls 1000, 100, 10, giving "0.005". Scaled 15000 stops after one digit: "1.5".
    p = std::to_chars(p, buf + sizeof buf, magnitude / 10000).ptr;
    unsigned fraction = unsigned(magnitude % 10000);
    if (fraction) {
        *p++ = '.';
        for (unsigned scale = 1000; fraction; scale /= 10) {
            *p++ = char('0' + fraction / scale);
            fraction %= scale;
        }
    }
    appendAscii(out, buf, p);
}

void encodeInto(cStringBuilder &out, QStringView text)
{
    static const char hex[] = "0123456789ABCDEF";
    // Runs of characters that need no escape are copied in one piece.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char *escape = nullptr;
        switch (c) {
        case u'"':
            escape = "\\\"";
            break;
        case u'\\':
            escape = "\\\\";
            break;
        case u'/':
            escape = "\\/";
            break;
        case 8:
            escape = "\\b";
            break;
        case 12:
            escape = "\\f";
            break;
        case 10:
            escape = "\\n";
            break;
        case 13:
            escape = "\\r";
            break;
        case 9:
            escape = "\\t";
            break;
        default:
            if (c >= 32 && c <= 126)
                continue;
        }
        // The pending plain run must go out before the escape so the characters stay in order.
        out.Append(text.mid(run, i - run));
        run = i + 1;
        if (escape) {
            out.Append(QLatin1String(escape));
        } else {
            const char u[] = {'\\', 'u', hex[c >> 12], hex[(c >> 8) & 15], hex[(c >> 4) & 15], hex[c & 15]};
            appendAscii(out, u, u + sizeof u);
        }
    }
    // The plain run after the last escape, or the whole text when nothing needed escaping.
    out.Append(text.mid(run));
}

void write(cStringBuilder &out, const Value &value);

// Recurses one level per dimension, filling the shared index vector as it descends; the last
// dimension writes the elements themselves. Example: bounds 1..2 and 0..1 give [[a,b],[c,d]].
void writeArray(cStringBuilder &out, const ValueArray &array, std::vector<int> &index, size_t dim)
{
    const ValueArray::Bounds b = array.dimensions()[dim];
    out.Append(QLatin1Char('['));
    // A dimension whose upper bound is below its lower bound writes "[]".
    for (int i = b.lower; i <= b.upper; ++i) {
        if (i > b.lower)
            out.Append(QLatin1Char(','));
        index[dim] = i;
        if (dim + 1 < index.size())
            writeArray(out, array, index, dim + 1);
        else
            write(out, array.at(index));
    }
    out.Append(QLatin1Char(']'));
}

void writeArray(cStringBuilder &out, const ValueArray &array)
{
    // An array with no dimensions writes no text at all.
    if (array.dimensions().empty())
        return;
    std::vector<int> index(array.dimensions().size());
    writeArray(out, array, index, 0);
}

void write(cStringBuilder &out, const Value &value)
{
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // Empty: no text at all.
            } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out.Append(QLatin1String("null"));
            } else if constexpr (std::is_same_v<T, bool>) {
                out.Append(v ? QLatin1String("true") : QLatin1String("false"));
            } else if constexpr (std::is_same_v<T, qint32>) {
                writeInteger(out, v);
            } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
                writeReal(out, v);
            } else if constexpr (std::is_same_v<T, Currency>) {
                writeCurrency(out, v);
            } else if constexpr (std::is_same_v<T, QString>) {
                out.Append(QLatin1Char('"'));
                encodeInto(out, v);
                out.Append(QLatin1Char('"'));
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                // As the system shows dates; not escaped.
                out.Append(QLatin1Char('"'));
                // The text depends on the machine's locale settings, so the same date may be
                // written differently on another system.
                out.Append(QLocale::system().toString(v, QLocale::ShortFormat));
                out.Append(QLatin1Char('"'));
            } else if constexpr (std::is_same_v<T, ObjectPtr>) {
                out.Append(QLatin1Char('{'));
                bool first = true;
                for (const Object::Entry &e : v->entries()) {
                    if (!first)
                        out.Append(QLatin1Char(','));
                    first = false;
                    // Keys go out as they are.
                    out.Append(QLatin1Char('"'));
                    out.Append(e.first);
                    out.Append(QLatin1String("\":"));
                    write(out, e.second);
                }
                out.Append(QLatin1Char('}'));
            } else if constexpr (std::is_same_v<T, ListPtr>) {
                out.Append(QLatin1Char('['));
                bool first = true;
                for (const Value &item : *v) {
                    if (!first)
                        out.Append(QLatin1Char(','));
                    first = false;
                    write(out, item);
                }
                out.Append(QLatin1Char(']'));
            } else if constexpr (std::is_same_v<T, ArrayPtr>) {
                writeArray(out, *v);
            } else {
                // The assertion depends on T, so it fires only when a variant alternative has no
                // branch above.
                static_assert(sizeof(T) == 0, "every kind of value has its text");
            }
        },
        value.storage());
}

} // namespace

QString ToJSONString(const Value &value)
{
    cStringBuilder out;
    write(out, value);
    return out.toString();
}

QString EncodeString(const QString &text)
{
    cStringBuilder out;
    encodeInto(out, text);
    return out.toString();
}

QString ArrayToJSON(const ValueArray &array)
{
    cStringBuilder out;
    writeArray(out, array);
    return out.toString();
}

} // namespace JSON
