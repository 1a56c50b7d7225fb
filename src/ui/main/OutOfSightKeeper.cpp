#include "ui/main/OutOfSightKeeper.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {

// Takes a widget out of whatever layout of its parent holds it, so that a
// position given to it is kept.
bool takeOutOfLayout(QLayout *layout, QWidget *w)
{
    if (!layout)
        return false;
    if (layout->indexOf(w) >= 0) {
        layout->removeWidget(w);
        return true;
    }
    for (int i = 0; i < layout->count(); ++i)
        if (takeOutOfLayout(layout->itemAt(i)->layout(), w))
            return true;
    return false;
}

} // namespace

OutOfSightKeeper::OutOfSightKeeper(QWidget *window, const QList<QWidget *> &controls, int gap)
    : QObject(window), m_window(window), m_gap(gap)
{
    window->installEventFilter(this);
    for (QWidget *c : controls) {
        if (!c)
            continue;
        m_controls << c;
        if (QWidget *parent = c->parentWidget()) {
            takeOutOfLayout(parent->layout(), c);
            parent->installEventFilter(this);
        }
        place(c);
    }
}

// A frame or window that changes its width may bring its right edge past a
// control kept beyond it.
bool OutOfSightKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        for (const QPointer<QWidget> &c : std::as_const(m_controls))
            if (c && (watched == m_window || watched == c->parentWidget()))
                place(c);
    return false;
}

void OutOfSightKeeper::place(QWidget *control) const
{
    const QWidget *parent = control->parentWidget();
    const int edge = qMax(m_window->width(), parent ? parent->width() : 0);
    control->move(edge + m_gap, control->y());
}
