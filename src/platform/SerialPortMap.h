#pragma once
#include <QString>

namespace platform {

// Port numbers (COM1..COM16) are how the program and its settings name serial
// ports. "SerialPorts.ini" in the program folder maps a number to a device
// ("COM3=/dev/ttyUSB0"); a number without a line is /dev/ttyS<n-1>.
class SerialPortMap {
public:
    static QString devicePath(int portNumber);
    // True when the open device behind the descriptor is a serial terminal
    // (the counterpart of asking the driver for an RS-232 provider). Asked of
    // the descriptor already open: a serial port is opened for exclusive use,
    // so a second open of the same device fails for everyone but root.
    static bool isSerialTerminal(int fd);
    static QString mapFileName() { return QStringLiteral("SerialPorts.ini"); }
    // Device of a number without a line in the map: "%1" stands for n-1
    // (default "/dev/ttyS%1"). An empty pattern makes such numbers name no
    // device at all (devicePath gives ""), so tests see only mapped ports.
    static void setFallbackPattern(const QString &pattern);
    static QString fallbackPattern();
    static void resetFallbackPattern();
};

} // namespace platform
