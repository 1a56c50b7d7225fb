#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QWidget;

namespace platform {

// Paces the repaints of displays that change faster than a screen shows
// (a bearing gauge at a hundred lines a second) to no more frames than the
// screen shows. A change that comes a frame's time or more after the last
// frame began starts a new frame at once, so what is painted is the newest;
// changes asked for while that frame waits for its paint join it. A change
// sooner than that is held, merged with those after it, and painted with
// the next change that starts a frame or, when none comes, a frame after
// one could have begun: the last change is always shown, at most two
// frames after the frame before. Frames are timed by platform::clock().
class FramePacer : public QObject {
    Q_OBJECT
public:
    static FramePacer &instance();

    // Repaints this area of the widget, now or in the next frame. A hidden
    // widget asks for nothing: it is painted whole when it is shown.
    void request(QWidget *widget, const QRect &area);
    // A paced widget tells that it paints: the frame is on the screen, and
    // what comes now waits for the next one.
    void painted();
    // A repaint asked for and not yet handed to its widget.
    bool pending() const { return !m_waiting.isEmpty(); }
    // The time between two frames on the widget's screen, in ms.
    static int frameMs(const QWidget *widget);

private:
    FramePacer();
    void startFrame();
    void heldTooLong();
    // Ms from now until this long after the frame began; 0 once it is past.
    qint64 msUntil(qint64 sinceFrameStart) const;

    struct Waiting {
        QPointer<QWidget> widget;
        QRect area;
    };
    QList<Waiting> m_waiting;
    QTimer m_timer;
    qint64 m_frameStart = 0;
    int m_frameMs = 0;
    quint64 m_frameClock = 0; // clockInstalls() of the clock that timed it
    bool m_frameOpen = false; // begun and not yet painted
};

} // namespace platform
