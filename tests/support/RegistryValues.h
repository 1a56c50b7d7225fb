#pragma once
#include <QString>
#include <QtGlobal>

// Whole-number values under the program's settings key, as a test stores and
// reads them.
void putRegLong(const QString &name, qint32 value);
qint32 regLong(const QString &name); // 0 when absent
