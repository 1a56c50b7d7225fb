#include "platform/AudioSystem.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

QAudioDevice findInput(const QByteArray &id)
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    for (const QAudioDevice &d : inputs)
        if (d.id() == id)
            return d;
    return {};
}

// Capture through Qt Multimedia. Its sound server back end does not always
// announce new audio on its own, so the capture is also read on a short
// timer; either way everything waiting is taken at once.
class QtCaptureStream : public CaptureStream {
public:
    QtCaptureStream(const QAudioDevice &device, const QAudioFormat &format) : m_source(device, format)
    {
        // Audio is asked for in blocks of 20 ms (one packet of the stream):
        // left to itself the sound server may hand it out in blocks of
        // seconds.
        m_source.setBufferSize(format.bytesForDuration(20000));
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, &QtCaptureStream::take);
        connect(&m_source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && m_source.error() != QAudio::NoError)
                emit failed();
        });
    }
    ~QtCaptureStream() override { m_source.stop(); }

    bool start()
    {
        m_io = m_source.start();
        if (!m_io || m_source.error() != QAudio::NoError)
            return false;
        connect(m_io, &QIODevice::readyRead, this, &QtCaptureStream::take);
        m_poll.start();
        return true;
    }

private:
    void take()
    {
        if (!m_io)
            return;
        const QByteArray pcm = m_io->readAll();
        if (!pcm.isEmpty())
            emit captured(pcm);
    }

    QAudioSource m_source;
    QPointer<QIODevice> m_io;
    QTimer m_poll;
};

class QtPlaybackStream : public PlaybackStream {
public:
    QtPlaybackStream(const QAudioDevice &device, const QAudioFormat &format) : m_sink(device, format) {}
    ~QtPlaybackStream() override { m_sink.stop(); }

    bool start()
    {
        m_io = m_sink.start();
        return m_io && m_sink.error() == QAudio::NoError;
    }
    // What the output cannot take now is dropped: late audio is worth
    // nothing, and the stream must not grow without bound.
    void play(const QByteArray &pcm) override
    {
        if (m_io)
            m_io->write(pcm.left(qMax<qsizetype>(0, m_sink.bytesFree())));
    }

private:
    QAudioSink m_sink;
    QPointer<QIODevice> m_io;
};

class QtAudioSystem : public AudioSystem {
public:
    QList<AudioDeviceRef> captureDevices() override
    {
        QList<AudioDeviceRef> list;
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        for (const QAudioDevice &d : inputs)
            list.append({d.id(), d.description()});
        return list;
    }
    QByteArray defaultCaptureDevice() override { return QMediaDevices::defaultAudioInput().id(); }
    std::unique_ptr<CaptureStream> startCapture(const QByteArray &deviceId, const QAudioFormat &format) override
    {
        const QAudioDevice device = findInput(deviceId);
        if (device.isNull())
            return nullptr;
        auto stream = std::make_unique<QtCaptureStream>(device, format);
        if (!stream->start())
            return nullptr;
        return stream;
    }
    std::unique_ptr<PlaybackStream> startPlayback(const QAudioFormat &format) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return nullptr;
        auto stream = std::make_unique<QtPlaybackStream>(device, format);
        if (!stream->start())
            return nullptr;
        return stream;
    }
};

AudioSystem *g_installed = nullptr;

} // namespace

AudioSystem &audioSystem()
{
    static QtAudioSystem system;
    return g_installed ? *g_installed : system;
}

void setAudioSystem(AudioSystem *system) { g_installed = system; }

QAudioFormat LinearFormat(int samplesPerSec, int channels)
{
    QAudioFormat f;
    f.setSampleRate(samplesPerSec);
    f.setChannelCount(channels);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

} // namespace platform
