/*
 * Geometry helpers for placing windows on a desktop of several screens, with no window system
 * calls. screenHolding picks a screen by the area it shares with a rectangle, falling back to the
 * nearest screen. fittedInto clamps a rectangle into an area, and clearArea narrows an area around
 * covered rectangles.
 */
#include "platform/ScreenPlacement.h"

#include <limits>

namespace platform {

namespace {

qint64 areaOf(const QRect &r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// Squared distance between two rectangles (0 when they touch or overlap).
qint64 distance(const QRect &a, const QRect &b)
{
    // Uses QRect's inclusive right() and bottom(), so the gap is measured between edge pixels.
    const qint64 dx = qMax(0, qMax(a.left() - b.right(), b.left() - a.right()));
    const qint64 dy = qMax(0, qMax(a.top() - b.bottom(), b.top() - a.bottom()));
    return dx * dx + dy * dy;
}

bool holds(const QRect &area, const QSize &size) { return area.width() >= size.width() && area.height() >= size.height(); }

} // namespace

int screenHolding(const QList<ScreenArea> &screens, const QRect &rect)
{
    int best = -1;
    qint64 bestShared = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const qint64 shared = areaOf(screens[i].geometry & rect);
        // Only a strictly larger share replaces the best, so on a tie the first screen wins.
        if (shared > bestShared) {
            best = i;
            bestShared = shared;
        }
    }
    if (best >= 0)
        return best;
    // Reached when the rectangle overlaps no screen, or when screens is empty, which returns -1.
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < screens.size(); ++i) {
        const qint64 d = distance(screens[i].geometry, rect);
        if (d < nearest) {
            best = i;
            nearest = d;
        }
    }
    return best;
}

QRect fittedInto(const QRect &rect, const QRect &area)
{
    // qMin runs before qMax, so the left edge wins when the rectangle is too wide. Area left 0 and
    // width 100 with rect x 50 and width 120 gives qMin(50, -20) = -20, then qMax(0, -20) = 0.
    const int x = qMax(area.left(), qMin(rect.x(), area.left() + area.width() - rect.width()));
    const int y = qMax(area.top(), qMin(rect.y(), area.top() + area.height() - rect.height()));
    return QRect(QPoint(x, y), rect.size());
}

QRect clearArea(const QRect &area, const QList<QRect> &covered, const QSize &size)
{
    QRect clear = area;
    for (const QRect &c : covered) {
        const QRect in = c & clear;
        if (in.isEmpty())
            continue;
        // The strips of the current clear area to the left of, right of, above and below the
        // covered part.
        const QRect parts[] = {
            QRect(QPoint(clear.left(), clear.top()), QPoint(in.left() - 1, clear.bottom())),
            QRect(QPoint(in.right() + 1, clear.top()), QPoint(clear.right(), clear.bottom())),
            QRect(QPoint(clear.left(), clear.top()), QPoint(clear.right(), in.top() - 1)),
            QRect(QPoint(clear.left(), in.bottom() + 1), QPoint(clear.right(), clear.bottom())),
        };
        QRect best;
        bool bestHolds = false;
        for (const QRect &p : parts) {
            if (p.isEmpty())
                continue;
            const bool h = holds(p, size);
            // A strip that holds the size always beats one that does not; among equals the larger
            // area wins.
            if ((h && !bestHolds) || (h == bestHolds && areaOf(p) > areaOf(best))) {
                best = p;
                bestHolds = h;
            }
        }
        // A rectangle that covers the whole area leaves nothing clear: the
        // area stays as it was rather than none at all.
        if (best.isEmpty())
            break;
        // Each covered rectangle narrows the result of the ones before, so the order of covered
        // changes the outcome.
        clear = best;
    }
    return clear;
}

QRect carriedTo(const QRect &rect, const ScreenArea &from, const ScreenArea &to)
{
    // Keeps the offset from the screen's top-left corner; the rectangle is not fitted into the
    // target screen.
    return rect.translated(to.geometry.topLeft() - from.geometry.topLeft());
}

} // namespace platform
