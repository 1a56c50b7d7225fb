/*
 * Opens the playback stream on the first audio; a failed open is remembered until setActive clears
 * the flag.
 */
#include "platform/WaveOut.h"

namespace platform {

void WaveOut::consumeAudio(const QByteArray &pcm)
{
    if (!m_stream && !m_unavailable) {
        m_stream = audioSystem().startPlayback(m_format);
        m_unavailable = !m_stream;
    }
    if (m_stream)
        m_stream->play(pcm);
}

void WaveOut::setActive(bool on)
{
    if (!on)
        m_stream.reset();
    m_unavailable = false;
}

} // namespace platform
