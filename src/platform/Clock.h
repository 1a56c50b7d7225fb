#pragma once
#include <QDateTime>
#include <QtGlobal>

namespace platform {

// Every timing decision of the program asks this clock, so tests can replace
// real time with a clock that only moves when told (or when the program sleeps).
class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time of day in seconds (the classic "Timer" value, with
    // centisecond resolution); wraps at midnight.
    virtual double secondsSinceMidnight() = 0;
    // Never jumps back and never wraps; for every "how long since" question.
    virtual qint64 monotonicMs() = 0;
    virtual QDateTime now() = 0;
    // A plain pause of the calling thread.
    virtual void sleepMs(int ms) = 0;
    // One step of every pumping wait: events are handled, and the step takes
    // at most `maxMs`. The system clock blocks in the event loop and returns
    // as soon as it has handled something, so a wait sees a reply the moment
    // it arrives; by default (the test clock) the step pauses the full time
    // and then handles what is pending.
    virtual void pumpEvents(int maxMs);
};

Clock &clock();
// Installs a replacement clock (not owned); nullptr restores the system clock.
void setClock(Clock *c);
// How many times a clock was installed: a time kept from one clock says
// nothing about another, even one at the same address.
quint64 clockInstalls();

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() override;
    qint64 monotonicMs() override;
    QDateTime now() override;
    void sleepMs(int ms) override;
    void pumpEvents(int maxMs) override;
};

// A clock for tests: time stands still until advance() or sleepMs() moves it.
// sleepMs() may also yield for a short real moment so that bytes from a
// pseudo-terminal or a socket can arrive while simulated time passes.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0)));
    double secondsSinceMidnight() override;
    qint64 monotonicMs() override;
    QDateTime now() override;
    void sleepMs(int ms) override;

    void advanceMs(qint64 ms);
    void setTime(const QDateTime &t);
    void setRealYieldUs(int us) { m_realYieldUs = us; }
    qint64 sleptMs() const { return m_sleptMs; }

private:
    QDateTime m_now;
    qint64 m_mono = 0;
    qint64 m_sleptMs = 0;
    int m_realYieldUs = 200;
};

// RAII installation for tests.
class ScopedClock {
public:
    explicit ScopedClock(Clock *c) { setClock(c); }
    ~ScopedClock() { setClock(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace platform
