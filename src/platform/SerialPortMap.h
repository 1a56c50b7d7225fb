#pragma once
#include <QString>

namespace platform {

// Port numbers (COM1..COM16) are how the program and its settings name serial
// ports. "SerialPorts.ini" in the program folder maps a number to a device
// ("COM3=/dev/ttyUSB0"); a number without a line is /dev/ttyS<n-1>.
class SerialPortMap {
public:
    static QString devicePath(int portNumber);
    // True when the device opens and is a serial terminal (the counterpart of
    // asking the driver for an RS-232 provider).
    static bool isSerialTerminal(const QString &devicePath);
    static QString mapFileName() { return QStringLiteral("SerialPorts.ini"); }
};

} // namespace platform
