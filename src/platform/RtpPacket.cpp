/*
 * Builds and parses the RTP and RTCP byte layouts as big-endian fields appended to a QByteArray.
 * The RTCP compound is a sender report followed by one source description, whose length field is
 * filled in afterwards by setLength.
 */
#include "platform/RtpPacket.h"

#include <QtEndian>

namespace rtp {

namespace {

// The high byte goes first (network order).
void put16(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v >> 16));
    put16(b, quint16(v & 0xFFFF));
}

// No bounds check here; ParseL16 checks the size before each read.
quint16 get16(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }
quint32 get32(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint32>(b.constData() + at); }

// One source description item: type, length, up to 255 bytes of text.
void putItem(QByteArray &b, quint8 type, const QByteArray &text)
{
    // The item length is a single byte, so the text is cut to 255 bytes.
    const QByteArray cut = text.left(255);
    b.append(char(type));
    b.append(char(cut.size()));
    b.append(cut);
}

// A private item: its prefix ("room", "path") and then the value.
void putPrivateItem(QByteArray &b, const QByteArray &prefix, const QByteArray &value)
{
    const QByteArray p = prefix.left(254);
    // The item length counts the prefix-length byte, the prefix and the value, so the value is cut
    // to keep that at most 255. With "room" (4 bytes), 250 value bytes remain.
    const QByteArray v = value.left(254 - p.size());
    b.append(char(8)); // PRIV
    b.append(char(1 + p.size() + v.size()));
    b.append(char(p.size()));
    b.append(p);
    b.append(v);
}

// The length field of an RTCP packet: its size in 32-bit words less one.
void setLength(QByteArray &b, qsizetype start)
{
    // For example, a 28-byte packet is 7 words and gets length 6.
    const quint16 words = quint16((b.size() - start) / 4 - 1);
    b[start + 2] = char(words >> 8);
    b[start + 3] = char(words & 0xFF);
}

} // namespace

QByteArray BuildL16(const Header &header, const qint16 *samples, int count)
{
    QByteArray b;
    b.reserve(HeaderSize + 2 * count);
    b.append(char(0x80)); // version 2
    // The marker is the top bit; the payload type fills the low seven bits.
    b.append(char((header.marker ? 0x80 : 0) | (header.payloadType & 0x7F)));
    put16(b, header.sequence);
    put32(b, header.timestamp);
    put32(b, header.ssrc);
    for (int i = 0; i < count; ++i)
        put16(b, quint16(samples[i]));
    return b;
}

std::optional<L16Packet> ParseL16(const QByteArray &d)
{
    if (d.size() < HeaderSize)
        return std::nullopt;
    const quint8 first = quint8(d[0]);
    // The top two bits hold the version, which must be 2.
    if ((first >> 6) != 2)
        return std::nullopt;
    const bool padding = first & 0x20;
    const bool extension = first & 0x10;
    const int csrcCount = first & 0x0F;

    L16Packet p;
    p.header.marker = quint8(d[1]) & 0x80;
    p.header.payloadType = quint8(d[1]) & 0x7F;
    p.header.sequence = get16(d, 2);
    p.header.timestamp = get32(d, 4);
    p.header.ssrc = get32(d, 8);

    qsizetype start = HeaderSize + 4 * csrcCount;
    qsizetype end = d.size();
    if (extension) {
        if (start + 4 > end)
            return std::nullopt;
        // The extension's header word holds its length in 32-bit words in its second half. For
        // example, a value of 2 skips 4 + 8 bytes.
        start += 4 + 4 * qsizetype(get16(d, start + 2));
    }
    if (padding) {
        // The last byte gives the padding size, itself included.
        const quint8 pad = quint8(d[end - 1]);
        if (pad == 0)
            return std::nullopt;
        end -= pad;
    }
    // This check also catches contributing sources, an extension or padding that run past the
    // datagram's end.
    if (start > end || (end - start) % 2 != 0)
        return std::nullopt;

    const qsizetype count = (end - start) / 2;
    p.pcm.resize(count * 2);
    auto *out = reinterpret_cast<qint16 *>(p.pcm.data());
    for (qsizetype i = 0; i < count; ++i)
        out[i] = qint16(get16(d, start + 2 * i));
    return p;
}

QByteArray BuildSenderReport(const SenderInfo &info)
{
    QByteArray b;
    // Sender report without report blocks.
    b.append(char(0x80));
    b.append(char(200));
    // The fixed sender report is 28 bytes, 7 words, so its length is 6.
    put16(b, 6);
    put32(b, info.ssrc);
    put32(b, quint32(info.ntpTime >> 32));
    put32(b, quint32(info.ntpTime & 0xFFFFFFFFu));
    put32(b, info.rtpTime);
    put32(b, info.packets);
    put32(b, info.octets);

    // Source description of the one source.
    const qsizetype sdes = b.size();
    // Version 2 with a source count of 1.
    b.append(char(0x81));
    b.append(char(202));
    put16(b, 0);
    put32(b, info.ssrc);
    putItem(b, 1, info.cname.toLatin1()); // CNAME
    putPrivateItem(b, "room", info.room.toLatin1());
    putPrivateItem(b, "path", info.path.toLatin1());
    // A zero byte ends the item list; the padding zeros after it keep the chunk a whole number of
    // words.
    b.append(char(0)); // end of the item list, then padded to a whole word
    while ((b.size() - sdes) % 4 != 0)
        b.append(char(0));
    setLength(b, sdes);
    return b;
}

} // namespace rtp
