// The station link's stations: the station file, the sockets and their
// upkeep, the 100 ms tick, receive framing, sending and the status box.
#include "net/IPremoteSlave.h"

#include "net/IPremoteSlaveInternal.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "settings/Globals.h"
#include "settings/Store.h"
#include "settings/Utilities.h"

#include <QFileInfo>
#include <QTcpSocket>

#include <cstdio>

namespace IPremoteSlave {

using detail::trapped;

namespace {

const QString StationFile = QStringLiteral("QJ.INI");
const QLatin1String CrLf("\r\n");

QString linkStatusText(int state)
{
    switch (state) {
    case 0: return QStringLiteral("Impossible to connect to Server.");
    case 2: return QStringLiteral("Server is listening for incoming connections...");
    case 4: return QStringLiteral("resolving remote host name");
    case 6: return QStringLiteral("Connecting to Server...");
    case 7: return QStringLiteral("Connected to Server!");
    case 9: return QStringLiteral("TCP Socket Error. Please check Server URL and Port!");
    default: return QStringLiteral("Unhandled TCP connection error");
    }
}

// The classic socket error numbers of the failures a client meets; others
// keep their own number.
int socketErrorNumber(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10053;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10051;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    default: return int(e);
    }
}

// A box nobody would answer: a network station runs unattended, so a box
// shown while it loads its station file goes to standard error and is
// answered with its default button.
class UnattendedBoxes : public platform::MessageBoxService {
public:
    int show(const QString &prompt, int flags, const QString &title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
        std::fflush(stderr);
        Q_UNUSED(flags);
        return platform::vbOK;
    }
};

QString readStation(const QString &key, bool report) { return Store::ReadINI(StationFile, key, report); }

} // namespace

int Link::SocketState(const QTcpSocket *socket)
{
    if (!socket)
        return 0;
    switch (socket->state()) {
    case QAbstractSocket::UnconnectedState: return 0;
    case QAbstractSocket::BoundState: return 1;
    case QAbstractSocket::ListeningState: return 2;
    case QAbstractSocket::HostLookupState: return 4;
    case QAbstractSocket::ConnectingState: return 6;
    case QAbstractSocket::ConnectedState: return 7;
    case QAbstractSocket::ClosingState: return 8;
    }
    return 9;
}

// ---------------------------------------------------------------- station file

void Link::LoadIniVoskNET_SLAVE()
{
    if (AppMode != 2)
        return;
    // Nobody answers a box at a network station: a file that cannot be read
    // ends the program with its message on standard error instead of a box
    // that would wait for ever.
    UnattendedBoxes unattended;
    std::optional<platform::ScopedMessageBoxes> scoped;
    if (!platform::messageBoxService())
        scoped.emplace(&unattended);

    // Each entry is read on its own: a value that cannot be used costs that
    // entry only, never the masters listed after it, and code 23 says that
    // the file holds one.
    bool usable = true;
    const auto entry = [&usable](auto &&body) { usable = trapped("LoadIniVoskNET_SLAVE", body) && usable; };
    entry([&] {
        for (int nn = 0; nn < StationCount; ++nn) {
            const QString prefix = QStringLiteral("IPQJ") + vb::Format(nn, QStringLiteral("00"));
            const QString id = readStation(prefix + QStringLiteral("ID"), false);
            if (id.isEmpty())
                continue;
            // A master whose ID does not fit a byte is left out: nothing
            // else tells its packets apart.
            entry([&] {
                StationRec st;
                st.ID = vb::CByte(vb::Val(id));
                st.Name = readStation(prefix + QStringLiteral("Name"), true);
                st.StationIP = nn == 0 ? QStringLiteral("127.0.0.1") : readStation(prefix + QStringLiteral("StationIP"), true);
                // A port beyond any number is no port: the master is listed
                // and stays closed, as with any port outside 1..65535.
                const QString port = readStation(prefix + QStringLiteral("StationPort"), false);
                st.StationPort = 9100;
                if (!port.isEmpty()) {
                    st.StationPort = 0;
                    entry([&] { st.StationPort = vb::CLng(vb::Val(port)); });
                }
                // A time to live beyond what the tick count holds takes the
                // default, as one under a second does: it only says when a
                // silent master's pairing ends, and the longest that fits
                // would keep a gone master's lock for most of an hour.
                const double ttl = vb::Val(readStation(prefix + QStringLiteral("Time_to_Live"), false));
                st.Time_to_Live = 90;
                if (ttl >= 1)
                    entry([&] { st.Time_to_Live = vb::CInt(ttl * 10); });
                IPQJStations[size_t(nn)] = st;
            });
        }
    });
    const QString own = QStringLiteral("IPDF") + vb::Format(InstanceNumber, QStringLiteral("000"));
    entry([&] { MyStationID = vb::CByte(vb::Val(readStation(own + QStringLiteral("ID"), true))); });
    entry([&] { MyStationName = readStation(own + QStringLiteral("Name"), false); });
    if (!usable)
        Utilities::ShowStatusMsg(23);
}

