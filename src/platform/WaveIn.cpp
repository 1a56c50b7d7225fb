/*
 * Captures 16-bit PCM from the device at an index in the list DeviceNames last read, or from the
 * system default for -1. setActive opens a capture stream through audioSystem and connects its
 * captured signal to take. take joins frames cut between deliveries, raises the peak that Level
 * reads and resets, and hands whole frames to the consumer. A failing stream ends the capture by
 * itself, so isActive turns false.
 */
#include "platform/WaveIn.h"

#include <cstdlib>

namespace platform {

WaveIn::WaveIn(QObject *parent) : QObject(parent) {}

WaveIn::~WaveIn() { stop(); }

void WaveIn::setPcmFormat(int bitsPerSample, int channels, int samplesPerSec)
{
    m_bits = bitsPerSample;
    m_channels = channels;
    m_rate = samplesPerSec;
}

QStringList WaveIn::DeviceNames()
{
    m_devices = audioSystem().captureDevices();
    QStringList names;
    for (const AudioDeviceRef &d : std::as_const(m_devices))
        names.append(d.name);
    return names;
}

QByteArray WaveIn::chosenDevice() const
{
    if (m_deviceIndex < 0)
        return audioSystem().defaultCaptureDevice();
    if (m_deviceIndex < m_devices.size())
        return m_devices.at(m_deviceIndex).id;
    return {};
}

void WaveIn::setDevice(int index)
{
    m_deviceIndex = index < 0 ? -1 : index;
    // Restarts only when the resolved device id differs from the one running.
    if (isActive() && chosenDevice() != m_runningDevice) {
        stop();
        setActive(true);
    }
}

bool WaveIn::setActive(bool on)
{
    if (!on) {
        stop();
        return true;
    }
    if (isActive())
        return true;
    const QByteArray id = chosenDevice();
    if (id.isEmpty() || m_bits != 16 || m_channels < 1 || m_rate < 1)
        return false;
    m_stream = audioSystem().startCapture(id, LinearFormat(m_rate, m_channels));
    if (!m_stream)
        return false;
    m_runningDevice = id;
    m_bytes = 0;
    m_peak = 0;
    m_partial.clear();
    connect(m_stream.get(), &CaptureStream::captured, this, &WaveIn::take);
    // A device that stops delivering (unplugged, sound server gone) ends the
    // capture; the stream window starts it again while a station is chosen.
    connect(m_stream.get(), &CaptureStream::failed, this, [this] {
        // The stream that emitted failed is released and deleted later, not at once while its own
        // signal is still being delivered.
        m_stream.release()->deleteLater();
        m_runningDevice.clear();
    });
    emit captureStarted();
    return true;
}

void WaveIn::stop()
{
    m_stream.reset();
    m_runningDevice.clear();
}

int WaveIn::Level(int channel)
{
    Q_UNUSED(channel); // the level is that of the first channel
    const int level = m_peak;
    m_peak = 0;
    return level;
}

void WaveIn::take(const QByteArray &pcm)
{
    m_bytes += pcm.size();
    // Only whole frames go on; a cut frame waits for the rest.
    const int frameBytes = 2 * m_channels;
    QByteArray data = m_partial + pcm;
    // Example: two channels make 4-byte frames, so 1 waiting byte plus 9 new ones give 10 bytes; 8
    // go on and 2 wait.
    const qsizetype whole = data.size() - data.size() % frameBytes;
    m_partial = data.mid(whole);
    data.truncate(whole);
    if (data.isEmpty())
        return;

    const auto *samples = reinterpret_cast<const qint16 *>(data.constData());
    const qsizetype count = data.size() / 2;
    int peak = 0;
    for (qsizetype i = 0; i < count; i += m_channels)
        peak = qMax(peak, std::abs(int(samples[i])));
    // Scales the peak to 0..300 with rounding: a peak of 32767 gives 300, and 16384 gives 150.
    m_peak = qMax(m_peak, (peak * 300 + 16383) / 32768);

    if (m_consumer)
        m_consumer->consumeAudio(data);
}

} // namespace platform
