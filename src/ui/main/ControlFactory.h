#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMargins;
class QMenu;
class QMenuBar;
class QObject;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class QWidget;
namespace platform {
class StatusLight;
}

// Small builders for the windows' controls: each control gets its program
// name as object name; option buttons go into their index -> button array
// (and Tab into their group lands on the selected one).
namespace ControlFactory {

template <class W>
W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QGroupBox *group(QWidget *parent, const QString &name, const QString &title);
QRadioButton *option(QWidget *parent, QMap<int, QRadioButton *> &array, const QString &name, int index,
                     const QString &text);
QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip = QString());
// A label that shows its text as it is (no markup).
QLabel *plainLabel(QWidget *parent, const QString &name, const QString &text);
QComboBox *combo(QWidget *parent, const QString &name, const QString &tip = QString());
// A horizontal 0..100 slider with tick marks.
QSlider *slider(QWidget *parent, const QString &name, const QString &tip);
// A timer with its interval, not started.
QTimer *timer(QObject *parent, const QString &name, int ms);
// Holds a label or button whose caption a network master may write to the
// room its own captions need, the largest any of `captions` takes: the
// window's layout never asks more of it whatever its caption, so a longer or
// higher caption is cut at the control's edges instead of widening or
// heightening the window. For the controls these builders make (a
// HeldRoom), once their font and style are set.
void holdRoom(QWidget *control, const QStringList &captions);

// A group with its options in one row: the caption at position i becomes
// option i of the array.
QGroupBox *optionGroup(QWidget *parent, const QString &name, const QString &title, QMap<int, QRadioButton *> &array,
                       const QString &optionName, const QStringList &captions, const QMargins &margins);
// A group holding one slider (as slider() makes it).
QGroupBox *sliderGroup(QWidget *parent, const QString &name, const QString &title, QSlider *&s,
                       const QString &sliderName, const QString &tip);
// A down and an up arrow button side by side in the frame, `width` pixels
// each.
void arrowButtons(QGroupBox *frame, const QMargins &margins, int width, QPushButton *&down, const QString &downName,
                  const QString &downTip, QPushButton *&up, const QString &upName, const QString &upTip);
// A status lamp of the windows' one lamp size.
platform::StatusLight *statusLight(QWidget *parent, const QString &name, const QString &tip);

// Menu bar entries and menu items.
QMenu *menu(QMenuBar *bar, const QString &name, const QString &title);
QAction *action(QMenu *menu, const QString &name, const QString &text);
QAction *separator(QMenu *menu, const QString &name);

} // namespace ControlFactory
