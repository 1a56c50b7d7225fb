#include "ui/main/ControlFactory.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace ControlFactory {

QGroupBox *group(QWidget *parent, const QString &name, const QString &title)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

QRadioButton *option(QWidget *parent, QMap<int, QRadioButton *> &array, const QString &name, int index,
                     const QString &text)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(name);
    b->setProperty("Index", index);
    array.insert(index, b);
    return b;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QComboBox *combo(QWidget *parent, const QString &name, const QString &tip)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    if (!tip.isEmpty())
        c->setToolTip(tip);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

QSlider *slider(QWidget *parent, const QString &name, const QString &tip)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(0, 100);
    s->setToolTip(tip);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(10);
    return s;
}

QTimer *timer(QObject *parent, const QString &name, int ms)
{
    auto *t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(ms);
    return t;
}

} // namespace ControlFactory
