// The audio stream window with a sound system of the test's own and a
// receiver on the loopback address: captions, status texts, level bars and
// elapsed time, what goes on the wire, refusals and reconnects that never
// restart the capture, missing devices, unusable addresses, and the audio
// that comes back.
#include "StreamTestLink.h"

#include "net/frmStreamEncoder.h"
#include "platform/Clock.h"
#include "platform/RtpPacket.h"
#include "platform/WindowFunctions.h"
#include "support/EventPump.h"
#include "support/FakeAudioSystem.h"
#include "support/Screenshots.h"

#include <QFrame>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

constexpr int PacketSamples = 640;
constexpr int PacketBytes = rtp::HeaderSize + 2 * PacketSamples;

class StreamEncoder : public ::testing::Test {
protected:
    void SetUp() override
    {
        audio.devices = {{"line", "Line In"}, {"usb", "USB Audio"}};
        audio.defaultDevice = "line";
        ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
        // The stream server listens one port above the master's packet port.
        link.stations[2] = {QStringLiteral("Local Master"), QStringLiteral("127.0.0.1"), qint32(receiver.localPort() - 1), 1};
        enc().SetLink(&link);
    }
    void TearDown() override { frmStreamEncoder::Unload(); }

    static frmStreamEncoder &enc() { return frmStreamEncoder::Instance(); }
    QString status()
    {
        enc().Timer_EncUpdate_Timer();
        return enc().Text_EncoderStatus->text();
    }
    QList<QByteArray> receive(int count)
    {
        QList<QByteArray> got;
        pumpUntil([&] {
            while (receiver.hasPendingDatagrams())
                got.append(receiver.receiveDatagram().data());
            return got.size() >= count;
        });
        return got;
    }
    // Lets the system's answers (a refusal) arrive.
    static void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }

    platform::FakeClock fakeClock;
    platform::ScopedClock scopedClock{&fakeClock};
    FakeAudioSystem audio;
    StreamTestLink link;
    QUdpSocket receiver;
};

TEST_F(StreamEncoder, CaptionsAndTheStreamAddress)
{
    EXPECT_EQ(enc().windowTitle(), "VoskNET - Stream Encoder");
    EXPECT_EQ(enc().Text_EncoderStatus->text(), "Status Ok");
    EXPECT_EQ(enc().CurrentDFIndex, -1);

    enc().ConnectToServer(-1);
    EXPECT_EQ(enc().windowTitle(), "VoskNET - Stream Encoder");
    EXPECT_EQ(enc().CurrentDFIndex, -1);
    EXPECT_TRUE(audio.startedDevices.isEmpty());

    EXPECT_EQ(frmStreamEncoder::StreamUrl("Station7", "10.1.2.3", 9100, 5), "rtp://Station7@10.1.2.3:9101/005");
    // The port is counted wide: the largest port number a file can hold
    // gives a port beyond it, not an overflow.
    EXPECT_EQ(frmStreamEncoder::StreamUrl("S", "h", 2147483647, 255), "rtp://S@h:2147483648/255");

    enc().ConnectToServer(2);
    EXPECT_EQ(enc().windowTitle(), "Stream Encoder - To: Local Master (001)");
    EXPECT_EQ(enc().CurrentDFIndex, 2);
    EXPECT_EQ(audio.startedDevices, QList<QByteArray>({"line"}));
    EXPECT_EQ(audio.lastFormat.sampleRate(), 32000);
    EXPECT_EQ(audio.lastFormat.channelCount(), 1);
    EXPECT_EQ(audio.lastFormat.sampleFormat(), QAudioFormat::Int16);

    enc().DisconnectFromCurrentServer();
    EXPECT_EQ(enc().windowTitle(), "VoskNET - Stream Encoder");
    EXPECT_EQ(enc().Text_EncoderStatus->text(), "Disconnected");
    EXPECT_EQ(enc().CurrentDFIndex, -1);
    EXPECT_FALSE(audio.capturing());

    // Nothing is set up again until the next pairing.
    enc().Timer_PersistentConnect_Timer();
    EXPECT_EQ(audio.startedDevices.size(), 1);
    EXPECT_EQ(status(), "Disconnected");
}

