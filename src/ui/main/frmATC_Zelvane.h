#pragma once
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
namespace platform {
class AngularGauge;
class ClickableLabel;
class StatusLight;
} // namespace platform

// The simplified ATC display: a large bearing gauge on the left that takes
// the room the window gives it, a right-hand column with the numeric
// bearing (QDR or QDM), the signal meter, the channel, the receiver controls
// and the message line, and two bottom groups. Controls are twins of the
// main window's controls of the same name. Building the window touches no
// device, file or registry; it only registers its status line and receiver
// light with the status line.
class frmATC_Zelvane : public QMainWindow {
    Q_OBJECT
public:
    explicit frmATC_Zelvane(QWidget *parent = nullptr);
    ~frmATC_Zelvane() override;

    // Side of the square bearing gauge for a client area of the given size
    // (pixels) beside a right-hand column of the given width.
    static int GaugeSide(int clientWidth, int clientHeight, int rightColumnWidth);

    platform::AngularGauge *anggBrgDisplay;
    QFrame *Line7;
    QFrame *Line8;

    // Right-hand column.
    QFrame *FrameATC_RightTop;
    QGroupBox *fraDOA;
    QMap<int, QRadioButton *> optQD;
    QLabel *lblBearing;
    platform::AngularGauge *anggMeter;
    QGroupBox *fraMeter;
    QMap<int, QRadioButton *> optMeterType;
    QGroupBox *ChFrame;
    QPushButton *ChUp;
    QPushButton *ChDown;
    platform::ClickableLabel *MemCh;
    QLabel *RXFreq;
    QPushButton *RcvrStatus;
    platform::StatusLight *RXStatusLight;
    QGroupBox *fraMessage;
    platform::ClickableLabel *StatusDisp;
    QGroupBox *SQLFrame;
    QSlider *SQLSlider;
    QGroupBox *VolFrame;
    QSlider *VolSlider;

    // Bottom right.
    QFrame *FrameATC_RightBottom;
    QLabel *Picture1; // the operator's picture
    platform::StatusLight *TCPStatusLight;
    platform::StatusLight *picStatusLight; // DF status lamp
    QPushButton *cmdGetStatus;
    QGroupBox *fraVideoGain;
    QCheckBox *VideoGain;
    QScrollBar *hsbVidGain;
    QLabel *lblMagnitude;
    QLabel *lblVoltage;

    // Bottom left.
    QFrame *FrameATC_LeftBottom;
    QPushButton *cmdFreeze;
    QGroupBox *fraTrackHold;
    QMap<int, QRadioButton *> optTrackHold;
    QPushButton *cmdSpeed;

    // Menus.
    QMenu *mnuFile;
    QAction *mnuFileExit;
    QMenu *mnuConfig;
    QAction *mnuConfigPort;
    QAction *mnuConfigSignal;
    QAction *mnuConfigDisplay;
    QAction *mnuConfigOpModes;
    QAction *mnuConfigAntData;
    QAction *mnuChatMode;
    QAction *mnuATC_Mode;
    QMenu *mnuHelp;
    QAction *mnuHelpHelp;
    QAction *mnuHelpAbout;
    QAction *mnuHelpHardware;

    // ---- event handlers: the QDR/QDM choice and leaving the ATC display
    // are the window's own; the rest pass the action on to the main
    // window's twin control or handler (which does the work), except while
    // the program itself moves this window's controls.
    void optQD_Click(int Index);
    void mnuATC_Mode_Click();
    void optMeterType_Click(int Index);
    void optTrackHold_Click(int Index);
    void VideoGain_Click();
    void hsbVidGain_Change();
    void SQLSlider_Change();
    void VolSlider_Change();
    // The channel buttons (held code 3 up, 4 down).
    void ChButton_MouseDown(int held);
    void ChButton_MouseUp(int held);
    void mnuFileExit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectHandlers();
    void buildRightTop(QWidget *host);
    void buildRightBottom(QWidget *host);
    void buildLeftBottom(QWidget *host);
    void buildMenus();
    void arrange();

    QWidget *m_client = nullptr;
};
