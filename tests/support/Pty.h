#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include "simcommon/PtyPair.h"

class QSocketNotifier;

// A pseudo-terminal pair for tests: the test holds the master side, the code
// under test opens slavePath() as if it were a serial device. The slave side
// starts in raw mode (no echo, no line editing), and the pair keeps a slave
// descriptor of its own so the master never sees a hang-up while the code
// under test closes and reopens the device.
class Pty : public QObject {
    Q_OBJECT
public:
    explicit Pty(QObject *parent = nullptr);
    ~Pty() override;

    bool isValid() const { return m_pty.isValid(); }
    int masterFd() const { return m_pty.masterFd(); }
    QString slavePath() const { return m_pty.slavePath(); }

    // Writes to the master side (the bytes arrive at the slave).
    bool write(const QByteArray &bytes);
    // Everything read from the master side so far (what the slave wrote).
    QByteArray received() const { return m_received; }
    QByteArray takeReceived();
    // Pumps events until at least n bytes have come (or the wait's limit has
    // passed), then takes everything received.
    QByteArray takeAtLeast(qsizetype n);
    // Takes everything the slave side has written up to now, however little:
    // a mark written behind it on the slave comes after it, so that "nothing
    // more" needs no wait of its own.
    QByteArray takeAllWritten();
    // Reads what is waiting on the master now, without the event loop.
    void poll();

signals:
    void bytesReceived(const QByteArray &bytes);

private:
    void readMaster();

    simcommon::PtyPair m_pty;
    QByteArray m_received;
    QSocketNotifier *m_notifier = nullptr;
};
