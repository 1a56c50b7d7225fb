#pragma once
#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// One audio capture device of the system: an identity that stays the same
// while the device is there, and the name shown to the operator.
struct AudioDeviceRef {
    QByteArray id;
    QString name;
};

// A running capture. It hands on the audio as it comes, in the format it
// was started with, and says when the device stops delivering.
class CaptureStream : public QObject {
    Q_OBJECT
signals:
    void captured(const QByteArray &pcm);
    void failed();
};

// A running playback that takes audio as it comes.
class PlaybackStream {
public:
    virtual ~PlaybackStream() = default;
    virtual void play(const QByteArray &pcm) = 0;
};

// The system's sound: its capture devices and the streams opened on them.
// The program uses the one installed (by default the system's own, through
// Qt Multimedia); tests install one that they drive.
class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    // In the system's order.
    virtual QList<AudioDeviceRef> captureDevices() = 0;
    // The system's default capture device; empty when there is none.
    virtual QByteArray defaultCaptureDevice() = 0;
    // Nothing when the device is gone or cannot capture in this format.
    virtual std::unique_ptr<CaptureStream> startCapture(const QByteArray &deviceId, const QAudioFormat &format) = 0;
    // Plays on the system's default output; nothing when there is none.
    virtual std::unique_ptr<PlaybackStream> startPlayback(const QAudioFormat &format) = 0;
};

AudioSystem &audioSystem();
// Installs a replacement (not owned); nullptr restores the system's own.
void setAudioSystem(AudioSystem *system);

// 16-bit linear samples at a rate and a channel count.
QAudioFormat LinearFormat(int samplesPerSec, int channels);

} // namespace platform
