#pragma once
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include "simcommon/PtyPair.h"

#include <functional>

class QSocketNotifier;
class QTimer;

namespace dfsim {

// A simulated DF processor on a pseudo-terminal. It owns the master side; the
// program under test opens slavePath() as its serial device. It answers the
// processor's text commands (CR-terminated lines) the way the real device
// does: model and antenna queries, settings acknowledged with "OK" or "A"
// lines, a status line that reflects every setting made, a paced stream of
// bearing lines between START and STOP, and the receiver pass-through. Every
// received command is recorded for tests.
//
// It runs on the thread's event loop (a socket notifier on the master side
// and a timer for the bearing stream), in a test process or in the
// standalone `dfsim` program.
class DfSimulator : public QObject {
    Q_OBJECT
public:
    // How the device answers commands.
    enum class Replies {
        Normal,  // as the device does
        Silent,  // answers nothing, sends no bearing lines
        Garbage, // answers every command with a burst of random bytes
    };

    static constexpr const char *PassThruEnterCode = "T2R5P1M8K3";
    static constexpr const char *PassThruEndCode = "3K8M1P5R2T";

    explicit DfSimulator(QObject *parent = nullptr);
    ~DfSimulator() override;

    bool isValid() const { return m_pty.isValid(); }
    QString slavePath() const { return m_pty.slavePath(); }
    // The processor is gone (unplugged): the program's port sees a hang-up
    // and the device path is gone while the simulator lives.
    void vanish();

    // ---- identity --------------------------------------------------------
    void setModel(const QString &model) { m_model = model; }         // "VYR-7070B"
    void setFirmware(const QString &firmware) { m_firmware = firmware; } // "B.03.08"
    // The whole model reply; empty (the default) builds it from model and
    // firmware: "<model> DF PROCESSOR FIRMWARE REV. <firmware>".
    void setModelReply(const QString &reply) { m_modelReply = reply; }
    QString modelReply() const;
    // Letter code x 65536 + major x 256 + minor of the firmware text (0 when
    // it cannot be read); selects the status length and the VATN token.
    qint32 firmwareCode() const;

    // ---- antenna ---------------------------------------------------------
    // The antenna reply after the leading "C": "XY1,20-80/3,80-200" (the
    // default) or "ANT UNKNOWN".
    void setAntennaReply(const QString &reply) { m_antenna = reply; }

    // ---- state and status --------------------------------------------------
    // Current value text of a setting ("MODE" -> "00", "FT" -> "0100").
    QString setting(const QString &key) const { return m_settings.value(key); }
    void setSetting(const QString &key, const QString &value) { m_settings[key] = value; }
    // Forces the status token of a setting to this whole text whatever is set
    // ("DOFF" -> "DOFF=01"); an empty text removes the override.
    void overrideStatusToken(const QString &key, const QString &token);
    // Supply voltage in tenths of a volt, reported as "DCV=" and 3 digits.
    void setSupplyVoltage(int tenths) { m_dcv = tenths; }
    // The status line as the device would send it now (without line end).
    QString statusLine() const;
    // Status length: 105 from firmware B.03.01 on, else 97.
    int statusLength() const;

    // ---- bearing stream ---------------------------------------------------
    void setBearingRate(double linesPerSecond); // default 20
    double bearingRate() const { return m_rate; }
    // Bearing in degrees and vector length in component units (what the
    // program decodes before its magnitude scale).
    void setBearing(double degrees, double vectorLength);
    // A circling target: the bearing turns this many degrees (clockwise for
    // a positive step) after every line sent; 0 keeps it still.
    void setBearingTurn(double degreesPerLine) { m_turn = degreesPerLine; }
    void setLevel(QChar kind, int level) { m_kind = kind; m_level = level; }
    void setHeading(int degrees) { m_heading = degrees; } // 999: no compass
    // A fixed 16-character line instead of the encoded one (empty: encode).
    void setBearingLine(const QString &line) { m_fixedBearing = line; }
    QString bearingLine() const;
    // The line the device sends for a bearing and vector length (as for
    // setBearing), a level of that kind and a compass heading (999: none).
    static QString BearingLine(double degrees, double vectorLength, QChar kind = QLatin1Char('S'), int level = 50, int heading = 999);
    bool streaming() const { return m_streaming; }
    // Starts or stops the stream as START/STOP do.
    void setStreaming(bool on);
    // Sends n bearing lines at once (no timer), for tests.
    void emitBearingLines(int n);

    // ---- behaviour on demand -----------------------------------------------
    void setReplies(Replies r) { m_replies = r; }
    Replies replies() const { return m_replies; }
    // Commands (first word up to "=") that get no answer.
    void setUnanswered(const QStringList &keys) { m_unanswered = keys; }
    // Line end of everything sent (default CR LF).
    void setLineEnd(const QByteArray &end) { m_lineEnd = end; }
    // Raw bytes to the program (garbage, partial lines, anything).
    void sendRaw(const QByteArray &bytes);
    void sendLine(const QString &line);
    // n pseudo-random bytes (all values 0..255), reproducible by seed.
    static QByteArray garbage(int n, quint32 seed);

    // ---- pass-through -------------------------------------------------------
    bool passThruActive() const { return m_passThru; }
    // While relaying, what reaches the receiver is given here; what it
    // returns goes back to the program. By default the receiver is mute.
    void setReceiver(std::function<QByteArray(const QByteArray &)> receiver) { m_receiver = std::move(receiver); }
    QByteArray relayed() const { return m_relayed; }

    // ---- trace ---------------------------------------------------------------
    QStringList commands() const { return m_commands; }
    void clearCommands() { m_commands.clear(); }
    qint64 bearingLinesSent() const { return m_bearingsSent; }

signals:
    void commandReceived(const QString &command);

private:
    void readMaster();
    void handleBytes(const QByteArray &bytes);
    void handleCommand(const QString &command);
    void writeMaster(const QByteArray &bytes);
    void reply(const QString &line);
    void onStreamTick();

    simcommon::PtyPair m_pty;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_stream = nullptr;

    QString m_model = QStringLiteral("VYR-7070B");
    QString m_firmware = QStringLiteral("B.03.08");
    QString m_modelReply;
    QString m_antenna = QStringLiteral("XY1,20-80/3,80-200");
    QMap<QString, QString> m_settings;
    QMap<QString, QString> m_overrides;
    int m_dcv = 123;

    double m_rate = 20.0;
    double m_bearing = 45.0;
    double m_length = 200.0;
    double m_turn = 0.0;
    QChar m_kind = QLatin1Char('S');
    int m_level = 50;
    int m_heading = 999;
    QString m_fixedBearing;
    bool m_streaming = false;
    qint64 m_bearingsSent = 0;

    Replies m_replies = Replies::Normal;
    QStringList m_unanswered;
    QByteArray m_lineEnd = "\r\n";
    quint32 m_garbageSeed = 1;

    QByteArray m_line;
    bool m_passThru = false;
    QByteArray m_passBuffer;
    QByteArray m_relayed;
    std::function<QByteArray(const QByteArray &)> m_receiver;

    QStringList m_commands;
};

} // namespace dfsim
