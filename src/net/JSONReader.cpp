#include "net/JSON.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <locale.h>
#include <cmath>
#include <stdlib.h>
#include <limits>
#include <string>

namespace JSON {

namespace {

// The faults of the last parse, kept until the next one begins.
QString &errorText()
{
    static QString text;
    return text;
}

// One line of the error text: the head, then the text, then CR LF.
void addLine(const QString &head, QStringView text)
{
    QString &e = errorText();
    e += head;
    e += text;
    e += QLatin1String("\r\n");
}

// "<what> at position <n> : <text>", n counting from 1.
void addPositionLine(const char *what, qsizetype position, QStringView text)
{
    addLine(QLatin1String(what) + QLatin1String(" at position ") + QString::number(position + 1) + QLatin1String(" : "),
            text);
}

bool isNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E';
}

// The character a one-letter escape stands for; 0 for any other letter.
char16_t plainEscape(char16_t c)
{
    switch (c) {
    case u'"':
    case u'\\':
    case u'/':
    case u'\'':
        return c;
    case u'b':
        return 8;
    case u'f':
        return 12;
    case u'n':
        return 10;
    case u'r':
        return 13;
    case u't':
        return 9;
    default:
        return 0;
    }
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

enum class Conversion { Ok, Mismatch, Overflow };

// Text to a double with "." as decimal point whatever the locale. The grammar
// was checked before, so what is left to find is mostly the range fault.
Conversion toDouble(const std::string &ascii, double &out)
{
    const char *first = ascii.data();
    const char *last = first + ascii.size();
    const auto r = std::from_chars(first, last, out);
    if (r.ec == std::errc() && r.ptr == last)
        return Conversion::Ok;
    // Too large, or too small to hold: the C library tells which. A value
    // too small to hold reads as zero or the nearest tiny value.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char *end = nullptr;
    out = strtod_l(first, &end, c);
    if (end != last)
        return Conversion::Mismatch;
    return std::isinf(out) ? Conversion::Overflow : Conversion::Ok;
}

// One run of the reader over a text: the position, the nesting depth and the
// stopping fault, if one is pending. Positions here count from 0.
class Reader {
public:
    Reader(const QString &text, int position)
        : s(reinterpret_cast<const char16_t *>(text.constData())), n(text.size()),
          p(std::clamp<qsizetype>(qsizetype(position) - 1, 0, text.size()))
    {
    }

    int position() const { return int(std::min<qsizetype>(p + 1, std::numeric_limits<int>::max())); }
    bool at(char16_t c) const { return p < n && s[p] == c; }

    void skip();
    Value value();
    ObjectPtr object();
    ListPtr array();
    QString string();
    Value number();
    Value boolean();
    Value null();
    QString key();

private:
    // Opens a container at its bracket; false (a stopping fault) when that
    // would nest too deep.
    bool enter();
    // Before each entry of a container: true at its closing character, moved
    // past; otherwise one optional comma is passed.
    bool closes(char16_t close);
    bool startsWith(const char *word) const;
    QStringView excerpt(qsizetype from, qsizetype length) const
    {
        return QStringView(s + from, std::min(length, n - from));
    }
    void stopWith(const char *description)
    {
        if (!stop)
            stop = description;
    }
    // A container ends on the pending fault with one line of its own.
    void stopLine(QStringView where)
    {
        addLine(QLatin1String(stop) + QLatin1String(": "), where);
    }

    const char16_t *s;
    qsizetype n;
    qsizetype p;
    int depth = 0;
    const char *stop = nullptr;
    // The characters of a string with escapes while it is read.
    QVarLengthArray<char16_t, 256> scratch;
};

void Reader::skip()
{
    // Mostly there is nothing to skip.
    if (p < n && s[p] > u')' && s[p] != u'/' && s[p] != u'*')
        return;
    bool slashSeen = false, inComment = false, inBlockComment = false;
    for (; p < n; ++p) {
        switch (s[p]) {
        case u'\r':
        case u'\n':
            if (!inBlockComment)
                slashSeen = inComment = false;
            break;
        case u' ':
        case u'\t':
        case u'(':
        case u')':
            break;
        case u'/':
            if (inBlockComment) {
                if (slashSeen)
                    slashSeen = inComment = inBlockComment = false;
            } else if (!slashSeen) {
                slashSeen = true;
                inComment = false;
            } else {
                slashSeen = false;
                inComment = true;
            }
            break;
        case u'*':
            if (!slashSeen) {
                slashSeen = true;
            } else {
                inComment = inBlockComment = true;
                slashSeen = false;
            }
            break;
        default:
            if (!inComment)
                return;
        }
    }
}

Value Reader::value()
{
    skip();
    if (p < n) {
        switch (s[p]) {
        case u'{':
            return object();
        case u'[':
            return array();
        case u'"':
        case u'\'': {
            QString text = string();
            return stop ? Value() : Value(std::move(text));
        }
        case u't':
        case u'f':
            return boolean();
        case u'n':
            return null();
        }
    }
    return number();
}

bool Reader::enter()
{
    if (depth >= MaxDepth) {
        stopWith(TooDeep);
        return false;
    }
    ++depth;
    ++p;
    return true;
}

bool Reader::closes(char16_t close)
{
    skip();
    if (at(close)) {
        ++p;
        return true;
    }
    if (at(u',')) {
        ++p;
        skip();
    }
    return false;
}

ObjectPtr Reader::object()
{
    if (!enter())
        return nullptr;
    auto map = std::make_shared<Object>();
    while (!closes(u'}')) {
        QString k = key();
        Value v = value();
        // A value that failed is not added; a container that stopped early
        // is, with what it holds.
        if (!(stop && v.isEmpty()) && !map->tryAdd(k, std::move(v)))
            stopWith(DuplicateKey);
        if (stop) {
            stopLine(k);
            break;
        }
    }
    --depth;
    return map;
}

ListPtr Reader::array()
{
    if (!enter())
        return nullptr;
    auto list = std::make_shared<List>();
    while (!closes(u']')) {
        const qsizetype itemStart = p;
        Value v = value();
        if (!stop && p == itemStart) {
            // A bad true, false or null reads nothing; going round again
            // would read it again for ever.
            stopWith(InvalidListItem);
        } else if (!(stop && v.isEmpty())) {
            list->Add(std::move(v));
        }
        if (stop) {
            stopLine(excerpt(p, 20));
            break;
        }
    }
    --depth;
    return list;
}

QString Reader::string()
{
    const char16_t delimiter = s[p++];
    // Most strings hold no escape: one copy of the span.
    const qsizetype start = p;
    while (p < n && s[p] != delimiter && s[p] != u'\\')
        ++p;
    if (p >= n || s[p] == delimiter) {
        QString out(reinterpret_cast<const QChar *>(s + start), p - start);
        if (p < n)
            ++p;
        return out; // unterminated: the rest of the text
    }
    // With escapes the characters gather in the reader's own buffer, reused
    // from string to string, and the string gets a copy of exactly what it
    // holds: room for the rest of the text would stay with every caption
    // and value kept from a packet.
    scratch.clear();
    scratch.append(s + start, p - start);
    while (p < n) {
        // The plain run up to the next escape or the end of the string.
        const qsizetype run = p;
        while (p < n && s[p] != delimiter && s[p] != u'\\')
            ++p;
        scratch.append(s + run, p - run);
        if (p >= n)
            break;
        if (s[p] == delimiter) {
            ++p;
            break;
        }
        ++p; // the backslash
        if (p >= n)
            break;
        const char16_t c = s[p];
        if (const char16_t plain = plainEscape(c)) {
            scratch.append(plain);
            ++p;
            continue;
        }
        // An unknown escape: the backslash is dropped and the character read
        // again as it stands, so it may still close the string.
        if (c != u'u')
            continue;
        // The four characters after "u" make one code unit of their
        // hexadecimal digits up to the first other character (none is 0),
        // and all four are passed, whatever they are: masters rely on a short
        // escape taking no more than its place. Fewer than four before the
        // end of the text end the escape there.
        const qsizetype end = std::min(p + 5, n);
        char16_t unit = 0;
        for (qsizetype i = p + 1; i < end; ++i) {
            const int d = hexDigit(s[i]);
            if (d < 0)
                break;
            unit = char16_t(unit * 16 + d);
        }
        scratch.append(unit);
        p = end;
    }
    return QString(reinterpret_cast<const QChar *>(scratch.data()), scratch.size());
}

Value Reader::number()
{
    skip();
    const qsizetype start = p;
    bool floating = false;
    while (p < n && isNumberChar(s[p])) {
        floating = floating || s[p] == u'.' || s[p] == u'e' || s[p] == u'E';
        ++p;
    }
    const char16_t *t = s + start;
    const qsizetype len = p - start;

    qsizetype i = 0;
    const bool negative = len > 0 && t[0] == u'-';
    if (len > 0 && (t[0] == u'+' || t[0] == u'-'))
        ++i;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < len && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i - from;
    };

    if (!floating) {
        const qsizetype intStart = i;
        if (digits() == 0 || i != len) {
            stopWith(TypeMismatch);
            return Value();
        }
        qint64 v = 0;
        for (qsizetype k = intStart; k < len; ++k) {
            v = v * 10 + (t[k] - u'0');
            if (v > qint64(std::numeric_limits<qint32>::max()) + 1) {
                stopWith(Overflow);
                return Value();
            }
        }
        v = negative ? -v : v;
        if (v > std::numeric_limits<qint32>::max()) {
            stopWith(Overflow);
            return Value();
        }
        return Value(qint32(v));
    }

    // Sign, digits with an optional point (at least one digit), then an
    // optional exponent with at least one digit: "1.", ".5" and "0.e1" read.
    qsizetype mantissa = digits();
    if (i < len && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    bool ok = mantissa > 0;
    if (ok && i < len && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < len && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        ok = digits() > 0;
    }
    if (!ok || i != len) {
        stopWith(TypeMismatch);
        return Value();
    }
    std::string ascii;
    ascii.reserve(size_t(len));
    for (qsizetype k = (len > 0 && t[0] == u'+') ? 1 : 0; k < len; ++k)
        ascii.push_back(char(t[k]));
    double d = 0;
    switch (toDouble(ascii, d)) {
    case Conversion::Ok:
        return Value(d);
    case Conversion::Mismatch:
        stopWith(TypeMismatch);
        return Value();
    case Conversion::Overflow:
        break;
    }
    stopWith(Overflow);
    return Value();
}

bool Reader::startsWith(const char *word) const
{
    qsizetype i = 0;
    for (; word[i]; ++i)
        if (p + i >= n || s[p + i] != char16_t(word[i]))
            return false;
    return true;
}

Value Reader::boolean()
{
    if (startsWith("true")) {
        p += 4;
        return Value(true);
    }
    if (startsWith("false")) {
        p += 5;
        return Value(false);
    }
    addPositionLine("Invalid Boolean", p, excerpt(p, ExcerptLength));
    return Value(false);
}

Value Reader::null()
{
    if (startsWith("null")) {
        p += 4;
        return Value::null();
    }
    addPositionLine("Invalid null value", p, excerpt(p, ExcerptLength));
    return Value();
}

QString Reader::key()
{
    skip();
    // The usual keys, "Name": and Name:, with nothing dropped: one copy of
    // the span. Anything else takes the character-by-character way below.
    const bool quoted = at(u'"');
    qsizetype q = quoted ? p + 1 : p;
    while (q < n && s[q] != u'"' && s[q] != u'\'' && s[q] != u' ' && s[q] != u'\t' && s[q] != u'\r' && s[q] != u'\n'
           && (quoted || s[q] != u':'))
        ++q;
    if (quoted ? q + 1 < n && s[q] == u'"' && s[q + 1] == u':' : q < n && s[q] == u':') {
        const qsizetype first = quoted ? p + 1 : p;
        p = quoted ? q + 2 : q + 1;
        return QString(reinterpret_cast<const QChar *>(s + first), q - first);
    }
    bool inDouble = false, inSingle = false;
    QVarLengthArray<char16_t, 64> k;
    while (p < n) {
        const char16_t c = s[p];
        if (c == u'"' || c == u'\'') {
            bool &inside = c == u'"' ? inDouble : inSingle;
            inside = !inside;
            ++p;
            if (!inside) {
                skip();
                if (!at(u':')) {
                    addPositionLine("Invalid Key", p, QStringView(k.data(), k.size()));
                    break;
                }
            }
            continue;
        }
        ++p;
        if (c == u':') {
            if (!inDouble && !inSingle)
                break;
            k.append(c);
        } else if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') {
            k.append(c);
        }
    }
    return QStringView(k.data(), k.size()).toString();
}

template <typename Result, typename Read>
Result readAt(const QString &text, int &position, Read read)
{
    Reader r(text, position);
    Result out = read(r);
    position = r.position();
    return out;
}

} // namespace

