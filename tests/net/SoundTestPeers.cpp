/*
 * Runs two outside helper processes for sound tests and reads their results back. The first is a
 * private PulseAudio daemon whose default capture source is a 1 kHz tone. The second is a
 * GStreamer pipeline that writes L16 RTP received on loopback to a WAV file. Each helper's
 * constructor blocks until the helper is ready and records a problem text on failure instead of
 * throwing. It sets missing only when the executable is not found. The receiver is stopped before
 * ReadWav so the file is finished, and ToneFrequency then measures the samples ReadWav returns.
 */
#include "SoundTestPeers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <csignal>

namespace {

// Polls every 20 ms without running an event loop. The condition is checked before the deadline,
// so one that is already true returns true even with ms 0. The function returns false only once
// the time has run out.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Takes the last 600 bytes of the merged output so the problem text shows the helper's final
// messages.
QString tail(QProcess &p)
{
    return QString::fromLocal8Bit(p.readAll().right(600));
}

} // namespace

PrivateSoundServer::PrivateSoundServer()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    // Only this failure sets missing. A script that cannot be written, or a daemon that does not
    // start, leaves missing false with a problem text.
    if (daemon.isEmpty()) {
        m_problem = QStringLiteral("pulseaudio is not installed (scripts/deps.sh installs it)");
        m_missing = true;
        return;
    }
    const QString root = m_dir.path();
    const QString runtime = root + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = root + QStringLiteral("/native");
    QFile script(root + QStringLiteral("/server.pa"));
    if (!script.open(QIODevice::WriteOnly)) {
        m_problem = QStringLiteral("cannot write the sound server's script");
        return;
    }
    // The tone plays into a silent output whose monitor, remapped, is the
    // capture device: it runs in real time, in small blocks (the server's
    // own sine source hands out 2 s at a time).
    script.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                "load-module module-null-sink sink_name=silence rate=32000 channels=1 channel_map=mono\n"
                                "load-module module-sine sink=silence frequency=1000\n"
                                "load-module module-remap-source master=silence.monitor source_name=tone channels=1 "
                                "master_channel_map=mono channel_map=mono source_properties=device.description=Tone1kHz\n"
                                "set-default-source tone\n")
                     .arg(socket)
                     .toLocal8Bit());
    script.close();

    // The home, runtime and config folders all point inside the temporary folder. PULSE_SERVER and
    // the session bus address are removed, so the daemon depends on none of the user's own setup.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.remove(QStringLiteral("PULSE_SERVER"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_daemon.setProcessEnvironment(env);
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    m_daemon.start(daemon, {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(),
                            // Left behind by a test that died, it ends by itself.
                            QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=20"),
                            QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr")});
    // Startup counts as done only when the socket file exists. The wait also ends early if the
    // daemon exits, and the final existence check tells those two cases apart.
    if (!m_daemon.waitForStarted(5000) ||
        !waitFor([&] { return QFileInfo::exists(socket) || m_daemon.state() != QProcess::Running; }, 5000) ||
        !QFileInfo::exists(socket)) {
        m_problem = QStringLiteral("the sound server did not start: ") + tail(m_daemon);
        return;
    }
    // Set only after the socket exists and only in this process's environment, so sound clients
    // created later here connect to the private server.
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
}

PrivateSoundServer::~PrivateSoundServer()
{
    // Asks the daemon to end, gives it 3 s, then kills it and waits 1 s to reap it. A daemon that
    // never started is skipped.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(1000);
    }
}

RtpWavReceiver::RtpWavReceiver(quint16 port, const QString &wavPath)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (launcher.isEmpty()) {
        m_problem = QStringLiteral("gst-launch-1.0 is not installed (scripts/deps.sh installs it)");
        m_missing = true;
        return;
    }
    // The caps must match the sender: 32000 samples a second, L16, mono, payload 101. The pipeline
    // is split on spaces into separate arguments, so wavPath must contain no space.
    const QString pipeline =
        QStringLiteral("udpsrc address=127.0.0.1 port=%1 "
                       "caps=application/x-rtp,media=audio,clock-rate=32000,encoding-name=L16,channels=1,payload=101 "
                       "! rtpjitterbuffer ! rtpL16depay ! audioconvert ! wavenc ! filesink location=%2")
            .arg(port)
            .arg(wavPath);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(launcher, QStringList{QStringLiteral("-e")} + pipeline.split(QLatin1Char(' ')));
    // It listens once the port is taken.
    const auto listening = [&] {
        QUdpSocket probe;
        return !probe.bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress) ||
               m_process.state() != QProcess::Running;
    };
    if (!m_process.waitForStarted(5000) || !waitFor(listening, 10000) || m_process.state() != QProcess::Running)
        m_problem = QStringLiteral("the RTP receiver did not start: ") + tail(m_process);
}

RtpWavReceiver::~RtpWavReceiver() { stop(); }

void RtpWavReceiver::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGINT);
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

WavSound ReadWav(const QString &path)
{
    WavSound sound;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return sound;
    const QByteArray b = f.readAll();
    // Walks RIFF chunks from offset 12. Each chunk has a 4-byte id, a little-endian 4-byte size
    // and a body padded to an even length. From "fmt " it reads channels at +2, rate at +4 and
    // bits at +14. A data chunk is used only after a 16-bit fmt has been seen. It is cut at the
    // end of the file, and only the first channel's samples are kept. Any other outcome returns
    // rate 0.
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return sound;
    int rate = 0, channels = 0, bits = 0;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(b.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            channels = qFromLittleEndian<quint16>(b.constData() + body + 2);
            rate = int(qFromLittleEndian<quint32>(b.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(b.constData() + body + 14);
        } else if (id == "data" && bits == 16 && channels > 0) {
            const qsizetype end = qMin<qsizetype>(b.size(), body + qsizetype(size));
            for (qsizetype i = body; i + 2 * channels <= end; i += 2 * channels)
                sound.samples.append(qFromLittleEndian<qint16>(b.constData() + i));
            sound.rate = rate;
            return sound;
        }
        at = body + qsizetype(size) + (size & 1);
    }
    return sound;
}

double ToneFrequency(const WavSound &sound)
{
    double first = -1, last = -1;
    int crossings = 0;
    const QList<qint16> &s = sound.samples;
    // A rising crossing is a negative sample followed by one at or above 0. Its position is
    // interpolated: samples -100 then 300 give (i-1)+0.25. The divisor is always positive because
    // s[i] is at least 0 and s[i-1] is negative.
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2 || !sound.rate)
        return 0;
    // Counts whole cycles from the first crossing to the last, which leaves out partial cycles at
    // the ends. At 32000 a second, 11 crossings spanning 320 samples give 10/0.01 = 1000 Hz.
    return (crossings - 1) / ((last - first) / sound.rate);
}
