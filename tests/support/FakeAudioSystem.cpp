/*
 * Stands in for the platform audio layer: building the object registers it as the audio system,
 * and destroying it clears that registration. Capture opens only for ids listed in devices, and
 * records each start and its format. feed and failCapture then emit on the most recent capture
 * stream. Playback streams append everything they play to played, and ToneSamples builds sine
 * samples to feed.
 */
#include "support/FakeAudioSystem.h"

#include <cmath>
#include <numbers>

namespace {

class FakePlayback : public platform::PlaybackStream {
public:
    explicit FakePlayback(QByteArray &sink) : m_sink(sink) {}
    void play(const QByteArray &pcm) override { m_sink += pcm; }

private:
    QByteArray &m_sink;
};

} // namespace

FakeAudioSystem::FakeAudioSystem() { platform::setAudioSystem(this); }

FakeAudioSystem::~FakeAudioSystem() { platform::setAudioSystem(nullptr); }

std::unique_ptr<platform::CaptureStream> FakeAudioSystem::startCapture(const QByteArray &deviceId,
                                                                       const QAudioFormat &format)
{
    bool known = false;
    for (const auto &d : std::as_const(devices))
        known = known || d.id == deviceId;
    if (!known)
        return nullptr;
    startedDevices.append(deviceId);
    lastFormat = format;
    auto stream = std::make_unique<platform::CaptureStream>();
    // Only the newest stream is kept here; ownership passes to the caller.
    m_capture = stream.get();
    return stream;
}

std::unique_ptr<platform::PlaybackStream> FakeAudioSystem::startPlayback(const QAudioFormat &format)
{
    lastFormat = format;
    return std::make_unique<FakePlayback>(played);
}

void FakeAudioSystem::feed(const QByteArray &pcm)
{
    if (m_capture)
        emit m_capture->captured(pcm);
}

void FakeAudioSystem::failCapture()
{
    if (m_capture)
        emit m_capture->failed();
}

QByteArray ToneSamples(double frequency, int samplesPerSec, int count, double amplitude, qint64 first)
{
    // Two bytes per signed 16-bit sample, in native byte order. The first argument sets the
    // starting sample index, so passing the previous call's total continues the same wave.
    QByteArray pcm(2 * count, Qt::Uninitialized);
    auto *s = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < count; ++i)
        s[i] = qint16(std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * double(first + i) / samplesPerSec)));
    return pcm;
}