TEST_F(StreamEncoder, StatusTexts)
{
    struct Case {
        bool connected;
        int state;
        int ms;
        qint64 bitsIn, bitsOut;
        const char *text;
    };
    const Case cases[] = {
        {false, -7, 0, 0, 0, "Server data format error"},
        {false, -6, 0, 0, 0, "Disconnected by user request"},
        {false, -5, 0, 0, 0, "Disconnected by server request"},
        {false, -4, 0, 0, 0, "Server timeout"},
        {false, -3, 0, 0, 0, "Unknown (-3)"},
        {false, -2, 0, 0, 0, "Server does not allow to join the room, reason: Unknown "},
        {false, -1, 0, 0, 0, "Unknown (-1)"},
        {false, 0, 0, 0, 0, "Disconnected"},
        {false, 1, 9850, 0, 0, "Contacting server, timeout in 9.85 sec"},
        {false, 4, 9850, 0, 0, "Contacting server, timeout in 9.85 sec"},
        {false, 1, 10000, 0, 0, "Contacting server, timeout in 10 sec"},
        {false, 2, 0, 0, 0, "Server found, joining the room.."},
        {false, 3, 0, 0, 0, "Joined the room"},
        {false, 7, 0, 0, 0, "Unknown (7)"},
        // ping = 17 - t / 1000, halves to the even neighbour; bandwidths in
        // bytes per second.
        {true, 3, 17000, 0, 516800, "Connected, ping: 0, bwIN: 0 / bwOUT: 64600"},
        {true, 3, 14500, 8, 12, "Connected, ping: 2, bwIN: 1 / bwOUT: 1.5"},
        {true, 3, 13500, 0, 0, "Connected, ping: 4, bwIN: 0 / bwOUT: 0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frmStreamEncoder::StatusText(c.connected, c.state, c.ms, c.bitsIn, c.bitsOut), c.text)
            << c.state << " " << c.ms;
}

TEST_F(StreamEncoder, ElapsedTime)
{
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "00:00:00"},
        {63999, "00:00:00"},                     // a second shows once it has passed
        {3840000, "00:01:00"},                   // 64000 bytes a second
        {64000LL * (3600 * 23 + 60 * 59 + 59), "23:59:59"},
        {64000LL * (86400 + 61), "00:01:01"},    // the hours start again after a day
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmStreamEncoder::ElapsedText(c.bytes, 32000, 1, 16), c.text) << c.bytes;

    enc().ConnectToServer(2);
    audio.feed(QByteArray(3840000, '\0'));
    enc().Timer_EncUpdate_Timer();
    EXPECT_EQ(enc().Text_EncElapsedTime->text(), "00:01:00");
}

// Bars are 5 twips per level step, the level taken as 0..300.
TEST_F(StreamEncoder, LevelBars)
{
    enc().ConnectToServer(2);
    const struct {
        double amplitude;
        int twips;
    } cases[] = {{32767, 1500}, {16384, 750}, {0, 0}};
    for (const auto &c : cases) {
        audio.feed(ToneSamples(1000, 32000, 640, c.amplitude));
        enc().Timer_EncUpdate_Timer();
        EXPECT_EQ(enc().VU_L->width(), platform::twipsToPixels(c.twips)) << c.amplitude;
        EXPECT_EQ(enc().VU_R->width(), enc().VU_L->width());
    }
    // Each tick shows the level since the one before.
    enc().Timer_EncUpdate_Timer();
    EXPECT_EQ(enc().VU_L->width(), 0);
}