// ---------------------------------------------------------------- start and sockets

void Link::InitializeIP_Remote()
{
    trapped("InitializeIP_Remote", [&] {
        if (!CryptoObj) {
            CryptoObj = std::make_unique<clsCryptoAPI>();
            CryptoObj->SessionStart();
        }
        InitTCPsockets();
        if (m_host)
            m_host->startLinkTimer();
        SLAVEunpairNow();
        UpdateControlsDB_SLAVE(0);
    });
}

void Link::InitTCPsockets()
{
    if (!m_host)
        return;
    trapped("InitTCPsockets", [&] {
        m_host->clearStatusList();
        if (!m_host->socket(0))
            m_host->createSocket(0);
        const auto fullRow = [](const StationRec &s) {
            return QStringList{QString::number(s.ID), s.Name, s.StationIP, QString::number(s.StationPort),
                               QStringLiteral("Spare Socket!"), QStringLiteral("UNPAIRED")};
        };
        m_host->addStatusRow(fullRow(IPQJStations[0]));
        for (int i = 1; i < StationCount; ++i) {
            m_host->createSocket(i);
            const StationRec &s = IPQJStations[size_t(i)];
            m_host->addStatusRow(s.Name.isEmpty() ? QStringList{QString(), QString(), QString(), QString(), QStringLiteral("Spare Socket!")}
                                                  : fullRow(s));
        }
    });
}

void Link::DataArrival(int i)
{
    if (!m_host || i < 0 || i >= StationCount)
        return;
    if (QTcpSocket *s = m_host->socket(i))
        ReceiveText(i, QString::fromLatin1(s->readAll()));
}

void Link::SocketError(int i)
{
    if (!m_host)
        return;
    QTcpSocket *s = m_host->socket(i);
    if (!s)
        return;
    // A master that closes its end closes the connection; that is no fault.
    if (s->error() != QAbstractSocket::RemoteHostClosedError)
        ShowNetStatusMessage(QStringLiteral("Socket Error ") + QString::number(socketErrorNumber(s->error())) + QStringLiteral(": ")
                             + s->errorString());
    SocketClosed(i);
}

void Link::SocketClosed(int i)
{
    if (QTcpSocket *s = m_host ? m_host->socket(i) : nullptr)
        s->abort();
}

void Link::reconnect(int i)
{
    QTcpSocket *s = m_host->socket(i);
    if (!s)
        return;
    const int state = SocketState(s);
    if (state == 3 || state == 6 || state == 7)
        return;
    // A host name being looked up gets its time; restarting the lookup on
    // every tick would never let a slow name server answer.
    const qint64 now = platform::clock().monotonicMs();
    if (state == 4 && now - m_lookupSince[size_t(i)] < LookupPatienceMs)
        return;
    s->abort();
    // What the last connection left unfinished can never be completed: the
    // new connection starts with a fresh line.
    QString &b = RXBuffers[size_t(i)];
    const qsizetype lastLineEnd = b.lastIndexOf(CrLf);
    b.truncate(lastLineEnd < 0 ? 0 : lastLineEnd + 2);
    const StationRec &st = IPQJStations[size_t(i)];
    if (st.StationPort < 1 || st.StationPort > 65535)
        return; // no such port: the station stays closed
    m_lookupSince[size_t(i)] = now;
    s->connectToHost(st.StationIP, quint16(st.StationPort));
}

void Link::showLinkStatus(int i)
{
    StationRec &st = IPQJStations[size_t(i)];
    const int state = SocketState(m_host->socket(i));
    if (state == st.LastSocketState)
        return;
    st.LastSocketState = state;
    m_host->setStatusText(i, 4, linkStatusText(state));
    if (state == 2)
        ShowNetStatusMessage(QStringLiteral("Status of '") + st.Name + QStringLiteral("' is: ") + linkStatusText(2));
}

// ---------------------------------------------------------------- the tick

QString Link::MasterWindowTitle() const
{
    const StationRec &local = IPQJStations[0];
    return QStringLiteral("VoskMASTER - Workstation: ") + local.Name + QStringLiteral(" (")
        + vb::Format(local.ID, QStringLiteral("000")) + QStringLiteral(")");
}

