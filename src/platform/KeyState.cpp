#include "platform/KeyState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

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
    return m_pressed.remove(vbKeyCode) ? short(-32767) : short(0);
}

void KeyState::notePressed(int vbKeyCode) { m_pressed.insert(vbKeyCode); }

bool KeyState::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Escape)
            notePressed(27);
        else if (k->key() >= Qt::Key_Space && k->key() <= Qt::Key_Z)
            notePressed(k->key());
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            notePressed(1);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
