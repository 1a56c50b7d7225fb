#pragma once
#include "platform/AngularGauge.h"
#include "settings/SettingsLoadTarget.h"
#include "ui/main/BearingCorrection.h"

#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QWindow>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AntennaData;
class BearingDisplay;
class MemBankNameEntry;
class MemChSelect;
class VFOFreqSelect;
class OpModeData;
class Queue;
class RXControl;
class VYR7070State;
class frmATC_Zelvane;
class frmLogger;
class QTcpSocket;
class QTreeWidget;
namespace platform {
class ClickableLabel;
class StatusLight;
} // namespace platform

// The main window: the bearing instruments and the DF processor panel on the
// left, the host receiver panel on the right, the status line at the bottom.
// Controls carry the names the rest of the program uses for them (also as
// object names); option-button groups are index -> button maps. Building the
// window touches no device, file or registry; it only registers its status
// line, receiver light and clear timer with the status line.
class frmZelvane : public QMainWindow, public SettingsLoadTarget {
    Q_OBJECT
public:
    explicit frmZelvane(QWidget *parent = nullptr);
    ~frmZelvane() override;

    // The program's one main window (the last one made), or nullptr.
    static frmZelvane *current();

    // ---- public state of the window, in the order the rest of the program
    // knows it
    std::unique_ptr<VYR7070State> m_clsVYRState;
    std::unique_ptr<BearingDisplay> m_clsBrgDisplay;
    bool m_blnRunning = false;
    bool &m_blnCommandInProgress; // shared with the device classes
    bool m_blnSliderinUse = false;
    // -1: nothing sent yet (also after the ring was emptied), so the
    // slider's value goes out at the next chance.
    int m_intSQLSlider = -1;
    int m_intVolSlider = -1;
    int m_intFineTuneNow = 0;
    qint32 &m_lngVYR_Revision; // shared with the device classes
    int &s_intProcesses;       // shared with the bearing display
    bool m_blnNormBearingSpeed = false;
    bool NormBearingSpeedDefault = false;

    // ---- start-up and shutdown
    // The command line after the program name; by default the program's
    // arguments joined by blanks.
    void setCommandLine(const QString &commandLine) { m_commandLine = commandLine; }
    // Application mode and station number of a command line ("-i" and the
    // number selects the network station); without "-i" the ATC start-up
    // setting decides between 1 and 0.
    static void ParseCommandLine(const QString &commandLine, bool atcStartup, int &appMode, int &instanceNumber);
    // Firmware code of a model reply: letter x 65536 + major x 256 + minor;
    // 0 when the reply names none.
    static qint32 FirmwareRevisionCode(const QString &modelReply);

    void Form_Load();
    void InitControls();
    void QueryModelInfoFromHardware_IsSuccessful(bool &result);
    // Asks for the model until the DF processor gives its firmware code; when
    // it does not answer, or its firmware text stays unreadable, the
    // communication-error prompt decides (Retry asks again). Ends with the
    // code known or demo mode on; true when the processor answered.
    bool QueryModelUntilKnown();
    void FillAntTypeList();
    void Form_Activate();
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void Form_Unload(int Cancel = 0);
    void butServiceModeShow_Click();
    void mnuFileExit_Click();
    // A stop request from outside the program (a termination signal, the end
    // of the desktop session): the full shutdown in every application mode,
    // also where the close box only parks the window. Harmless while the
    // shutdown already runs.
    void EndSession();

    // ---- menus and small events (the Configure menu's dialogs are
    // attached by the setup dialogs themselves)
    void mnuATC_Mode_Click();
    void mnuStreamingMonitor_Click();
    void mnuHelpHelp_Click();
    void mnuHelpAbout_Click();
    void mnuHelpHardware_Click();
    void RadioOpMode_GotFocus();
    // The receiver presets the shutdown writes to the main settings file,
    // in writing order: key and text. Empty until the main settings are
    // loaded: what the window shows before is no preset of the operator's,
    // and a close then leaves the settings files as they are.
    QList<QPair<QString, QString>> ReceiverPresets() const;
    // What ends the program after the shutdown (tests replace it).
    std::function<void()> EndProgram;
    // Runs at the start of every shutdown step with its number (tests).
    std::function<void(int step)> UnloadProbe;

