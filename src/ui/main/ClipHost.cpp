/*
 * Lays its single content widget out from the host's top-left corner at no less than the content's
 * preferred size, so a host narrower or lower than that clips it and a larger host stretches it.
 * The minimum width the host reports is the least-width callback capped at the content's width.
 */
#include "ui/main/ClipHost.h"

#include <QEvent>

void ClipHost::setContent(QWidget *content)
{
    m_content = content;
    // Content must be non-null; it is re-parented before place() so that the geometry set there is
    // relative to this host.
    content->setParent(this);
    place();
}

void ClipHost::setLeastWidth(std::function<int()> leastWidth)
{
    m_leastWidth = std::move(leastWidth);
    updateGeometry();
}

QSize ClipHost::sizeHint() const { return m_content ? m_content->sizeHint() : QWidget::sizeHint(); }

QSize ClipHost::minimumSizeHint() const
{
    if (!m_content)
        return QWidget::minimumSizeHint();
    const QSize whole = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    // Contents 600 wide with a callback giving 400 report a minimum width of 400; a callback
    // giving 800 reports 600.
    return {m_leastWidth ? qMin(m_leastWidth(), whole.width()) : whole.width(), whole.height()};
}

// The contents' layout asks here when their size hint has changed; the
// window's least size may change with it.
bool ClipHost::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        place();
        // updateGeometry makes the window's layout ask the hints again.
        updateGeometry();
    }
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
    // Each side is the larger of the content's hint and the host's size.
    m_content->setGeometry(0, 0, qMax(hint.width(), width()), qMax(hint.height(), height()));
}
