#include "dflink/frmDFComm.h"

#include "net/Net.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/SerialPortMap.h"
#include "settings/DebugTrace.h"
#include "settings/Globals.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QSerialPort>
#include <QStringBuilder>
#include <QTimer>

// How received bytes become lines and signals
// -------------------------------------------
// Every received byte goes to the back of one pending queue, and bytes are
// only ever taken from its front, one at a time, into the one line buffer.
// So whatever stack frame takes the next byte, the stream is handled in
// arrival order and never reordered.
//
// Handlers of the signals may pump events (a wait, a message box). Replies
// must still get through then: a command that waits for its reply inside a
// handler has to see that reply. So a receive notification that arrives while
// a handler is running drains the queue again, one level deeper; this nesting
// is limited to MaxDrainDepth levels, beyond which bytes only queue up.
// Whatever a nested level leaves is taken by the outer level as soon as the
// handler returns. The bearing display drops a bearing line that arrives
// nested inside the handling of another one.
//
// The port's readyRead only queues the bytes and schedules the draining as a
// posted call instead of draining inside readyRead itself: the serial port
// does not emit readyRead again while a readyRead handler is still running,
// which would keep a waiting handler from ever seeing its reply.

namespace {

constexpr int MaxDrainDepth = 8;
const QString CrLf = QStringLiteral("\r\n");

frmDFComm *g_instance = nullptr;
frmDFComm::ReceiverPortAccess g_receiverPort;
frmDFComm::NonModalMessage g_nonModal;
frmDFComm::IniReader g_iniReader;

QString readIni(const QString &file, const QString &key, bool showError)
{
    if (g_iniReader)
        return g_iniReader(file, key, showError);
    return Store::ReadINI(file, key, showError);
}

// Characters a line is made of; every other byte but CR is dropped.
constexpr bool isLineChar(unsigned char c) { return static_cast<unsigned char>(c - 32) < 96; }

} // namespace

frmDFComm &frmDFComm::instance()
{
    if (!g_instance) {
        g_instance = new frmDFComm();
        g_instance->Form_Initialize();
    }
    return *g_instance;
}

bool frmDFComm::hasInstance() { return g_instance != nullptr; }

void frmDFComm::unloadInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void frmDFComm::setReceiverPortAccess(ReceiverPortAccess access) { g_receiverPort = std::move(access); }
const frmDFComm::ReceiverPortAccess &frmDFComm::receiverPortAccess() { return g_receiverPort; }
void frmDFComm::setNonModalMessage(NonModalMessage sink) { g_nonModal = std::move(sink); }
void frmDFComm::setIniReader(IniReader reader) { g_iniReader = std::move(reader); }

frmDFComm::frmDFComm(QObject *parent) : QObject(parent), m_port(std::make_unique<QSerialPort>())
{
    // The processor's fixed line settings: 19200 baud, 8 data bits, no
    // parity, 1 stop bit, no handshake.
    m_port->setBaudRate(QSerialPort::Baud19200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    platform::releaseAtProgramEnd(m_port.get());
    applyPortNumber(m_portNumber);
    connect(m_port.get(), &QSerialPort::readyRead, this, &frmDFComm::onReadyRead);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onErrorOccurred(int(e)); });
    m_reopen = new QTimer(this);
    m_reopen->setInterval(ReopenIntervalMs);
    connect(m_reopen, &QTimer::timeout, this, &frmDFComm::ReopenTimer_Timer);
}

frmDFComm::~frmDFComm()
{
    if (g_instance == this)
        g_instance = nullptr;
    closePort();
}

// ---------------------------------------------------------------- start-up

