#include "receiver/RXSerialPort.h"

#include "platform/ProgramExit.h"
#include "platform/SerialPortMap.h"

#include <QMetaObject>
#include <QSerialPort>
#include <QStringList>

RXSerialPort::RXSerialPort(QObject *parent) : QObject(parent), m_port(std::make_unique<QSerialPort>())
{
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    platform::releaseAtProgramEnd(m_port.get());
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(int(e)); });
}

RXSerialPort::~RXSerialPort() { close(); }

bool RXSerialPort::setSettings(const QString &settings)
{
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const qint32 baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;

    QSerialPort::Parity parity = QSerialPort::NoParity;
    const QString p = parts[1].trimmed().toUpper();
    if (p == QLatin1String("N"))
        parity = QSerialPort::NoParity;
    else if (p == QLatin1String("E"))
        parity = QSerialPort::EvenParity;
    else if (p == QLatin1String("O"))
        parity = QSerialPort::OddParity;
    else if (p == QLatin1String("M"))
        parity = QSerialPort::MarkParity;
    else if (p == QLatin1String("S"))
        parity = QSerialPort::SpaceParity;
    else
        return false;

    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;

    QSerialPort::StopBits stop = QSerialPort::OneStop;
    const QString s = parts[3].trimmed();
    if (s == QLatin1String("1"))
        stop = QSerialPort::OneStop;
    else if (s == QLatin1String("1.5"))
        stop = QSerialPort::OneAndHalfStop;
    else if (s == QLatin1String("2"))
        stop = QSerialPort::TwoStop;
    else
        return false;

    m_port->setBaudRate(baud);
    m_port->setParity(parity);
    m_port->setDataBits(QSerialPort::DataBits(bits));
    m_port->setStopBits(stop);
    m_settings = settings;
    return true;
}

void RXSerialPort::setCommPort(int number) { m_number = number; }

bool RXSerialPort::PortOpen() const { return m_port->isOpen(); }

bool RXSerialPort::open()
{
    if (m_port->isOpen())
        return true;
    const QString device = m_number >= 1 ? platform::SerialPortMap::devicePath(m_number) : QString();
    if (device.isEmpty())
        return false;
    m_port->setPortName(device);
    // Settings made while the port was closed are applied on open; a
    // pseudo-terminal refuses the modem lines, which is harmless.
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    // What the receiver sent while nobody held the port is old: no reply to
    // anything sent from now on.
    m_port->clear(QSerialPort::Input);
    return true;
}

void RXSerialPort::close()
{
    if (m_port && m_port->isOpen())
        m_port->close();
}

bool RXSerialPort::Output(const QString &text)
{
    if (!m_port->isOpen())
        return false;
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty())
        return true;
    if (m_port->write(bytes) != bytes.size())
        return false;
    // Out now rather than on the next event-loop pass, so the reply time-out
    // runs from the moment the bytes left.
    m_port->flush();
    return true;
}

QString RXSerialPort::Input()
{
    if (!m_port->isOpen())
        return {};
    return QString::fromLatin1(m_port->readAll());
}

void RXSerialPort::discardInput()
{
    if (m_port->isOpen())
        m_port->readAll();
}

void RXSerialPort::onError(int error)
{
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError && error != QSerialPort::WriteError)
        return;
    // Reported again on every event-loop pass while the device is gone:
    // close it once, after the port's own notification has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_port->isOpen())
                return;
            m_port->close();
            emit deviceLost();
        },
        Qt::QueuedConnection);
}
