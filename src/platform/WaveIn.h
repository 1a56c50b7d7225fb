#pragma once
#include "platform/AudioSystem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace platform {

// Takes audio as it is captured or received (16-bit samples in the machine's
// order).
class AudioConsumer {
public:
    virtual ~AudioConsumer() = default;
    virtual void consumeAudio(const QByteArray &pcm) = 0;
};

// The sound-card capture of the audio stream: a capture device chosen by its
// place in the device list, a 16-bit sample format, the captured byte count
// and the level, and a consumer that gets the audio.
class WaveIn : public QObject {
    Q_OBJECT
public:
    explicit WaveIn(QObject *parent = nullptr);
    ~WaveIn() override;

    // The sample format; only 16 bits per sample can be captured.
    void setPcmFormat(int bitsPerSample, int channels, int samplesPerSec);
    int PcmBitsPerSample() const { return m_bits; }
    int PcmNumChannels() const { return m_channels; }
    int PcmSamplesPerSec() const { return m_rate; }

    // The names of the capture devices, in the system's order. The list is
    // kept: a device index refers to this list as it was last read, even
    // when devices come or go afterwards.
    QStringList DeviceNames();
    // The device to capture: an index into that list, -1 for the system's
    // default device. Changed while capturing, the capture moves to the new
    // device at once (the same device keeps its capture running).
    void setDevice(int index);
    int device() const { return m_deviceIndex; }

    // Starts or stops the capture. Starting fails (and the capture stays
    // off) without a device, with a device that is gone or that refuses the
    // format; a running capture is left as it is. Each start counts its
    // bytes from 0.
    bool setActive(bool on);
    bool isActive() const { return m_stream != nullptr; }

    // The highest level since the last reading, 0 (silence) to 300 (full
    // scale), of the first channel.
    int Level(int channel);
    qint64 BytesCaptured() const { return m_bytes; }

    // Who gets the captured audio (not owned; nullptr: nobody).
    void setConsumer(AudioConsumer *consumer) { m_consumer = consumer; }

signals:
    // A capture began (for watching how often it is restarted).
    void captureStarted();

private:
    QByteArray chosenDevice() const;
    void take(const QByteArray &pcm);
    void stop();

    int m_bits = 16;
    int m_channels = 1;
    int m_rate = 32000;
    QList<AudioDeviceRef> m_devices;
    int m_deviceIndex = -1;
    QByteArray m_runningDevice;
    std::unique_ptr<CaptureStream> m_stream;
    qint64 m_bytes = 0;
    int m_peak = 0;
    QByteArray m_partial; // a sample cut between two deliveries
    AudioConsumer *m_consumer = nullptr;
};

} // namespace platform
