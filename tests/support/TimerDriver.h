#pragma once
#include "platform/Clock.h"

#include <QList>
#include <QProperty>

#include <functional>
#include <memory>

class QTimer;

// Runs timers on the fake clock. The timers are plain QTimers that code under
// test starts and stops as usual; their own timeouts are never connected, so
// real time does nothing. Instead run() moves the fake clock in steps and, at
// each step, calls the tick of every active timer whose interval has passed
// since it was (re)started or last ticked. Events are pumped at every step,
// so bytes on pseudo-terminals move while simulated time passes.
class TimerDriver {
public:
    explicit TimerDriver(platform::FakeClock &clock) : m_clock(clock) {}
    ~TimerDriver();

    void add(QTimer *timer, std::function<void()> tick);
    // For a timer that the code under test connected itself: its timeouts
    // reach nothing from now on, and the driver calls `tick` instead.
    void takeOver(QTimer *timer, std::function<void()> tick);
    // Advances the clock by ms in steps of stepMs.
    void run(qint64 ms, qint64 stepMs = 10);
    // Steps until done() holds, for at most maxMs; gives done() at the end.
    bool runUntil(const std::function<bool()> &done, qint64 maxMs, qint64 stepMs = 10);

private:
    struct Entry {
        QTimer *timer;
        std::function<void()> tick;
        qint64 armedAt;
        QPropertyNotifier notifier;
    };
    void step(qint64 stepMs);

    platform::FakeClock &m_clock;
    QList<std::shared_ptr<Entry>> m_entries;
};
