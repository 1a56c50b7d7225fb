/*
 * Ends the process at once with _Exit, after an optional handler runs and after every serial port
 * registered through releaseAtProgramEnd is closed. Tests install a handler that throws
 * ProgramEnded, so EndProgram never reaches the exit.
 */
#include "platform/ProgramExit.h"

#include <QList>
#include <QPointer>
#include <QSerialPort>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::function<void(int)> g_handler;

QList<QPointer<QSerialPort>> &serialPorts()
{
    static QList<QPointer<QSerialPort>> ports;
    return ports;
}
} // namespace

void EndProgram(int code)
{
    if (g_handler)
        g_handler(code);
    releaseSerialPorts();
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit handlers, hence the port release and stdio flush just
    // before.
    std::_Exit(code);
}

void releaseAtProgramEnd(QSerialPort *port)
{
    QList<QPointer<QSerialPort>> &ports = serialPorts();
    // Drops entries whose port has been destroyed, so dead ports do not pile up.
    ports.removeAll(nullptr);
    if (port && !ports.contains(port))
        ports.append(port);
}

void releaseSerialPorts()
{
    for (const QPointer<QSerialPort> &port : std::as_const(serialPorts()))
        if (port && port->isOpen())
            port->close();
}

void setEndProgramHandler(std::function<void(int)> handler) { g_handler = std::move(handler); }

ScopedEndProgramTrap::ScopedEndProgramTrap()
{
    // The handler captures this, so the trap must outlive every EndProgram call made while it is
    // set.
    setEndProgramHandler([this](int code) {
        ++ends;
        throw ProgramEnded(code);
    });
}

ScopedEndProgramTrap::~ScopedEndProgramTrap() { setEndProgramHandler({}); }

} // namespace platform
