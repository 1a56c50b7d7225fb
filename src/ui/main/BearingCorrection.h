#pragma once
#include <QString>

// The bearing corrections of the main window (antenna band offset and the
// operator's bearing offset), which the bearing path applies to every
// bearing line.
class BearingCorrection {
public:
    // offset / 10 + bearing (offset in tenths of a degree) brought to one
    // decimal place, halves away from zero; above 359.9 less 360, below 0
    // plus 360; and brought to one decimal place again. So 359.96 becomes
    // 0.0.
    static float Offset(double offsetTenths, float bearing);
    // An operator's offset in tenths of a degree brought by whole turns into
    // one turn, -1799 .. 1800 (-179.9 to +180.0 degrees): 2700 becomes -900,
    // -5000 becomes -1400, 1801 becomes -1799.
    static int OneTurn(qint64 offsetTenths);
};
