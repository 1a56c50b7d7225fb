/*
 * Keeps the program's one status line and receiver light in a single static State and paints every
 * registered label and lamp from it. ShowStatusMsg looks a code up in the message table, may
 * prefix the clock time, updates caption and colour, may draw the light red, traces the code and
 * restarts the main window's clear timer. Code 6 returns before any of that, code 18 shows an
 * advisory box instead of a caption, code 3 ends the program, code 19 raises the hold hook, and
 * code 23 is not captioned in AppMode 2. Windows may register before or after messages arrive,
 * because each install paints from the stored state at once.
 */
#include "settings/StatusLine.h"

#include "platform/AngularGauge.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/StatusLight.h"
#include "settings/DebugTrace.h"
#include "settings/Globals.h"
#include "settings/Utilities.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace StatusLine {

namespace {

// Sentinel meaning "leave the labels' colour as it is"; showCaption skips the colour update on it,
// and no BGR colour from 0 to 0xFFFFFF equals -1.
constexpr qint32 Kept = -1;

// Timed rows get an "hh:mm:ss> " prefix; redLight rows also draw the receiver light red.
struct Message {
    int code;
    const char *text;
    bool timed;
    qint32 color; // Kept: the labels keep their colour
    bool redLight;
};

// The coded messages. Codes 3, 6, 18 and 23 have further handling below.
constexpr Message Messages[] = {
    {1, "COM port error.", true, Black, true},
    {2, "Err reading .ini file.", true, Kept, false},
    {3, "Err no radio config. in .ini file.", true, Black, false},
    {4, "Err corrupted data in Receiver.ini.", true, Black, false},
    {5, "Err communicating with radio.", true, Black, true},
    {7, "Err reading memory bank file.", true, Black, false},
    {8, "Frequency entered err.", true, Black, false},
    {9, "Name entered err.", true, Black, false},
    {10, "Channel number err.", true, Black, false},
    {11, "Radio not responding.", true, Black, false},
    {12, "Err setting mem. ch. to radio.", true, Black, false},
    {13, "Error - current ch. list is write protected - change selection.", true, Red, false},
    {14, "Channel erased.", false, Black, false},
    {15, "Channel written succesfully.", false, Black, false},
    {16, "Error - cannot find receiver.", true, Red, true},
    {17, "Error - Unknown Op. Mode received from radio.", true, Red, false},
    {19, "Warning - frequency outside DF antenna range.", true, Orange, false},
    {20, "Error - frequency outside receiver range.", true, Red, false},
    {21, "Error - Multiple OpModeFiles found.", true, Red, false},
    {22, "Demo Mode in progress.", false, Red, false},
    {23, "VoskNet Configuration Error.", false, Red, false},
    // A lost serial port works again; the light is left to what the device
    // answers next.
    {PortReopened, "COM port reopened.", true, Black, false},
    {99, "Overflow!!!", true, Kept, false},
};
// Used for any code the table lacks, e.g. 42 shows a time-stamped "Unknown Error." and keeps the
// current colour.
const Message Unknown{0, "Unknown Error.", true, Kept, false};

// Linear search where the first match wins, so a duplicate code would hide its later rows.
const Message &lookup(int code)
{
    for (const Message &m : Messages)
        if (m.code == code)
            return m;
    return Unknown;
}

// lightDrawn stays false until DrawRXStatusLight runs, so the lamp is cleared rather than filled
// with colour 0; the QPointers turn null when their widget is destroyed.
struct State {
    QString text = InitialText;
    qint32 fore = Black;
    qint32 light = 0;
    bool lightDrawn = false;
    int restarts = 0;
    QPointer<QLabel> mainLabel, atcLabel;
    QPointer<platform::StatusLight> mainLight, atcLight;
    QPointer<QTimer> timeout;
    ProgramMessageBox msgBox;
    std::function<void()> antRangeHold;
    std::function<void()> bwAdvisory;
};

// Function-local static, built on first use, so messages raised before any window registers are
// kept.
State &state()
{
    static State s;
    return s;
}

// Text and palette are only set when they differ, so repeated messages cause no needless updates.
void paintLabel(QLabel *label)
{
    if (!label)
        return;
    const State &s = state();
    if (label->text() != s.text)
        label->setText(s.text);
    QPalette pal = label->palette();
    const QColor c = platform::AngularGauge::fromBgr(s.fore);
    if (pal.color(QPalette::WindowText) != c) {
        pal.setColor(QPalette::WindowText, c);
        label->setPalette(pal);
    }
}

void paintLight(platform::StatusLight *light)
{
    if (!light)
        return;
    const State &s = state();
    if (s.lightDrawn)
        light->setFillColor(s.light);
    else
        light->clear();
}

// State is updated before the labels, so a label registered later still picks up this caption.
void showCaption(const QString &text, qint32 color)
{
    State &s = state();
    s.text = text;
    if (color != Kept)
        s.fore = color;
    paintLabel(s.mainLabel);
    paintLabel(s.atcLabel);
}

} // namespace

