/*
 * Implements the classic BASIC number and text rules over Qt strings. Val and the C* conversions
 * parse and round numbers: the C* functions use roundEven and a range check, and Val reads a
 * leading number, hex or octal literal. Numeric Format splits a pattern into sections with
 * splitSections and renders one with formatSection; that rounds through roundDecimal, which works
 * on the 15 significant digits that decimalDigits extracts. Date Format walks the pattern letter
 * by letter, with one flag to tell minutes from months. Failures surface as VbError with the
 * classic number, and the locale supplies the decimal and group separators.
 */
#include "settings/VbRules.h"

#include <QLocale>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <string>

namespace vb {

namespace {

// Only space, tab and line feed are skipped, so a carriage return or any other whitespace ends
// Val's number.
bool isValBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Value = 0.d1d2d3... x 10^exp10, with 15 significant digits (the precision
// the classic formatter works with, so 2.675 formats as 2.68).
void decimalDigits(double absV, std::string &digits, int &exp10)
{
    if (absV == 0.0) {
        digits = "0";
        exp10 = 1;
        return;
    }
    char buf[64];
    // "%.14e" writes one digit before the point and 14 after, which is 15 significant digits. For
    // example, 2.675 prints as "2.67500000000000e+00", although the stored double lies just below
    // it.
    std::snprintf(buf, sizeof buf, "%.14e", absV);
    const std::string s(buf);
    const auto e = s.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            digits += s[i];
    // The +1 turns d.ddd x 10^e into 0.dddd x 10^(e+1). For 2.675 this gives digits
    // "267500000000000" with exp10 = 1.
    exp10 = std::stoi(s.substr(e + 1)) + 1;
}

// Rounds half away from zero to `dec` decimals; returns integer and fraction
// digit strings (integer part without leading zeros, possibly empty).
void roundDecimal(double absV, int dec, std::string &intPart, std::string &fracPart)
{
    std::string d;
    int e = 0;
    decimalDigits(absV, d, e);
    // keep counts the significant digits that survive: those before the point plus dec. For 2.675
    // with dec 2, keep = 3; d[3] is '5', so "267" rounds up to "268" and the result is "2" and
    // "68".
    const int keep = e + dec;
    // keep < 0 means the value lies below a tenth of the last kept decimal, for example 0.0004
    // with dec 2 (e = -3). keep == 0 still rounds: 0.006 with dec 2 has e = -2 and d[0] = '6', so
    // the digits become "1" with e = -1, which gives ".01".
    if (keep < 0) {
        d.clear(); // below half of the last kept decimal: zero
        e = 1;
    } else if (keep < static_cast<int>(d.size())) {
        const bool up = d[static_cast<size_t>(keep)] >= '5';
        d.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            // The carry runs through the trailing nines. For 9.996 with dec 2, "999" becomes
            // "000", then a leading '1' is inserted and e grows to 2, giving "10" and "00".
            while (i >= 0 && d[static_cast<size_t>(i)] == '9') {
                d[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++d[static_cast<size_t>(i)];
            } else {
                d.insert(d.begin(), '1');
                ++e;
            }
        }
    }
    // Expand to a plain fixed-point text.
    intPart.clear();
    fracPart.clear();
    // Positions past the kept digits are padded with '0', as in 1e20. Negative positions (leading
    // zeros of the fraction) also give '0'.
    for (int pos = 0; pos < e; ++pos)
        intPart += pos < static_cast<int>(d.size()) ? d[static_cast<size_t>(pos)] : '0';
    for (int k = 0; k < dec; ++k) {
        const int pos = e + k;
        fracPart += (pos >= 0 && pos < static_cast<int>(d.size())) ? d[static_cast<size_t>(pos)] : '0';
    }
    // Leading zeros are stripped, so a value below 1 yields an empty integer part. formatSection's
    // '0' padding then decides whether a "0" shows.
    const auto nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Splits at ';' outside double quotes. A backslash and the character after it are kept together,
// so an escaped ';' stays within its section; the literal helper later drops the backslash.
QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// The placeholder run spans from the first to the last unquoted '0', '#', '.' or ','. The text
// before and after it becomes a literal prefix and suffix, with quotes removed and backslash
// escapes resolved.
QString formatSection(double absV, const QString &section)
{
    // Locate the placeholder run.
    int first = -1, last = -1;
    bool quoted = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    auto literal = [](const QString &s) {
        QString out;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == u'"')
                continue;
            if (s[i] == u'\\' && i + 1 < s.size()) {
                out += s[++i];
                continue;
            }
            out += s[i];
        }
        return out;
    };
    if (first < 0)
        return literal(section);
    const QString prefix = literal(section.left(first));
    const QString suffix = literal(section.mid(last + 1));
    const QString core = section.mid(first, last - first + 1);
    const int dot = core.indexOf(u'.');
    const QString intPat = dot < 0 ? core : core.left(dot);
    const QString fracPat = dot < 0 ? QString() : core.mid(dot + 1);
    const int intZeros = int(intPat.count(u'0'));
    const int fracZeros = int(fracPat.count(u'0'));
    const int fracAll = fracZeros + int(fracPat.count(u'#'));
    const bool grouping = intPat.contains(u',');

    std::string ip, fp;
    // Rounds to every fraction placeholder, then drops trailing zeros only down to the number of
    // '0's. With "0.0#", 1.5 gives fp "50", then "5", so the output is "1.5". With "0.##", the
    // value 2 gives the separator with no digits after it.
    roundDecimal(absV, fracAll, ip, fp);
    while (static_cast<int>(fp.size()) > fracZeros && !fp.empty() && fp.back() == '0')
        fp.pop_back();
    QString intText = QString::fromStdString(ip);
    // Zero-fills to the count of '0' placeholders: 5 with "000" becomes "005", and 0 with "#"
    // gives an empty integer part.
    while (intText.size() < intZeros)
        intText.prepend(u'0');
    const QLocale loc;
    // A group separator goes before every third digit counted from the right, so "1234567" becomes
    // "1,234,567" in a locale whose separator is ','. Padding zeros are grouped too.
    if (grouping && intText.size() > 3) {
        QString g;
        const QString sep = loc.groupSeparator();
        for (int i = 0; i < intText.size(); ++i) {
            if (i > 0 && (intText.size() - i) % 3 == 0)
                g += sep;
            g += intText[i];
        }
        intText = g;
    }
    QString out = prefix + intText;
    // The separator is written whenever the pattern has a '.', even when no fraction digits
    // remain.
    if (dot >= 0)
        out += DecimalSeparator() + QString::fromStdString(fp);
    return out + suffix;
}

const char *const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char *const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

} // namespace

double Val(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isValBlank(c))
            s += c;
    int i = 0;
    const int n = int(s.size());
    // After "&H" or "&O", digits of that base are read until a character is no digit of the base.
    // Reading also stops once the value exceeds 32 bits.
    if (n >= 2 && s[0] == u'&') {
        const QChar k = s[1].toUpper();
        int base = k == u'H' ? 16 : k == u'O' ? 8 : 0;
        if (base) {
            quint64 v = 0;
            int digits = 0;
            for (i = 2; i < n; ++i) {
                bool ok = false;
                const int d = QString(s[i]).toInt(&ok, base);
                if (!ok)
                    break;
                v = v * quint64(base) + quint64(d);
                ++digits;
                if (v > 0xFFFFFFFFull)
                    break;
            }
            // A bare "&H", or "&H" followed by no hex digit, gives 0.
            if (digits == 0)
                return 0;
            // Classic hex literals are 16-bit when they fit, else 32-bit.
            if (v <= 0xFFFF)
                return double(qint16(quint16(v)));
            if (v <= 0xFFFFFFFFull)
                return double(qint32(quint32(v)));
            return double(v);
        }
    }
    std::string num;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        num += char(s[i++].unicode());
    bool any = false;
    // Only ASCII digits count, since isDigit also accepts digits of other scripts. Because blanks
    // were removed first, "1 2 3" reads as 123.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        num += char(s[i++].unicode());
        any = true;
    }
    if (i < n && s[i] == u'.') {
        num += '.';
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            num += char(s[i++].unicode());
            any = true;
        }
    }
    // A bare sign, a lone ".", or text such as "&X" gives 0.
    if (!any)
        return 0;
    // E or D starts an exponent, but only one that has digits is kept. So "1.5D3" gives 1500,
    // while "1e" gives 1.
    if (i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        std::string ex = "e";
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ex += char(s[j++].unicode());
        bool expDigits = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            ex += char(s[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            num += ex;
    }
    const double v = std::strtod(num.c_str(), nullptr);
    // A text beyond the double range, such as "1e400", gives 0 instead of infinity.
    return std::isfinite(v) ? v : 0.0;
}

// Every occurrence of the locale's separator becomes ".", and any "." already in the text stays a
// decimal point. In a comma locale, "1,5" and "1.5" both read as 1.5.
double ValShown(const QString &text)
{
    const QString separator = DecimalSeparator();
    if (separator.isEmpty() || separator == QLatin1String("."))
        return Val(text);
    QString t = text;
    t.replace(separator, QStringLiteral("."));
    return Val(t);
}

QString DecimalSeparator() { return QLocale().decimalPoint(); }

// The caller's rounding mode is restored afterwards. Under to-nearest-even, 2.5 gives 2, 3.5 gives
// 4 and -2.5 gives -2.
static double roundEven(double v)
{
    // nearbyint honours the current rounding mode; the default is to-nearest-even.
    const int old = std::fegetround();
    if (old != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    if (old != FE_TONEAREST)
        std::fesetround(old);
    return r;
}

int CInt(double v)
{
    // NaN must be rejected first, because every comparison with NaN is false and it would pass the
    // range test below.
    if (std::isnan(v))
        throw VbError(6, "Overflow");
    // The range is checked after rounding, so 32767.4 converts but 32767.5 rounds to 32768 and
    // throws.
    const double r = roundEven(v);
    if (r < -32768.0 || r > 32767.0)
        throw VbError(6, "Overflow");
    return int(r);
}

qint32 CLng(double v)
{
    if (std::isnan(v))
        throw VbError(6, "Overflow");
    const double r = roundEven(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        throw VbError(6, "Overflow");
    return qint32(r);
}

quint8 CByte(double v)
{
    if (std::isnan(v))
        throw VbError(6, "Overflow");
    // -0.5 rounds to -0, which passes the r < 0 test and converts to 0.
    const double r = roundEven(v);
    if (r < 0.0 || r > 255.0)
        throw VbError(6, "Overflow");
    return quint8(r);
}

bool CBool(const QString &text)
{
    try {
        // The number is tried first, so "1" and "-3" are true and "0" is false. Only VbError from
        // CDbl is swallowed; any other exception propagates.
        return CDbl(text) != 0.0;
    } catch (const VbError &) {
    }
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw VbError(13, "Type mismatch");
}

double Fix(double v) { return std::trunc(v); }
double Int(double v) { return std::floor(v); }

double CDbl(const QString &text)
{
    // trimmed() removes all Unicode whitespace here, unlike this file's Trim, which removes spaces
    // only.
    const QString t = text.trimmed();
    const QLocale loc;
    bool ok = false;
    double v = loc.toDouble(t, &ok);
    if (!ok) {
        // The classic conversion also takes "&H" literals.
        if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
            const double h = Val(t);
            // A bare "&H" or "&O" still throws. With anything after the prefix, Val's result is
            // returned, which may be 0.
            if (h != 0 || t.size() > 2)
                return h;
        }
        throw VbError(13, "Type mismatch");
    }
    return v;
}

QString Format(double value, const QString &pattern)
{
    // No number text for these (the classic runtime never produced them).
    if (!std::isfinite(value))
        throw VbError(6, "Overflow");
    const QStringList sec = splitSections(pattern);
    // The zero section is used only when a third, non-empty section exists.
    if (value == 0.0 && sec.size() >= 3 && !sec[2].isEmpty())
        return formatSection(0.0, sec[2]);
    // The negative section receives the absolute value, and no minus sign is added: -1.5 with
    // "0.0;(0.0)" gives "(1.5)".
    if (value < 0 && sec.size() >= 2 && !sec[1].isEmpty())
        return formatSection(-value, sec[1]);
    const QString body = formatSection(std::fabs(value), sec[0]);
    // The sign follows the value and not the rounded text, so -0.001 with "0.00" gives "-0.00".
    return value < 0 ? QStringLiteral("-") + body : body;
}

QString Format(const QDateTime &t, const QString &pattern)
{
    QString out;
    const QDate d = t.date();
    const QTime tm = t.time();
    bool lastWasHour = false;
    int i = 0;
    const int n = int(pattern.size());
    // run counts how many copies of the same letter (any case) follow position i. That count
    // selects the form, for example "dd" for two digits or "dddd" for a full name.
    auto run = [&](QChar c) {
        int j = i;
        while (j < n && pattern[j].toLower() == c)
            ++j;
        return j - i;
    };
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    while (i < n) {
        const QChar c = pattern[i].toLower();
        if (c == u'd') {
            const int k = run(c);
            if (k == 1) out += QString::number(d.day());
            else if (k == 2) out += two(d.day());
            else if (k == 3) out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]).left(3);
            else out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]);
            i += k;
            lastWasHour = false;
        } else if (c == u'm') {
            const int k = run(c);
            // Minutes when right after an hour, or right before seconds.
            int j = i + k;
            while (j < n && !pattern[j].isLetter())
                ++j;
            const bool beforeSeconds = j < n && pattern[j].toLower() == u's';
            // "hh:mm" and "mm:ss" print minutes, while "dd/mm/yy" prints the month. Literal
            // characters such as ':' leave lastWasHour unchanged, which is what lets "h:mm" work.
            if (k <= 2 && (lastWasHour || beforeSeconds)) {
                out += k == 1 ? QString::number(tm.minute()) : two(tm.minute());
            } else if (k == 1) out += QString::number(d.month());
            else if (k == 2) out += two(d.month());
            else if (k == 3) out += QString::fromLatin1(kMonths[d.month() - 1]).left(3);
            else out += QString::fromLatin1(kMonths[d.month() - 1]);
            i += k;
            lastWasHour = false;
        } else if (c == u'n') {
            const int k = run(c);
            out += k == 1 ? QString::number(tm.minute()) : two(tm.minute());
            i += k;
            lastWasHour = false;
        } else if (c == u'y') {
            const int k = run(c);
            // One or two 'y's give the year modulo 100 with two digits; three or more give the
            // full year.
            if (k <= 2) out += two(d.year() % 100);
            else out += QString::number(d.year());
            i += k;
            lastWasHour = false;
        } else if (c == u'h') {
            const int k = run(c);
            out += k == 1 ? QString::number(tm.hour()) : two(tm.hour());
            i += k;
            lastWasHour = true;
        } else if (c == u's') {
            const int k = run(c);
            out += k == 1 ? QString::number(tm.second()) : two(tm.second());
            i += k;
            lastWasHour = false;
        } else {
            // Any other character, including letters such as 'a' or 'p', is copied as it stands.
            out += pattern[i];
            ++i;
        }
    }
    return out;
}

