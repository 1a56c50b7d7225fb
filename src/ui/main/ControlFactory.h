#pragma once
#include <QMap>
#include <QString>

class QComboBox;
class QGroupBox;
class QObject;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class QWidget;

// Small builders for the windows' controls: each control gets its program
// name as object name; option buttons go into their index -> button array.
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
QComboBox *combo(QWidget *parent, const QString &name, const QString &tip = QString());
// A horizontal 0..100 slider with tick marks.
QSlider *slider(QWidget *parent, const QString &name, const QString &tip);
// A timer with its interval, not started.
QTimer *timer(QObject *parent, const QString &name, int ms);

} // namespace ControlFactory