void frmDFComm::Form_Initialize()
{
    QList<int> ports;
    int count = 0;
    FindPorts(ports, count);
    if (count == 0)
        return;

    qint32 stored = -9999;
    modUtility::GetRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, QStringLiteral("COM Port"), stored);

    int chosen = 0;
    if (ports.contains(stored)) {
        chosen = stored;
    } else {
        chosen = ports.first();
        if (stored > 0) {
            const QString rest = CrLf + CrLf + QStringLiteral("The previously selected serial port (COM") + QString::number(stored) + QStringLiteral(")") + CrLf
                + QStringLiteral("is not currently available.") + CrLf + CrLf + QStringLiteral("Using COM") + QString::number(chosen)
                + QStringLiteral(" instead.");
            if (AppMode != 2) {
                platform::MsgBox(QString(18, QLatin1Char(' ')) + QStringLiteral("WARNING") + rest, platform::vbExclamation);
            } else if (g_nonModal) {
                const QString title = QStringLiteral("REZurodedu - Site: ") + MyStationName + QStringLiteral(" (")
                    + vb::Format(double(MyStationID), QStringLiteral("000")) + QStringLiteral(")");
                g_nonModal(title, QStringLiteral("WARNING") + rest);
            }
        }
    }

    setSerialPort(chosen);
    setPortOpen(true);

    const QString &ini = Store::MainSettingsFile;
    const QString rxOn = readIni(ini, QStringLiteral("RxON"), true);
    const QString rxPort = readIni(ini, QStringLiteral("RxCOMport"), true);
    bool samePort = false;
    try {
        samePort = vb::CDbl(rxPort) == double(chosen);
    } catch (const vb::VbError &) {
        // A port entry that is not a number names no port at all.
        samePort = false;
    }
    PassThruMode = rxOn == QStringLiteral("1") && samePort;
    PassThruActive = false;
    PassThruSwitching = false;
}

// ---------------------------------------------------------------- port

void frmDFComm::applyPortNumber(int port)
{
    m_portNumber = port;
    // The port always names the current number's device, so code that opens
    // comDFDataLink() itself opens the right one.
    m_devicePath = port >= 1 ? platform::SerialPortMap::devicePath(port) : QString();
    m_port->setPortName(m_devicePath);
}

bool frmDFComm::openPort()
{
    applyPortNumber(m_portNumber); // the map may have changed since
    // A device that is not there cannot open; asking first spares the port
    // its lock file (written and flushed to disk) for each missing number of
    // the port search.
    if (m_devicePath.isEmpty() || !QFileInfo::exists(m_devicePath))
        return false;
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    if (m_rtsEnable)
        m_port->setRequestToSend(true); // a line the device may lack; failure is harmless
    // What the processor sent while nobody held the port (before the start,
    // while it was lost or relaying the receiver) is old: it must not be
    // shown or relayed as if it had just come. A line cut off by the last
    // close goes with it.
    m_port->clear(QSerialPort::Input);
    ResetReceive();
    return true;
}

void frmDFComm::closePort()
{
    if (m_port && m_port->isOpen())
        m_port->close();
}

bool frmDFComm::PortOpen() const { return m_port->isOpen(); }

void frmDFComm::setPortOpen(bool open)
{
    // A close on purpose ends the retries of a lost port.
    if (!open)
        stopReopening();
    if (open == PortOpen())
        return;
    if (!open) {
        closePort();
        return;
    }
    if (openPort()) {
        stopReopening();
        modUtility::Wait(0.5);
        return;
    }
    closePort();
    platform::MsgBox(QString(14, QLatin1Char(' ')) + QStringLiteral("ERROR") + CrLf + CrLf + QStringLiteral("Could not open serial port COM")
                         + QString::number(m_portNumber) + QStringLiteral("."),
                     platform::vbExclamation);
}

bool frmDFComm::OpenPortNoWait()
{
    // A lost port comes back through its retries, which start the processor
    // again; a pass-through switch does not take it over meanwhile.
    if (m_lost)
        return false;
    return PortOpen() || openPort();
}

int frmDFComm::SerialPort() const { return m_portNumber; }

void frmDFComm::setSerialPort(int port)
{
    if (port == m_portNumber)
        return;
    const int previous = m_portNumber;
    const bool wasOpen = PortOpen();
    const bool wasLost = m_lost;
    if (wasOpen)
        closePort();
    // The retries are for the lost port's own device, not another.
    stopReopening();
    applyPortNumber(port);
    bool ok = port >= 1;
    if (ok && wasOpen) {
        ok = openPort();
        if (ok)
            modUtility::Wait(0.5);
    }
    if (ok)
        return;
    closePort();
    applyPortNumber(previous);
    if (wasOpen)
        openPort();
    if (wasLost)
        startReopening();
    platform::MsgBox(QString(18, QLatin1Char(' ')) + QStringLiteral("ERROR") + CrLf + CrLf + QStringLiteral("The selected serial port is currently") + CrLf
                         + QStringLiteral("unavailable.  Please select another port."),
                     platform::vbExclamation);
}

