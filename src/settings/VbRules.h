#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The number and text rules of the classic BASIC runtime that the program's
// files, packets and labels depend on. Every conversion in the program goes
// through here so that rounding and parsing behave the same everywhere.
namespace vb {

// A run-time error with its classic number (6 Overflow, 13 Type mismatch, 5
// Invalid procedure call, ...). Error traps catch it.
struct VbError : std::runtime_error {
    VbError(int n, const char *what) : std::runtime_error(what), number(n) {}
    int number;
};

// Leading number of a text: blanks, tabs and line feeds are skipped anywhere
// in it, "&H"/"&O" prefixes read hexadecimal/octal, parsing stops at the first
// character that cannot continue the number; no number gives 0. Always "."
// as decimal point, whatever the locale.
double Val(const QString &text);

// Whole-number conversions: halves go to the even neighbour (2.5 -> 2,
// 3.5 -> 4). Out of range throws VbError 6 (Overflow).
int CInt(double v);   // -32768..32767
qint32 CLng(double v);
// 0..255, halves to the even neighbour; out of range throws VbError 6.
quint8 CByte(double v);
// Text to Boolean: a number (read as CDbl reads it) is True unless it is 0;
// the words True and False in any letter case (blanks around them allowed);
// anything else throws VbError 13 (Type mismatch).
bool CBool(const QString &text);
// Truncation toward zero, and toward minus infinity.
double Fix(double v);
double Int(double v);

// Locale-aware text to number (the locale's decimal point); a text that is
// not a number throws VbError 13 (Type mismatch).
double CDbl(const QString &text);

// Numbers the operator reads and types in boxes and labels are written with
// the locale's decimal separator (Format below) and read back with ValShown:
// the leading number as Val reads it, with the locale's decimal separator
// taken for a decimal point as well as ".". So a number comes back as it was
// written under any locale, and the operator may type either separator.
double ValShown(const QString &text);
// The locale's decimal separator, as Format writes it.
QString DecimalSeparator();

// Numeric format patterns: '0' digit, '#' optional digit, '.' decimal point,
// ',' thousands grouping, up to three sections "pos;neg;zero", other
// characters are literals. Halves round away from zero on the decimal
// digits of the value (as the classic Format does), and the decimal point is
// the locale's. NaN and infinities throw VbError 6 (Overflow).
QString Format(double value, const QString &pattern);
// Date and time patterns: d dd ddd dddd, m mm mmm mmmm (minutes right after
// h/hh), n nn, y yy yyyy, h hh, s ss, "/" and ":" literal; letters are case
// insensitive. English month and day names.
QString Format(const QDateTime &t, const QString &pattern);

// Split at every occurrence of the delimiter; "" gives an empty list, and
// adjacent delimiters give empty items.
QStringList Split(const QString &text, const QString &delimiter = QStringLiteral(" "));
// At most `limit` items, the last one keeping the rest of the text with its
// delimiters; a negative limit splits everywhere, 0 gives an empty list.
QStringList Split(const QString &text, const QString &delimiter, int limit);

// Blanks (code 32) only; tabs are kept.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);
// Upper case of single-byte text: a character whose upper-case form is no
// single-byte character stays as it is.
QString UCase(const QString &s);

// 1-based substring helpers; out-of-range parts give what exists.
QString Mid(const QString &s, int start, int length = -1);
QString Left(const QString &s, int length);
QString Right(const QString &s, int length);
// 1-based position of needle from start, 0 when absent.
int InStr(int start, const QString &haystack, const QString &needle);
inline int InStr(const QString &haystack, const QString &needle) { return InStr(1, haystack, needle); }

// Upper-case hexadecimal of a whole number (negative numbers as 32-bit).
QString Hex(qint64 v);
// Code of the first character (0..255 for single-byte text); "" throws
// VbError 5.
int Asc(const QString &s);
QString Chr(int code);

// Single-byte text: every byte is one character and back.
inline QString fromBytes(const QByteArray &b) { return QString::fromLatin1(b); }
inline QByteArray toBytes(const QString &s) { return s.toLatin1(); }

} // namespace vb
