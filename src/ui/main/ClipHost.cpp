#include "ui/main/ClipHost.h"

void ClipHost::setContent(QWidget *content)
{
    m_content = content;
    content->setParent(this);
    place();
}

QSize ClipHost::sizeHint() const { return m_content ? m_content->sizeHint() : QWidget::sizeHint(); }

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
