/*
 * Builds the up-down control from two auto-repeating arrow buttons stacked with no gap. Each click
 * goes through stepBy into setValue, which clamps the value and emits Change only when the value
 * moved. setRange clamps the value quietly, without Change.
 */
#include "platform/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {
QToolButton *arrow(QWidget *parent, Qt::ArrowType type)
{
    auto *b = new QToolButton(parent);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus); // the box beside it keeps the focus, as with the classic control
    b->setFixedWidth(17);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
}
} // namespace

UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_up = arrow(this, Qt::UpArrow);
    m_down = arrow(this, Qt::DownArrow);
    l->addWidget(m_up);
    l->addWidget(m_down);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setRange(int min, int max)
{
    m_min = min;
    // A max below min collapses the range to min alone; for example, setRange(5, 2) gives 5..5.
    m_max = std::max(min, max);
    m_value = std::clamp(m_value, m_min, m_max);
}

void UpDown::setValue(int value)
{
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    emit Change();
}

void UpDown::stepBy(int delta)
{
    // Adds in 64 bits so that a step at the int limits cannot overflow. Example: with 0..10 at 10,
    // up gives 11, so the value becomes 0 with Wrap, or else stays 10 with no Change.
    const qint64 next = qint64(m_value) + delta;
    if (next > m_max)
        setValue(m_wrap ? m_min : m_max);
    else if (next < m_min)
        setValue(m_wrap ? m_max : m_min);
    else
        setValue(int(next));
}

} // namespace platform