    // ---- DF command path
    void SetBusy();
    void CompleteCommand(const QString &text, bool quiet);
    void SetStatusLight(qint32 colour);
    void ReplayAction(int code);
    Queue &CommandQueue() { return *m_clsCmdQueue; }
    bool LastStatusOK() const { return m_blnLastStatusOK; }
    // The warning of a read-back that failed: blanks, "WARNING", the text.
    static QString WarningPrompt(const QString &text);
    void tmrCheckQueue_Timer();
    void tmrCheckStatus_Timer();
    void tmrCheckDataRate_Timer();
    void StatusTimeout_Timer();
    void cmdDFMode_Click();
    void SendDFOperMode();
    void cboAntBand_Click();
    void cboAntBand_GotFocus();
    void cboAntType_Click();
    void cmdAntChk_Click();
    void cboOpMode_Click();
    void cboOpMode_GotFocus();
    void cmdFreeze_Click();
    void cmdSpeed_Click();
    void cmdGetStatus_Click();
    void cmdFineTune();

    // ---- debug trace switch (the caption tells whether tracing is on)
    void Command2_Click();

    // ---- DF panel option groups, video gain, averaging and offsets
    void optBandwidth_Click(int Index);
    void optTrackHold_Click(int Index);
    void optMeterType_Click(int Index);
    void optCompass_Click(int Index);
    void optAntOrient_Click(int Index);
    void hsbVidGain_Change();
    void VideoGain_Click();
    void SendAveraging();
    void SendBearingOffset();
    void NewAveTime(int &new_ave_time);
    int GetBearingOffset() const { return m_intBrgOffset; }
    void BrgOffsetChange(int &new_up_down_value);
    void CorrectBearingOffset(float bearing, float &result);
    void CorrectUserBearingOffset(float bearing, float &result);
    int AveTime() const { return m_intAveTime; }

    // ---- demo mode and the synthetic station lines
    // Puts the simulated values on the display while in demo mode.
    void HandleDemoMode();
    // Demo mode chosen after the start-up: the simulated display and the
    // demo timers, the status timer stopped.
    void StartDemoMode();
    void tmrDemoUDP_Timer();
    void tmrFFTupdate_Timer();
    void UDP_StayAlive_Timer();
    // The simulated bearing line of a bearing (degrees) and vector length
    // (0..1), the stay-alive line of a position (degrees), and demo trace
    // n (0..4).
    static QString DemoBearingLine(float bearing, float magnitude);
    static QString StayAliveLine(double latitude, double longitude);
    static const QString &DemoSpectrum(int index);

    // ---- receiver engine, its timers and the receiver panel
    // The receiver engine (made with the window).
    RXControl &rxControl() const { return *m_rxControl; }
    // RXCommTimer (50 ms): the receiver's bytes collected and validated.
    void RXCommTimer_Timer();
    // SerialTimeOut: an unanswered receiver command resent, finally dropped.
    void SerialTimeOut_Timer();
    // StatusTimer (60 s): the receiver's status asked for every
    // RadioPollInterval ticks, while no strong signal is received.
    void StatusTimer_Timer();
    // tmrOpModeChg (1 s): receiver mode and DF mode kept in step, the side
    // chosen last leading (RadioOpModeChg "1": the receiver).
    void tmrOpModeChg_Timer();

    void VFOEnabled_Click(int Index);
    // The mouse pressed and released on a step button (also the ATC
    // window's): held code 1 frequency up, 2 down, 3 channel up, 4 channel
    // down. One step at once, then one every 200 ms while the mouse button
    // stays down; the release asks the receiver for its frequency.
    void StepButton_MouseDown(int held);
    void StepButton_MouseUp(int held);
    void ArrowsClicked_Timer();

