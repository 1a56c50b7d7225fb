#include "ui/main/WholeText.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Where the label draws its one line of plain text: its contents, less the
// margin and the indent on the side the text is aligned to (a framed label
// without an indent of its own keeps half an "x" there).
QRect textRect(const QLabel *label)
{
    const QFontMetrics fm = label->fontMetrics();
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = fm.horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (a & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (a & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    const QSize text(fm.horizontalAdvance(label->text()), fm.height());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, room);
}

// The part of the label inside its window and every frame it lies in, in
// its own coordinates.
QRect shownPart(const QLabel *label)
{
    const QWidget *window = label->window();
    const QPoint origin = label->mapTo(window, QPoint(0, 0));
    QRect shown(origin, label->size());
    for (const QWidget *outer = label->parentWidget(); outer && outer != window; outer = outer->parentWidget())
        shown &= QRect(outer->mapTo(window, QPoint(0, 0)), outer->size());
    shown &= window->rect();
    return shown.translated(-origin);
}

} // namespace

WholeText::WholeText(QLabel *label) : QObject(label), m_label(label) { label->installEventFilter(this); }

bool WholeText::showsWhole(const QLabel *label)
{
    const QRect text = textRect(label);
    return label->contentsRect().contains(text) && shownPart(label).contains(text);
}

bool WholeText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_label || event->type() != QEvent::Paint || m_label->text().isEmpty() || showsWhole(m_label))
        return QObject::eventFilter(watched, event);
    // The field is filled already; the frame alone is drawn on it.
    QPainter p(m_label);
    QStyleOptionFrame frame;
    frame.initFrom(m_label);
    frame.rect = m_label->frameRect();
    frame.frameShape = QFrame::Shape(m_label->frameShape());
    frame.lineWidth = m_label->lineWidth();
    frame.midLineWidth = m_label->midLineWidth();
    if (m_label->frameShadow() == QFrame::Sunken)
        frame.state |= QStyle::State_Sunken;
    else if (m_label->frameShadow() == QFrame::Raised)
        frame.state |= QStyle::State_Raised;
    m_label->style()->drawControl(QStyle::CE_ShapedFrame, &frame, &p, m_label);
    return true;
}
