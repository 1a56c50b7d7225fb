#pragma once
#include "platform/ScreenPlacement.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace platform {

// The screens of the desktop as the window system gives them, pixels; the
// primary one first.
QList<ScreenArea> screenAreas();
// For tests: these screens in place of the window system's (the first one
// the primary); none gives the window system's back.
void setScreenAreas(const QList<ScreenArea> &screens);

// The primary screen's work area: the screen less its panels, pixels.
QRect workArea();

// Places a window, frame included, just beyond the right edge of the work
// area, its top as it was: out of sight, yet shown (a network station's
// parked window). On a desktop of several screens that is the rightmost
// screen's edge (where nothing shows of it but one column), not the primary
// screen's, beyond which another screen may lie. It stays parked until
// fitted into the work area. A window manager may keep a strip of it on
// screen: the parked window's visible part, which other windows keep clear
// of.
void parkBeyondWorkArea(QWidget *window);
bool isParked(const QWidget *window);

// Moves a window the least way that puts it, frame included, wholly into the
// work area of the screen it is mostly on, clear of the visible parts of
// parked windows; one larger than the area goes to the area's top left
// corner. A window not yet framed by the window manager is taken with the
// frame the program's framed windows have. A parked window is parked no
// longer.
void fitIntoWorkArea(QWidget *window);
// The same for the window's frame put at that point first, in one move.
void fitIntoWorkArea(QWidget *window, const QPoint &outerAt);

// While it lives, every window the program shows, save a parked one, comes
// up wholly in the work area of the screen it is on, however it was placed:
// where the program put it, or where it was when last hidden or minimised.
// A window opened from another (its owner, or else the main window last
// active) opens on that window's screen, at the same place on it; once
// opened, it comes back where it was. A window placed by nobody comes up in
// the middle of its opener's screen, a dialog or box placed by nobody over
// its opener (rather than where a window manager, or the toolkit for a box
// without an owner, might put it). What the window manager adds (the frame,
// a parked window's strip kept on screen) is counted once it is known. Menus
// and tips are the toolkit's.
class WorkAreaKeeper : public QObject {
public:
    explicit WorkAreaKeeper(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opened(QWidget *window);
    void parkedWindowMoved(const QWidget *parked);

    // The last main window (not a dialog) that was active: the window the
    // next one is opened from.
    QPointer<QWidget> m_lastActive;
};

} // namespace platform