    // ---- keyboard tuning and focus navigation
    // Up and Down step the receiver wherever the focus is in this window,
    // with the program's own repeat while held and one read-back on the
    // release; a plain letter or digit acts as that access key. KeyCode is
    // the classic key code and set to 0 when the key is taken; Shift is the
    // event's shift state (1 Shift, 2 Ctrl, 4 Alt) on a real key-down and 4
    // otherwise.
    void HandleArrowKeys(int &KeyCode, bool KeyDown, bool UserEvent, int Shift);
    void ButtonPresedTimer_Timer();
    void RXStatusLight_KeyDown(int &KeyCode, int Shift);
    // Key last pressed and not yet released (0: none), the time of day it
    // went down (seconds), the option group that had the focus last (0 none,
    // 1 track/hold, 2 video gain, 3 IF bandwidth, 4 antenna, 5 meter,
    // 6 frequency/channel, 7 compass), and a focus that left a button by
    // keyboard (the receive tick parks it).
    int HeldArrowKey = 0;
    double HeldArrowKeyTime = 0;
    int KeyboardFocusGroup = 0;
    bool FocusLeftByKeyboard = false;
    void MemBankCombo_Click();
    void MemBankText_DblClick();
    void MemCh_MouseDown();
    void RXFreq_MouseDown();
    void MemWrite_Click();
    void MemErase_Click();
    void RadioOpMode_Click();
    void AttCombo_Click();
    void TuneIncCombo_Click();
    void RXCombo_Click();
    // Scroll while the operator drags, Change when the value is set.
    void SQLSlider_Scroll();
    void SQLSlider_Change();
    void VolSlider_Scroll();
    void VolSlider_Change();
    // SlidersDraged (250 ms): the squelch and volume sets of a drag.
    void SlidersDraged_Timer();
    void RcvrStatus_Click();
    void StatusDisp_Click();
    void txtStatus_Click();
    // The ATC window's frequency and channel follow this window's.
    void RXFreq_Change();
    void MemCh_Change();
    // The receiver's entry dialogs (made on first use).
    VFOFreqSelect &vfoFreqSelect();
    MemChSelect &memChSelect();
    MemBankNameEntry &memBankNameEntry();

    // ---- network station link (the link itself is IPremoteSlave's)
    // Relays of the sockets' events and of the link's timer.
    void TCPcom_Close(int Index);
    void TCPcom_DataArrival(int Index);
    void TCPcom_Error(int Index);
    void IPremoteTmr_Timer();
    // The hidden frequency label (Hz) changed: a paired master's frequency
    // tunes the receiver.
    void RXf_Change();
    // A master holds the control against the operator's input.
    bool remotelyLocked(const QWidget *control) const;

    // The ATC window (made with the device objects at start-up).
    frmATC_Zelvane *atc() const { return m_atc.get(); }
    // The bearing logger window (loaded at the end of the start-up, or by
    // its button), or nullptr.
    frmLogger *logger() const { return m_logger.get(); }
    // Shows the logger window when hidden, hides it when shown.
    void cmdLogger_Click();
    AntennaData *antennaData() const { return m_clsAntennaData.get(); }
    OpModeData *opModeData() const { return m_clsOpModeData.get(); }

    // ---- what the start-up settings load does to the windows
    void setSerialTimeOutInterval(qint32 ms) override;
    void setReceiverListEntry(int index, const QString &name) override;
    QString ifBandwidthOptionCaption(int k) const override;
    void setIFBandwidthOptionCaption(int k, const QString &caption) override;
    void setIFBandwidthOptionEnabled(int k, bool enabled) override;
    void clearAttenuatorList() override;
    void addAttenuatorEntry(const QString &text) override;
    void clearTuneIncList() override;
    void addTuneIncEntry(const QString &text) override;
    void clearReceiverModeList() override;
    void addReceiverModeEntry(const QString &text) override;
    void setMemBankListEntry(int bank, const QString &name) override;
    void initRadio() override;
    void setCurrentFreq(double mhz) override;
    void setFrequencyLabel(const QString &text) override;
    void sendFineTune() override;
    void setChannelLabel(const QString &text) override;
    void selectMemBank(int index) override;
    void selectFrequencyOrChannelMode(int index) override;
    void freqCmd(double mhz, bool doSet) override;
    void setSquelchSliders(int value) override;
    void setVolumeSliders(int value) override;
    void runSquelchSliderChange() override;
    void runVolumeSliderChange() override;
    void selectAttenuator(int index) override;
    void runAttenuatorClick() override;
    void selectReceiverMode(int index) override;
    void updateReceiverModeChangeLabel() override;
    void runReceiverModeClick() override;
    void selectReceiver(int index) override;
    void selectTuneInc(int index) override;
    void runTuneIncClick() override;
    void setNormBearingSpeedDefault(bool on) override;
    void setNormBearingSpeed(bool on) override;
    void hideSpeedButtons() override;
    void showSpeedButtons(bool fullSpeed) override;
    void setOperatingModesMenuVisible(bool visible) override;
    void mainSettingsLoaded() override;
    void setNetDecimationFactor(int n) override;
    void setStayAliveTimerEnabled(bool enabled) override;
    void setStayAliveTimerInterval(qint32 ms) override;
    QStringList captureDeviceNames() override;
    void setCaptureDeviceList(const QStringList &names) override;
    void selectCaptureDevice(int index) override;
    void handCaptureDeviceToWaveIn() override;
    void loadATCModeSettings() override;
    QRect workAreaTwips() const override;
    QRect workAreaTwipsFor(const QRect &window) const override;
    int nonClientHeightPixels(Window w) const override;
    void setWindowNormal(Window w) override;
    void setWindowTopmost(Window w, bool on) override;
    void hideWindow(Window w) override;
    void setWindowTop(Window w, double twips) override;
    void setWindowLeft(Window w, double twips) override;
    void setWindowWidth(Window w, double twips) override;
    void setWindowHeight(Window w, double twips) override;