void Link::TimerIP_Remote()
{
    if (!m_host)
        return;
    trapped("TimerIP_Remote", [&] {
        if (AppMode == 2 && !m_host->isWindowOpen(MasterWindowTitle())) {
            m_host->unloadProgram();
            return;
        }
        for (int i = 0; i < StationCount; ++i) {
            if (IPQJStations[size_t(i)].Name.isEmpty())
                continue;
            reconnect(i);
            showLinkStatus(i);
            if (!RXBuffers[size_t(i)].isEmpty())
                CheckIP_REMOTE_RXStream(i);
        }
        ProcessSLAVEtimeOutTick();
        if (NoPendingPacketsForUsToDecode())
            UpdateControlsDB_SLAVE(1);
        if (KeepAliveTicks >= KeepAliveEvery) {
            SendSLAVEkeepAlivePacket();
            KeepAliveTicks = 0;
        } else {
            ++KeepAliveTicks;
        }
    });
}

// ---------------------------------------------------------------- framing

void Link::overrunCut(QString &b, QStringView more)
{
    const qsizetype n = b.size() + more.size();
    if (more.size() >= KeepOnOverrun) {
        b = more.right(KeepOnOverrun).toString();
    } else {
        b = b.right(KeepOnOverrun - more.size());
        b += more;
    }
    const qsizetype crlf = b.indexOf(CrLf);
    if (crlf >= 0)
        b.remove(0, crlf + 2);
    ShowNetStatusMessage(QStringLiteral("TCP Buffer over-run warning. Too much data comming in: ")
                         + vb::Format(double(n), QStringLiteral("000000")) + QStringLiteral(" bytes."));
}

void Link::ReceiveText(int i, const QString &text)
{
    if (i < 0 || i >= StationCount || text.isEmpty())
        return;
    QString &b = RXBuffers[size_t(i)];
    // Cut on arrival too, so that data coming in faster than the ticks take
    // it never grows the buffer beyond the overrun length.
    if (b.size() + text.size() > OverrunLength)
        overrunCut(b, text);
    else
        b += text;
}

void Link::CheckIP_REMOTE_RXStream(int i)
{
    QString packet;
    bool framedOne = false;
    const bool ok = trapped("CheckIP_REMOTE_RXStream", [&] {
        QString &b = RXBuffers[size_t(i)];
        if (b.size() > OverrunLength)
            overrunCut(b);
        const qsizetype crlf = b.indexOf(CrLf);
        if (b.startsWith(QLatin1Char('R')) && crlf >= 4) {
            packet = b.mid(1, crlf - 1);
            b.remove(0, crlf + 2);
            framedOne = true;
        } else if (crlf >= 0) {
            b.remove(0, crlf + 2);
        } else if (!b.startsWith(QLatin1Char('R')) && b.size() > KeepWithoutLineEnd) {
            // A packet still arriving is kept whole (up to the overrun
            // length); other text cannot begin one.
            b = b.right(KeepWithoutLineEnd);
        }
    });
    if (!ok) {
        ShowNetStatusMessage(QStringLiteral("Error decoding TCP Data Packets"));
        return;
    }
    if (framedOne)
        Process_Slave_R_String(packet);
}

bool Link::NoPendingPacketsForUsToDecode() const
{
    for (const QString &b : RXBuffers)
        if (b.contains(QLatin1String("R{\"")) && b.indexOf(CrLf) >= 4)
            return false;
    return true;
}

// ---------------------------------------------------------------- sending

void Link::Send_VoskNet_Packet(const QString &text)
{
    if (!m_host || text.isEmpty())
        return;
    trapped("Send_VoskNet_Packet", [&] {
        if (m_host->statusRowCount() != StationCount)
            return;
        const QByteArray bytes = text.toLatin1();
        for (int i = 0; i < StationCount; ++i) {
            QTcpSocket *s = m_host->socket(i);
            if (IPQJStations[size_t(i)].Name.isEmpty() || SocketState(s) != 7)
                continue;
            s->write(bytes);
            // A master that stops reading would let the lines pile up here
            // without end: it loses the connection, and the next tick
            // connects afresh.
            if (s->bytesToWrite() > MaxPendingSend)
                s->abort();
        }
    });
}

void Link::SendSLAVEkeepAlivePacket()
{
    trapped("SendSLAVEkeepAlivePacket", [&] { Send_VoskNet_Packet(CreatePkt_SLAVE_CRC32()); });
}

void Link::ShowNetStatusMessage(const QString &text)
{
    if (!m_host)
        return;
    trapped("ShowNetStatusMessage", [&] {
        m_host->setNetStatus(vb::Format(platform::clock().now(), QStringLiteral("YYYY-MM-DD HH:MM:SS")) + QStringLiteral("> ")
                             + detail::bounded(text, MaxStatusText));
    });
}

} // namespace IPremoteSlave
