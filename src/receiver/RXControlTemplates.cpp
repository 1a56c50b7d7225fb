// Templates and reply patterns: filling a value into a command template,
// the two macros, and finding a reply pattern in received text.
#include "receiver/RXControl.h"
#include "receiver/RXControlTemplates.h"

#include "settings/ReceiverConfig.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <QStringView>

namespace {

using namespace RXTemplates;

bool hasMacro(const QString &text) { return text.contains(FreqDataMacro) || text.contains(ModeDataMacro); }

// Marker form: every run of the marker letter takes the value once per full
// value length it holds; what is left of a run, and any other marker letter,
// goes. A value that fits no run would leave a different command behind (a
// set turning into a query), so that is refused, as is an empty value.
std::optional<QString> fillMarker(const QString &t, const QString &value, QChar marker)
{
    const qsizetype valueLength = value.size();
    if (valueLength == 0)
        return std::nullopt;
    QString out;
    out.reserve(t.size() + valueLength);
    qsizetype placed = 0;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] != marker) {
            out += t[i++];
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && t[j] == marker)
            ++j;
        for (qsizetype k = (j - i) / valueLength; k > 0; --k) {
            out += value;
            ++placed;
        }
        i = j;
    }
    if (placed == 0)
        return std::nullopt;
    // A marker letter inside the value goes too, as every remaining one does.
    out.remove(marker);

    const qsizetype h = out.indexOf(DecToHexTag);
    if (h >= 0) {
        const QString digits = out.mid(h + DecToHexTag.size(), 3);
        if (digits.size() != 3)
            return std::nullopt;
        int n = 0;
        for (QChar c : digits) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            n = n * 10 + (c.unicode() - u'0');
        }
        const QString hex = QString::number(n, 16).toUpper().rightJustified(2, u'0').right(2);
        out.replace(h, DecToHexTag.size() + 3, hex);
    }
    return out;
}

// Packed-BCD form: "&bcd", pairs of capital letters, "&" as the template's
// last character. Each letter names a character of the value (A = first);
// each pair becomes one byte, high nibble first. Every byte is placed
// directly, so a byte of any value (0xAA too) stays where it belongs.
std::optional<QString> fillBcd(const QString &t, const QString &value)
{
    const qsizetype p = t.indexOf(BcdTag);
    const qsizetype q = t.indexOf(u'&', p + BcdTag.size());
    if (p < 0 || q < 0 || q != t.size() - 1)
        return std::nullopt;
    const QStringView letters = QStringView(t).mid(p + BcdTag.size(), q - p - BcdTag.size());
    if (letters.isEmpty() || letters.size() % 2 != 0)
        return std::nullopt;
    QString out = t.left(p);
    for (qsizetype i = 0; i < letters.size(); i += 2) {
        int nibble[2];
        for (int k = 0; k < 2; ++k) {
            const QChar letter = letters[i + k];
            if (letter < u'A' || letter > u'Z')
                return std::nullopt;
            const int at = letter.unicode() - u'A';
            if (at >= value.size())
                return std::nullopt;
            bool hex = false;
            nibble[k] = QStringView(value).mid(at, 1).toInt(&hex, 16);
            if (!hex)
                return std::nullopt;
        }
        out += QChar(char16_t(nibble[0] * 16 + nibble[1]));
    }
    return out;
}

} // namespace

std::optional<QString> RXControl::FillTemplate(const QString &cmdTemplate, const QString &value, const QString &marker)
{
    const bool hasBcd = cmdTemplate.contains(BcdTag);
    const bool markerIn = !marker.isEmpty() && cmdTemplate.contains(marker);
    if (markerIn || !hasBcd) {
        if (!markerIn || hasBcd || marker.size() != 1)
            return std::nullopt;
        return fillMarker(cmdTemplate, value, marker[0]);
    }
    return fillBcd(cmdTemplate, value);
}

std::optional<QString> RXControl::ExpandCmdMacros(const QString &command)
{
    const bool freq = command.contains(FreqDataMacro);
    const bool mode = command.contains(ModeDataMacro);
    if (!freq && !mode)
        return command;

    const RadioDef *r = radio();
    QString out = command;
    bool ok = r != nullptr;
    // One level only: a macro whose data holds a macro again would expand
    // without end.
    if (ok && freq) {
        std::optional<QString> data;
        if (!hasMacro(r->FreqSetData) && r->FreqMultiplier > 0) {
            try {
                const QString text = Utilities::FormatDot(CoarseFreq(CurF) * r->FreqMultiplier, r->FreqFormat);
                data = FillTemplate(r->FreqSetData, text, QString(FreqMarker));
            } catch (const vb::VbError &) {
                data.reset();
            }
        }
        ok = data.has_value();
        if (ok)
            out.replace(FreqDataMacro, *data);
    }
    if (ok && mode) {
        const int row = qMax(0, RadioOpModeIndex());
        ok = row < int(r->RadioMode.size()) && std::size_t(r->RadioMode[row].Mode) < r->ModeVal.size();
        if (ok) {
            const QString &setData = r->ModeVal[r->RadioMode[row].Mode].SetData;
            ok = !hasMacro(setData);
            if (ok)
                out.replace(ModeDataMacro, setData);
        }
    }
    if (!ok) {
        report(4);
        return std::nullopt;
    }
    return out;
}

std::optional<QString> RXControl::FormatCmdData(const QString &cmdTemplate, const QString &value, const QString &marker)
{
    const std::optional<QString> expanded = ExpandCmdMacros(cmdTemplate);
    if (!expanded)
        return std::nullopt; // reported there
    std::optional<QString> filled = FillTemplate(*expanded, value, marker);
    if (!filled)
        report(4);
    return filled;
}

int RXControl::MatchedLength(const QString &pattern)
{
    qsizetype lead = 0;
    while (lead < pattern.size() && pattern[lead] == Wildcard)
        ++lead;
    return int(pattern.size() - lead);
}

int RXControl::CorrectSyntax(const QString &data, const QString &pattern)
{
    const int length = MatchedLength(pattern);
    if (length == 0)
        return 0;
    const QStringView p = QStringView(pattern).right(length);
    const QChar first = p[0];
    const QChar *d = data.constData();
    const qsizetype last = data.size() - length; // last start that leaves room
    for (qsizetype i = data.indexOf(first); i >= 0 && i <= last; i = data.indexOf(first, i + 1)) {
        qsizetype k = 1;
        while (k < length && (p[k] == Wildcard || p[k] == d[i + k]))
            ++k;
        if (k == length)
            return int(i + 1);
    }
    return 0;
}

QString RXControl::ASCIItoHexText(const QString &text)
{
    QString out;
    out.reserve(text.size() * 5);
    for (QChar c : text)
        out += QStringLiteral(" &h") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    return out;
}
