#include "ui/main/BearingCorrection.h"

#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <cmath>

namespace {

// One decimal place by the correction's definition: the value formatted
// "000.0" (halves away from zero, "." as decimal point) and read back.
float oneDecimalByText(float v) { return float(vb::Val(Utilities::FormatDot(v, QStringLiteral("000.0")))); }

// The same number without the text, for every bearing line. Ten times a
// float is exact in double, so rounding it half away from zero gives the
// tenths the text shows (a float is never so close to a half that the
// formatter's 15 significant digits would tip it), and tenths / 10 is the
// double nearest that decimal, which is what reading the text gives. A
// negative value that rounds to 0 reads back as -0, as here; 0 itself (also
// -0) is formatted without a sign. Values no bearing reaches (NaN,
// infinities, a million or more) take the text path.
float oneDecimal(float v)
{
    if (!(std::fabs(v) < 1e6f))
        return oneDecimalByText(v);
    if (v == 0)
        return 0.0f;
    return float(std::round(double(v) * 10.0) / 10.0);
}

} // namespace

float BearingCorrection::Offset(double offsetTenths, float bearing)
{
    float b = float(offsetTenths / 10.0 + bearing);
    b = oneDecimal(b);
    if (b > 359.9f)
        b -= 360;
    if (b < 0)
        b += 360;
    return oneDecimal(b);
}

int BearingCorrection::OneTurn(qint64 offsetTenths)
{
    const qint64 turn = 3600;
    return int(((offsetTenths + 1799) % turn + turn) % turn - 1799);
}
