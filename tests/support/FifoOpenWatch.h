#pragma once
#include <QString>

#include <atomic>
#include <sys/types.h>
#include <thread>

// Watches the thread that makes it while it lives. Should that thread block
// in opening the FIFO for writing (which waits for a reader that never
// comes), the watch opens the FIFO for reading, so that the open returns and
// the test can report the wait instead of hanging.
class FifoOpenWatch {
public:
    explicit FifoOpenWatch(const QString &fifo);
    ~FifoOpenWatch();
    FifoOpenWatch(const FifoOpenWatch &) = delete;
    FifoOpenWatch &operator=(const FifoOpenWatch &) = delete;

    // Whether the watched thread had to be freed so far.
    bool blocked() const { return m_blocked; }

private:
    void watch(pid_t thread);

    QString m_fifo;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_blocked{false};
    int m_readEnd = -1;
    std::thread m_watcher;
};
