#include "platform/WorkArea.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

const char *const ParkedProperty = "parkedBeyondWorkArea";

} // namespace

QRect workArea()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void parkBeyondWorkArea(QWidget *window)
{
    const QRect area = workArea();
    window->setProperty(ParkedProperty, true);
    window->move(area.left() + area.width(), window->y());
}

bool isParked(const QWidget *window) { return window->property(ParkedProperty).toBool(); }

void fitIntoWorkArea(QWidget *window)
{
    window->setProperty(ParkedProperty, false);
    const QRect area = workArea();
    const QRect frame = window->frameGeometry();
    const int x = qMax(area.left(), qMin(frame.x(), area.left() + area.width() - frame.width()));
    const int y = qMax(area.top(), qMin(frame.y(), area.top() + area.height() - frame.height()));
    if (x != frame.x() || y != frame.y())
        window->move(x, y);
}

WorkAreaKeeper::WorkAreaKeeper(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

// The show event comes before the window system maps the window: a position
// given now is the window's own, which a window manager keeps.
bool WorkAreaKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || (type != Qt::Window && type != Qt::Dialog) || isParked(window))
        return false;
    if (!window->testAttribute(Qt::WA_Moved) && !qobject_cast<QDialog *>(window)) {
        const QRect area = workArea();
        const QSize size = window->frameGeometry().size();
        window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    }
    fitIntoWorkArea(window);
    return false;
}

} // namespace platform