    // The two numberings of the bearing gauge's dial (relative display, and
    // compass bearings).
    static constexpr platform::AngularGauge::DialFace ImageBearingBackground180 =
        platform::AngularGauge::DialFace::Relative180;
    static constexpr platform::AngularGauge::DialFace ImageBearingBackground360 =
        platform::AngularGauge::DialFace::Absolute360;

    // ---- bearing instruments
    platform::AngularGauge *anggBrgDisplay;
    platform::AngularGauge *anggMeter;
    QLabel *lblBearing;
    QLabel *lblMagnitude;
    QLabel *lblVoltage;
    QLabel *CompassHead;
    QLabel *CompassOn; // shown while the processor reports no compass heading (999)

    // ---- DF processor panel
    QGroupBox *fraAntType;
    QComboBox *cboAntType;
    QComboBox *cboAntBand;
    QPushButton *cmdAntChk;
    QGroupBox *fraOpMode;
    QComboBox *cboOpMode;
    QGroupBox *fraBandwidth;
    QMap<int, QRadioButton *> optBandwidth;
    QLabel *Label6;
    QGroupBox *fraAntOrient;
    QMap<int, QRadioButton *> optAntOrient;
    QGroupBox *fraCompass;
    QMap<int, QRadioButton *> optCompass;
    QGroupBox *fraMeter;
    QMap<int, QRadioButton *> optMeterType;
    QGroupBox *fraTrackHold;
    QMap<int, QRadioButton *> optTrackHold;
    QGroupBox *fraVideoGain;
    QCheckBox *VideoGain;
    QScrollBar *hsbVidGain;
    QPushButton *cmdDFMode;
    QPushButton *cmdFreeze;
    QPushButton *cmdSpeed;
    QPushButton *cmdGetStatus;
    platform::StatusLight *picStatusLight; // DF status lamp
    platform::ClickableLabel *lblAvg;
    platform::ClickableLabel *lblBearingOffset;
    QPushButton *cmdLogger;
    QPushButton *Command2; // debug trace switch
    QPushButton *butServiceModeShow;
    // Notices over the groups a network master has locked (hidden).
    QMap<int, QLabel *> Pic_LockFrame;

    // ---- receiver panel
    QFrame *ReceiverPanel;
    platform::ClickableLabel *RXFreq;
    platform::ClickableLabel *MemCh;
    QLabel *RXf;            // frequency in Hz, hidden
    QLabel *RadioOpModeChg; // which side chose the mode last, hidden
    QGroupBox *VFOSelectFrame;
    QMap<int, QRadioButton *> VFOEnabled;
    QLabel *Label3;
    QLabel *Label5;
    QGroupBox *VFOFrame;
    QPushButton *VFOUp;
    QPushButton *VFODown;
    QGroupBox *ChFrame;
    QPushButton *ChUp;
    QPushButton *ChDown;
    QGroupBox *MemBankFrame;
    QComboBox *MemBankCombo;
    QLineEdit *MemBankText;
    QGroupBox *FrameMemChControls;
    QPushButton *MemWrite;
    QPushButton *MemErase;
    QGroupBox *FrameAtt;
    QComboBox *AttCombo;
    QGroupBox *TuneIncFrame;
    QComboBox *TuneIncCombo;
    QGroupBox *FrameRXMode;
    QComboBox *RadioOpMode;
    QGroupBox *ReceiverFrame;
    QComboBox *RXCombo;
    QGroupBox *SQLFrame;
    QSlider *SQLSlider;
    QGroupBox *VolFrame;
    QSlider *VolSlider;
    QGroupBox *fraFFTspan;
    QSlider *FFTspanF_Slider;
    QPushButton *RcvrStatus;
    platform::StatusLight *RXStatusLight; // receiver light, also the key-catching control
    QLineEdit *Text1;                     // command ring state, hidden

