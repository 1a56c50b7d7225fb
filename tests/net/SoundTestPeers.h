#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private sound server (PulseAudio) for one test program: its own runtime
// folder and socket, and a 1 kHz tone at 32000 samples a second as the
// default capture device. The process's own sound
// clients are pointed at it (PULSE_SERVER) before any of them starts.
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();
    // Empty when it runs; otherwise why not.
    QString problem() const { return m_problem; }
    // The server is not installed.
    bool missing() const { return m_missing; }
    static inline const QString ToneDevice = QStringLiteral("Tone1kHz");

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_problem;
    bool m_missing = false;
};

// An RTP receiver independent of the program: GStreamer's depayloader for
// linear 16-bit audio (payload 101, 32000 samples a second, mono) on a UDP
// port of the loopback address, writing what it receives to a WAV file.
class RtpWavReceiver {
public:
    RtpWavReceiver(quint16 port, const QString &wavPath);
    ~RtpWavReceiver();
    // Empty once it listens; otherwise why not.
    QString problem() const { return m_problem; }
    // GStreamer's launcher is not installed.
    bool missing() const { return m_missing; }
    // Ends the stream (as Ctrl+C does) so the WAV file is complete.
    void stop();

private:
    QProcess m_process;
    QString m_problem;
    bool m_missing = false;
};

// A WAV file's 16-bit samples (first channel) and their rate; rate 0 when
// the file is no such WAV.
struct WavSound {
    int rate = 0;
    QList<qint16> samples;
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
};
WavSound ReadWav(const QString &path);

// The frequency of the tone in the samples, by its rising zero crossings
// (interpolated between samples); 0 without two of them.
double ToneFrequency(const WavSound &sound);
