/*
 * Connects an RxDevice to a pseudo-terminal. readMaster feeds what the program wrote into the
 * device, emits frameReceived for each new frame, and hands the answer to output, optionally after
 * a delay. output either writes at once or appends to m_held; release empties m_held and paceTick
 * drains it one byte per tick. Holding keeps everything in m_held until it is released.
 */
#include "rxsim/RxSimulator.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace rxsim {

RxSimulator::RxSimulator(Definition definition, QObject *parent) : QObject(parent), m_device(std::move(definition))
{
    m_slavePath = m_pty.slavePath();
    m_pace = new QTimer(this);
    m_pace->setTimerType(Qt::PreciseTimer);
    connect(m_pace, &QTimer::timeout, this, &RxSimulator::paceTick);
    // The pace timer exists even when the terminal is invalid, so pacing and vanish can always use
    // it.
    if (!m_pty.isValid())
        return;
    m_notifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RxSimulator::readMaster);
}

RxSimulator::~RxSimulator()
{
    delete m_notifier;
    m_notifier = nullptr;
}

void RxSimulator::setHoldReplies(bool on)
{
    m_hold = on;
    // Turning hold off writes everything held at once, even while pacing.
    if (!on)
        release();
}

void RxSimulator::release(qsizetype n)
{
    const qsizetype count = n < 0 ? m_held.size() : qMin(n, m_held.size());
    const QByteArray bytes = m_held.left(count);
    m_held.remove(0, count);
    writeNow(bytes);
}

void RxSimulator::setBytePacing(int ms)
{
    m_paceMs = qMax(0, ms);
    // Ending pacing writes what is held unless replies are held; enabling it only sets the
    // interval.
    if (m_paceMs == 0) {
        m_pace->stop();
        if (!m_hold)
            release();
    } else {
        m_pace->setInterval(m_paceMs);
    }
}

void RxSimulator::sendRaw(const QByteArray &bytes) { writeNow(bytes); }

void RxSimulator::vanish()
{
    delete m_notifier;
    m_notifier = nullptr;
    m_pace->stop();
    m_held.clear();
    m_pty.close();
}

void RxSimulator::readMaster()
{
    const QByteArray got = m_pty.readAvailable();
    if (got.isEmpty())
        return;
    // Only frames added by this read are emitted, and that happens before the answer is written.
    const qsizetype before = m_device.frames().size();
    const QByteArray answer = m_device.receive(got);
    const QList<RxDevice::Frame> frames = m_device.frames();
    for (qsizetype i = before; i < frames.size(); ++i)
        emit frameReceived(frames[i].bytes);
    if (answer.isEmpty())
        return;
    if (m_delayMs > 0) {
        QPointer<RxSimulator> self(this);
        QTimer::singleShot(m_delayMs, this, [self, answer] {
            if (self)
                self->output(answer);
        });
    } else {
        output(answer);
    }
}

void RxSimulator::output(const QByteArray &bytes)
{
    if (m_hold || m_paceMs > 0) {
        m_held += bytes;
        // While holding, the timer stays stopped until setHoldReplies or release sends the bytes.
        if (!m_hold && !m_pace->isActive())
            m_pace->start();
        return;
    }
    writeNow(bytes);
}

void RxSimulator::writeNow(const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        m_pty.write(bytes);
}

void RxSimulator::paceTick()
{
    if (m_hold || m_held.isEmpty()) {
        m_pace->stop();
        return;
    }
    release(1);
}

} // namespace rxsim
