#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class QSocketNotifier;

namespace platform {

// A UDP socket tied to one remote address and port. Unlike a plain Qt UDP
// socket it reports what the remote host's network answers: a port nobody
// listens on (the remote host's refusal) and an unreachable host or network
// come out as failed() with the system's error number, from a send as well
// as from the receive side. Only datagrams of that remote end are received.
class DatagramSocket : public QObject {
    Q_OBJECT
public:
    explicit DatagramSocket(QObject *parent = nullptr);
    ~DatagramSocket() override;

    // Opens the socket towards `address`:`port` (any local port). False, with
    // the error number in lastError(), when it cannot be opened.
    bool open(const QHostAddress &address, quint16 port);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Sends one datagram; false when the system refuses it (failed() is
    // emitted with the reason).
    bool send(const QByteArray &datagram);

    int lastError() const { return m_lastError; }
    // The local address the socket sends from (after open()).
    QHostAddress localAddress() const;
    quint16 localPort() const;

signals:
    void received(const QByteArray &datagram);
    void failed(int errorNumber);

private:
    void readPending();

    int m_fd = -1;
    int m_lastError = 0;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
