#include "simcommon/PtyPair.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace simcommon {

namespace {

// A serial-device lock of this terminal's number, in any folder where a
// serial port looks for one ("LCK..pts_5" for /dev/pts/5). The number has
// just been handed out, so no live process holds the device: such a file was
// left by one that ended without letting go. A port refuses to open while it
// is there, and only its owner can remove it from the shared lock folder: an
// administrator's left-over refuses every other user.
bool leftLock(const char *slave)
{
    QString name = QString::fromLocal8Bit(slave);
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char *dir : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp",
                            "/var/lock/lockdev", "/run/lock"})
        if (QFile::exists(QLatin1String(dir) + QLatin1String("/LCK..") + name))
            return true;
    return false;
}

} // namespace

PtyPair::PtyPair()
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B19200);
    cfsetospeed(&raw, B19200);
    // A number with a lock left on it is held open until a free one comes, so
    // that it is not handed out again meanwhile.
    std::vector<std::pair<int, int>> passedOver;
    for (;;) {
        if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
            m_master = m_slave = -1;
            break;
        }
        if (passedOver.size() >= 64 || !leftLock(name))
            break;
        passedOver.emplace_back(m_master, m_slave);
    }
    for (const auto &[master, slave] : passedOver) {
        ::close(master);
        ::close(slave);
    }
    if (m_master < 0)
        return;
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    close();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyPair::close()
{
    // The slave descriptor stays with us until the end: while any slave
    // descriptor is open the kernel keeps the terminal's number, so the path
    // of an unplugged device cannot come back as some other test's fresh
    // pseudo-terminal (tests run in parallel).
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

qsizetype PtyPair::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return done;
}

QByteArray PtyPair::readAvailable()
{
    QByteArray got;
    if (m_master < 0)
        return got;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: nothing more now; EIO: no slave open (cannot happen while the pair holds one)
    }
    return got;
}

} // namespace simcommon
