#pragma once

// What the bearing logger samples of the bearing path, apart from the
// receiver frequency.
namespace Logger {

// The signal-meter value the bearing display last derived from a signal
// level line (the meter needle times 10, whole number); 0 until the first.
extern int SMeterValue;
// The bearing (degrees) and magnitude (0..1) of the main window's bearing
// gauge as the bearing display or the demo last set them; the display's
// freeze stops the gauge, not these.
extern double BearingValue;
extern double MagnitudeValue;

} // namespace Logger
