#pragma once
#include "settings/VbRules.h"

#include <QString>

#include <optional>

namespace BoxNumber {

// A box's number as the dialogs read it: its leading decimal number, with
// "." or the locale's separator as decimal point (0 when there is none),
// times the scale, plus the step, rounded to a whole number with halves to
// the even neighbour. Nothing when the result does not fit a 16-bit whole
// number.
inline std::optional<int> Rounded(const QString &text, double scale = 1, int step = 0)
{
    try {
        return vb::CInt(vb::ValShown(text) * scale + step);
    } catch (const vb::VbError &) {
        return std::nullopt;
    }
}

} // namespace BoxNumber
