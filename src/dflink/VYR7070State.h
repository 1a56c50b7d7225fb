#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class frmDFComm;

// The settings the program wants the DF processor to have, and the commands
// that bring them to it. Assigning a setting sends its command over the DF
// link and waits (pumping events) for the acknowledgement, up to three tries
// of one second. CheckStatus reads the device's status line and sends again
// every setting in which the device differs.
//
// A command the link does not send (demo mode, pass-through, the port
// closed, the program closing) can get no reply, so nothing waits for one:
// the operation returns at once with the outcome of unanswered tries.
//
// The setters return whether the device acknowledged. An index outside the
// setting's table is refused: nothing is stored or sent, and the error hook
// is told.
class VYR7070State : public QObject {
    Q_OBJECT

public:
    // Parts of the program above the DF link that the state needs. The main
    // window and the receiver link install them; the defaults do nothing.
    struct Seams {
        // The receiver's own serial port is closed when pass-through ends.
        std::function<void()> closeReceiverPort;
        // A receiver mode or attenuator command is being queued: pass-through
        // must not end now.
        std::function<bool()> radioSetCmdHold;
        // The main window's video gain check box is shown (it never is).
        std::function<bool()> videoGainBoxVisible;
    };
    static void setSeams(Seams seams);

    // Binds to the given link, or to the program's one link when none.
    explicit VYR7070State(frmDFComm *link = nullptr, QObject *parent = nullptr);
    ~VYR7070State() override;

    // ---- settings: each sends its command and awaits the reply ----
    bool setAntBand(int value);
    qint32 AudioOutput() const { return m_AudioOutput; }
    bool setAudioOutput(qint32 value);
    bool Averaging() const { return m_Averaging; }
    bool setAveraging(bool value);
    bool setAxisTones(qint32 value);
    int BrgOffset() const { return m_BrgOffset; }
    void setBrgOffset(int value) { m_BrgOffset = value; } // kept only
    qint32 DFOperMode() const { return m_DFOperMode; }
    bool setDFOperMode(qint32 value);
    qint32 IFBandwidth() const { return m_IFBandwidth; }
    bool setIFBandwidth(qint32 value);
    bool setIntegTime(qint32 value);
    qint32 MeterType() const { return m_MeterType; }
    void setMeterType(qint32 value) { m_MeterType = value; } // kept only
    void setOutputOn(bool on);
    bool setDFMode(qint32 value);
    qint32 TrackHold() const { return m_TrackHold; }
    bool setTrackHold(qint32 value);
    qint32 VideoGain() const;
    bool setVideoGain(qint32 value);
    int FineTune();
    bool setFineTune(int value);
    int VideoSliderGain() const { return m_VideoSliderGain; }
    bool setVideoSliderGain(int value);

    // ---- queries and actions ----
    bool CheckStatus();
    void GetModelInfo(QString &Model, bool &Success);
    void GetAntBands(QString &AntName, int &BandCount, QStringList &Bands);
    void GetStart(bool &Success);
    void GetStop(bool &Success);
    void EndRadioCommand();
    // The program closes while the processor relays the receiver: it is told
    // to leave pass-through whatever receiver command was under way (none
    // follows), so that the next start finds it answering for itself.
    void EndRadioCommandAtClose();

    // Stored values as they are (for the main window and tests).
    int AntBand() const { return m_AntBand; }
    qint32 IntegTime() const { return m_IntegTime; }
    qint32 DFMode() const { return m_DFMode; }
    qint32 AxisTones() const { return m_AxisTones; }
    qint32 StoredVideoGain() const { return m_VideoGain; }
    int StoredFineTune() const { return m_FineTune; }

    // The command texts and the status tokens that confirm them.
    enum Table { MUTE, TONE, DOFF, IFBW, BINT, MODE, THLD, VATN, TableCount };
    static QString CommandText(Table table, int index);   // "" outside the table
    static QString ExpectedToken(Table table, int index); // "" outside the table
    static int TableSize(Table table);

private:
    enum class Reply { OK, A };

    // The processor back from relaying: the end code, and its first bearing
    // line awaited while its output runs.
    void leavePassThru();

    // Sends, awaits the reply (3 tries of 1 s), pauses; true on a reply.
    // False at once when the command does not go out.
    bool sendAndAwait(const QString &command, Reply reply, double pause);
    // Pumps events in 10 ms steps until the flag is set or the time is up.
    bool waitFor(const bool &flag, double seconds, const bool *orFlag = nullptr);
    bool inTable(Table table, qint32 value, const char *place) const;
    // A setting whose command is the table's entry for the value: checked
    // against the table, kept, sent and awaited.
    bool setFromTable(Table table, qint32 value, qint32 &field, Reply reply, double pause);
    bool sendCommand(const QString &command); // true when it went out
    QString statusToken(int index) const; // "" when missing
    QString fineTuneCommand();
    QString bintCommand() const;
    QString gainCommand() const;

    void LoadRegistry();
    void SaveRegistry();

    void onRcvdAntBandMsg(const QString &Message);
    void onRcvdModelMsg(const QString &Message);
    void onRcvdStatusMsg(const QString &Message);
    void onRcvdOK(const QString &Message);
    void onRcvdBearingMsgOK(const QString &Message);
    void onRcvdAMsgOk(const QString &Message);

    qint32 m_AudioOutput = 0;
    qint32 m_AxisTones = 0;
    qint32 m_DFOperMode = 0;
    qint32 m_IFBandwidth = 0;
    qint32 m_IntegTime = 0;
    qint32 m_MeterType = 0;
    qint32 m_DFMode = 0;
    qint32 m_TrackHold = 0;
    qint32 m_VideoGain = 1;
    int m_VideoSliderGain = 16;
    int m_AntBand = 0;
    int m_BrgOffset = 0;
    int m_FineTune = 0;
    bool m_Averaging = false;
    // The processor took a STOP (no bearing line followed it) and no START
    // has gone out since: no bearing line can confirm the end of
    // pass-through.
    bool m_OutputStopped = false;

    bool ModelReceived = false;
    bool AntennaReceived = false;
    bool StatusReceived = false;
    bool OKReceived = false;
    bool BearingReceived = false;
    bool AReceived = false;

    QStringList StatusTokens;
    QString ModelText;
    QString AntennaName;
    QStringList AntennaBands;
    int AntennaBandCount = 0;

    QPointer<frmDFComm> m_frmDFComm;
};
