#include "platform/KeyState.h"

#include "platform/X11Keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

int KeyState::VbKeyCode(const QKeyEvent *k)
{
    const int key = k->key();
    // Digits of the number pad have key codes of their own.
    if ((k->modifiers() & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    if (key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    return 0;
}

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

std::optional<bool> KeyState::keyboardSaysDown(int vbKeyCode) const
{
    if (m_keyboard)
        return m_keyboard(vbKeyCode);
    const auto native = m_nativeCodes.constFind(vbKeyCode);
    return native == m_nativeCodes.cend() ? std::nullopt : x11KeyDown(*native);
}

bool KeyState::isDown(int vbKeyCode) const
{
    if (m_keyboardHeld.contains(vbKeyCode))
        if (const std::optional<bool> down = keyboardSaysDown(vbKeyCode))
            return *down;
    return m_down.contains(vbKeyCode);
}

short KeyState::query(int vbKeyCode)
{
    const bool pressed = m_pressed.remove(vbKeyCode);
    if (isDown(vbKeyCode))
        return pressed ? DownAndPressed : Down;
    return pressed ? PressedButUp : Up;
}

void KeyState::notePressed(int vbKeyCode)
{
    m_down.insert(vbKeyCode);
    m_pressed.insert(vbKeyCode);
}

void KeyState::noteReleased(int vbKeyCode) { m_down.remove(vbKeyCode); }

void KeyState::setKeyboardQuery(KeyboardQuery q) { m_keyboard = std::move(q); }

void KeyState::releaseAll()
{
    m_down.clear();
    m_keyboardHeld.clear();
}

bool KeyState::noteKeyEvent(const QKeyEvent *k)
{
    // A held key repeats as release and press pairs; it stays down all the
    // while and was pressed once.
    if (k->isAutoRepeat())
        return false;
    const int code = VbKeyCode(k);
    if (code == 0)
        return true;
    if (k->nativeScanCode() != 0)
        m_nativeCodes.insert(code, k->nativeScanCode());
    if (k->type() == QEvent::KeyPress) {
        // The press of a repeat whose release came on its own: the key is
        // still held, or it was let go before the press came (the keyboard
        // has judged the release).
        const auto released = m_releasedAt.constFind(code);
        if (k->timestamp() != 0 && released != m_releasedAt.cend() && *released == k->timestamp() && m_keyboardHeld.contains(code))
            return false;
        notePressed(code);
        // The keyboard speaks for a key it holds down at its press; a key
        // event sent by another program (which moves no key) has only the
        // events to go by.
        if (keyboardSaysDown(code).value_or(false))
            m_keyboardHeld.insert(code);
        else
            m_keyboardHeld.remove(code);
        return true;
    }
    m_releasedAt.insert(code, k->timestamp());
    // The release of a repeat that came without its press.
    if (m_keyboardHeld.contains(code) && keyboardSaysDown(code).value_or(false))
        return false;
    noteReleased(code);
    return true;
}

bool KeyState::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        noteKeyEvent(static_cast<QKeyEvent *>(event));
        break;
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
