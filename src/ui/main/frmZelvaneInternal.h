#pragma once
// Helpers shared by the main window's source files (one class, split by
// concern): light colours, the deferred-action codes, the event pump and the
// error boundary of control events (also used by the setup dialogs' entries
// on the window), and the texts of the settings labels (also their dialogs').
#include "settings/ErrorTrap.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/VbRules.h"

#include <QCoreApplication>
#include <QMap>
#include <QRadioButton>
#include <QRect>
#include <QString>

#include <exception>
#include <utility>

class frmZelvane;

namespace zelvane {

// A model reply whose firmware text cannot be read is asked again this many
// times before the operator is offered the communication-error prompt.
inline constexpr int UnreadableFirmwareTries = 3;

// Least widths of the two status boxes, in pixels: the user message box
// keeps room for a time and a short message beside a network status of any
// length.
inline constexpr int StatusDispMinWidth = 200;
inline constexpr int TxtStatusMinWidth = 160;

inline constexpr qint32 LightYellow = 0xFFFF;
inline constexpr qint32 LightGreen = 0xFF00;
inline constexpr qint32 LightRed = 0xFF;

// Action codes of the deferred-action queue.
enum ActionCode {
    ActAntBand = 0,
    ActAntCheck = 1,
    ActAveraging = 2,
    ActBandwidth = 3,
    ActDFOperMode = 5,
    ActOpMode = 7,
    ActTrackHold = 8,
    ActVideoAtten = 9,
    ActVideoGain = 10,
    ActStatus = 11,
    ActFineTune = 13,
};

inline void pumpOnce()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <class F, class... A>
inline void call(const F &f, A &&...a)
{
    if (f)
        f(std::forward<A>(a)...);
}

// Runs a control event's handler, or one statement of a sequence that goes
// on past a failing statement: a run-time error goes to the error hook and
// the program goes on. The end of the program is no failure.
template <class F>
inline void skipOnError(const char *place, F &&statement)
{
    ErrorTrap::Logged(QString::fromLatin1(place), std::forward<F>(statement));
}

// Connects a control's signal to its handler, run through the error
// boundary, while the guard allows it.
template <class Sender, class Signal, class Guard, class Body>
inline void onEvent(QObject *receiver, Sender *sender, Signal signal, const char *place, Guard guard, Body body)
{
    QObject::connect(sender, signal, receiver, [place, guard, body] {
        if (guard())
            skipOnError(place, body);
    });
}

inline QString mainIni(const char *key) { return Store::ReadINI(Store::MainSettingsFile, QLatin1String(key), true); }

// The numbers of the two settings labels (tenths of a degree, of a second)
// as the labels and the dialogs they open show them, and the captions.
inline QString offsetText(int tenths) { return vb::Format(tenths / 10.0, QStringLiteral("+##0.0;-##0.0;0.0")); }
inline QString averagingText(int tenths) { return vb::Format(tenths / 10.0, QStringLiteral("#0.0")); }
inline QString offsetCaption(int tenths) { return QStringLiteral("Ofs ") + offsetText(tenths); }
inline QString averagingCaption(int tenths) { return QStringLiteral("Avg ") + averagingText(tenths); }

// An option group the operator may change: every option enabled.
inline bool allEnabled(const QMap<int, QRadioButton *> &group)
{
    for (QRadioButton *b : group)
        if (!b->isEnabled())
            return false;
    return true;
}

} // namespace zelvane