QStringList Split(const QString &text, const QString &delimiter)
{
    // An empty text gives an empty list and not one empty item. An empty delimiter returns the
    // whole text as one item.
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts);
}

QStringList Split(const QString &text, const QString &delimiter, int limit)
{
    if (limit < 0)
        return Split(text, delimiter);
    if (text.isEmpty() || limit == 0)
        return {};
    if (delimiter.isEmpty())
        return {text};
    QStringList out;
    qsizetype from = 0;
    // Splitting stops after limit - 1 pieces, so "a,b,c" with "," and a limit of 2 gives "a" and
    // "b,c".
    while (out.size() < limit - 1) {
        const qsizetype at = text.indexOf(delimiter, from);
        if (at < 0)
            break;
        out << text.mid(from, at - from);
        from = at + delimiter.size();
    }
    out << text.mid(from);
    return out;
}

QString LTrim(const QString &s)
{
    int i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    int j = int(s.size());
    while (j > 0 && s[j - 1] == u' ')
        --j;
    return s.left(j);
}

QString Trim(const QString &s) { return LTrim(RTrim(s)); }

QString UCase(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        const QChar u = c.toUpper();
        // Only mappings that stay at or below 0xFF apply. 'ÿ' (U+00FF) has the upper case U+0178,
        // so it is kept.
        if (u.unicode() <= 0xFF)
            c = u;
    }
    return out;
}

