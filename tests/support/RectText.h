#pragma once
// A rectangle as a test's messages show it: "x,y wxh".
#include <QRect>
#include <QString>

#include <string>

inline std::string rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}
