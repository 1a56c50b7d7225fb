#include "ui/main/ClipHost.h"

#include <QEvent>

void ClipHost::setContent(QWidget *content)
{
    m_content = content;
    content->setParent(this);
    place();
}

QSize ClipHost::sizeHint() const { return m_content ? m_content->sizeHint() : QWidget::sizeHint(); }

// The contents' layout asks here when their size hint has changed.
bool ClipHost::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void ClipHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ClipHost::place()
{
    if (!m_content)
        return;
    const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    m_content->setGeometry(0, 0, qMax(hint.width(), width()), qMax(hint.height(), height()));
}