    // ---- status line
    QGroupBox *fraMessage;
    platform::ClickableLabel *StatusDisp;
    QLineEdit *txtStatus; // network link status
    // One row per master station (shown in the network station only).
    QTreeWidget *ListView_ConStatus;

    // ---- menus
    QMenu *mnuFile;
    QAction *mnuFileExit;
    QMenu *mnuConfig;
    QAction *mnuConfigPort;
    QAction *mnuConfigSensors;
    QAction *mnuStreamingMonitor;
    QAction *mnuConfigSignal;
    QAction *mnuConfigDisplay;
    QAction *mnuConfigSep;
    QAction *mnuConfigOpModes;
    QAction *mnuConfigAntData;
    QAction *mnuChatMode;
    QAction *mnuConfigSep2;
    QAction *mnuATC_Mode;
    QMenu *mnuHelp;
    QAction *mnuHelpHelp;
    QAction *mnuHelpSep;
    QAction *mnuHelpAbout;
    QAction *mnuHelpHardware;

    // ---- timers (none runs until the start-up starts it)
    QTimer *tmrCheckQueue;     // 100 ms
    QTimer *tmrCheckStatus;    // 15 s
    QTimer *tmrCheckDataRate;  // 500 ms
    QTimer *RXCommTimer;       // 50 ms
    QTimer *SerialTimeOut;     // 5 s
    QTimer *StatusTimer;       // 60 s
    QTimer *SlidersDraged;     // 250 ms
    QTimer *ArrowsClicked;     // 200 ms
    QTimer *ButtonPresedTimer; // 200 ms
    QTimer *tmrOpModeChg;      // 1 s
    QTimer *tmrFFTupdate;      // 200 ms
    QTimer *tmrDemoUDP;        // 50 ms
    QTimer *UDP_StayAlive;     // 1 s
    QTimer *StatusTimeout;     // 30 s
    QTimer *IPremoteTmr;       // 100 ms

    // Sockets to the master stations, one per configured station (filled by
    // the network link).
    QMap<int, QTcpSocket *> TCPcom;

