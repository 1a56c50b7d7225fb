/*
 * Holds operator input off the windows that existed when the object was made, through an event
 * filter installed on the whole application. The constructor takes a snapshot of the top-level
 * widgets as QPointers, so a window destroyed later reads as null and matches nothing.
 * eventFilter() swallows input events and close-box requests aimed at any widget inside those
 * windows. The destructor gives back the cursor.
 */
#include "platform/HeldWindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

bool isInput(const QEvent *event)
{
    // Only these event kinds count as operator input; paint, resize, timer and show events pass as
    // usual.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

HeldWindows::HeldWindows()
{
    // A window opened after this point is not in the list, so it stays usable.
    for (QWidget *w : QApplication::topLevelWidgets())
        m_windows << w;
    qApp->installEventFilter(this);
    // Overrides stack in Qt, so this must be paired with the restore in the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HeldWindows::~HeldWindows()
{
    QApplication::restoreOverrideCursor();
}

bool HeldWindows::held(const QObject *target, const QEvent *event) const
{
    const auto *widget = qobject_cast<const QWidget *>(target);
    // A menu entry's own shortcut goes to the entry, not to a window.
    if (!widget)
        return event->type() == QEvent::Shortcut;
    const QWidget *window = widget->window();
    // Matches by the target's top-level window, so a held window's child controls are held as
    // well.
    return std::any_of(m_windows.cbegin(), m_windows.cend(), [window](const QPointer<QWidget> &w) { return w.data() == window; });
}

bool HeldWindows::eventFilter(QObject *watched, QEvent *event)
{
    // The close box is the window system's request; the program closing a
    // window of its own is no input.
    const bool closeBox = event->type() == QEvent::Close && event->spontaneous();
    if ((closeBox || isInput(event)) && held(watched, event)) {
        // Returning true keeps the event from its target; for a close request, the ignore also
        // leaves the window open.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
