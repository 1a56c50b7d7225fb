#pragma once
#include "rxsim/RxDevice.h"
#include "simcommon/PtyPair.h"

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace rxsim {

// A simulated host receiver on a pseudo-terminal: the program under test
// opens slavePath() as the receiver's serial device. What the program writes
// goes to the RxDevice; what the device answers goes back, at once, later,
// one byte at a time or only when a test releases it. The slave stays open
// across the program's close and reopen, until vanish() pulls the plug.
class RxSimulator : public QObject {
    Q_OBJECT
public:
    explicit RxSimulator(Definition definition, QObject *parent = nullptr);
    ~RxSimulator() override;

    bool isValid() const { return m_pty.isValid(); }
    QString slavePath() const { return m_slavePath; }
    RxDevice &device() { return m_device; }

    // ---- timing of what the receiver sends -------------------------------
    // Held: everything waits until release(); for tests that decide when
    // each byte arrives.
    void setHoldReplies(bool on);
    // Writes the next n held bytes (all of them when n < 0).
    void release(qsizetype n = -1);
    qsizetype held() const { return m_held.size(); }
    // Each answer leaves this many ms (real time) after its command.
    void setReplyDelay(int ms) { m_delayMs = qMax(0, ms); }
    // One byte every this many ms (real time); 0 sends answers whole.
    void setBytePacing(int ms);

    // Bytes to the program now (chatter, stale replies, anything), ahead of
    // any held or paced answer.
    void sendRaw(const QByteArray &bytes);
    // The receiver is gone (unplugged): the program's port sees a hang-up and
    // the device path is gone while the simulator lives.
    void vanish();
    bool vanished() const { return !m_pty.isValid(); }

signals:
    void frameReceived(const QByteArray &frame);

private:
    void readMaster();
    void output(const QByteArray &bytes);
    void writeNow(const QByteArray &bytes);
    void paceTick();

    simcommon::PtyPair m_pty;
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_pace = nullptr;
    RxDevice m_device;
    QByteArray m_held;
    bool m_hold = false;
    int m_delayMs = 0;
    int m_paceMs = 0;
};

} // namespace rxsim