void frmDFComm::FindPorts(QList<int> &Ports, int &Count)
{
    Ports.clear();
    Count = 0;

    const int dfNumber = m_portNumber;
    const bool dfOpen = PortOpen();
    const bool dfRts = m_rtsEnable;
    closePort();
    m_rtsEnable = false;

    int rxNumber = 0;
    bool rxOpen = false;
    if (g_receiverPort.number)
        rxNumber = g_receiverPort.number();
    if (g_receiverPort.isOpen)
        rxOpen = g_receiverPort.isOpen();
    if (rxOpen && g_receiverPort.setOpen)
        g_receiverPort.setOpen(false);

    for (int n = 1; n <= 16; ++n) {
        applyPortNumber(n);
        if (!openPort())
            continue;
        if (platform::SerialPortMap::isSerialTerminal(int(m_port->handle()))) {
            Ports.append(n);
            ++Count;
        }
        closePort();
    }

    m_rtsEnable = dfRts;
    applyPortNumber(dfNumber);
    if (dfOpen)
        openPort();
    if (g_receiverPort.setNumber && g_receiverPort.number)
        g_receiverPort.setNumber(rxNumber);
    if (rxOpen && g_receiverPort.setOpen)
        g_receiverPort.setOpen(true);

    if (Count == 0)
        platform::MsgBox(QString(19, QLatin1Char(' ')) + QStringLiteral("ERROR") + CrLf + CrLf + QStringLiteral("Could not find any available serial ports."),
                         platform::vbExclamation);
}

void frmDFComm::startReopening()
{
    closePort();
    m_lost = true;
    m_relaying = false;
    m_reopen->start();
}

void frmDFComm::stopReopening()
{
    m_lost = false;
    m_reopen->stop();
}

void frmDFComm::ReopenTimer_Timer()
{
    if (!m_lost) {
        m_reopen->stop();
        return;
    }
    // Opened meanwhile by whoever started the processor on it.
    if (PortOpen()) {
        stopReopening();
        return;
    }
    if (!openPort())
        return;
    // Lost still, until the processor has been started on it.
    m_reopen->stop();
    emit PortBack();
}

void frmDFComm::lose()
{
    startReopening();
    Utilities::ShowStatusMsg(1);
    emit PortLost();
}

void frmDFComm::DeviceLost()
{
    if (!m_lost)
        lose();
}

void frmDFComm::ReopenLater() { startReopening(); }

QSerialPort &frmDFComm::comDFDataLink() { return *m_port; }

bool frmDFComm::WriteRaw(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    if (m_port->write(bytes) != bytes.size())
        return false;
    // Hand the bytes to the driver now rather than on the next event-loop
    // pass, so they leave before any wait for the answer starts.
    m_port->flush();
    return true;
}

bool frmDFComm::SendCommand(const QString &Command)
{
    if (IsClosing || DemoMode || PassThruActive || !m_port->isOpen())
        return false;
    return WriteRaw(vb::toBytes(Command + CrLf));
}

// ---------------------------------------------------------------- receive

void frmDFComm::onReadyRead()
{
    m_pending.append(m_port->readAll());
    if (m_drainPosted)
        return;
    m_drainPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_drainPosted = false;
            drainPending();
        },
        Qt::QueuedConnection);
}

void frmDFComm::onErrorOccurred(int error)
{
    if (error == QSerialPort::NoError)
        return;
    DebugTrace::VyrCommEvent(error, m_port->bytesToWrite());
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
        // A serial device fails a read only when it has gone away (unplugged,
        // or the other end of a pseudo-terminal hung up), and then reports it
        // again on every pass of the event loop. Close the dead port (after
        // the port's own notification has returned) and tell it once: the
        // operator sees why the bearings stopped. The device is looked for
        // again until it is back (an adapter plugged in again), also where
        // nobody is at the station to reopen it.
        QMetaObject::invokeMethod(
            this,
            [this, device = m_devicePath] {
                if (m_port->isOpen() && m_devicePath == device)
                    lose();
            },
            Qt::QueuedConnection);
    }
}

