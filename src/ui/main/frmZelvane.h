#pragma once
#include "platform/AngularGauge.h"

#include <QMainWindow>
#include <QMap>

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

class QTcpSocket;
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
class frmZelvane : public QMainWindow {
    Q_OBJECT
public:
    explicit frmZelvane(QWidget *parent = nullptr);
    ~frmZelvane() override;

    // ---- public state of the window
    bool m_blnRunning = false;
    bool m_blnSliderinUse = false;
    int m_intSQLSlider = 0;
    int m_intVolSlider = 0;
    int m_intFineTuneNow = 0;
    bool m_blnNormBearingSpeed = false;
    bool NormBearingSpeedDefault = false;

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

private:
    void buildInstruments(class QGridLayout *grid);
    void buildDfPanel(class QGridLayout *grid);
    void buildReceiverPanel();
    void buildMenus();
    void buildTimers();

    QWidget *m_content = nullptr;
};
