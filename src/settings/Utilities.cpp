#include "settings/Utilities.h"

#include "platform/WindowFunctions.h"
#include "settings/VbRules.h"

namespace Utilities {

namespace {
bool localeUsesDot() { return vb::Format(1.5, QStringLiteral("0.0")) == QLatin1String("1.5"); }

// The locale's decimal separator is a comma in most locales that do not use
// ".", but not in all (Arabic and Persian have their own): whichever it is
// becomes "." and back.
QString firstSeparatorToDot(QString text)
{
    if (localeUsesDot())
        return text;
    const QString separator = vb::DecimalSeparator();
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
    if (localeUsesDot())
        return text;
    QString t = text;
    t.replace(u'.', vb::DecimalSeparator());
    return t;
}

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