// RTP version 2, payload type 101, 640 samples (20 ms) a packet, samples
// big-endian, the marker on the first packet, sequence and time stamp
// running on; a sender report names the station, the room and the path.
TEST_F(StreamEncoder, PacketsOnTheWire)
{
    QUdpSocket reports;
    const bool reportsBound = reports.bind(QHostAddress::LocalHost, receiver.localPort() + 1);
    enc().ConnectToServer(2);
    EXPECT_EQ(status(), "Server found, joining the room..");

    const QByteArray tone = ToneSamples(1000, 32000, 3 * PacketSamples + 100);
    audio.feed(tone.left(1000));
    audio.feed(tone.mid(1000));
    const QList<QByteArray> got = receive(3);
    ASSERT_EQ(got.size(), 3);
    QByteArray samples;
    for (int i = 0; i < 3; ++i) {
        const QByteArray &d = got[i];
        ASSERT_EQ(d.size(), PacketBytes);
        EXPECT_EQ(quint8(d[0]), 0x80);
        EXPECT_EQ(quint8(d[1]), (i == 0 ? 0x80 : 0) | 101);
        const auto p = rtp::ParseL16(d);
        ASSERT_TRUE(p);
        const auto first = rtp::ParseL16(got[0]);
        EXPECT_EQ(p->header.sequence, quint16(first->header.sequence + i));
        EXPECT_EQ(p->header.timestamp, first->header.timestamp + quint32(i * PacketSamples));
        EXPECT_EQ(p->header.ssrc, first->header.ssrc);
        // Big-endian on the wire.
        EXPECT_EQ(qFromBigEndian<qint16>(d.constData() + rtp::HeaderSize + 2),
                  reinterpret_cast<const qint16 *>(tone.constData())[i * PacketSamples + 1]);
        samples += p->pcm;
    }
    EXPECT_EQ(samples, tone.left(3 * 2 * PacketSamples));
    EXPECT_TRUE(enc().connected());
    EXPECT_TRUE(status().startsWith("Connected, ping: 0, bwIN: 0 / bwOUT: "));

    if (reportsBound) {
        ASSERT_TRUE(pumpUntil([&] { return reports.hasPendingDatagrams(); }));
        const QByteArray r = reports.receiveDatagram().data();
        EXPECT_EQ(quint8(r[1]), 200); // sender report
        EXPECT_TRUE(r.contains("Station7@127.0.0.1"));
        EXPECT_TRUE(r.contains("roomQJ-StreamServer"));
        EXPECT_TRUE(r.contains("path005"));
        EXPECT_EQ(status(), "Connected, ping: 0, bwIN: 0 / bwOUT: " + QString::number(3 * PacketBytes + r.size()));
    }

    // The server silent for 3.4 s: the ping shows the seconds since it was
    // last heard; a second later the bandwidth counts only that second.
    fakeClock.advanceMs(3400);
    EXPECT_EQ(status(), "Connected, ping: 3, bwIN: 0 / bwOUT: 0");
}

// The server's host refusing the port ends "connected"; the reconnect sets
// the stream up again without touching the capture, and the same stream
// (source, sequence) reaches the server once it listens again.
TEST_F(StreamEncoder, RefusedStreamResumesWithoutRestartingTheCapture)
{
    QSignalSpy starts(&enc().waveIn, &platform::WaveIn::captureStarted);
    const quint16 port = receiver.localPort();
    enc().ConnectToServer(2);
    audio.feed(ToneSamples(1000, 32000, PacketSamples));
    const auto before = rtp::ParseL16(receive(1).value(0));
    ASSERT_TRUE(before);

    receiver.close();
    audio.feed(ToneSamples(1000, 32000, PacketSamples));
    settle();
    audio.feed(ToneSamples(1000, 32000, PacketSamples));
    settle();
    EXPECT_FALSE(enc().connected());
    EXPECT_EQ(status(), "Disconnected by server request");

    for (int tick = 0; tick < 3; ++tick) {
        enc().Timer_PersistentConnect_Timer();
        audio.feed(ToneSamples(1000, 32000, PacketSamples));
        settle();
    }
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, port));
    enc().Timer_PersistentConnect_Timer();
    audio.feed(ToneSamples(1000, 32000, PacketSamples));
    const auto after = rtp::ParseL16(receive(1).value(0));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->header.ssrc, before->header.ssrc);
    EXPECT_EQ(quint16(after->header.sequence - before->header.sequence), 6);
    EXPECT_TRUE(enc().connected());
    EXPECT_TRUE(status().startsWith("Connected, ping: "));

    EXPECT_EQ(starts.count(), 1);
    EXPECT_EQ(enc().waveIn.BytesCaptured(), 7 * 2 * PacketSamples);
}

