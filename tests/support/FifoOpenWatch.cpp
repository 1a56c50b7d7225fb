#include "support/FifoOpenWatch.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

FifoOpenWatch::FifoOpenWatch(const QString &fifo) : m_fifo(fifo)
{
    const pid_t thread = ::gettid();
    m_watcher = std::thread([this, thread] { watch(thread); });
}

FifoOpenWatch::~FifoOpenWatch()
{
    m_stop = true;
    m_watcher.join();
    if (m_readEnd >= 0)
        ::close(m_readEnd);
}

void FifoOpenWatch::watch(pid_t thread)
{
    // The kernel names where a thread sleeps; an open of a FIFO waits for
    // its other end in this function.
    const QByteArray wchan = "/proc/self/task/" + QByteArray::number(thread) + "/wchan";
    while (!m_stop) {
        QFile f(QString::fromLatin1(wchan));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "wait_for_partner") {
            m_readEnd = ::open(QFile::encodeName(m_fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            m_blocked = true;
            return;
        }
        ::usleep(1000);
    }
}
