/*
 * Carries captured audio to a stream server as RTP packets and receives what the server sends
 * back. setServerUrl parses the address, either opens the sockets at once for a literal host or
 * after a host lookup, and gives the stream a fresh random identity. consumeAudio then cuts the
 * buffered samples into 20 ms packets; the first one sent moves the state to Joined, and from then
 * on a sender report goes out each ReportIntervalMs. Time-outs are found lazily: the deadline is
 * checked only when State or consumeAudio runs, so nothing changes while neither is called.
 */
#include "platform/RtpConfClient.h"

#include "platform/Clock.h"
#include "platform/RtpPacket.h"

#include <QHostInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace platform {

namespace {

// Seconds from 1900 (the NTP era) to 1970.
constexpr quint64 NtpUnixOffset = 2208988800ULL;

// Builds the 64-bit NTP value. For example, 1970-01-01 00:00:00.500 gives seconds 2208988800 in
// the high word and the fraction 2^31 in the low word.
quint64 ntpTime(const QDateTime &t)
{
    const qint64 ms = t.toMSecsSinceEpoch();
    const quint64 seconds = quint64(ms / 1000) + NtpUnixOffset;
    // Scales the milliseconds to 32-bit binary fractions of a second: (500 << 32) / 1000 =
    // 0x80000000.
    const quint64 fraction = (quint64(ms % 1000) << 32) / 1000;
    return (seconds << 32) | fraction;
}

} // namespace

RtpConfClient::RtpConfClient(QObject *parent) : QObject(parent)
{
    // Every datagram counts as hearing the server, also one that does not parse as L16.
    connect(&m_rtp, &DatagramSocket::received, this, [this](const QByteArray &d) {
        heard(d);
        const auto packet = rtp::ParseL16(d);
        // Only packets of the configured payload type that carry samples reach the consumer.
        if (packet && packet->header.payloadType == m_payloadType && m_consumer && !packet->pcm.isEmpty())
            m_consumer->consumeAudio(packet->pcm);
    });
    connect(&m_rtp, &DatagramSocket::failed, this, &RtpConfClient::failed);
    // Reports from the server only tell that it is there; a server that
    // takes no reports (its host refusing them) is no fault of the stream.
    connect(&m_rtcp, &DatagramSocket::received, this, &RtpConfClient::heard);
}

RtpConfClient::~RtpConfClient() { Disconnect(); }

void RtpConfClient::setCodec(int payloadType, int clockRate)
{
    // Out-of-range values are ignored and the previous setting stays.
    if (payloadType >= 0 && payloadType <= 127)
        m_payloadType = payloadType;
    if (clockRate >= 50)
        m_clockRate = clockRate;
    // A stream that has sent nothing yet takes the new packet size.
    if (m_firstPacket) {
        // 32000 Hz / 50 gives 640 samples (1280 bytes) per 20 ms packet. Pending bytes are dropped
        // because they were gathered for the old size.
        m_samplesPerPacket = m_clockRate / 50;
        m_pending.clear();
    }
}

bool RtpConfClient::parseUrl(const QString &url, Address &out)
{
    // Taken apart from the right: the station's name may hold any character,
    // and an IPv6 host its colons.
    static const QString scheme = QStringLiteral("rtp://");
    if (!url.startsWith(scheme, Qt::CaseInsensitive))
        return false;
    QString rest = url.mid(scheme.size());
    const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        out.path = rest.mid(slash + 1);
        rest.truncate(slash);
    }
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString port = rest.mid(colon + 1);
    rest.truncate(colon);
    bool ok = false;
    out.port = port.toInt(&ok);
    // The leading-digit test rejects ports such as "+5004" or " 5004".
    if (!ok || port.isEmpty() || !port.front().isDigit() || out.port < 1 || out.port > 65535)
        return false;
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    // With no '@', at is -1, so the name is empty and the whole rest becomes the host.
    out.name = at >= 0 ? rest.left(at) : QString();
    out.host = rest.mid(at + 1);
    if (out.host.startsWith(QLatin1Char('[')) && out.host.endsWith(QLatin1Char(']')))
        out.host = out.host.mid(1, out.host.size() - 2);
    // A host that is only spaces is rejected.
    return !out.host.trimmed().isEmpty();
}