// Without a capture device the stream waits for audio until its time runs
// out, and is set up again every 2 s; a device that appears is captured at
// the next try. A device that stops delivering is started again the same way.
TEST_F(StreamEncoder, NoCaptureDevice)
{
    audio.devices.clear();
    audio.defaultDevice.clear();
    enc().ConnectToServer(2);
    EXPECT_FALSE(enc().waveIn.isActive());
    EXPECT_EQ(status(), "Server found, joining the room..");
    fakeClock.advanceMs(10000);
    EXPECT_EQ(status(), "Server timeout");
    enc().Timer_PersistentConnect_Timer();
    EXPECT_EQ(status(), "Server found, joining the room..");

    audio.devices = {{"line", "Line In"}};
    audio.defaultDevice = "line";
    enc().Timer_PersistentConnect_Timer();
    EXPECT_TRUE(enc().waveIn.isActive());
    audio.feed(ToneSamples(1000, 32000, PacketSamples));
    EXPECT_EQ(receive(1).size(), 1);
    EXPECT_TRUE(enc().connected());

    audio.failCapture();
    settle();
    EXPECT_FALSE(enc().connected());
    enc().Timer_PersistentConnect_Timer();
    EXPECT_TRUE(enc().waveIn.isActive());
    EXPECT_EQ(audio.startedDevices.size(), 2);
}

// Addresses the stream cannot use show as the status, never as a failure of
// the program; the capture runs meanwhile and the reconnect keeps trying.
TEST_F(StreamEncoder, UnusableAddresses)
{
    const struct {
        QString ip;
        qint32 port;
        const char *text;
    } cases[] = {
        {QStringLiteral("127.0.0.1"), 65535, "Server data format error"},       // port 65536
        {QStringLiteral("127.0.0.1"), 2147483647, "Server data format error"},
        {QStringLiteral("127.0.0.1"), -1, "Server data format error"},           // port 0
        {QString(), 9100, "Server data format error"},
        {QStringLiteral("255.255.255.255"), 9100, "Server timeout"},             // the system sends nothing there
    };
    for (const auto &c : cases) {
        link.stations[3] = {QStringLiteral("Far"), c.ip, c.port, 9};
        enc().ConnectToServer(3);
        audio.feed(ToneSamples(1000, 32000, PacketSamples));
        settle();
        EXPECT_EQ(status(), c.text) << c.ip.toStdString() << ":" << c.port;
        EXPECT_FALSE(enc().connected());
        enc().Timer_PersistentConnect_Timer();
        audio.feed(ToneSamples(1000, 32000, PacketSamples));
        settle();
        EXPECT_EQ(status(), c.text);
        enc().DisconnectFromCurrentServer();
    }
    // A station the table does not hold: nothing starts.
    audio.startedDevices.clear();
    enc().ConnectToServer(8);
    EXPECT_EQ(enc().CurrentDFIndex, 8);
    EXPECT_TRUE(audio.startedDevices.isEmpty());
}

