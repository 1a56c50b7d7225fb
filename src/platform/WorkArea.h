#pragma once
#include <QObject>
#include <QRect>

class QWidget;

namespace platform {

// The desktop's work area: the screen less its panels, pixels.
QRect workArea();

// Places a window, frame included, just beyond the right edge of the work
// area, its top as it was: out of sight, yet shown (a network station's
// parked window). It stays parked until fitted into the work area.
void parkBeyondWorkArea(QWidget *window);
bool isParked(const QWidget *window);

// Moves a window the least way that puts it, frame included, wholly into the
// work area; one larger than the area goes to the area's top left corner.
// A parked window is parked no longer.
void fitIntoWorkArea(QWidget *window);

// While it lives, every window the program shows, save a parked one, comes
// up wholly in the work area, however it was placed: where the program put
// it, where it was when last hidden, or (a window placed by nobody) in the
// middle of the work area rather than where a window manager might put it.
// Dialogs placed over their owner, menus and tips are the toolkit's.
class WorkAreaKeeper : public QObject {
public:
    explicit WorkAreaKeeper(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace platform
