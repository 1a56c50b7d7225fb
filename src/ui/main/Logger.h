#pragma once

// What the bearing logger samples besides the main window's instruments.
namespace Logger {

// The signal-meter value the bearing display last derived from a signal
// level line (the meter needle times 10, whole number); 0 until the first.
extern int SMeterValue;

} // namespace Logger