QString Mid(const QString &s, int start, int length)
{
    if (start < 1)
        throw VbError(5, "Invalid procedure call or argument");
    // Mid("abc", 2, 5) gives "bc". A start beyond the end gives "", but a start below 1 throws.
    if (start > s.size())
        return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString Left(const QString &s, int length) { return s.left(std::max(0, length)); }
QString Right(const QString &s, int length) { return s.right(std::max(0, length)); }

int InStr(int start, const QString &haystack, const QString &needle)
{
    if (start < 1)
        throw VbError(5, "Invalid procedure call or argument");
    // start may be one past the end; with an empty needle the result is start itself, so InStr(4,
    // "abc", "") gives 4.
    if (start > haystack.size() + 1)
        return 0;
    if (needle.isEmpty())
        return start;
    const auto p = haystack.indexOf(needle, start - 1);
    return p < 0 ? 0 : int(p) + 1;
}

QString Hex(qint64 v)
{
    // A negative value becomes its low 32 bits as unsigned: -1 gives "FFFFFFFF". Values below
    // -2^31 wrap in the same way.
    if (v < 0)
        v = qint64(quint32(qint32(v)));
    return QString::number(v, 16).toUpper();
}

int Asc(const QString &s)
{
    if (s.isEmpty())
        throw VbError(5, "Invalid procedure call or argument");
    // Returns the UTF-16 code unit of the first character, which is 0..255 only for single-byte
    // text.
    return s[0].unicode();
}

QString Chr(int code)
{
    // Only single-byte codes are accepted, so the result always converts back through toBytes.
    if (code < 0 || code > 255)
        throw VbError(5, "Invalid procedure call or argument");
    return QString(QChar(code));
}

} // namespace vb