// Painting from the stored state at once makes earlier messages and light colours appear on the
// new window.
void InstallMainWindow(QLabel *statusDisp, platform::StatusLight *rxStatusLight, QTimer *statusTimeout)
{
    State &s = state();
    s.mainLabel = statusDisp;
    s.mainLight = rxStatusLight;
    s.timeout = statusTimeout;
    paintLabel(statusDisp);
    paintLight(rxStatusLight);
}

void InstallATCWindow(QLabel *statusDisp, platform::StatusLight *rxStatusLight)
{
    State &s = state();
    s.atcLabel = statusDisp;
    s.atcLight = rxStatusLight;
    paintLabel(statusDisp);
    paintLight(rxStatusLight);
}

// An empty box makes code 18 fall back to platform::MsgBox.
void SetProgramMessageBox(ProgramMessageBox box) { state().msgBox = std::move(box); }
void SetAntRangeCheckHoldHook(std::function<void()> hook) { state().antRangeHold = std::move(hook); }
void SetBWAdvisoryShownHook(std::function<void()> hook) { state().bwAdvisory = std::move(hook); }

QString Text() { return state().text; }
qint32 ForeColor() { return state().fore; }
qint32 LightColor() { return state().light; }
bool LightDrawn() { return state().lightDrawn; }
int TimeoutRestarts() { return state().restarts; }

// A fresh State drops widgets, timer, hooks, message box and restart count; the widgets themselves
// are left as they are.
void Reset()
{
    State &s = state();
    s = State{};
}

} // namespace StatusLine

namespace Utilities {

// lightDrawn stays true from here until Reset, so later installs fill their lamp with this colour.
void DrawRXStatusLight(qint32 bgr)
{
    using namespace StatusLine;
    State &s = state();
    s.light = bgr;
    s.lightDrawn = true;
    paintLight(s.mainLight);
    paintLight(s.atcLight);
}

void ShowStatusMsg(int code) { ShowStatusMsg(code, QString()); }

void ShowStatusMsg(int code, const QString &errorDescription)
{
    using namespace StatusLine;
    State &s = state();
    // Each resend of the receiver retry reports this code: it must not keep
    // the line alive or fill the trace.
    if (code == 6)
        return;

    if (code == 18) {
        const QString prompt = QStringLiteral(
            "Caution - Selected VYR IF Bandwidth is much wider than selected receiver RX Mode IF Bandwidth.");
        const QString title = QStringLiteral("Advisory Message");
        if (s.msgBox)
            s.msgBox(prompt, platform::vbExclamation, title);
        else
            platform::MsgBox(prompt, platform::vbExclamation, title);
        if (s.bwAdvisory)
            s.bwAdvisory();
    } else {
        const Message &m = lookup(code);
        const QString text = QString::fromLatin1(m.text);
        // A hidden code 23 is still traced and still restarts the timer below.
        const bool shown = !(code == 23 && AppMode == 2); // a station reports this to its master instead
        if (shown) {
            QString caption = text;
            // Code 14 is untimed and shows just "Channel erased."; a timed code gets the time as
            // hh:mm:ss, then "> ", then the text.
            if (m.timed)
                caption = FormatDot(platform::clock().now(), QStringLiteral("hh:mm:ss")) + QStringLiteral("> ") + text;
            showCaption(caption, m.color);
        }
        // Only codes 1, 5 and 16 are marked red-light.
        if (m.redLight)
            DrawRXStatusLight(LightRed);
        // The caption is already shown by this point; the box goes to platform::MsgBox directly,
        // never to the program message box.
        if (code == 3) {
            platform::MsgBox(QStringLiteral("Err no radio configuration in INI file"), platform::vbOKOnly);
            // A start-up that cannot go on ends as a failure, as every other
            // unusable setting does.
            platform::EndProgram(1);
        }
        if (code == 19 && s.antRangeHold)
            s.antRangeHold();
    }

    // Codes from 100 up trace the caller's description; lower codes trace the current caption,
    // which after code 18 or a hidden 23 is the previous one.
    DebugTrace::StatusMessage(code, code >= 100 ? errorDescription : s.text);
    // In DemoMode this green draw follows any red one, so the light ends green.
    if (DemoMode)
        DrawRXStatusLight(LightGreen);
    // Counted even when no timer is registered.
    ++s.restarts;
    // Stop then start runs the countdown again from its full interval.
    if (s.timeout) {
        s.timeout->stop();
        s.timeout->start();
    }
}

// Sets only the text: the colour is kept, and there is no time stamp, trace or timer restart.
void SetStatusText(const QString &text) { StatusLine::showCaption(text, StatusLine::Kept); }

} // namespace Utilities