// A master given by its host name is looked up first.
TEST_F(StreamEncoder, MasterByName)
{
    link.stations[2].StationIP = QStringLiteral("localhost");
    enc().ConnectToServer(2);
    EXPECT_EQ(status(), "Contacting server, timeout in 10 sec");
    EXPECT_TRUE(pumpUntil([&] { return status() == "Server found, joining the room.."; })) << status().toStdString();
    audio.feed(ToneSamples(1000, 32000, PacketSamples));
    EXPECT_EQ(receive(1).size(), 1);
    EXPECT_TRUE(enc().connected());
}

// The capture follows the device chosen in the sensors dialog at once; the
// same device chosen again leaves it running.
TEST_F(StreamEncoder, CaptureDeviceChoice)
{
    EXPECT_EQ(enc().CaptureDeviceNames(), QStringList({"Line In", "USB Audio"}));
    enc().SetCaptureDevice(1);
    enc().ConnectToServer(2);
    enc().SetCaptureDevice(1);
    EXPECT_EQ(audio.startedDevices, QList<QByteArray>({"usb"}));
    enc().SetCaptureDevice(0);
    EXPECT_EQ(audio.startedDevices, QList<QByteArray>({"usb", "line"}));
    // An index refers to the list as the dialog got it, not as it is now.
    audio.devices.removeFirst();
    enc().SetCaptureDevice(0);
    EXPECT_EQ(audio.startedDevices.size(), 2);
}

// What the server sends back is played when it is audio of the stream's
// payload type; anything else is dropped.
TEST_F(StreamEncoder, AudioFromTheServerIsPlayed)
{
    enc().ConnectToServer(2);
    audio.feed(ToneSamples(1000, 32000, PacketSamples));
    ASSERT_EQ(receive(1).size(), 1);
    const quint16 clientPort = enc().client.localPort();
    ASSERT_NE(clientPort, 0);

    const QByteArray back = ToneSamples(440, 32000, 320);
    rtp::Header h;
    h.payloadType = 101;
    h.sequence = 7;
    const QByteArray good = rtp::BuildL16(h, reinterpret_cast<const qint16 *>(back.constData()), 320);
    rtp::Header other = h;
    other.payloadType = 0;
    const QList<QByteArray> hostile = {
        QByteArray(), QByteArray("\x80"), QByteArray(5000, '\xFF'), good.left(13),
        rtp::BuildL16(other, reinterpret_cast<const qint16 *>(back.constData()), 320),
        QByteArray("\xA0\x65").append(QByteArray(10, '\0')).append('\xFF'), // padding longer than the packet
    };
    for (const QByteArray &d : hostile)
        receiver.writeDatagram(d, QHostAddress::LocalHost, clientPort);
    receiver.writeDatagram(good, QHostAddress::LocalHost, clientPort);
    EXPECT_TRUE(pumpUntil([&] { return audio.played.size() >= back.size(); }));
    EXPECT_EQ(audio.played, back);
    EXPECT_FALSE(status().contains("bwIN: 0 "));
}

TEST_F(StreamEncoder, ClosingTheWindowOnlyHidesIt)
{
    enc().ConnectToServer(2);
    enc().show();
    QSignalSpy shown(&enc(), &frmStreamEncoder::visibilityChanged);
    enc().close();
    EXPECT_FALSE(enc().isVisible());
    EXPECT_EQ(shown.value(0).value(0).toBool(), false);
    EXPECT_NE(frmStreamEncoder::Loaded(), nullptr);
    EXPECT_TRUE(enc().waveIn.isActive());
    EXPECT_EQ(enc().CurrentDFIndex, 2);

    frmStreamEncoder::Unload();
    EXPECT_EQ(frmStreamEncoder::Loaded(), nullptr);
    EXPECT_FALSE(audio.capturing());
}

TEST_F(StreamEncoder, Screenshot)
{
    enc().ConnectToServer(2);
    audio.feed(ToneSamples(1000, 32000, 32000 * 3 + 640, 16384));
    enc().Timer_EncUpdate_Timer();
    enc().show();
    EXPECT_TRUE(enc().grab().save(screenshotPath(QStringLiteral("frmStreamEncoder.png"))));
}

} // namespace