Value Parse(const QString &text)
{
    errorText().clear();
    Reader r(text, 1);
    r.skip();
    if (r.at(u'{'))
        return r.object();
    if (r.at(u'['))
        return r.array();
    errorText() = QStringLiteral("Invalid JSON");
    return Value();
}

QString ParseErrorText()
{
    return errorText();
}

Value ParseValue(const QString &text, int &position)
{
    return readAt<Value>(text, position, [](Reader &r) { return r.value(); });
}

ObjectPtr ParseObject(const QString &text, int &position)
{
    return readAt<ObjectPtr>(text, position, [](Reader &r) { return r.at(u'{') ? r.object() : nullptr; });
}

ListPtr ParseArray(const QString &text, int &position)
{
    return readAt<ListPtr>(text, position, [](Reader &r) { return r.at(u'[') ? r.array() : nullptr; });
}

QString ParseString(const QString &text, int &position)
{
    return readAt<QString>(text, position, [](Reader &r) {
        return r.at(u'"') || r.at(u'\'') ? r.string() : QString();
    });
}

Value ParseNumber(const QString &text, int &position)
{
    return readAt<Value>(text, position, [](Reader &r) { return r.number(); });
}

Value ParseBoolean(const QString &text, int &position)
{
    return readAt<Value>(text, position, [](Reader &r) { return r.boolean(); });
}

Value ParseNull(const QString &text, int &position)
{
    return readAt<Value>(text, position, [](Reader &r) { return r.null(); });
}

QString ParseKey(const QString &text, int &position)
{
    return readAt<QString>(text, position, [](Reader &r) { return r.key(); });
}

void SkipWhitespace(const QString &text, int &position)
{
    readAt<int>(text, position, [](Reader &r) {
        r.skip();
        return 0;
    });
}

} // namespace JSON
