/*
 * Runs one UDP socket on a raw descriptor that is connected to a single remote end. open() turns
 * the Qt address into a socket address, creates a nonblocking socket and connects it. It then
 * hangs a QSocketNotifier on the descriptor, and the notifier calls readPending(). send() and
 * readPending() share m_fd and m_lastError, and both report errors other than a full buffer
 * through failed(). close() releases the notifier and the descriptor, and it may run from inside a
 * received() or failed() handler.
 */
#include "platform/DatagramSocket.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The largest datagram taken in; longer ones are cut (and then refused by
// whoever parses them).
constexpr int MaxDatagram = 65536;

// Fills `out` and `len` for an IPv4 or IPv6 address only; any other protocol, such as a null
// address, gives false, which open() turns into EAFNOSUPPORT.
bool toSockaddr(const QHostAddress &address, quint16 port, sockaddr_storage &out, socklen_t &len)
{
    // Zeroing first leaves the fields not set below at zero, such as the IPv6 flow info.
    std::memset(&out, 0, sizeof out);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *in = reinterpret_cast<sockaddr_in *>(&out);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(address.toIPv4Address());
        len = sizeof(sockaddr_in);
        return true;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(&out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR a = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, a.c, 16);
        // A scope that is not a number, such as an interface name, converts to 0.
        in6->sin6_scope_id = address.scopeId().toUInt();
        len = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

} // namespace

DatagramSocket::DatagramSocket(QObject *parent) : QObject(parent) {}

DatagramSocket::~DatagramSocket() { close(); }

bool DatagramSocket::open(const QHostAddress &address, quint16 port)
{
    // Reopening first drops the previous descriptor and notifier.
    close();
    sockaddr_storage to;
    socklen_t len = 0;
    if (!toSockaddr(address, port, to, len)) {
        m_lastError = EAFNOSUPPORT;
        return false;
    }
    // Nonblocking, so neither send nor recv can stall the event loop.
    m_fd = ::socket(to.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_lastError = errno;
        return false;
    }
    // Connecting a UDP socket fixes its peer: recv then yields only that peer's datagrams, and the
    // network's refusals come back as errors on this descriptor.
    if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&to), len) != 0) {
        m_lastError = errno;
        // Releases the descriptor created just above.
        close();
        return false;
    }
    m_lastError = 0;
    // The notifier is parented to this object and lives until close().
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DatagramSocket::readPending);
    return true;
}

void DatagramSocket::close()
{
    // The notifier may be the one whose signal runs now.
    if (m_notifier) {
        // Disabling stops further activations before the deferred delete runs.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
    }
    m_notifier = nullptr;
    // Calling close() again, or before open(), only resets the fields.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool DatagramSocket::send(const QByteArray &datagram)
{
    if (m_fd < 0)
        return false;
    ssize_t n;
    // A send cut short by a signal is retried.
    do
        n = ::send(m_fd, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n >= 0)
        return true;
    // EAGAIN is kept in lastError() too, even though it emits nothing.
    m_lastError = errno;
    // A full send buffer loses this datagram only; the link stands.
    if (m_lastError != EAGAIN && m_lastError != EWOULDBLOCK)
        emit failed(m_lastError);
    return false;
}

// The socket's own end; all zero when it has none.
static sockaddr_storage localName(int fd)
{
    sockaddr_storage local;
    // A closed socket (fd -1) or a failed getsockname() leaves family 0, so localPort() gives 0.
    std::memset(&local, 0, sizeof local);
    socklen_t len = sizeof local;
    if (fd >= 0 && ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &len) != 0)
        std::memset(&local, 0, sizeof local);
    return local;
}

QHostAddress DatagramSocket::localAddress() const
{
    const sockaddr_storage local = localName(m_fd);
    return QHostAddress(reinterpret_cast<const sockaddr *>(&local));
}

quint16 DatagramSocket::localPort() const
{
    const sockaddr_storage local = localName(m_fd);
    // The port is stored in network order.
    if (local.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in *>(&local)->sin_port);
    if (local.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 *>(&local)->sin6_port);
    return 0;
}

void DatagramSocket::readPending()
{
    // Everything waiting is taken, datagrams and reported errors alike, so
    // the notifier fires again only for what comes next. A handler may close
    // the socket.
    QByteArray buffer(MaxDatagram, Qt::Uninitialized);
    // At most 256 reads per activation; data still waiting keeps the descriptor readable, so the
    // notifier fires again. The m_fd check stops the loop once a handler has closed the socket.
    for (int i = 0; i < 256 && m_fd >= 0; ++i) {
        const ssize_t n = ::recv(m_fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT);
        if (n >= 0) {
            // left(n) passes only the bytes read; an empty datagram gives an empty array.
            emit received(buffer.left(n));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        // Other errors, such as a refusal, are emitted and reading goes on.
        m_lastError = errno;
        emit failed(m_lastError);
    }
}

} // namespace platform
