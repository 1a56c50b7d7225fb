/*
 * Runs QTimers from a fake clock instead of real time. add records each timer with its tick and
 * the time it was armed, and re-arms it whenever the timer starts. step advances the clock, pumps
 * events, then ticks every active timer whose interval has passed since it was armed. run and
 * runUntil repeat step.
 */
#include "support/TimerDriver.h"

#include <QCoreApplication>
#include <QTimer>

TimerDriver::~TimerDriver() = default;

void TimerDriver::takeOver(QTimer *timer, std::function<void()> tick)
{
    // With every receiver of timeout gone, a real expiry reaches nothing, so only the tick passed
    // in here runs.
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    add(timer, std::move(tick));
}

void TimerDriver::add(QTimer *timer, std::function<void()> tick)
{
    auto e = std::make_shared<Entry>();
    e->timer = timer;
    e->tick = std::move(tick);
    e->armedAt = m_clock.monotonicMs();
    // A start (also the restart of a running timer) counts from now.
    Entry *raw = e.get();
    // The notifier fires whenever the timer's active state changes, but only a start resets
    // armedAt.
    e->notifier = timer->bindableActive().addNotifier([this, raw] {
        if (raw->timer->isActive())
            raw->armedAt = m_clock.monotonicMs();
    });
    m_entries.append(e);
}

void TimerDriver::step(qint64 stepMs)
{
    m_clock.sleepMs(int(stepMs));
    QCoreApplication::processEvents();
    const qint64 now = m_clock.monotonicMs();
    for (const auto &e : m_entries) {
        // With interval 100 and steps of 10 from armedAt 0, the tick fires at 100 and then at 200.
        if (!e->timer->isActive() || now - e->armedAt < e->timer->interval())
            continue;
        e->armedAt = now;
        e->tick();
        QCoreApplication::processEvents();
    }
}

void TimerDriver::run(qint64 ms, qint64 stepMs)
{
    // Whole steps are taken: ms 25 with stepMs 10 runs steps at t 0, 10 and 20, which moves the
    // clock 30 ms.
    for (qint64 t = 0; t < ms; t += stepMs)
        step(stepMs);
}

bool TimerDriver::runUntil(const std::function<bool()> &done, qint64 maxMs, qint64 stepMs)
{
    // done is checked before each step, so a condition that already holds takes no step at all.
    for (qint64 t = 0; t < maxMs && !done(); t += stepMs)
        step(stepMs);
    return done();
}
