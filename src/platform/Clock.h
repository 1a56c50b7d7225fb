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
    // The pause step of every pumping wait.
    virtual void sleepMs(int ms) = 0;
};

Clock &clock();
// Installs a replacement clock (not owned); nullptr restores the system clock.
void setClock(Clock *c);

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() override;
    qint64 monotonicMs() override;
    QDateTime now() override;
    void sleepMs(int ms) override;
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
