#include "platform/WorkArea.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

const char *const ParkedProperty = "parkedBeyondWorkArea";
// Shown once already: its place is its own from then on.
const char *const OpenedProperty = "openedInWorkArea";
// Where the keeper put a window that nobody placed.
const char *const CentredProperty = "centredInWorkArea";
// Fitted before the window manager had framed it: fitted again once it has.
const char *const UnframedProperty = "fittedUnframed";

QList<ScreenArea> g_screens; // a test's screens, when it gives them

// The windows the keeper keeps: the program's own windows and dialogs.
bool kept(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return window->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

bool frameless(const QWidget *window) { return window->windowFlags().testFlag(Qt::FramelessWindowHint); }

// The window system's own window of a widget, once it shows (before, the
// widget's figures are the ones the window will take).
const QWindow *handleOf(const QWidget *window)
{
    const QWindow *handle = window->testAttribute(Qt::WA_WState_Created) ? window->windowHandle() : nullptr;
    return handle && handle->isVisible() ? handle : nullptr;
}

// The frame as the window system knows it now (a widget's own figure may lag
// behind when the manager framed the window without moving its inside).
QMargins knownFrame(const QWidget *window)
{
    if (const QWindow *handle = handleOf(window))
        return handle->frameMargins();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Where the window lies, frame included, as far as the window system knows.
QRect knownOuter(const QWidget *window)
{
    if (const QWindow *handle = handleOf(window))
        return handle->frameGeometry();
    return window->frameGeometry();
}

bool framed(const QWidget *window) { return !knownFrame(window).isNull(); }

// The frame the window will have: its own once the window manager framed it,
// else the one another framed window of the program has (they all have the
// same manager's frame), else none.
QMargins expectedFrame(const QWidget *window)
{
    if (framed(window) || frameless(window))
        return knownFrame(window);
    QMargins fallback;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !kept(other) || frameless(other) || !framed(other))
            continue;
        if (other->windowType() == window->windowType())
            return knownFrame(other);
        fallback = knownFrame(other);
    }
    return fallback;
}

// Where the window lies, frame included, as it will once framed.
QRect expectedOuter(const QWidget *window)
{
    if (framed(window) || frameless(window))
        return knownOuter(window);
    return QRect(window->pos(), window->size().grownBy(expectedFrame(window)));
}

// Puts the window's frame's top left corner at the point. A window the
// manager has framed is placed by its inside, the frame's width and title bar
// in from the point (the figures the widget keeps of its frame may lag behind
// the window system's). One that exists in the window system, not yet framed,
// is placed by its frame: the manager puts the frame there once it has made
// one, where it would otherwise frame the inside where it is, the title bar
// above the point.
void placeOuterAt(QWidget *window, const QPoint &outer)
{
    QWindow *handle = window->testAttribute(Qt::WA_WState_Created) ? window->windowHandle() : nullptr;
    if (handle && framed(window)) {
        const QMargins frame = knownFrame(window);
        window->setGeometry(QRect(outer + QPoint(frame.left(), frame.top()), window->size()));
        return;
    }
    window->move(outer);
    if (handle)
        handle->setFramePosition(outer);
}

// What shows of the parked windows (a window manager may keep a strip of a
// window on screen), other than the window's own.
QList<QRect> parkedParts(const QWidget *except)
{
    QList<QRect> parts;
    const QList<ScreenArea> screens = screenAreas();
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == except || !w->isVisible() || !isParked(w))
            continue;
        for (const ScreenArea &s : screens) {
            const QRect part = knownOuter(w) & s.geometry;
            if (!part.isEmpty())
                parts << part;
        }
    }
    return parts;
}

QWidget *widgetOf(const QWindow *window)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

} // namespace

QList<ScreenArea> screenAreas()
{
    if (!g_screens.isEmpty())
        return g_screens;
    QList<ScreenArea> areas;
    for (const QScreen *s : QGuiApplication::screens())
        areas.append({s->geometry(), s->availableGeometry()});
    return areas;
}

void setScreenAreas(const QList<ScreenArea> &screens) { g_screens = screens; }

