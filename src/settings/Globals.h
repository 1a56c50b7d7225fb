#pragma once
#include <QString>

#include <functional>

// Program-wide state shared by the subsystems (single user-interface thread).

// Application mode: 0 normal, 1 ATC window, 2 network station.
extern int AppMode;
// Station number given after "-i".
extern int InstanceNumber;
// While set nothing is sent to the devices and the DF processor is simulated.
extern bool DemoMode;
// The DF processor reported model "VYR-7070B" (False for "VYR-7000B"); True
// when the model query fails.
extern bool IsVYR7070B;
// Set at the start of shutdown; no DF command goes out while it is set.
extern bool IsClosing;
// Set while the program moves controls itself; handlers then send nothing.
extern bool SuppressCtlEvents;
// The receiver shares the DF processor's port / the processor relays now /
// the switch is under way.
extern bool PassThruMode;
extern bool PassThruActive;
extern bool PassThruSwitching;
// Receiver control switched on (settings key "RxON").
extern bool RadioOn;
// This station's identity on the network.
extern int MyStationID;
extern QString MyStationName;

// State of the main window that the device and display classes read and
// write. The main window owns it; it lives here so that the lower layers do
// not depend on the window.
struct MainWindowState {
    // Letter code x 65536 + major x 256 + minor; &H5A0000 ("Z") without a
    // device or in demo mode.
    qint32 m_lngVYR_Revision = 0x5A0000;
    // Bearing lines being handled further up the call chain.
    int s_intProcesses = 0;
    // Busy flag of the DF command path.
    bool m_blnCommandInProgress = false;
};
MainWindowState &MainState();

// Debug trace: while a sink is installed, completed lines and events are
// written to it (DebugTrace installs it while tracing is on).
using TraceSink = std::function<void(const QString &)>;
void SetTraceSink(TraceSink sink);
bool TraceOn();
void Trace(const QString &text);

// Puts every value above back to its start-up value (tests).
void ResetGlobals();
