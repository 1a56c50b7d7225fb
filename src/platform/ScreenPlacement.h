#pragma once
#include <QList>
#include <QRect>
#include <QSize>

namespace platform {

// Where windows may go on a desktop of one or more screens: plain geometry,
// in the desktop's pixels, frames included.

// One screen of the desktop: the whole of it, and its work area (the screen
// less its panels).
struct ScreenArea {
    QRect geometry;
    QRect workArea;
};

// The screen that holds the largest part of the rectangle; when it lies on
// none, the one nearest to it. -1 when there is no screen.
int screenHolding(const QList<ScreenArea> &screens, const QRect &rect);

// The rectangle moved the least way that puts it wholly into the area; one
// wider or taller than the area goes to the area's left or top edge, so that
// its title bar and close box stay in reach.
QRect fittedInto(const QRect &rect, const QRect &area);

// The part of the area where a rectangle of that size can lie clear of the
// covered rectangles: for each one that reaches into the area, the largest
// of the parts beside, above and below it that still holds the size (the
// largest part when none does).
QRect clearArea(const QRect &area, const QList<QRect> &covered, const QSize &size);

// The rectangle carried from one screen to another, at the same place
// relative to the screen's top left corner.
QRect carriedTo(const QRect &rect, const ScreenArea &from, const ScreenArea &to);

} // namespace platform
