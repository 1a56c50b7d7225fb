#include "platform/SerialPortMap.h"

#include "support/Pty.h"
#include "support/TestEnv.h"

#include <QFile>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SerialPortMapTest = TestEnv;

TEST_F(SerialPortMapTest, MappedNumbersAndTheFallback)
{
    Pty pty;
    ASSERT_TRUE(pty.isValid());
    writeFile(QStringLiteral("SerialPorts.ini"), "COM3=" + pty.slavePath().toLocal8Bit() + "\r\nCOM4=\r\n");
    using platform::SerialPortMap;
    EXPECT_EQ(SerialPortMap::devicePath(3), pty.slavePath());
    EXPECT_EQ(SerialPortMap::devicePath(4), QString());  // empty mapping: no device
    EXPECT_EQ(SerialPortMap::devicePath(1), QString());  // tests see mapped ports only

    SerialPortMap::setFallbackPattern(QStringLiteral("/dev/ttyS%1"));
    EXPECT_EQ(SerialPortMap::devicePath(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialPortMap::devicePath(16), QStringLiteral("/dev/ttyS15"));
    EXPECT_EQ(SerialPortMap::devicePath(3), pty.slavePath());
}

TEST_F(SerialPortMapTest, AMapThatIsNoPlainFileMapsNothing)
{
    // A pipe in the map's place is not waited for.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("SerialPorts.ini"))).constData(), 0600), 0);
    platform::SerialPortMap::setFallbackPattern(QStringLiteral("/dev/ttyS%1"));
    EXPECT_EQ(platform::SerialPortMap::devicePath(3), QStringLiteral("/dev/ttyS2"));
}

TEST_F(SerialPortMapTest, OnlyTerminalsCountAsSerialPorts)
{
    Pty pty;
    ASSERT_TRUE(pty.isValid());
    writeFile(QStringLiteral("plain"), "x");
    const auto openDevice = [](const QString &p) { return ::open(QFile::encodeName(p).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); };
    const int tty = openDevice(pty.slavePath());
    const int plain = openDevice(path(QStringLiteral("plain")));
    ASSERT_GE(tty, 0);
    ASSERT_GE(plain, 0);
    // Held for exclusive use, as a serial port holds its device.
    ASSERT_EQ(::ioctl(tty, TIOCEXCL), 0);
    using platform::SerialPortMap;
    EXPECT_TRUE(SerialPortMap::isSerialTerminal(tty));
    EXPECT_FALSE(SerialPortMap::isSerialTerminal(plain));
    EXPECT_FALSE(SerialPortMap::isSerialTerminal(-1));
    ::close(tty);
    ::close(plain);
}

} // namespace
