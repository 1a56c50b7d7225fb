#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// RTP packets of linear 16-bit audio (RFC 3550 header, RFC 3551 L16: samples
// big-endian on the wire) and the RTCP sender report with source description
// that goes with a stream. Pure byte work, no I/O.
namespace rtp {

struct Header {
    quint8 payloadType = 0; // 0..127
    bool marker = false;
    quint16 sequence = 0;
    quint32 timestamp = 0;
    quint32 ssrc = 0;
};

constexpr int HeaderSize = 12;

// One packet: the 12-byte header (version 2, no padding, extension or
// contributing sources) and the samples, given in the machine's order.
QByteArray BuildL16(const Header &header, const qint16 *samples, int count);

struct L16Packet {
    Header header;
    QByteArray pcm; // samples in the machine's order
};

// A received datagram as an L16 packet: version 2, a payload of whole
// samples after the contributing sources, the extension and the padding the
// header announces. Anything else (short, truncated, padding or extension
// longer than the packet, odd payload) gives nothing.
std::optional<L16Packet> ParseL16(const QByteArray &datagram);

// What an RTCP compound packet of a sender carries: a sender report (the
// wall-clock time as NTP seconds and fraction, the stream's RTP time, packets
// and payload octets sent so far) and a source description with the
// canonical name, and the room and path as private items "room" and "path".
struct SenderInfo {
    quint32 ssrc = 0;
    quint64 ntpTime = 0; // seconds since 1900 in the high 32 bits, fraction below
    quint32 rtpTime = 0;
    quint32 packets = 0;
    quint32 octets = 0;
    QString cname;
    QString room;
    QString path;
};
// Texts are sent as single bytes, each item cut to 255 bytes.
QByteArray BuildSenderReport(const SenderInfo &info);

} // namespace rtp
