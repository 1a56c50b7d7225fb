/*
 * Creates the windows' controls with their object names, tooltips and defaults, and assembles
 * small groups from them. Labels, push buttons and option buttons are made as HeldRoom wrappers,
 * so that holdRoom can later fix the room they ask of the layout once their font and style are
 * set. Each option button is also entered into its caller's index-to-button map under its index,
 * and optionGroup numbers its options by caption position.
 */
#include "ui/main/ControlFactory.h"

#include "platform/OptionTabStops.h"
#include "platform/StatusLight.h"
#include "ui/main/HeldRoom.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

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
    auto *b = new HeldRoom<QRadioButton>(text, parent);
    b->setObjectName(name);
    // The array index is also kept on the button itself as its "Index" property.
    b->setProperty("Index", index);
    // QMap::insert replaces a button already held at the same index.
    array.insert(index, b);
    platform::keepTabOnSelectedOptions();
    return b;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new HeldRoom<QPushButton>(text, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // Without auto-default, a focused button is not pressed by Enter in a dialog.
    b->setAutoDefault(false);
    return b;
}

QLabel *plainLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new HeldRoom<QLabel>(text, parent);
    l->setObjectName(name);
    // Plain text makes a caption containing markup characters show literally.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QComboBox *combo(QWidget *parent, const QString &name, const QString &tip)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    if (!tip.isEmpty())
        c->setToolTip(tip);
    // The box's width follows a minimum of eight characters instead of its longest entry.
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

void holdRoom(QWidget *control, const QStringList &captions)
{
    // Only a RoomHolder that is also a label or a button is handled; anything else returns
    // unchanged.
    auto *holder = dynamic_cast<RoomHolder *>(control);
    auto *label = qobject_cast<QLabel *>(control);
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!holder || (!label && !button))
        return;
    // The room is emptied before measuring, so that the hints read below are not those of an
    // earlier held room.
    holder->setRoom(QSize());
    const auto setText = [&](const QString &text) { label ? label->setText(text) : button->setText(text); };
    const QString own = label ? label->text() : button->text();
    QSize room;
    for (const QString &caption : captions) {
        setText(caption);
        // Width and height grow separately: captions measuring 80×20 and 60×30 give a room of
        // 80×30.
        room = room.expandedTo(control->sizeHint().expandedTo(control->minimumSizeHint()));
    }
    // The control's own caption is put back, so only its held room changes.
    setText(own);
    holder->setRoom(room);
}

QGroupBox *optionGroup(QWidget *parent, const QString &name, const QString &title, QMap<int, QRadioButton *> &array,
                       const QString &optionName, const QStringList &captions, const QMargins &margins)
{
    QGroupBox *g = group(parent, name, title);
    auto *l = new QHBoxLayout(g);
    l->setContentsMargins(margins);
    // The option index equals the caption's position: three captions give options 0, 1 and 2, all
    // with the same object name.
    for (int i = 0; i < captions.size(); ++i)
        l->addWidget(option(g, array, optionName, i, captions[i]));
    return g;
}

QGroupBox *sliderGroup(QWidget *parent, const QString &name, const QString &title, QSlider *&s,
                       const QString &sliderName, const QString &tip)
{
    QGroupBox *g = group(parent, name, title);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(6, 0, 6, 2);
    s = slider(g, sliderName, tip);
    l->addWidget(s);
    return g;
}

void arrowButtons(QGroupBox *frame, const QMargins &margins, int width, QPushButton *&down, const QString &downName,
                  const QString &downTip, QPushButton *&up, const QString &upName, const QString &upTip)
{
    auto *l = new QHBoxLayout(frame);
    l->setContentsMargins(margins);
    l->setSpacing(2);
    // Down comes first in the row, then up.
    down = button(frame, downName, QStringLiteral("\u25BC"), downTip);
    up = button(frame, upName, QStringLiteral("\u25B2"), upTip);
    down->setFixedWidth(width);
    up->setFixedWidth(width);
    l->addWidget(down);
    l->addWidget(up);
}

platform::StatusLight *statusLight(QWidget *parent, const QString &name, const QString &tip)
{
    auto *s = new platform::StatusLight(parent);
    s->setObjectName(name);
    // Fixed at 21 pixels square, so that the lamp never stretches with its layout.
    s->setFixedSize(21, 21);
    s->setToolTip(tip);
    return s;
}

QMenu *menu(QMenuBar *bar, const QString &name, const QString &title)
{
    // addMenu appends to the bar, so the order of calls sets the order of the menus.
    QMenu *m = bar->addMenu(title);
    m->setObjectName(name);
    return m;
}

QAction *action(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

QAction *separator(QMenu *menu, const QString &name)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

} // namespace ControlFactory
