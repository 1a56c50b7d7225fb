#pragma once
#include <QString>
#include <QtGlobal>

#include <functional>

class QLabel;
class QTimer;
namespace platform {
class StatusLight;
}

// The program's one status line, shown on the main window and on the ATC
// window, with the receiver status light beside it. The text, its colour and
// the light are kept here, so messages raised before a window exists (or
// while it is hidden) are not lost; each window registers its label and lamp
// when it is created and is brought up to date at once. Widgets are watched,
// so a window that goes away simply stops being written.
namespace StatusLine {

// Design text of the status label.
inline const QString InitialText = QStringLiteral("Status Ok!");

// Colours (Windows BGR) of the message table.
constexpr qint32 Black = 0x000000;
constexpr qint32 Red = 0x0000FF;
constexpr qint32 Orange = 0x0080FF;
constexpr qint32 LightRed = 0x0000FF;
constexpr qint32 LightGreen = 0x00FF00;
constexpr qint32 LightYellow = 0x00FFFF;

// The code that says a serial port lost to an error has been opened again
// (the counterpart of code 1, "COM port error.").
constexpr int PortReopened = 24;

// Registration by the windows. The main window also hands over its
// StatusTimeout timer, which is restarted by every shown message.
void InstallMainWindow(QLabel *statusDisp, platform::StatusLight *rxStatusLight, QTimer *statusTimeout);
void InstallATCWindow(QLabel *statusDisp, platform::StatusLight *rxStatusLight);

// Seams for state owned by higher layers.
// The program-wide message box (shown here, or sent to the paired master in
// network-station mode); returns the button pressed. Without one the box is
// shown locally.
using ProgramMessageBox = std::function<int(const QString &prompt, int flags, const QString &title)>;
void SetProgramMessageBox(ProgramMessageBox box);
// Raise AntRangeCheckHold (frequency outside the DF antenna range).
void SetAntRangeCheckHoldHook(std::function<void()> hook);
// Raise BWAdvisoryShown (the bandwidth advisory has been shown).
void SetBWAdvisoryShownHook(std::function<void()> hook);

// What the status line shows now.
QString Text();
qint32 ForeColor();
// Receiver light: last colour drawn, and whether it was drawn at all.
qint32 LightColor();
bool LightDrawn();
// How often the clear timer was restarted (tests see code 6 leave it alone).
int TimeoutRestarts();

// Back to the start-up state; registrations and hooks are dropped.
void Reset();

} // namespace StatusLine
