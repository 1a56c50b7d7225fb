/*
 * Turns mouse events on the label into signals, then passes each event on to QLabel as usual.
 */
#include "platform/ClickableLabel.h"

#include <QMouseEvent>

namespace platform {

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->button());
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a left release still inside the label; pressing and then dragging off before
    // release emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace platform
