#include "platform/SerialPortMap.h"

#include "platform/PlainFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextLines.h"

#include <QList>

#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {
QString g_fallback = QStringLiteral("/dev/ttyS%1");
// Sixteen lines of device paths; anything larger is no map of ours.
constexpr qint64 kMaxMapBytes = 64 * 1024;
} // namespace

void SerialPortMap::setFallbackPattern(const QString &pattern) { g_fallback = pattern; }
QString SerialPortMap::fallbackPattern() { return g_fallback; }
void SerialPortMap::resetFallbackPattern() { g_fallback = QStringLiteral("/dev/ttyS%1"); }

QString SerialPortMap::devicePath(int portNumber)
{
    const PlainFileRead map = readPlainFile(programFile(mapFileName()), kMaxMapBytes);
    if (map.ok()) {
        const QByteArray want = "COM" + QByteArray::number(portNumber) + "=";
        // Byte for byte through Latin-1: the device path keeps its bytes.
        for (const QString &text : splitLines(QString::fromLatin1(map.bytes))) {
            const QByteArray line = text.toLatin1().trimmed();
            if (line.toUpper().startsWith(want)) {
                const QByteArray path = line.mid(want.size()).trimmed();
                if (!path.isEmpty())
                    return QString::fromLocal8Bit(path);
            }
        }
    }
    if (g_fallback.isEmpty())
        return QString();
    return g_fallback.arg(portNumber - 1);
}

bool SerialPortMap::isSerialTerminal(int fd)
{
    if (fd < 0)
        return false;
    termios t{};
    // A legacy ttyS node without hardware answers isatty but fails the
    // line-settings read with EIO, so both must succeed.
    return ::isatty(fd) && ::tcgetattr(fd, &t) == 0;
}

} // namespace platform