QRect workArea()
{
    if (!g_screens.isEmpty())
        return g_screens.first().workArea;
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void parkBeyondWorkArea(QWidget *window)
{
    const QList<ScreenArea> screens = screenAreas();
    int left = workArea().left() + workArea().width();
    if (screens.size() > 1) {
        // Beyond the rightmost screen, save its last column: a window
        // manager that keeps part of every window on screen (openbox keeps a
        // tenth) takes a window that lies on no screen onto the first one,
        // which may be one in the middle of the desktop, where the window
        // would show almost whole; one that touches the rightmost screen it
        // keeps at that screen's edge.
        for (const ScreenArea &s : screens)
            left = qMax(left, s.workArea.left() + s.workArea.width() - 1);
    }
    window->setProperty(ParkedProperty, true);
    placeOuterAt(window, QPoint(left, window->y()));
}

bool isParked(const QWidget *window) { return window->property(ParkedProperty).toBool(); }

namespace {

// Where the window lies once fitted: the least way into the work area of the
// screen that holds most of it, clear of the parked windows' visible parts.
QRect fitted(const QWidget *window, const QRect &outer)
{
    const QList<ScreenArea> screens = screenAreas();
    const int s = screenHolding(screens, outer);
    const QRect area = s < 0 ? workArea() : screens[s].workArea;
    return fittedInto(outer, clearArea(area, parkedParts(window), outer.size()));
}

// Puts the window where it belongs, once: a window is moved by the window
// system after the call returns, so the rest must not look at where it is.
void placeOuter(QWidget *window, const QRect &outer, const QRect &target)
{
    if (target.topLeft() != outer.topLeft())
        placeOuterAt(window, target.topLeft());
    // Fitted with a frame that it may not get: fitted again once it has one.
    window->setProperty(UnframedProperty, !framed(window) && !frameless(window));
}

// A window whose frame the manager has made since it was fitted, as the
// window system reports it: a size of its own with a frame of a few pixels
// (while the manager takes the window into its frame, the toolkit may pass
// on a passing size or place first; the exposure comes after them).
bool newlyFramed(const QWidget *window)
{
    if (!window->property(UnframedProperty).toBool() || !framed(window) || !window->isVisible())
        return false;
    const QMargins frame = knownFrame(window);
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 && frame.left() < 64
        && frame.top() < 128 && frame.right() < 64 && frame.bottom() < 64;
}

} // namespace

void fitIntoWorkArea(QWidget *window)
{
    window->setProperty(ParkedProperty, false);
    const QRect outer = expectedOuter(window);
    placeOuter(window, outer, fitted(window, outer));
}

void fitIntoWorkArea(QWidget *window, const QPoint &outerAt)
{
    window->setProperty(ParkedProperty, false);
    const QRect outer = expectedOuter(window);
    placeOuter(window, outer, fitted(window, QRect(outerAt, outer.size())));
}

WorkAreaKeeper::WorkAreaKeeper(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

// The show event comes before the window system maps the window: a position
// given now is the window's own, which a window manager keeps. The manager
// frames it after that (the window is exposed then), and may move a parked
// window to keep a strip of it on screen.
bool WorkAreaKeeper::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose) {
        if (QWidget *window = qobject_cast<QWindow *>(watched) ? widgetOf(static_cast<QWindow *>(watched)) : nullptr)
            if (!isParked(window) && newlyFramed(window))
                fitIntoWorkArea(window);
        return false;
    }
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::WindowActivate)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!kept(window))
        return false;
    switch (type) {
    case QEvent::WindowActivate:
        if (window->windowType() == Qt::Window && !isParked(window))
            m_lastActive = window;
        break;
    case QEvent::Show:
        if (!isParked(window))
            opened(window);
        else
            parkedWindowMoved(window);
        break;
    default: // moved or resized
        if (isParked(window) && window->isVisible())
            parkedWindowMoved(window);
        break;
    }
    return false;
}

void WorkAreaKeeper::opened(QWidget *window)
{
    const bool first = !window->property(OpenedProperty).toBool();
    window->setProperty(OpenedProperty, true);
    const bool dialog = qobject_cast<QDialog *>(window) != nullptr;
    const QWidget *opener = window->parentWidget() ? window->parentWidget()->window() : m_lastActive.data();
    if (opener == window)
        opener = nullptr;
    const QList<ScreenArea> screens = screenAreas();
    const QRect openerOuter = opener ? knownOuter(opener) : QRect();
    const int openerScreen = opener ? screenHolding(screens, openerOuter) : -1;
    const QRect outer = expectedOuter(window);
    QRect target = outer;
    // Placed by nobody: not moved by the program, or (a dialog shown again)
    // where the keeper put it last time.
    const QVariant centred = window->property(CentredProperty);
    const bool unplaced = !window->testAttribute(Qt::WA_Moved) || (centred.isValid() && centred.toPoint() == window->pos());
    if (unplaced) {
        // A dialog over the window it is opened from (the toolkit would
        // place it only after this, on a screen of its own choosing); any
        // other window, and a dialog of a parked window, in the middle of
        // the opener's screen.
        const QRect over = dialog && opener && !isParked(opener) ? openerOuter
            : openerScreen >= 0                                  ? screens[openerScreen].workArea
                                                                 : workArea();
        target.moveCenter(over.center());
    } else if (first && openerScreen >= 0) {
        const int own = screenHolding(screens, outer);
        if (own >= 0 && own != openerScreen)
            target = carriedTo(outer, screens[own], screens[openerScreen]);
    }
    target = fitted(window, target);
    // Placed now, a dialog keeps the place (the toolkit's own placing is
    // for dialogs placed by nobody).
    if (unplaced && dialog && target.topLeft() == outer.topLeft())
        window->move(target.topLeft());
    placeOuter(window, outer, target);
    window->setProperty(CentredProperty, unplaced ? QVariant(window->pos()) : QVariant());
}

// A parked window whose strip the manager keeps on screen: windows shown
// under that strip move clear of it.
void WorkAreaKeeper::parkedWindowMoved(const QWidget *parked)
{
    const QList<QRect> parts = parkedParts(nullptr);
    if (parts.isEmpty())
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == parked || !w->isVisible() || !kept(w) || isParked(w))
            continue;
        const QRect outer = expectedOuter(w);
        for (const QRect &part : parts)
            if (outer.intersects(part)) {
                fitIntoWorkArea(w);
                break;
            }
    }
}

} // namespace platform
