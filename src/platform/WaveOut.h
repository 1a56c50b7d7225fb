#pragma once
#include "platform/AudioSystem.h"
#include "platform/WaveIn.h"

#include <memory>

namespace platform {

// Playback of the audio that the stream server sends back, on the system's
// default output. The output is opened with the first audio and stays open
// until playback is switched off.
class WaveOut : public AudioConsumer {
public:
    explicit WaveOut(int samplesPerSec = 32000, int channels = 1) : m_format(LinearFormat(samplesPerSec, channels)) {}

    void consumeAudio(const QByteArray &pcm) override;
    // Switched off, the output closes; the next audio opens it again.
    void setActive(bool on);
    bool isActive() const { return m_stream != nullptr; }

private:
    QAudioFormat m_format;
    std::unique_ptr<PlaybackStream> m_stream;
    bool m_unavailable = false; // no output to open: not tried again for every packet
};

} // namespace platform