    // The window's frame, without the part a narrow window cuts off.
    QWidget *content() const { return m_content; }

signals:
    // The start-up found the operator's bearing offset (tenths of a degree,
    // within one turn); the offset dialog takes it into its up-down.
    void BearingOffsetLoaded(int tenths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectControls();
    void connectMenus();
    // The receiver engine's timers, the panel state it reads and the controls
    // its decoded replies write.
    void connectReceiverEngine();
    // The receiver panel's controls and timers to their handlers.
    void connectReceiverPanel();
    void connectKeyboard();
    // A key event in this window, before the control with the focus sees it;
    // true when the key was taken.
    bool keyboardEvent(QObject *watched, QKeyEvent *event);
    bool focusEvent(QObject *watched, QFocusEvent *event);
    // Presses the control (or opens the menu) whose caption marks the key
    // as its access key, as Alt and the key would.
    bool pressAccessKey(QChar key);
    // Watches the application's key and focus events for this window.
    class KeyboardWatch;
    QObject *m_keyboardWatch = nullptr;
    void releaseHeldKey();
    // Keys let go (by their release, the repeat timer or the loss of the
    // activation) and not pressed again: a late release of one is no second
    // release.
    QList<int> m_keysLetGo;
    // The frequency and channel displays, with their twins.
    void showFrequencyText(const QString &text);
    void showChannelText(const QString &text);
    void stepOnce(int held);
    void stepButtonReleased();
    void sliderChange(QSlider *slider, QSlider *atcSlider, void (RXControl::*query)(int, bool));
    void sliderScroll(QSlider *slider, QSlider *atcSlider);
    void enableLevelControl(const QString &setString, QSlider *slider, QGroupBox *frame, QGroupBox *atcFrame, int &sent,
                            void (RXControl::*set)(int, bool));
    // The DF fine tune follows the receiver frequency (with receiver fine
    // tuning on), or goes back to no offset: periodically, while the DF side
    // is not relaying receiver commands...
    void followFineTune();
    // ...and at once for a new frequency, before its read-back.
    void fineTuneForCurrentFrequency();
    // The mouse button is down on a step button (either window's).
    bool m_stepButtonHeld = false;
    // A step of the held button moved the frequency or the channel.
    bool m_heldStepMoved = false;
    int m_sliderPressValue = 0;
    int m_statusPollTicks = 0;
    QPointer<VFOFreqSelect> m_vfoFreqSelect;
    QPointer<MemChSelect> m_memChSelect;
    QPointer<MemBankNameEntry> m_memBankNameEntry;
    bool hasDeviceObjects() const;
    void fillBearingView();
    bool antRangeCheckHold() const;
    void setAntRangeCheckHold(bool on);
    QWidget *windowOf(Window w) const;
    void parkBeyondWorkArea();
    // Keeps the program's previously active window, for the activation
    // handler.
    void noteActiveWindow(QWindow *now);
    void runDueActivation();
    void setDialFaceFromCompass();
    // Starts or stops the bearing display, with the caption and tip of both
    // windows' freeze buttons.
    void setDisplayRunning(bool runs);
    // Selects the antenna band after the antenna changed: the first band
    // without receiver control, else the band of the receiver frequency.
    void chooseAntBand();
    // Lost ports found again, each link started afresh: the DF processor at
    // once, or from the queue tick when a DF command is under way (its port
    // then awaits the restart), the receiver at once.
    void connectLostPorts();
    void dfPortBack();
    static bool dfPortAwaitsRestart();
    void restartDfLink();
    void receiverPortBack();
    void restartReceiverLink();
    void showDemoVectorLength();
    void showDemoMagnitude();
    void showDemoBearing();
    void demoSpectrumTick();
    int m_demoSpectrum = 0; // the demo trace sent next
    // The setting handler pattern. While a device exchange runs, the action
    // waits in the queue as its code (true: queued, the handler stops here).
    bool queuedWhileBusy(int code);
    // Otherwise the window is busy while the device takes the setting (not
    // while closing), then the status read-back warns with the text.
    void sendSetting(const std::function<void()> &assign, const QString &text);
    // Runs a change made by code on a control of the ATC window, with the
    // suppress flag raised for it and cleared afterwards.
    void atcQuiet(const std::function<void(frmATC_Zelvane &)> &change);

    std::unique_ptr<AntennaData> m_clsAntennaData;
    std::unique_ptr<OpModeData> m_clsOpModeData;
    std::unique_ptr<Queue> m_clsCmdQueue;
    std::unique_ptr<frmATC_Zelvane> m_atc;
    std::unique_ptr<frmLogger> m_logger;
    std::unique_ptr<RXControl> m_rxControl;
    // The capture device the settings load chose in the sensors dialog's list
    // (-1: none).
    int m_captureDevice = -1;
    void loadLogger();
    bool m_blnLastStatusOK = false;
    int m_intAveTime = 0;
    int m_intBrgOffset = 0;
    bool m_stayAliveEnabled = false;
    // The main settings were loaded (see ReceiverPresets).
    bool m_mainSettingsLoaded = false;
    std::optional<QString> m_commandLine;
    // The program's active window and the one before it, by kind (a window
    // may be gone by the time it matters).
    enum class ActiveKind { None, ThisWindow, MessageBox, OtherWindow };
    QPointer<QWindow> m_activeWindow;
    ActiveKind m_activeKind = ActiveKind::None;
    // The window became the program's active window and its activation
    // handler has not run for it yet.
    bool m_activationDue = false;

    void buildInstruments(class QGridLayout *grid);
    void buildDfPanel(class QGridLayout *grid);
    void buildReceiverPanel();
    void buildMenus();
    void buildTimers();
    // The status line and the station list span the part of the window in
    // sight, and the network status box takes the room its message needs.
    void fitStatusLine();
    // The station status list, the sockets' host and the link's timer.
    void buildNetworkLink();
    void releaseNetworkLink();
    class NetworkHost;
    NetworkHost *m_networkHost = nullptr; // child of the window

    QWidget *m_content = nullptr;
    // The row of the DF side and the receiver panel.
    class QBoxLayout *m_panels = nullptr;
    // The narrowest the window's client area may be.
    int leastWidth() const;
};
