#pragma once
#include <QMap>

class QCheckBox;
class QGroupBox;
class QMargins;
class QMenu;
class QMenuBar;
class QAction;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QString;
class QWidget;
namespace platform {
class AngularGauge;
class ClickableLabel;
class StatusLight;
} // namespace platform

// The controls the ATC window shares with the main window. The ATC window's
// controls are twins of the main window's, so each twin is defined here once:
// its name, caption, tip and behaviour-relevant settings (ranges, kinds).
// Each window places its own twin and chooses sizes and margins that suit
// its layout.
namespace TwinControls {

// anggBrgDisplay, the polar bearing gauge.
platform::AngularGauge *bearingGauge(QWidget *parent);
// anggMeter, the signal or tuning meter.
platform::AngularGauge *signalMeter(QWidget *parent);

// picStatusLight (DF processor) and RXStatusLight (receiver).
platform::StatusLight *dfStatusLight(QWidget *parent);
platform::StatusLight *receiverStatusLight(QWidget *parent);

// cmdGetStatus, RcvrStatus, cmdFreeze and cmdSpeed.
QPushButton *statusButton(QWidget *parent);
QPushButton *receiverStatusButton(QWidget *parent);
QPushButton *freezeButton(QWidget *parent);
QPushButton *speedButton(QWidget *parent);
// cmdFreeze names what its next click does, in its caption and its tip:
// "F&reeze" while the bearing display runs, "&Resume" while it stands.
QString freezeCaption(bool running);
void showFreeze(QPushButton *cmdFreeze, bool running);
// cmdSpeed names what its next press does, in its caption and its tip:
// "Slo&w" while the bearing vector runs at full speed, "No&rm" while it
// waits for the readout's intervals.
QString speedCaption(bool fullSpeed);
void showSpeed(QPushButton *cmdSpeed, bool fullSpeed);

// fraMeter with optMeterType, fraTrackHold with optTrackHold.
QGroupBox *meterSelect(QWidget *parent, QMap<int, QRadioButton *> &optMeterType, const QMargins &margins);
QGroupBox *trackHold(QWidget *parent, QMap<int, QRadioButton *> &optTrackHold, const QMargins &margins);
// fraVideoGain with the "&Lo" box VideoGain and the slider hsbVidGain.
QGroupBox *videoGain(QWidget *parent, QCheckBox *&VideoGain, QScrollBar *&hsbVidGain, const QMargins &margins);
// SQLFrame with SQLSlider, VolFrame with VolSlider.
QGroupBox *squelch(QWidget *parent, QSlider *&SQLSlider);
QGroupBox *volume(QWidget *parent, QSlider *&VolSlider);

// ChDown and ChUp in their frame ChFrame.
void channelButtons(QGroupBox *ChFrame, const QMargins &margins, int width, QPushButton *&ChDown, QPushButton *&ChUp);
// MemCh, the channel number readout.
platform::ClickableLabel *channelReadout(QWidget *parent, int pixelSize);

// StatusDisp, the message line: dark bold text on white.
platform::ClickableLabel *statusDisplay(QWidget *parent, int pixelSize);

// The File menu (mnuFile) with E&xit (mnuFileExit).
QMenu *fileMenu(QMenuBar *bar, QAction *&mnuFileExit);

} // namespace TwinControls
