/*
 * Moves the notice to the group's upper right corner, 4 pixels in from the right edge, on every
 * group resize; the filter never consumes events.
 */
#include "ui/main/CornerKeeper.h"

#include <QEvent>
#include <QWidget>

CornerKeeper::CornerKeeper(QWidget *group, QWidget *notice) : QObject(group), m_notice(notice)
{
    group->installEventFilter(this);
}

bool CornerKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        auto *g = static_cast<QWidget *>(watched);
        m_notice->move(g->width() - m_notice->width() - 4, 0);
    }
    return false;
}
