#pragma once
// Serial devices for tests that run the DF link: port numbers mapped to
// pseudo-terminals, and a link opened on a simulated DF processor. Header
// only, so that test programs below the DF link need not link it.
#include "dflink/frmDFComm.h"
#include "dfsim/DfSimulator.h"
#include "platform/ProgramFolder.h"
#include "platform/SerialPortMap.h"
#include "support/EventPump.h"

#include <QFile>
#include <QMap>
#include <QStringList>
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

// Everything the simulator has taken from the link, once all of it has
// arrived: a line written behind it arrives last, so nothing written before
// can still be under way. The line is no command of the device (it gets no
// answer); in pass-through it goes on to the receiver.
inline QStringList commandsSoFar(frmDFComm &link, const dfsim::DfSimulator &sim)
{
    const QString marker = QStringLiteral("NOTHING MORE");
    const QByteArray line = marker.toLatin1() + "\r\n";
    EXPECT_TRUE(link.OpenPortNoWait() && link.WriteRaw(line));
    EXPECT_TRUE(pumpUntil([&] { return sim.commands().contains(marker) || sim.relayed().endsWith(line); }));
    QStringList sent = sim.commands();
    sent.removeAll(marker);
    return sent;
}
