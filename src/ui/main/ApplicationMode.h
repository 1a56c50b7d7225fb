#pragma once
#include <QString>

#include <functional>

// The three arrangements of the program's windows (0 the operator's main
// window, 1 the ATC display, 2 the network station parked off-screen), the
// ATC window's bearing mirrors, the keyboard focus's resting place and the
// search for the master application's window.
namespace ApplicationMode {

// The ATC window's unlock password (empty: none) and picture path (empty:
// none), from the main settings file.
extern QString ATCMODE_Password;
extern QString ATCMODE_Picture;

void LoadATCModeSettings();
// Arranges the windows for mode 0, 1 or 2; any other value changes nothing.
void SetApplicationMode(int mode);
// A top-level window with exactly this title exists. Where the platform
// cannot list windows the answer is True (a network station would otherwise
// end itself), and that is said once.
bool IsWindowOpen(const QString &title);
// Where the one note about a platform that cannot list windows goes (the
// network link's status line once it runs; standard error before).
void SetWindowSearchReporter(std::function<void(const QString &)> report);
// Writes a bearing (degrees) into the ATC window's numeric label and gauge,
// as a bearing from the station (QDR) or its reciprocal (QDM).
void ShowATCBearingText(float bearing);
void ShowATCBearingGauge(float bearing);
// The text and gauge value of a bearing under the QDR/QDM choice.
QString ATCBearingText(float bearing, bool qdm);
float ATCBearing(float bearing, bool qdm);
// Gives the keyboard focus back to the key-catching light of the window in
// use, so that the arrow keys keep tuning.
void ParkFocus();

// Back to the start-up values (tests).
void Reset();

} // namespace ApplicationMode
