#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QWidget;

namespace platform {

// Paces the repaints of displays that change faster than a screen shows
// (a bearing gauge at a hundred lines a second) to the screen's frame rate.
// The areas asked for within one frame are repainted together at its end,
// each widget once, with what it holds then; the first request after a
// quiet frame is repainted at the next pass of the event loop. So the
// screen is at most one frame behind, and the last change is always shown.
// Frames are timed by platform::clock().
class FramePacer : public QObject {
    Q_OBJECT
public:
    static FramePacer &instance();

    // Repaints this area of the widget at the next frame. A hidden widget
    // asks for nothing: it is painted whole when it is shown.
    void request(QWidget *widget, const QRect &area);
    // A repaint asked for and not yet handed to the widget.
    bool pending() const { return !m_waiting.isEmpty(); }
    // The time between two frames on the widget's screen, in ms.
    static int frameMs(const QWidget *widget);

private:
    FramePacer();
    void frame();
    qint64 untilNextFrame() const;

    struct Waiting {
        QPointer<QWidget> widget;
        QRect area;
    };
    QList<Waiting> m_waiting;
    QTimer m_timer;
    qint64 m_nextFrame = 0;
    int m_frameMs = 0;
    quint64 m_frameClock = 0; // clockInstalls() of the clock that timed it
};

} // namespace platform
