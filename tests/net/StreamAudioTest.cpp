// The stream window on the real sound path: a 1 kHz tone captured through
// Qt Multimedia from a private PulseAudio server, sent to an RTP receiver
// independent of the program (GStreamer) that writes it to a WAV file. The
// WAV must hold the tone and last as long as the window's elapsed time says;
// a receiver that is stopped and started again gets the stream back without
// the capture being restarted. Skipped, saying why, where the sound server
// or GStreamer is missing.
#include "StreamTestLink.h"
#include "SoundTestPeers.h"

#include "net/frmStreamEncoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int BytesPerSecond = 64000;
constexpr int PacketBytes = 1280; // audio bytes of one packet
constexpr double MaxFrequencyError = 0.02;

quint16 freePort()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// Runs the program's events for `ms` of real time, or until done() holds.
bool runFor(int ms, const std::function<bool()> &done)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done && done())
            return true;
    }
    return done && done();
}

class StreamAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new PrivateSoundServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        if (s_server->missing())
            GTEST_SKIP() << "No sound server for the audio stream test: " << s_server->problem().toStdString();
        ASSERT_TRUE(s_server->problem().isEmpty()) << s_server->problem().toStdString();
        port = freePort();
        link.stations[0] = {QStringLiteral("Local Master"), QStringLiteral("127.0.0.1"), qint32(port - 1), 1};
        enc().SetLink(&link);
        const int tone = int(enc().CaptureDeviceNames().indexOf(PrivateSoundServer::ToneDevice));
        ASSERT_GE(tone, 0) << enc().CaptureDeviceNames().join(QStringLiteral(", ")).toStdString();
        enc().SetCaptureDevice(tone);
    }
    void TearDown() override { frmStreamEncoder::Unload(); }

    static frmStreamEncoder &enc() { return frmStreamEncoder::Instance(); }
    std::unique_ptr<RtpWavReceiver> startReceiver(const QString &name)
    {
        return std::make_unique<RtpWavReceiver>(port, dir.filePath(name));
    }
    bool streamedFor(double seconds)
    {
        return runFor(10000, [&] { return enc().waveIn.BytesCaptured() >= qint64(seconds * BytesPerSecond); });
    }
    // What the receiver got once the stream and then the receiver stopped.
    WavSound finish(RtpWavReceiver &receiver, const QString &name)
    {
        runFor(400, nullptr); // the last packets arrive and leave the receiver's buffer
        receiver.stop();
        return ReadWav(dir.filePath(name));
    }

    static inline PrivateSoundServer *s_server = nullptr;
    QTemporaryDir dir;
    StreamTestLink link;
    quint16 port = 0;
};

TEST_F(StreamAudio, ToneArrivesAndLastsTheElapsedTime)
{
    auto receiver = startReceiver(QStringLiteral("stream.wav"));
    if (receiver->missing())
        GTEST_SKIP() << "No RTP receiver for the audio stream test: " << receiver->problem().toStdString();
    ASSERT_TRUE(receiver->problem().isEmpty()) << receiver->problem().toStdString();

    enc().ConnectToServer(0);
    ASSERT_TRUE(streamedFor(2.0));
    enc().Timer_EncUpdate_Timer();
    EXPECT_TRUE(enc().Text_EncoderStatus->text().startsWith(QStringLiteral("Connected, ping: ")))
        << enc().Text_EncoderStatus->text().toStdString();
    // The meter shows the peak of what came in since its last update, and the
    // window's own timer updates it too: a tick with no sound in between
    // reads nothing, so look at a tick that followed some.
    EXPECT_TRUE(runFor(2000, [&] {
        enc().Timer_EncUpdate_Timer();
        return enc().VU_L->width() > 0;
    }));

    enc().DisconnectFromCurrentServer();
    const qint64 bytes = enc().waveIn.BytesCaptured();
    enc().Timer_EncUpdate_Timer();
    const QString elapsed = enc().Text_EncElapsedTime->text();
    const WavSound wav = finish(*receiver, QStringLiteral("stream.wav"));

    ASSERT_EQ(wav.rate, 32000);
    const double frequency = ToneFrequency(wav);
    const double elapsedSeconds = double(bytes) / BytesPerSecond;
    const double sentSeconds = double(bytes - bytes % PacketBytes) / BytesPerSecond;
    std::cout.precision(6);
    std::cout << std::fixed << "tone " << frequency << " Hz; received " << wav.seconds() << " s; elapsed " << elapsedSeconds
              << " s (shown " << elapsed.toStdString() << "); sent " << sentSeconds << " s" << std::endl;
    EXPECT_NEAR(frequency, 1000, 1000 * MaxFrequencyError);
    // Everything sent arrived: at most the part of a packet that was still
    // being filled when the capture stopped is missing.
    EXPECT_NEAR(wav.seconds(), elapsedSeconds, 0.021);
}

TEST_F(StreamAudio, RestartedReceiverDoesNotRestartTheCapture)
{
    auto first = startReceiver(QStringLiteral("first.wav"));
    if (first->missing())
        GTEST_SKIP() << "No RTP receiver for the audio stream test: " << first->problem().toStdString();
    ASSERT_TRUE(first->problem().isEmpty()) << first->problem().toStdString();
    QSignalSpy captureStarts(&enc().waveIn, &platform::WaveIn::captureStarted);
    enc().ConnectToServer(0);
    ASSERT_TRUE(streamedFor(1.0));
    first->stop();
    const WavSound before = ReadWav(dir.filePath(QStringLiteral("first.wav")));

    // Nobody listens for a while: the stream is refused, and the window's
    // timers (run here as they would run) set it up again.
    QStringList statuses;
    QDeadlineTimer gap(1200);
    while (!gap.hasExpired()) {
        runFor(150, nullptr);
        enc().Timer_EncUpdate_Timer();
        statuses.append(enc().Text_EncoderStatus->text());
        enc().Timer_PersistentConnect_Timer();
    }
    EXPECT_TRUE(statuses.contains(QStringLiteral("Disconnected by server request"))) << statuses.join(" | ").toStdString();

    auto second = startReceiver(QStringLiteral("second.wav"));
    ASSERT_TRUE(second->problem().isEmpty()) << second->problem().toStdString();
    const qint64 resumedAt = enc().waveIn.BytesCaptured();
    bool connectedAgain = false;
    runFor(5000, [&] {
        enc().Timer_PersistentConnect_Timer();
        enc().Timer_EncUpdate_Timer();
        connectedAgain = connectedAgain || enc().Text_EncoderStatus->text().startsWith(QStringLiteral("Connected, ping: "));
        return connectedAgain && enc().waveIn.BytesCaptured() >= resumedAt + BytesPerSecond;
    });
    EXPECT_TRUE(connectedAgain);
    enc().DisconnectFromCurrentServer();
    const WavSound after = finish(*second, QStringLiteral("second.wav"));

    EXPECT_EQ(captureStarts.count(), 1);
    std::cout << "before the restart " << before.seconds() << " s at " << ToneFrequency(before) << " Hz; after "
              << after.seconds() << " s at " << ToneFrequency(after) << " Hz; capture started "
              << captureStarts.count() << " time(s); elapsed " << double(enc().waveIn.BytesCaptured()) / BytesPerSecond
              << " s" << std::endl;
    EXPECT_NEAR(ToneFrequency(before), 1000, 1000 * MaxFrequencyError);
    EXPECT_NEAR(ToneFrequency(after), 1000, 1000 * MaxFrequencyError);
    EXPECT_GE(after.seconds(), 0.9);
}

} // namespace