void frmDFComm::ReceiveBytes(const QByteArray &bytes)
{
    m_pending.append(bytes);
    drainPending();
}

void frmDFComm::ResetReceive()
{
    m_line.clear();
    m_lineOverlong = false;
    m_pending.clear();
    m_pendingPos = 0;
}

void frmDFComm::drainPending()
{
    if (m_drainDepth >= MaxDrainDepth)
        return;
    // The level is given back however this frame is left, also when the end
    // of the program unwinds through it.
    struct Level {
        int &depth;
        explicit Level(int &d) : depth(d) { ++depth; }
        ~Level() { --depth; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;
    } level(m_drainDepth);
    while (m_pendingPos < m_pending.size()) {
        // Characters that only extend the line are taken as one run (no
        // handler can run before the line's CR); any other byte on its own.
        const char *bytes = m_pending.constData();
        const qsizetype size = m_pending.size();
        // The buffer's data always ends in a NUL, which is no line character.
        const char *run = bytes + m_pendingPos;
        while (isLineChar(static_cast<unsigned char>(*run)))
            ++run;
        qsizetype end = run - bytes;
        int single = -1;
        if (end > m_pendingPos)
            extendLine(bytes + m_pendingPos, end - m_pendingPos);
        else
            single = static_cast<unsigned char>(bytes[end++]);
        m_pendingPos = end;
        if (m_pendingPos == size) {
            // All taken: bytes that arrive while the byte below is handled
            // start the buffer afresh.
            m_pending.clear();
            m_pendingPos = 0;
        }
        if (single >= 0)
            takeByte(static_cast<unsigned char>(single));
    }
}

void frmDFComm::extendLine(const char *chars, qsizetype count)
{
    if (m_lineOverlong)
        return;
    if (m_line.size() + count > MaxLineLength) {
        m_lineOverlong = true;
        m_line.clear();
        return;
    }
    m_line.append(QLatin1String(chars, count));
}

void frmDFComm::takeByte(unsigned char c)
{
    if (c == 13) {
        if (m_lineOverlong) {
            m_lineOverlong = false;
            m_line.clear();
            return;
        }
        if (m_line.isEmpty())
            return;
        // The line leaves the buffer before anything handles it: a line that
        // arrives meanwhile starts a buffer of its own.
        QString line;
        line.swap(m_line);
        line = vb::Trim(line);
        // A failure while the line is handled (in the trace or in a handler
        // of its signal) ends the handling of that line only: the line is
        // lost and the next byte is taken as usual.
        try {
            DebugTrace::VyrRx(line);
            classifyLine(line);
        } catch (const platform::ProgramEnded &) {
            throw;
        } catch (const std::exception &) {
        }
        return;
    }
    if (isLineChar(c)) {
        const char ch = char(c);
        extendLine(&ch, 1);
    }
}

void frmDFComm::classifyLine(const QString &line)
{
    const auto starts = [&line](const char *prefix) { return line.startsWith(QLatin1String(prefix)); };
    if (starts("B") && line.size() == 16) {
        emit RcvdBearingMsg(line);
        emit RcvdBearingMsgOK(line);
    } else if (starts("S") && line.size() >= (MainState().m_lngVYR_Revision >= 0x420301 ? 105 : 97)) {
        // Firmware before B.03.01 sends the shorter status line, without the
        // video attenuator.
        emit RcvdStatusMsg(line.mid(2));
    } else if (starts("C")) {
        emit RcvdAntBandMsg(line.mid(1));
    } else if (starts("VYR-")) {
        emit RcvdModelMsg(line);
    } else if (starts("OK")) {
        emit RcvdOK(line);
    } else if (starts("A")) {
        emit RcvdAMsgOk(line);
    } else if (starts("D")) {
        Net::FowardVYRpacketToNet(line + CrLf);
    }
}
