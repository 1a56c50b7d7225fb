#include "platform/FramePacer.h"

#include "platform/Clock.h"

#include <QScreen>
#include <QWidget>

namespace platform {

FramePacer &FramePacer::instance()
{
    static FramePacer *pacer = new FramePacer;
    return *pacer;
}

FramePacer::FramePacer()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::heldTooLong);
}

int FramePacer::frameMs(const QWidget *widget)
{
    const QScreen *screen = widget ? widget->screen() : nullptr;
    const double hz = screen ? screen->refreshRate() : 0;
    // A screen that tells no sensible rate is taken as a common 60 Hz one.
    return hz >= 20 && hz <= 500 ? qMax(2, qRound(1000.0 / hz)) : 17;
}

void FramePacer::request(QWidget *widget, const QRect &area)
{
    if (!widget || !widget->isVisible() || area.isEmpty())
        return;
    const qint64 wait = msUntil(m_frameMs);
    // The frame begun has not been painted yet: this joins it.
    if (m_frameOpen && wait > 0) {
        widget->update(area);
        return;
    }
    bool merged = false;
    for (Waiting &w : m_waiting)
        if (w.widget == widget) {
            w.area |= area;
            merged = true;
        }
    if (!merged)
        m_waiting.append({widget, area});
    if (wait == 0)
        startFrame();
    else if (!m_timer.isActive())
        m_timer.start(int(msUntil(2 * m_frameMs)));
}

void FramePacer::painted() { m_frameOpen = false; }

// A frame is over a frame's time after it began, and a held change is shown
// a frame after that: in a steady stream the next change comes first and
// shows the newest, and the timer never runs. A frame timed by another clock
// (a test's, replaced since) or begun after now (the clock was set back) is
// over.
qint64 FramePacer::msUntil(qint64 sinceFrameStart) const
{
    if (clockInstalls() != m_frameClock)
        return 0;
    const qint64 now = clock().monotonicMs();
    return now >= m_frameStart && now < m_frameStart + sinceFrameStart ? m_frameStart + sinceFrameStart - now : 0;
}

void FramePacer::startFrame()
{
    m_timer.stop();
    const QList<Waiting> due = std::exchange(m_waiting, {});
    int interval = 0;
    for (const Waiting &w : due)
        if (w.widget) {
            w.widget->update(w.area);
            interval = qMax(interval, frameMs(w.widget));
        }
    m_frameMs = interval;
    m_frameClock = clockInstalls();
    m_frameStart = clock().monotonicMs();
    m_frameOpen = interval > 0;
}

void FramePacer::heldTooLong()
{
    // The timer runs on real time; the wait ends by the program's clock.
    if (const qint64 wait = msUntil(2 * m_frameMs); wait > 0) {
        m_timer.start(int(wait));
        return;
    }
    startFrame();
}

} // namespace platform
