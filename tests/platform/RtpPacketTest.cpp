// RTP packets of linear 16-bit audio: the header and the byte order on the
// wire, reading back, and datagrams that must not be taken as audio.
#include "platform/RtpPacket.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

TEST(RtpPacket, BuildsAndReadsL16)
{
    const qint16 samples[] = {0, 1, -2, 32767, -32768};
    rtp::Header h;
    h.payloadType = 101;
    h.marker = true;
    h.sequence = 0xABCD;
    h.timestamp = 0x01020304;
    h.ssrc = 0xDEADBEEF;
    const QByteArray p = rtp::BuildL16(h, samples, 5);
    EXPECT_EQ(p, bytes({0x80, 0xE5, 0xAB, 0xCD, 1, 2, 3, 4, 0xDE, 0xAD, 0xBE, 0xEF, 0, 0, 0, 1, 0xFF, 0xFE, 0x7F, 0xFF,
                        0x80, 0x00}));
    const auto back = rtp::ParseL16(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->header.payloadType, 101);
    EXPECT_TRUE(back->header.marker);
    EXPECT_EQ(back->header.sequence, 0xABCD);
    EXPECT_EQ(back->header.timestamp, 0x01020304u);
    EXPECT_EQ(back->header.ssrc, 0xDEADBEEFu);
    EXPECT_EQ(back->pcm, QByteArray(reinterpret_cast<const char *>(samples), sizeof samples));
}

// Contributing sources, a header extension and padding are skipped.
TEST(RtpPacket, SkipsWhatTheHeaderAnnounces)
{
    const QByteArray p = bytes({0xB1, 101, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, // padding, extension, 1 source
                                9, 9, 9, 9,                               // the contributing source
                                0xBE, 0xDE, 0, 1, 7, 7, 7, 7,             // extension of one word
                                0x12, 0x34,                               // one sample
                                0, 0, 3});                                // three bytes of padding
    const auto back = rtp::ParseL16(p);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pcm.size(), 2);
    EXPECT_EQ(*reinterpret_cast<const qint16 *>(back->pcm.constData()), 0x1234);
}

TEST(RtpPacket, RefusesWhatIsNoL16Packet)
{
    const QByteArray header = bytes({0x80, 101, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    const struct {
        const char *what;
        QByteArray datagram;
    } cases[] = {
        {"empty", QByteArray()},
        {"short header", header.left(11)},
        {"version 1", bytes({0x40, 101, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"odd payload", header + bytes({1, 2, 3})},
        {"sources beyond the end", bytes({0x8F, 101, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4})},
        {"extension header cut", bytes({0x90, 101, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xBE, 0xDE})},
        {"extension beyond the end", bytes({0x90, 101, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xBE, 0xDE, 0xFF, 0xFF})},
        {"padding of 0", bytes({0xA0, 101, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})},
        {"padding beyond the packet", bytes({0xA0, 101, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF})},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(rtp::ParseL16(c.datagram)) << c.what;
    EXPECT_TRUE(rtp::ParseL16(header)); // no samples is still a packet
}

// A sender report without report blocks, then the source description: the
// canonical name and the room and path as private items, padded to a word.
TEST(RtpPacket, SenderReport)
{
    rtp::SenderInfo info;
    info.ssrc = 0x01020304;
    info.ntpTime = 0x1122334455667788ULL;
    info.rtpTime = 640;
    info.packets = 3;
    info.octets = 3840;
    info.cname = QStringLiteral("S7@127.0.0.1");
    info.room = QStringLiteral("QJ-StreamServer");
    info.path = QStringLiteral("005");
    const QByteArray r = rtp::BuildSenderReport(info);
    EXPECT_EQ(r.left(28), bytes({0x80, 200, 0, 6, 1, 2, 3, 4, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0, 0, 2,
                                 0x80, 0, 0, 0, 3, 0, 0, 0x0F, 0}));
    const QByteArray sdes = r.mid(28);
    EXPECT_EQ(sdes.left(8), bytes({0x81, 202, 0, char(sdes.size() / 4 - 1), 1, 2, 3, 4}));
    EXPECT_EQ(sdes.size() % 4, 0);
    EXPECT_EQ(sdes.mid(8, 14), QByteArray("\x01\x0CS7@127.0.0.1"));
    EXPECT_EQ(sdes.mid(22, 22), QByteArray("\x08\x14\x04roomQJ-StreamServer"));
    EXPECT_EQ(sdes.mid(44, 10), QByteArray("\x08\x08\x04path005"));
    EXPECT_EQ(sdes.at(54), '\0');
}

} // namespace
