/*
 * Defines the program-wide flags with their start-up values, the main window state and the trace
 * sink, and puts them all back with ResetGlobals.
 */
#include "settings/Globals.h"

#include "settings/StatusLine.h"

int AppMode = 0;
int InstanceNumber = 0;
bool DemoMode = false;
bool IsVYR7070B = true;
bool IsClosing = false;
bool SuppressCtlEvents = false;
bool PassThruMode = false;
bool PassThruActive = false;
bool PassThruSwitching = false;
bool RadioOn = false;
int MyStationID = 0;
QString MyStationName;

namespace {
MainWindowState g_main;
TraceSink g_trace;
} // namespace

MainWindowState &MainState() { return g_main; }

void SetTraceSink(TraceSink sink) { g_trace = std::move(sink); }
// True only while a sink is installed; SetTraceSink with an empty function turns the trace off.
bool TraceOn() { return bool(g_trace); }
void Trace(const QString &text)
{
    if (g_trace)
        g_trace(text);
}

void ResetGlobals()
{
    AppMode = 0;
    InstanceNumber = 0;
    DemoMode = false;
    IsVYR7070B = true;
    IsClosing = false;
    SuppressCtlEvents = false;
    PassThruMode = false;
    PassThruActive = false;
    PassThruSwitching = false;
    RadioOn = false;
    MyStationID = 0;
    MyStationName.clear();
    g_main = MainWindowState{};
    g_trace = nullptr;
    // The status line's own state is reset along with these.
    StatusLine::Reset();
}