void RtpConfClient::setServerUrl(const QString &url)
{
    if (url == m_url) {
        if (m_state == Contacting || m_state == ServerFound || m_state == Joined)
            return;
        // Resuming keeps the open sockets and the stream's counters and only grants a new contact
        // deadline.
        if ((m_state == RefusedByServer || m_state == ServerTimeout) && m_rtp.isOpen()) {
            // The same stream goes on; it counts as joined again with its
            // next packet that nothing refuses.
            m_state = ServerFound;
            m_deadline = clock().monotonicMs() + ContactTimeoutMs;
            return;
        }
    }
    m_url = url;
    start();
}

void RtpConfClient::start()
{
    // Sockets are closed first, so an address that does not parse leaves nothing open.
    closeSockets();
    m_address = Address();
    if (!parseUrl(m_url, m_address)) {
        m_state = ServerAddressError;
        return;
    }
    m_deadline = clock().monotonicMs() + ContactTimeoutMs;
    QHostAddress literal;
    // A literal address skips the lookup and the Contacting state.
    if (literal.setAddress(m_address.host)) {
        openTo(literal);
        return;
    }
    m_state = Contacting;
    m_lookupId = QHostInfo::lookupHost(m_address.host, this, [this](const QHostInfo &info) {
        // Results of an aborted or older lookup are ignored by their id.
        if (info.lookupId() != m_lookupId)
            return;
        m_lookupId = -1;
        if (info.addresses().isEmpty()) {
            m_state = ServerTimeout;
            return;
        }
        // A name with addresses of both kinds is taken by its IPv4 one, the
        // kind a master is reached by; the stream cannot try them in turn.
        QHostAddress chosen = info.addresses().constFirst();
        for (const QHostAddress &a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                chosen = a;
                break;
            }
        openTo(chosen);
    });
}

void RtpConfClient::openTo(const QHostAddress &address)
{
    // A socket that cannot open ends as ServerTimeout, with no lookup retried.
    if (!m_rtp.open(address, quint16(m_address.port))) {
        m_state = ServerTimeout;
        return;
    }
    // RTCP goes to the next port; with port 65535 it stays closed and sendReport sends nothing.
    if (m_address.port < 65535)
        m_rtcp.open(address, quint16(m_address.port + 1));

    // A new stream: its own source and random starting points.
    QRandomGenerator *random = QRandomGenerator::global();
    // A new source id and random sequence and timestamp starts each time a stream opens.
    m_ssrc = random->generate();
    m_sequence = quint16(random->bounded(65536));
    m_timestamp = random->generate();
    m_firstPacket = true;
    m_packetsSent = 0;
    m_octetsSent = 0;
    m_samplesPerPacket = m_clockRate / 50;
    m_pending.clear();
    m_state = ServerFound;
}

void RtpConfClient::closeSockets()
{
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    m_lookupId = -1;
    m_rtp.close();
    m_rtcp.close();
    m_pending.clear();
}

void RtpConfClient::Disconnect()
{
    closeSockets();
    m_url.clear();
    m_state = Disconnected;
}

void RtpConfClient::checkDeadline()
{
    // Only the set-up states time out; a Joined stream never turns into ServerTimeout here.
    if ((m_state == Contacting || m_state == ServerFound) && clock().monotonicMs() >= m_deadline) {
        if (m_lookupId >= 0)
            QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
        m_state = ServerTimeout;
    }
}

int RtpConfClient::State(int &ms)
{
    checkDeadline();
    const qint64 now = clock().monotonicMs();
    ms = 0;
    if (m_state == Contacting || m_state == ServerFound)
        ms = int(qMax<qint64>(0, m_deadline - now));
    else if (m_state == Joined)
        ms = SilenceWindowMs - int(qMin<qint64>(SilenceWindowMs, now - m_lastHeard));
    return m_state;
}

