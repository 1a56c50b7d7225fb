#include "platform/SerialPortMap.h"

#include "support/Pty.h"
#include "support/TestEnv.h"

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

TEST_F(SerialPortMapTest, OnlyTerminalsCountAsSerialPorts)
{
    Pty pty;
    writeFile(QStringLiteral("plain"), "x");
    using platform::SerialPortMap;
    EXPECT_TRUE(SerialPortMap::isSerialTerminal(pty.slavePath()));
    EXPECT_FALSE(SerialPortMap::isSerialTerminal(path(QStringLiteral("plain"))));
    EXPECT_FALSE(SerialPortMap::isSerialTerminal(path(QStringLiteral("missing"))));
    EXPECT_FALSE(SerialPortMap::isSerialTerminal(QString()));
}

} // namespace
