/*
 * Reads what the slave side writes from the master side into m_received, either when the socket
 * notifier fires in the event loop or when poll is called directly, and emits each chunk as
 * bytesReceived. takeAtLeast and takeAllWritten combine polling with pumpUntil and hand over
 * everything gathered.
 */
#include "support/Pty.h"

#include "support/EventPump.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

Pty::Pty(QObject *parent) : QObject(parent)
{
    // With no pair there is no notifier, and write returns false.
    if (!m_pty.isValid())
        return;
    m_notifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
}

// Deleted here, before m_pty closes the descriptor, because the QObject base would delete this
// child only after the members are gone.
Pty::~Pty() { delete m_notifier; }

bool Pty::write(const QByteArray &bytes)
{
    if (!m_pty.isValid())
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_pty.masterFd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // While the buffer is full the write is retried every 100 µs until the slave side's
            // reader makes room.
            if (errno == EAGAIN) {
                ::usleep(100);
                continue;
            }
            return false;
        }
        done += n;
    }
    return true;
}

QByteArray Pty::takeReceived()
{
    QByteArray r;
    // The swap leaves m_received empty.
    r.swap(m_received);
    return r;
}

void Pty::poll() { readMaster(); }

QByteArray Pty::takeAtLeast(qsizetype n)
{
    pumpUntil([&] {
        // Polling inside the predicate reads data even if the notifier has not fired.
        poll();
        return m_received.size() >= n;
    });
    return takeReceived();
}

QByteArray Pty::takeAllWritten()
{
    static const QByteArray mark = QByteArrayLiteral("\0end of what was written\0");
    if (m_pty.writeAsSlave(mark))
        pumpUntil([&] {
            poll();
            return m_received.contains(mark);
        });
    QByteArray all = takeReceived();
    const qsizetype at = all.indexOf(mark);
    // Only the first mark is removed; if the mark never arrived, everything received is returned
    // unchanged.
    if (at >= 0)
        all.remove(at, mark.size());
    return all;
}

void Pty::readMaster()
{
    const QByteArray got = m_pty.readAvailable();
    if (got.isEmpty())
        return;
    m_received.append(got);
    emit bytesReceived(got);
}