void RtpConfClient::count(QList<QPair<qint64, int>> &window, qint64 now, int bytes)
{
    if (bytes > 0)
        window.append({now, bytes});
    // Entries that are 1000 ms old or older are dropped, so the window covers just under one
    // second.
    while (!window.isEmpty() && window.constFirst().first <= now - 1000)
        window.removeFirst();
}

qint64 RtpConfClient::Bandwidth(bool incoming)
{
    QList<QPair<qint64, int>> &window = incoming ? m_in : m_out;
    // A zero-byte call only prunes the window.
    count(window, clock().monotonicMs(), 0);
    qint64 bytes = 0;
    for (const auto &e : std::as_const(window))
        bytes += e.second;
    return bytes * 8;
}

void RtpConfClient::consumeAudio(const QByteArray &pcm)
{
    checkDeadline();
    // Audio goes out while the socket is open, also after a refusal: a
    // server that comes back gets the stream at once.
    if (!m_rtp.isOpen() || m_state == Contacting)
        return;
    m_pending.append(pcm);
    // Two bytes per mono 16-bit sample.
    const qsizetype packetBytes = 2 * qsizetype(m_samplesPerPacket);
    qsizetype used = 0;
    while (m_pending.size() - used >= packetBytes && m_rtp.isOpen()) {
        rtp::Header h;
        h.payloadType = quint8(m_payloadType);
        h.marker = m_firstPacket;
        h.sequence = m_sequence;
        h.timestamp = m_timestamp;
        h.ssrc = m_ssrc;
        const QByteArray packet =
            rtp::BuildL16(h, reinterpret_cast<const qint16 *>(m_pending.constData() + used), m_samplesPerPacket);
        used += packetBytes;
        // Sequence and timestamp advance before the send, so a packet that fails to go out still
        // uses up its number and time.
        ++m_sequence;
        m_timestamp += quint32(m_samplesPerPacket);
        m_firstPacket = false;

        const qint64 now = clock().monotonicMs();
        // A failed send is left out of the counters and the bandwidth window, and it cannot move
        // the state to Joined.
        if (!m_rtp.send(packet))
            continue;
        ++m_packetsSent;
        // The report's octet count holds payload bytes only, without the 12-byte headers.
        m_octetsSent += quint32(packetBytes);
        count(m_out, now, int(packet.size()));
        if (m_state == ServerFound) {
            m_state = Joined;
            m_lastHeard = now;
            // m_nextReport = now makes the first report go out right after the first packet.
            m_nextReport = now;
        }
        if (m_state == Joined && now >= m_nextReport)
            sendReport(now);
    }
    m_pending.remove(0, used);
}

void RtpConfClient::sendReport(qint64 now)
{
    // The next report is scheduled even when RTCP is closed, so the check runs once per interval.
    m_nextReport = now + ReportIntervalMs;
    if (!m_rtcp.isOpen())
        return;
    rtp::SenderInfo info;
    info.ssrc = m_ssrc;
    info.ntpTime = ntpTime(clock().now());
    info.rtpTime = m_timestamp;
    info.packets = m_packetsSent;
    info.octets = m_octetsSent;
    // The canonical name is the station name, '@', and the local address of the RTP socket.
    info.cname = m_address.name + QLatin1Char('@') + m_rtp.localAddress().toString();
    info.room = m_room;
    info.path = m_address.path;
    const QByteArray report = rtp::BuildSenderReport(info);
    if (m_rtcp.send(report))
        count(m_out, now, int(report.size()));
}

void RtpConfClient::failed(int errorNumber)
{
    // Socket errors change the state only while a stream is open and expected to run.
    if (m_state != ServerFound && m_state != Joined)
        return;
    // ECONNREFUSED means the host refused the port; any other error counts as a time-out.
    m_state = errorNumber == ECONNREFUSED ? RefusedByServer : ServerTimeout;
}

void RtpConfClient::heard(const QByteArray &datagram)
{
    const qint64 now = clock().monotonicMs();
    m_lastHeard = now;
    count(m_in, now, int(datagram.size()));
}

quint16 RtpConfClient::localPort() const { return m_rtp.localPort(); }

} // namespace platform
