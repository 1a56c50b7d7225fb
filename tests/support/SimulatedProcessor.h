#pragma once
// Serial devices for tests that run the DF link: port numbers mapped to
// pseudo-terminals, and a link opened on a simulated DF processor. Header
// only, so that test programs below the DF link need not link it.
#include "dflink/frmDFComm.h"
#include "dfsim/DfSimulator.h"
#include "platform/ProgramFolder.h"
#include "platform/SerialPortMap.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

// Maps port numbers to devices in the program folder's SerialPorts.ini
// (replacing the whole map).
inline void mapSerialPorts(const QMap<int, QString> &ports)
{
    QByteArray text;
    for (auto it = ports.cbegin(); it != ports.cend(); ++it)
        text += "COM" + QByteArray::number(it.key()) + "=" + it.value().toLocal8Bit() + "\r\n";
    QFile f(platform::programFile(platform::SerialPortMap::mapFileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Maps the port number to the simulator's device and opens the link on it.
inline ::testing::AssertionResult openLinkOn(frmDFComm &link, const dfsim::DfSimulator &sim, int port)
{
    if (!sim.isValid())
        return ::testing::AssertionFailure() << "the simulator has no pseudo-terminal";
    mapSerialPorts({{port, sim.slavePath()}});
    link.setSerialPort(port);
    link.setPortOpen(true);
    if (!link.PortOpen())
        return ::testing::AssertionFailure() << "COM" << port << " did not open on " << sim.slavePath().toStdString();
    return ::testing::AssertionSuccess();
}
