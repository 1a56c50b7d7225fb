// Receive framing of the station link: where a packet begins and ends, what
// is dropped, and how much of a buffer is kept whatever arrives.
#include "StationFixture.h"

#include <gtest/gtest.h>

namespace {

using Framing = StationFixture;

const QString DecodeError = QStringLiteral("Error decoding 'R' packet commands, Invalid JSON");

struct FramingCase {
    const char *name;
    QByteArray buffer;
    QByteArray left; // the buffer after one framing step
    bool handedOn;   // a packet text went to the dispatcher (it is no JSON here: the decode error shows)
};

void PrintTo(const FramingCase &c, std::ostream *os) { *os << c.name; }

class FramingPositions : public StationFixture, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FramingPositions, OneStep)
{
    const FramingCase &c = GetParam();
    station().RXBuffers[0] = QString::fromLatin1(c.buffer);
    frame();
    EXPECT_EQ(station().RXBuffers[0], QString::fromLatin1(c.left));
    EXPECT_EQ(status(), c.handedOn ? DecodeError : QString());
}

INSTANTIATE_TEST_SUITE_P(Station, FramingPositions,
                         ::testing::Values(
                             // CR LF at position 5: the three characters between "R" and CR LF.
                             FramingCase{"LineEndAtFive", "Rabc\r\n", "", true},
                             // CR LF at position 4: too short for a packet, dropped as a line.
                             FramingCase{"LineEndAtFour", "Rab\r\nRxyz\r\n", "Rxyz\r\n", false},
                             FramingCase{"OnePacketPerStep", "Rabc\r\nRxyz\r\n", "Rxyz\r\n", true},
                             // A line that is no packet goes up to its CR LF.
                             FramingCase{"ForeignLine", "B\x07 2048 2048\r\nRabc\r\n", "Rabc\r\n", false},
                             FramingCase{"LoneLineEnd", "\r\nRabc\r\n", "Rabc\r\n", false},
                             // No CR LF: text that cannot begin a packet keeps its last 200
                             // characters; a packet still arriving is kept whole.
                             FramingCase{"NoLineEnd", QByteArray(150, 'x') + QByteArray(300, 'y'), QByteArray(200, 'y'), false},
                             FramingCase{"ShortWithoutLineEnd", QByteArray(200, 'x'), QByteArray(200, 'x'), false},
                             FramingCase{"PacketStillArriving", "R{" + QByteArray(400, 'y'), "R{" + QByteArray(400, 'y'), false},
                             // CR alone or LF alone ends nothing.
                             FramingCase{"CarriageReturnOnly", "Rabc\rRxy\n", "Rabc\rRxy\n", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Framing, TwoPacketsTogetherAreHandledInTwoTicks)
{
    arrive("R" + pairing(3, 5) + "\r\nR" + pairing(4, 6) + "\r\n");
    frame();
    EXPECT_EQ(station().MasterPairedStationID, 3);
    frame();
    EXPECT_EQ(station().MasterPairedStationID, 4);
    EXPECT_EQ(station().Priority, 6);
    EXPECT_TRUE(station().RXBuffers[0].isEmpty());
}

// A packet longer than 200 characters that arrives in pieces across ticks is
// still taken whole.
TEST_F(Framing, LongPacketInPiecesAcrossTicks)
{
    const QByteArray whole = "R" + packet("PAIRING", 3, ",\"Pad\":\"" + QByteArray(600, 'p') + "\",\"Priority\":5") + "\r\n";
    for (qsizetype at = 0; at < whole.size(); at += 100) {
        arrive(whole.mid(at, 100));
        frame();
    }
    EXPECT_EQ(station().MasterPairedStationID, 3);
}

// Over 15000 characters: the last 4800, from the first line start on, with
// the count in six digits after the date and time.
TEST_F(Framing, OverrunKeepsTheLastLines)
{
    const QByteArray tail = QByteArray(100, 'b') + "\r\nR" + pairing(3, 5) + "\r\n";
    const QByteArray text = QByteArray(15001 - tail.size(), 'a') + tail;
    ASSERT_EQ(text.size(), 15001);
    station().RXBuffers[0] = QString::fromLatin1(text);
    frame();
    EXPECT_EQ(host->statusHistory.value(0),
              QStringLiteral("2026-01-01 12:00:00> TCP Buffer over-run warning. Too much data comming in: 015001 bytes."));
    // Framing goes on in the same step with what is left.
    EXPECT_EQ(station().MasterPairedStationID, 3);
    EXPECT_TRUE(station().RXBuffers[0].isEmpty());
}

// Data arriving faster than the ticks take it is cut as it arrives, so no
// buffer ever holds more than the overrun length, whatever the size of one
// arrival.
TEST_F(Framing, ArrivalsNeverGrowABufferBeyondTheOverrunLength)
{
    for (const int size : {1000, 14999, 40000, 3'000'000}) {
        for (int i = 0; i < 5; ++i) {
            arrive(QByteArray(size, 'R'));
            EXPECT_LE(station().RXBuffers[0].size(), IPremoteSlave::OverrunLength) << size;
        }
    }
    // What survives a cut is text from the first line start on: the next
    // good packet is taken.
    arrive("\r\nR" + pairing(3, 5) + "\r\n");
    while (!station().RXBuffers[0].isEmpty() && !station().paired())
        frame();
    EXPECT_EQ(station().MasterPairedStationID, 3);
    EXPECT_FALSE(host->statusHistory.filter(QStringLiteral("TCP Buffer over-run warning")).isEmpty());
}

TEST_F(Framing, TextArrivingInPiecesIsKeptInOrder)
{
    arrive("R{\"a\"", 3);
    arrive(":1}", 3);
    EXPECT_EQ(station().RXBuffers[3], QStringLiteral("R{\"a\":1}"));
}

struct PendingCase {
    const char *name;
    QByteArray buffer;
    bool pending;
};

void PrintTo(const PendingCase &c, std::ostream *os) { *os << c.name; }

class PendingPackets : public StationFixture, public ::testing::WithParamInterface<PendingCase> {};

// A complete packet waits: R{" anywhere and a first CR LF beyond position 4.
TEST_P(PendingPackets, Detected)
{
    station().RXBuffers[5] = QString::fromLatin1(GetParam().buffer);
    EXPECT_EQ(station().NoPendingPacketsForUsToDecode(), !GetParam().pending);
}

INSTANTIATE_TEST_SUITE_P(Station, PendingPackets,
                         ::testing::Values(PendingCase{"Empty", "", false}, PendingCase{"Packet", "R{\"Rev\":1}\r\n", true},
                                           PendingCase{"NoLineEnd", "R{\"Rev\":1}", false},
                                           PendingCase{"LineEndAtFour", "R{\"\r\nx", false},
                                           PendingCase{"LineEndAtSix", "xR{\"a\r\n", true},
                                           PendingCase{"LineEndFirst", "\r\nR{\"Rev\":1}\r\n", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
