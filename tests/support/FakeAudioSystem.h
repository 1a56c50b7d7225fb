#pragma once
#include "platform/AudioSystem.h"

#include <QPointer>

// A sound system for tests: a device list set by the test, captures that
// deliver what the test feeds them, and playback that records what it gets.
// Installed for its lifetime.
class FakeAudioSystem : public platform::AudioSystem {
public:
    FakeAudioSystem();
    ~FakeAudioSystem() override;

    QList<platform::AudioDeviceRef> devices;
    QByteArray defaultDevice;

    QList<platform::AudioDeviceRef> captureDevices() override { return devices; }
    QByteArray defaultCaptureDevice() override { return defaultDevice; }
    std::unique_ptr<platform::CaptureStream> startCapture(const QByteArray &deviceId, const QAudioFormat &format) override;
    std::unique_ptr<platform::PlaybackStream> startPlayback(const QAudioFormat &format) override;

    // Delivers audio as the running capture (if any) would.
    void feed(const QByteArray &pcm);
    // The running capture's device stops delivering.
    void failCapture();
    bool capturing() const { return !m_capture.isNull(); }

    QList<QByteArray> startedDevices; // every capture started, in order
    QAudioFormat lastFormat;
    QByteArray played;                // everything played back

private:
    QPointer<platform::CaptureStream> m_capture;
};

// `count` samples of a sine tone at `amplitude` (of 32767), starting at
// sample `first` of the tone.
QByteArray ToneSamples(double frequency, int samplesPerSec, int count, double amplitude = 16384, qint64 first = 0);
