#pragma once
#include "receiver/RXSerialPort.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QTimer;
class VYR7070State;
class frmDFComm;
struct RadioDef;

// The host receiver engine. The receiver is described entirely by its
// definition in Receiver.ini (Radio()[CurRX]): every command is a template
// filled here, every reply a pattern found here. Commands wait in a ring of
// 30 slots and go out one reply at a time on the receiver's port RXComm (or
// through the DF processor in pass-through); replies are collected by the
// 50 ms receive tick, validated against the head slot and decoded into the
// signals below; an unanswered command is resent by the retry tick and
// finally dropped.
//
// Templates and replies are single-byte text: each character is one byte
// 0..255 on the line, NUL included.
//
// No widget is touched here. The main window hands over its timers, lets the
// engine read the panel state it needs (receiver mode, frequency or channel
// mode, spectrum span) and shows what the signals report.
class RXControl : public QObject {
    Q_OBJECT

public:
    static constexpr int RingSize = 30;
    // RXdataIN keeps at most the last this many received characters.
    static constexpr int MaxRXdataIN = 1000;
    // Puts the DF processor into pass-through (ten characters, then CR LF).
    static constexpr const char *PassThruEnterCode = "T2R5P1M8K3";
    // The one spectrum decoder (a reply type named by the definition).
    static constexpr const char *SpectrumDecoder = "FFT_AR2300";

    explicit RXControl(QObject *parent = nullptr);
    ~RXControl() override;

    // The program's engine (the last one made), or nullptr.
    static RXControl *current();

    // ---- what the engine is given --------------------------------------
    // The main window's timers. The engine starts and stops them; their
    // ticks are RXCommTimer_Timer and SerialTimeOut_Timer below.
    struct Timers {
        QTimer *RXCommTimer = nullptr;   // 50 ms receive tick
        QTimer *SerialTimeOut = nullptr; // reply time-out and retry
        QTimer *tmrOpModeChg = nullptr;  // receiver/DF mode coupling
        QTimer *tmrFFTupdate = nullptr;  // spectrum query
    };
    void setTimers(const Timers &timers);
    // The DF link whose port pass-through borrows (default: the program's
    // link) and the device state that leaves pass-through.
    void setDFLink(frmDFComm *link);
    void setDeviceState(VYR7070State *state);

    // The panel state the engine reads: the receiver-mode list's index (-1:
    // no selection), channel mode (false: VFO), the memory bank list's index
    // and the channel number shown, the spectrum span slider (0..100). The
    // main window installs readers of its controls; without them the values
    // set below are used (tools and tests), and a decoded receiver mode is
    // kept there too.
    struct Panel {
        std::function<int()> RadioOpModeIndex;
        std::function<bool()> ChannelMode;
        std::function<int()> MemBankIndex;
        std::function<int()> MemChannel;
        std::function<int()> FFTspanSlider;
    };
    void setPanel(Panel panel) { m_panel = std::move(panel); }
    void setRadioOpModeIndex(int index) { m_radioOpMode = index; }
    void setChannelMode(bool channels) { m_channelMode = channels; }
    void setMemoryChannel(int bank, int channel)
    {
        m_memBank = bank;
        m_memChannel = channel;
    }
    void setFFTspanSlider(int value) { m_fftSpanSlider = value; }
    int RadioOpModeIndex() const { return m_panel.RadioOpModeIndex ? m_panel.RadioOpModeIndex() : m_radioOpMode; }
    bool ChannelMode() const { return m_panel.ChannelMode ? m_panel.ChannelMode() : m_channelMode; }
    int MemBankIndex() const { return m_panel.MemBankIndex ? m_panel.MemBankIndex() : m_memBank; }
    int MemChannel() const { return m_panel.MemChannel ? m_panel.MemChannel() : m_memChannel; }
    int FFTspanSlider() const { return m_panel.FFTspanSlider ? m_panel.FFTspanSlider() : m_fftSpanSlider; }

    // Frequency handling of the tuning and command-building parts. Until they
    // are installed: CurF takes the value, fine tuning adds nothing, every
    // frequency is in range and no frequency command is sent.
    struct Tuning {
        std::function<void(double mhz)> SetCurrentFreq;
        std::function<double(double mhz)> FineTunedFreq;
        std::function<double(double mhz)> CoarseFreq;
        std::function<bool(double mhz)> FreqOutOfRXRange;
        std::function<void(double mhz, bool doSet)> FreqCmd;
    };
    void setTuning(Tuning tuning);

    // Where the coded status messages go (default: the status line).
    void setStatusSink(std::function<void(int code)> sink);

    // True while a mode or attenuator set command is being queued: the DF
    // processor must not leave pass-through then.
    bool RadioSetCmdHold = false;

