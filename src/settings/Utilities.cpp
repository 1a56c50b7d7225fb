#include "settings/Utilities.h"

#include "platform/WindowFunctions.h"
#include "settings/VbRules.h"

namespace Utilities {

namespace {
bool localeUsesDot() { return vb::Format(1.5, QStringLiteral("0.0")) == QLatin1String("1.5"); }

QString firstCommaToDot(QString text)
{
    if (localeUsesDot())
        return text;
    const auto p = text.indexOf(u',');
    if (p >= 0)
        text[p] = u'.';
    return text;
}
} // namespace

QString FormatDot(double value, const QString &pattern) { return firstCommaToDot(vb::Format(value, pattern)); }

QString FormatDot(const QDateTime &value, const QString &pattern) { return firstCommaToDot(vb::Format(value, pattern)); }

QString DotToLocal(const QString &text)
{
    if (localeUsesDot())
        return text;
    QString t = text;
    t.replace(u'.', u',');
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
