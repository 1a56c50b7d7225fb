#pragma once
#include "receiver/RXSerialPort.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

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

    // The panel state the engine reads. The main window installs readers of
    // its controls; without a reader the value kept in Values is used (tools
    // and tests). The engine keeps Values up to date with what it shows and
    // selects itself, and with a decoded receiver mode.
    struct Panel {
        std::function<int()> RadioOpModeIndex;     // receiver-mode list row, -1 none
        std::function<bool()> ChannelMode;         // channel operation (false: frequency)
        std::function<int()> MemBankIndex;         // memory bank list row
        std::function<int()> MemChannel;           // channel number shown, -1 none
        std::function<int()> FFTspanSlider;        // spectrum span 0..100
        std::function<int()> TuneIncIndex;         // tuning-step list row, -1 none
        std::function<QString()> FrequencyDisplay; // the frequency as shown
        std::function<int()> FineTuneNow;          // DF fine tune last sent, 100 none
        std::function<QStringList()> AntBandEntries; // DF antenna band list
        std::function<int()> AntBandIndex;
        std::function<QStringList()> OpModeEntries; // DF operating-mode list
        std::function<int()> OpModeIndex;
        std::function<QStringList()> BandwidthCaptions; // the four DF IF bandwidth options
        std::function<int()> BandwidthIndex;            // the selected one, -1 none
        std::function<QStringList()> RadioOpModeEntries; // receiver-mode list
    };
    struct PanelValues {
        int RadioOpModeIndex = 0;
        bool ChannelMode = false;
        int MemBankIndex = 0;
        int MemChannel = 0;
        int FFTspanSlider = 0;
        int TuneIncIndex = -1;
        QString FrequencyDisplay;
        int FineTuneNow = 100;
        QStringList AntBandEntries;
        int AntBandIndex = -1;
        QStringList OpModeEntries;
        int OpModeIndex = -1;
        QStringList BandwidthCaptions{QStringLiteral("6"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("200")};
        int BandwidthIndex = -1;
        QStringList RadioOpModeEntries; // empty: the names of the receiver's modes
    };
    PanelValues Values;
    void setPanel(Panel panel) { m_panel = std::move(panel); }
    void setRadioOpModeIndex(int index) { Values.RadioOpModeIndex = index; }
    void setChannelMode(bool channels) { Values.ChannelMode = channels; }
    void setMemoryChannel(int bank, int channel)
    {
        Values.MemBankIndex = bank;
        Values.MemChannel = channel;
    }
    void setFFTspanSlider(int value) { Values.FFTspanSlider = value; }
    int RadioOpModeIndex() const { return read(m_panel.RadioOpModeIndex, Values.RadioOpModeIndex); }
    bool ChannelMode() const { return read(m_panel.ChannelMode, Values.ChannelMode); }
    int MemBankIndex() const { return read(m_panel.MemBankIndex, Values.MemBankIndex); }
    int MemChannel() const { return read(m_panel.MemChannel, Values.MemChannel); }
    int FFTspanSlider() const { return read(m_panel.FFTspanSlider, Values.FFTspanSlider); }
    int TuneIncIndex() const { return read(m_panel.TuneIncIndex, Values.TuneIncIndex); }
    QString FrequencyDisplay() const { return read(m_panel.FrequencyDisplay, Values.FrequencyDisplay); }
    int FineTuneNow() const { return read(m_panel.FineTuneNow, Values.FineTuneNow); }
    QStringList AntBandEntries() const { return read(m_panel.AntBandEntries, Values.AntBandEntries); }
    int AntBandIndex() const { return read(m_panel.AntBandIndex, Values.AntBandIndex); }
    QStringList OpModeEntries() const { return read(m_panel.OpModeEntries, Values.OpModeEntries); }
    int OpModeIndex() const { return read(m_panel.OpModeIndex, Values.OpModeIndex); }
    QStringList BandwidthCaptions() const { return read(m_panel.BandwidthCaptions, Values.BandwidthCaptions); }
    int BandwidthIndex() const { return read(m_panel.BandwidthIndex, Values.BandwidthIndex); }
    QStringList RadioOpModeEntries() const;

    // Where the coded status messages go (default: the status line).
    void setStatusSink(std::function<void(int code)> sink);

    // True while a mode or attenuator set command is being queued: the DF
    // processor must not leave pass-through then.
    bool RadioSetCmdHold = false;
    // True only while SetCurrentFreq writes the Hz display: that write is
    // the program's own tuning, not a frequency given from outside.
    bool FreqChanged = false;
    // A frequency was refused, or lies outside the DF antenna bands: the
    // periodic antenna range check waits until a frequency is accepted.
    bool AntRangeCheckHold = false;
    // The bandwidth advisory (status 18) has been shown since receiver and
    // DF modes last matched.
    bool BWAdvisoryShown = false;
    // The step button held down: 0 none, 1 frequency up, 2 frequency down,
    // 3 channel up, 4 channel down.
    int HeldStepButton = 0;
    // What the frequency display shows for a blank memory channel.
    static constexpr const char *BlankChannel = "- - - -.- - - -";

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
    // A receiver port lost to an error (the device went away) is tried again
    // every ReopenIntervalMs on the same device until it opens (portBack),
    // while receiver control stays on; a start of the link by other means
    // ends the retries. A receiver behind the DF processor is lost with the
    // processor's port: the DF link tries that again.
    static constexpr int ReopenIntervalMs = 3000;
    QTimer &ReopenTimer() { return *m_reopen; }
    void ReopenTimer_Timer();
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

    // ---- set and query commands ----------------------------------------
    // Each builder queues the receiver's command for a value (doSet) or its
    // query; a command the definition marks absent is not sent.
    // Squelch and volume 0..100.
    void SQLCmd(int value, bool doSet);
    void VolCmd(int value, bool doSet);
    // Frequency in MHz; a frequency in no band of the receiver is refused
    // (status 20).
    void FreqCmd(double mhz, bool doSet);
    // Row of the attenuator table, row of the receiver-mode table.
    void AttCmd(int index, bool doSet);
    void OpModeCmd(int index, bool doSet);
    // The DF processor's mode and IF bandwidth follow the receiver mode of
    // the row; the receiver mode follows the DF processor's mode and
    // bandwidth. Status 18 once when no counterpart exists.
    void SetVYRModefromRadioMode(int index);
    void SetRadioModefromVYRMode();
    // The selected DF IF bandwidth in kHz (the number on the selected
    // option), 0 with none selected.
    int SelectedVYRBandwidth() const;
    // The spectrum span and query of one spectrum update, when the receiver
    // reports its spectrum and nothing else waits.
    void QuerySpectrum();

    // ---- tuning --------------------------------------------------------
    // The one writer of CurF; the Hz display follows.
    void SetCurrentFreq(double mhz);
    // Shows CurF on the frequency display (or a text such as BlankChannel).
    void ShowFrequency();
    void ShowFrequency(const QString &text);
    bool FreqOutOfRXRange(double mhz) const;
    bool FreqOutOfFTInvBands(double mhz) const;
    // With DF fine tuning the receiver is tuned on a 10 kHz grid and the DF
    // processor applies the rest (100 Hz steps; 100 = no offset).
    double CoarseFreq(double mhz) const;
    bool CoarseFreqChanged(double mhz) const;
    double FineTunedFreq(double mhz) const;
    int FTValue(double mhz) const;
    // The receiver's frequency as its set command carries it (the coarse
    // frequency in the receiver's unit and format).
    QString ReceiverFreqText(double mhz) const;
    // The receiver and the DF fine tune tune both frequencies alike: the
    // same receiver frequency and, with fine tune, the same offset.
    bool SameTuning(double a, double b) const;
    // One step of the selected tuning step up or down (frequency operation
    // also tunes the receiver).
    void VFOStep(bool up);
    // The frequency fitted to the tuning steps: the selected step when the
    // frequency lies on its grid, else the finest step whose grid holds it
    // (selected), else the first step's nearest grid point.
    double AlignTuneInc(double mhz);
    // A frequency typed in (MHz, "." decimal point): taken when it lies in
    // a receiver band, else status 8.
    void SetFreqFromEntry(const QString &text);
    // A typed frequency: digits with at most one "." (blanks around it);
    // false for anything else (letters, a sign, a decimal comma).
    static bool TypedFrequency(const QString &text, double &mhz);
    // The DF antenna band list's entry covers the frequency.
    bool FreqInAntBand(int index, double mhz) const;
    // Keeps the DF antenna band on one that covers the receiver frequency
    // (status 19 when none does).
    void CheckAntennaRange();

    // ---- memory channels -------------------------------------------------
    // Moves the channel number (up and/or down, wrapping 999 <-> 000); in
    // channel operation tunes the receiver to the shown channel.
    void MemChStep(bool up, bool down);
    // Tunes to the shown channel of the selected bank and shows it, without
    // telling the receiver; false (nothing tuned) for a blank channel, which
    // shows BlankChannel.
    bool TuneToShownChannel();
    // The current frequency into the shown channel (asking before it
    // overwrites one), the shown channel erased; each saved to its bank file.
    void MemChWrite();
    void MemChErase();
    // A channel number typed in ("000".."999"), else status 10.
    void MemChSelection(const QString &text);
    // A new name for the selected bank (its first 16 characters), else
    // status 9.
    void MemBankRename(const QString &name);
    // The characters a bank name may hold.
    static bool IsBankNameKey(int code) { return code == 32 || code == 8 || (code >= 40 && code <= 122); }

signals:
    // Decoded replies. Slider positions are 0..100; list indexes are rows of
    // the definition (-1: no receiver mode fits the reply).
    void squelchDecoded(int position);
    void volumeDecoded(int position);
    void attenuatorDecoded(int index);
    void receiverModeDecoded(int index);
    // CurF after a frequency reply, MHz.
    void frequencyChanged(double mhz);
    // A new frequency asked for (a step, a typed or the master's frequency,
    // a recalled channel, the channel sent again after a read-back) is CurF,
    // and its commands are queued. The DF fine
    // tune must take its share of it now: the receiver's read-back is read
    // through the fine tune, and it can come before any periodic follow-up.
    void frequencyRequested(double mhz);
    // Receiver name, " / " and the status text of a status reply.
    void statusInfoDecoded(const QString &caption);
    // A spectrum: edges in MHz, bin count and one character per bin.
    void spectrumDecoded(double lowMHz, double highMHz, int bins, const QString &data);
    // Head slot and count, "ptr I count", after each transmission pass.
    void ringStateChanged(const QString &text);

    // What the panel shows and selects. The frequency display (MHz text or
    // BlankChannel), the hidden Hz display (written with FreqChanged set),
    // the channel number ("000".."999").
    void frequencyShown(const QString &text);
    void hzShown(const QString &text);
    void channelShown(const QString &text);
    // Rows chosen by the engine; the list's own click handler runs for them
    // as for the operator's choice: the tuning step, the DF antenna band, DF
    // operating mode and IF bandwidth option, the receiver mode.
    void tuneIncSelected(int row);
    void antennaBandSelected(int index);
    void dfOpModeSelected(int index);
    void dfBandwidthSelected(int option);
    void receiverModeSelected(int index);
    // The bank has a new name.
    void memBankRenamed(int bank, const QString &name);
    // The ring was emptied: nothing sent before counts as the receiver's
    // state any more.
    void ringFlushed();
    // The lost receiver port has been opened again, with nothing old
    // waiting on it: the link is to be started afresh.
    void portBack();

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
    // Queues a template of the definition: nothing for an absent one, macros
    // expanded, the delimiter added. False when nothing was queued.
    bool queueTemplate(const QString &text, const QString &respType);
    void queueListenOnly(const QString &respType) { QueueRXCmd(QString(), respType); }
    // Squelch and volume alike: their fields of the definition.
    struct LevelCommands;
    void levelCmd(const LevelCommands &c, int value, bool doSet);
    // The bodies of OpModeCmd and of the two coupling routines, inside
    // their error traps.
    void opModeCmd(int index, bool doSet);
    void dfModeFromRadioMode(int index);
    void radioModeFromDfMode();
    // Channel operation on a blank channel: the display keeps BlankChannel.
    bool onBlankChannel() const;
    // The selected tuning step in MHz, 0 when none or unreadable.
    double selectedTuneInc() const;
    // The body of VFOStep: true when the frequency moved.
    bool takeStep(bool up);
    void selectTuneInc(int row);
    void showChannel(int number);
    bool saveBank(int bank, const std::function<void()> &revert);

    // The bodies of TXCmdBufferHandler and ValidateResponse, inside their
    // error traps.
    void transmit();
    void validateHead();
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
    std::function<void(int)> m_status;

    template <class T>
    static T read(const std::function<T()> &reader, const T &kept)
    {
        return reader ? reader() : kept;
    }

    Panel m_panel;
    QTimer *m_reopen = nullptr; // child
    // The spectrum of this receiver cannot be asked for (its decoder is
    // unknown, or its span command unusable); said once.
    bool m_spectrumRefused = false;
};
