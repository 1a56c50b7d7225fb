#include "settings/Utilities.h"

#include "platform/WindowFunctions.h"
#include "settings/VbRules.h"

namespace Utilities {

namespace {
// The locale's decimal separator when it is not "." (nothing to change
// then), else empty. It is a comma in most such locales, but not in all
// (Arabic and Persian have their own): whichever it is becomes "." and back.
QString separatorOtherThanDot()
{
    QString separator = vb::DecimalSeparator();
    if (separator == QLatin1String("."))
        separator.clear();
    return separator;
}

QString firstSeparatorToDot(QString text)
{
    const QString separator = separatorOtherThanDot();
    const auto p = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (p >= 0)
        text.replace(p, separator.size(), QStringLiteral("."));
    return text;
}
} // namespace

QString FormatDot(double value, const QString &pattern) { return firstSeparatorToDot(vb::Format(value, pattern)); }

QString FormatDot(const QDateTime &value, const QString &pattern) { return firstSeparatorToDot(vb::Format(value, pattern)); }

QString DotToLocal(const QString &text)
{
    const QString separator = separatorOtherThanDot();
    if (separator.isEmpty())
        return text;
    QString t = text;
    t.replace(u'.', separator);
    return t;
}

double FileNumber(const QString &text) { return vb::CDbl(DotToLocal(text)); }

bool IsNumKey(int keyCode) { return keyCode == 8 || keyCode == 46 || (keyCode >= 48 && keyCode <= 57); }

QString StrToHex(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text)
        out += vb::Right(QStringLiteral("00") + vb::Hex(c.unicode() & 0xFF), 2);
    return out;
}

int GetNonClientHeight(const QWidget *window) { return platform::nonClientHeight(window); }

} // namespace Utilities
