/*
 * Answers every time question through one clock: an installed replacement, else the system clock,
 * with installs counted. The system clock reads real time; the fake clock moves only when
 * advanced, set or slept.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {
SystemClock g_system;
Clock *g_clock = nullptr;
quint64 g_installs = 0;
} // namespace

Clock &clock() { return g_clock ? *g_clock : g_system; }
void setClock(Clock *c)
{
    g_clock = c;
    // Counted on every install, nullptr too, so a kept time can be tied to the clock that gave it.
    ++g_installs;
}
quint64 clockInstalls() { return g_installs; }

double SystemClock::secondsSinceMidnight()
{
    // Example: 12:00:01.237 gives 43201237 ms, integer-divided to 4320123 centiseconds, so
    // 43201.23 seconds.
    const QTime t = QTime::currentTime();
    // Centisecond resolution, as the classic timer gives.
    return (t.msecsSinceStartOfDay() / 10) / 100.0;
}

qint64 SystemClock::monotonicMs()
{
    // Started on the first call, so the value counts from then, not from program start.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

QDateTime SystemClock::now() { return QDateTime::currentDateTime(); }

void SystemClock::sleepMs(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void Clock::pumpEvents(int maxMs)
{
    sleepMs(maxMs);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SystemClock::pumpEvents(int maxMs)
{
    if (!QCoreApplication::instance()) {
        sleepMs(maxMs);
        return;
    }
    // Blocks until something has been handled; the timer is that something
    // when nothing else comes within the step.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // A negative step is clamped to zero, so the timer fires at once and the wait below always
    // ends.
    wake.start(std::max(0, maxMs));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // And whatever else is pending by now.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

FakeClock::FakeClock(const QDateTime &start) : m_now(start) {}

double FakeClock::secondsSinceMidnight()
{
    return (m_now.time().msecsSinceStartOfDay() / 10) / 100.0;
}

qint64 FakeClock::monotonicMs() { return m_mono; }
QDateTime FakeClock::now() { return m_now; }

void FakeClock::sleepMs(int ms)
{
    if (m_realYieldUs > 0)
        QThread::usleep(static_cast<unsigned long>(m_realYieldUs));
    m_sleptMs += ms;
    advanceMs(ms);
}

void FakeClock::advanceMs(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    m_mono += ms;
}

// Moves only wall time; monotonicMs stays, so it never jumps back.
void FakeClock::setTime(const QDateTime &t) { m_now = t; }

} // namespace platform
