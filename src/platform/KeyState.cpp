#include "platform/KeyState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

namespace {

// The key code the program knows a key by; 0 for keys it does not ask for.
int vbKeyCode(const QKeyEvent *k)
{
    if (k->key() == Qt::Key_Escape)
        return 27;
    if (k->key() >= Qt::Key_Space && k->key() <= Qt::Key_Z)
        return k->key();
    return 0;
}

} // namespace

KeyState &KeyState::instance()
{
    static KeyState k;
    return k;
}

void KeyState::install()
{
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

short KeyState::query(int vbKeyCode)
{
    const bool pressed = m_pressed.remove(vbKeyCode);
    if (m_down.contains(vbKeyCode))
        return pressed ? DownAndPressed : Down;
    return pressed ? PressedButUp : Up;
}

void KeyState::notePressed(int vbKeyCode)
{
    m_down.insert(vbKeyCode);
    m_pressed.insert(vbKeyCode);
}

void KeyState::noteReleased(int vbKeyCode) { m_down.remove(vbKeyCode); }

void KeyState::releaseAll() { m_down.clear(); }

bool KeyState::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *k = static_cast<QKeyEvent *>(event);
        // A held key repeats as release and press pairs; it stays down all
        // the while and was pressed once.
        const int code = k->isAutoRepeat() ? 0 : vbKeyCode(k);
        if (code == 0)
            break;
        if (event->type() == QEvent::KeyPress)
            notePressed(code);
        else
            noteReleased(code);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            notePressed(1);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            noteReleased(1);
        break;
    case QEvent::ApplicationDeactivate:
        releaseAll();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