    // ---- templates and reply patterns -----------------------------------
    // The template with the value filled in (after its macros), or nothing
    // with status 4 when the template is unusable. Marker "s", "v" or "f"
    // fills runs of that letter; the empty marker takes the packed-BCD group
    // "&bcd" + letter pairs + "&".
    std::optional<QString> FormatCmdData(const QString &cmdTemplate, const QString &value, const QString &marker);
    // "#FreqData#" and "#ModeData#" replaced, one level deep; nothing with
    // status 4 when a macro cannot be expanded.
    std::optional<QString> ExpandCmdMacros(const QString &command);
    // The fill itself, without macros and without a report.
    static std::optional<QString> FillTemplate(const QString &cmdTemplate, const QString &value, const QString &marker);
    // 1-based position in data of the leftmost full match of the pattern's
    // part from its first non-"x" character on ("x" matches any character);
    // 0 when there is none. Leading "x" characters match nothing.
    static int CorrectSyntax(const QString &data, const QString &pattern);
    // Characters a found pattern covers in the data: its length without the
    // leading "x" characters.
    static int MatchedLength(const QString &pattern);
    // " &h" and two upper-case hex digits per character.
    static QString ASCIItoHexText(const QString &text);

    // ---- command ring --------------------------------------------------
    std::array<QString, RingSize> CmdBuf;     // text as written, delimiter included
    std::array<QString, RingSize> CmdRespType; // reply type awaited; "" none
    std::array<bool, RingSize> CmdSent{};
    int CmdBufPtr = 0; // head slot
    int CmdsinBuf = 0; // slots in use
    int TXRetryCount = 0;
    QString LastCmdSent;
    // Received characters not yet consumed (at most MaxRXdataIN).
    QString RXdataIN;

    // Appends a command and starts transmission (the third text is unused).
    void QueueRXCmd(const QString &command, const QString &respType, const QString &unused = QString());
    // Sends what can be sent now: heads up to the first that awaits a reply.
    void TXCmdBufferHandler();
    // Frees the head slot.
    void CmdDone();
    // True when no frequency set command and no frequency query is queued.
    bool NoFreqCmdQueued() const;
    // Empties the ring (receiver change, port dialog): no retry of a freed
    // command, no reply of the old receiver left over.
    void FlushRing();

    // ---- receiver link -------------------------------------------------
    RXSerialPort &RXComm() { return m_port; }
    // Opens and initialises the receiver, or (RadioOn off) tells it to give up
    // remote control and closes the link.
    void InitRadio();
    // Puts the DF processor into pass-through when the receiver needs it.
    void EnterPassThru();
    // Queues the receiver's status query.
    void StatusQuery();
    // A string of the definition (TurnOn, TurnOff, ...) written straight to
    // the port, not through the ring: macros expanded, the delimiter added.
    // A string marked absent ("&h00") is a command the receiver lacks and
    // writes nothing. False when the write failed.
    bool WriteDirect(const QString &field);

    // ---- the main window's timer ticks ---------------------------------
    void RXCommTimer_Timer();
    void SerialTimeOut_Timer();

    // ---- reply validation ----------------------------------------------
    void ValidateResponse();
    // Width of the reported spectrum, MHz.
    double FFTspanFrequencyInMHZ() const;

signals:
    // Decoded replies. Slider positions are 0..100; list indexes are rows of
    // the definition (-1: no receiver mode fits the reply).
    void squelchDecoded(int position);
    void volumeDecoded(int position);
    void attenuatorDecoded(int index);
    void receiverModeDecoded(int index);
    // CurF after a frequency reply, MHz.
    void frequencyChanged(double mhz);
    // Receiver name, " / " and the status text of a status reply.
    void statusInfoDecoded(const QString &caption);
    // A spectrum: edges in MHz, bin count and one character per bin.
    void spectrumDecoded(double lowMHz, double highMHz, int bins, const QString &data);
    // Head slot and count, "ptr I count", after each transmission pass.
    void ringStateChanged(const QString &text);

private:
    void report(int code);
    const RadioDef *radio() const;
    bool writeToPort(const QString &text);
    void startTimer(QTimer *t);
    void stopTimer(QTimer *t);
    void endRadioCommand();
    frmDFComm *dfLink() const;
    void installDeviceSeams();
    void onDeviceLost();
    // Macros, then the delimiter; false (status 4 shown) when unusable.
    std::optional<QString> expandedWithDelimiter(const QString &text);
    bool writeInitializationStrings();

    // Validation steps.
    int findReply(const QString &pattern) const;
    void consume(int pos, const QString &pattern);
    void finishHead(int pos, const QString &pattern, bool green);
    void definitionError(int pos, const QString &pattern, long number, const QString &what);
    bool filterText(int pos, const QString &pattern, int start, int length, QString &text) const;
    void validateLevel(const QString &pattern, int start, int length, int minValue, int maxValue, bool squelch);
    void validateAcknowledge(const QString &pattern);
    void validateAttenuator();
    void validateFrequency();
    void validateStatus();
    void validateMode();
    void validateBandwidth();
    void validateSpectrum();
    int modeRowCount() const;

    RXSerialPort m_port;
    Timers m_timers;
    QPointer<frmDFComm> m_link;
    QPointer<VYR7070State> m_device;
    Tuning m_tuning;
    std::function<void(int)> m_status;

    Panel m_panel;
    int m_radioOpMode = 0;
    bool m_channelMode = false;
    int m_memBank = 0;
    int m_memChannel = 0;
    int m_fftSpanSlider = 0;
};
