#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace rxsim {

// One receiver's description as the simulator reads it from a Receiver.ini
// entry and its operating-mode file: the bytes of every command and reply
// pattern ("&h" escapes expanded), the value formats and the mode names.
struct Definition {
    struct Row {
        QByteArray name, setString, queryString, queryResponse;
    };
    struct RadioMode {
        QString name;
        int bw = 0;
        int mode = 0;
    };

    QString name;
    QByteArray delimiter;
    QByteArray turnOn, turnOff, disableRemoteControl;
    QList<QByteArray> initializationStrings;
    QByteArray statusQuery, statusResponse;
    int statusInfoStart = 0, statusInfoLen = 0;

    // Squelch and volume alike.
    struct Level {
        int minValue = 0, maxValue = 0;
        QString format;
        QByteArray setString, autoResponse, queryString, queryResponse;
        int filterStart = 0, filterLen = 0;
    };
    Level sql, vol;
    QByteArray sqlOpenQuery, sqlOpenResponse, sqlCloseResponse;

    QByteArray attAutoResponse;
    QList<Row> att, bw, mode; // rows of AttVal, BWVal, ModeVal (mode: name = SetData)
    QByteArray modeAutoResponse;

    qint64 freqMultiplier = 0;
    QString freqFormat;
    QByteArray freqSetString, freqAutoResponse, freqQuery, freqResponse;
    int freqFilterStart = 0, freqFilterLen = 0;
    QByteArray freqHexDecode;

    QByteArray fftQuery, fftSpanSet;

    QList<RadioMode> radioModes; // from the operating-mode file

    // A field marked absent in the file ("&h00": the receiver lacks it).
    static bool isAbsent(const QByteArray &field) { return field.size() == 1 && field[0] == '\0'; }
    static bool isConfigured(const QByteArray &field) { return !field.isEmpty() && !isAbsent(field); }

    // Receiver n of a Receiver.ini file. The operating-mode file is the first
    // "<name>_OpMode_*.ini" beside it (sorted by name), unless one is given.
    // False with a reason when the entry cannot be read.
    static bool load(const QString &receiverIni, int n, Definition &out, QString *error = nullptr, const QString &opModeFile = QString());
};

// A simulated host receiver: bytes in, bytes out, no I/O. Frames end at the
// definition's delimiter. Set commands change its state (frequency, mode,
// bandwidth, squelch, volume, attenuator, power); queries are answered from
// that state with the reply the definition's patterns expect; set commands
// are acknowledged with the definition's auto-responses. Every frame is
// recorded with the time it came.
//
// Replies are built here from the definition alone, never with the
// program's own template code, so a fault there cannot hide on both sides.
class RxDevice {
public:
    enum class Replies {
        Normal,  // as the receiver does
        Silent,  // answers nothing
        Garbage, // answers every frame with random bytes instead
    };
    struct Frame {
        qint64 ms;        // time of arrival (the device's clock)
        QByteArray bytes; // without the delimiter
        bool known;       // a command of the definition
    };

    RxDevice() = default;
    explicit RxDevice(Definition definition);
    void setDefinition(Definition definition);
    const Definition &definition() const { return m_def; }

    // Bytes from the program; gives the bytes the receiver sends back now.
    QByteArray receive(const QByteArray &bytes);

    // ---- state -------------------------------------------------------------
    // Frequency in the receiver's unit (Hz for a multiplier of 1000000).
    qint64 frequencyUnits() const { return m_freqUnits; }
    double frequencyMHz() const;
    void setFrequencyMHz(double mhz);
    int modeRow() const { return m_mode; } // row of ModeVal
    void setModeRow(int row) { m_mode = row; }
    int bandwidthRow() const { return m_bw; } // row of BWVal
    void setBandwidthRow(int row) { m_bw = row; }
    int attenuatorRow() const { return m_att; }
    void setAttenuatorRow(int row) { m_att = row; }
    // Receiver values as the set commands carry them (SQLMinValue..Max).
    int squelch() const { return m_sql; }
    void setSquelch(int value) { m_sql = value; }
    int volume() const { return m_vol; }
    void setVolume(int value) { m_vol = value; }
    bool squelchOpen() const { return m_sqlOpen; }
    void setSquelchOpen(bool open) { m_sqlOpen = open; }
    bool powered() const { return m_power; }
    bool remote() const { return m_remote; }
    // Characters of the status reply's info field (default: the name).
    void setStatusText(const QByteArray &text) { m_statusText = text; }
    // The 160 spectrum bins sent after "FD " and two characters.
    void setSpectrum(const QByteArray &bins) { m_spectrum = bins; }

    // ---- behaviour on demand -----------------------------------------------
    void setReplies(Replies r) { m_replies = r; }
    // Every answer sent twice.
    void setDuplicate(bool on) { m_duplicate = on; }
    // Every frame sent back first, as a shared bus echoes it.
    void setEcho(bool on) { m_echo = on; }
    // Random bytes around every answer (before, after).
    void setNoise(int before, int after)
    {
        m_noiseBefore = before;
        m_noiseAfter = after;
    }
    // Frequency replies with digits no receiver sends (non-decimal nibbles,
    // letters in place of digits).
    void setBadFrequency(bool on) { m_badFrequency = on; }
    // n pseudo-random bytes (all values 0..255), reproducible by seed.
    static QByteArray garbage(int n, quint32 seed);

    // ---- replies as the receiver builds them (for unsolicited chatter and
    // stale replies) ---------------------------------------------------------
    QByteArray frequencyReply() const;
    QByteArray modeReply() const;
    QByteArray acknowledgement() const; // the frequency set's auto-response

    // ---- record ------------------------------------------------------------
    void setClock(std::function<qint64()> msNow) { m_clock = std::move(msNow); }
    QList<Frame> frames() const { return m_frames; }
    void clearFrames() { m_frames.clear(); }
    // The frames as bytes with their delimiter, in order (the wire).
    QByteArray wire() const;

private:
    QByteArray handleFrame(const QByteArray &frame);
    QByteArray answer(const QByteArray &frame, bool &known);
    QByteArray reply(const QByteArray &pattern, int filterStart, const QByteArray &field) const;
    QByteArray levelReply(const Definition::Level &level, int value) const;
    QByteArray withDelimiter(QByteArray reply) const;
    QByteArray shaped(const QByteArray &reply);

    Definition m_def;
    QByteArray m_input;

    qint64 m_freqUnits = 145500000;
    int m_mode = 0, m_bw = 0, m_att = 0;
    int m_sql = 0, m_vol = 128;
    bool m_sqlOpen = false, m_power = false, m_remote = false;
    QByteArray m_statusText;
    QByteArray m_spectrum;

    Replies m_replies = Replies::Normal;
    bool m_duplicate = false, m_echo = false, m_badFrequency = false;
    int m_noiseBefore = 0, m_noiseAfter = 0;
    quint32 m_seed = 7;

    std::function<qint64()> m_clock;
    QList<Frame> m_frames;
};

} // namespace rxsim
