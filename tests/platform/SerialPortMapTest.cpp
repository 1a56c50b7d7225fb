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

// Lines end in CR LF, LF or CR, as in every other settings file: a map saved
// by an editor that ends lines with CR alone maps every port it names.
TEST_F(SerialPortMapTest, EveryLineEndSeparatesTheLines)
{
    using platform::SerialPortMap;
    for (const char *end : {"\r\n", "\n", "\r", "\n\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        const QByteArray e(end);
        writeFile(QStringLiteral("SerialPorts.ini"),
            "REM ports of this station" + e + "COM3=/dev/ttyUSB0" + e + "COM4=" + e + "COM5=/dev/ttyUSB1" + e + "COM6=/dev/ttyACM0");
        EXPECT_EQ(SerialPortMap::devicePath(3), QStringLiteral("/dev/ttyUSB0"));
        EXPECT_EQ(SerialPortMap::devicePath(4), QString());
        EXPECT_EQ(SerialPortMap::devicePath(5), QStringLiteral("/dev/ttyUSB1"));
        EXPECT_EQ(SerialPortMap::devicePath(6), QStringLiteral("/dev/ttyACM0"));
        EXPECT_EQ(SerialPortMap::devicePath(1), QString());
    }
    // Lines of either kind in one file.
    writeFile(QStringLiteral("SerialPorts.ini"), "COM3=/dev/ttyUSB0\rCOM5=/dev/ttyUSB1\r\nCOM6=/dev/ttyACM0\n");
    EXPECT_EQ(SerialPortMap::devicePath(3), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialPortMap::devicePath(5), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(SerialPortMap::devicePath(6), QStringLiteral("/dev/ttyACM0"));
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
