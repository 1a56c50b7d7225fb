/*
 * Builds each shared control through the ControlFactory helpers, giving it the object name the two
 * windows look it up by, plus its caption, tip and settings. Most functions return the new
 * control; the group builders return the group and hand the inner controls back through reference
 * parameters, so the caller passes variables to receive them. Freeze and speed captions are
 * derived from state by freezeCaption and speedCaption, and the show functions set caption and tip
 * together, so a button is updated by calling them again when the state changes.
 */
#include "ui/main/TwinControls.h"

#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "settings/StatusLine.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/HeldRoom.h"
#include "ui/main/InstrumentStyle.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

using namespace ControlFactory;

namespace TwinControls {

platform::AngularGauge *bearingGauge(QWidget *parent)
{
    return named(new platform::AngularGauge(platform::AngularGauge::Kind::Polar360, parent), QStringLiteral("anggBrgDisplay"));
}

platform::AngularGauge *signalMeter(QWidget *parent)
{
    auto *g = named(new platform::AngularGauge(platform::AngularGauge::Kind::Meter180, parent), QStringLiteral("anggMeter"));
    g->setCaption(QStringLiteral("Signal Strength"));
    return g;
}

platform::StatusLight *dfStatusLight(QWidget *parent)
{
    // The tip gives the meaning of each light colour.
    return statusLight(parent, QStringLiteral("picStatusLight"), QStringLiteral("Grn=OK; Yel=Updating; Red=VYR not responding."));
}

platform::StatusLight *receiverStatusLight(QWidget *parent)
{
    return statusLight(parent, QStringLiteral("RXStatusLight"), QStringLiteral("Grn=OK; Yel=Updating; Red=Receiver not found."));
}

QPushButton *statusButton(QWidget *parent)
{
    return button(parent, QStringLiteral("cmdGetStatus"), QStringLiteral("VYR &Status"),
                  QStringLiteral("Request a DF processor status update."));
}

QPushButton *receiverStatusButton(QWidget *parent)
{
    return button(parent, QStringLiteral("RcvrStatus"), QStringLiteral("Rx Status"),
                  QStringLiteral("Request a receiver communications status update."));
}

QPushButton *freezeButton(QWidget *parent)
{
    // Created with an empty caption; showFreeze then fills in the caption and tip for the running
    // state.
    QPushButton *b = button(parent, QStringLiteral("cmdFreeze"), QString());
    showFreeze(b, true);
    return b;
}

// The ampersand marks the mnemonic; both captions use R, so the same Alt key reaches the button in
// either state.
QString freezeCaption(bool running) { return running ? QStringLiteral("F&reeze") : QStringLiteral("&Resume"); }

void showFreeze(QPushButton *cmdFreeze, bool running)
{
    cmdFreeze->setText(freezeCaption(running));
    cmdFreeze->setToolTip(running ? QStringLiteral("Stop display updates.") : QStringLiteral("Resume display updates."));
}

QPushButton *speedButton(QWidget *parent)
{
    QPushButton *b = button(parent, QStringLiteral("cmdSpeed"), QString());
    showSpeed(b, false); // until the settings give the speed
    return b;
}

QString speedCaption(bool fullSpeed) { return fullSpeed ? QStringLiteral("Slo&w") : QStringLiteral("No&rm"); }

void showSpeed(QPushButton *cmdSpeed, bool fullSpeed)
{
    cmdSpeed->setText(speedCaption(fullSpeed));
    cmdSpeed->setToolTip(fullSpeed ? QStringLiteral("Press for Slow Bearing Vector updates at digital readout intervals.")
                                   : QStringLiteral("Press to Update Bearing Vector at full speed."));
}

QGroupBox *meterSelect(QWidget *parent, QMap<int, QRadioButton *> &optMeterType, const QMargins &margins)
{
    return optionGroup(parent, QStringLiteral("fraMeter"), QStringLiteral("&Meter Select"), optMeterType,
                       QStringLiteral("optMeterType"), {QStringLiteral("S-Mtr"), QStringLiteral("Tune")}, margins);
}

QGroupBox *trackHold(QWidget *parent, QMap<int, QRadioButton *> &optTrackHold, const QMargins &margins)
{
    return optionGroup(parent, QStringLiteral("fraTrackHold"), QStringLiteral("Track/&Hold"), optTrackHold,
                       QStringLiteral("optTrackHold"), {QStringLiteral("Off"), QStringLiteral("On")}, margins);
}

QGroupBox *videoGain(QWidget *parent, QCheckBox *&VideoGain, QScrollBar *&hsbVidGain, const QMargins &margins)
{
    QGroupBox *g = group(parent, QStringLiteral("fraVideoGain"), QStringLiteral("&Video Gain"));
    auto *l = new QHBoxLayout(g);
    l->setContentsMargins(margins);
    // HeldRoom lets the window cap the check box's size hint, so its caption cannot widen the
    // layout.
    VideoGain = named(new HeldRoom<QCheckBox>(QStringLiteral("&Lo"), g), QStringLiteral("VideoGain"));
    VideoGain->setToolTip(QStringLiteral("Check 'Lo' for mobile operation, uncheck for fixed sites."));
    hsbVidGain = named(new QScrollBar(Qt::Horizontal, g), QStringLiteral("hsbVidGain"));
    // Gain runs from 0 to 16; a page click moves it by 2, so 8 page steps cover the range.
    hsbVidGain->setRange(0, 16);
    hsbVidGain->setPageStep(2);
    l->addWidget(VideoGain);
    // Stretch factor 1 gives the scroll bar all spare width, while the check box keeps its hint.
    l->addWidget(hsbVidGain, 1);
    return g;
}

QGroupBox *squelch(QWidget *parent, QSlider *&SQLSlider)
{
    return sliderGroup(parent, QStringLiteral("SQLFrame"), QStringLiteral("Squelch"), SQLSlider, QStringLiteral("SQLSlider"),
                       QStringLiteral("Move right to raise threshold."));
}

QGroupBox *volume(QWidget *parent, QSlider *&VolSlider)
{
    return sliderGroup(parent, QStringLiteral("VolFrame"), QStringLiteral("Volume"), VolSlider, QStringLiteral("VolSlider"),
                       QStringLiteral("Move right for more volume."));
}

void channelButtons(QGroupBox *ChFrame, const QMargins &margins, int width, QPushButton *&ChDown, QPushButton *&ChUp)
{
    arrowButtons(ChFrame, margins, width, ChDown, QStringLiteral("ChDown"), QStringLiteral("Decrement channel."), ChUp,
                 QStringLiteral("ChUp"), QStringLiteral("Increment channel."));
}

platform::ClickableLabel *channelReadout(QWidget *parent, int pixelSize)
{
    // Starts at "000", and a minChars of 3 sizes the field for three digits.
    auto *l = named(new platform::ClickableLabel(QStringLiteral("000"), parent), QStringLiteral("MemCh"));
    InstrumentStyle::styleReadout(l, pixelSize, 3);
    l->setToolTip(QStringLiteral("Receiver channel #."));
    return l;
}

platform::ClickableLabel *statusDisplay(QWidget *parent, int pixelSize)
{
    // Unlike the readouts, the status line keeps the default font family at the given pixel size
    // and uses dark text on white, not the instrument colours.
    auto *l = named(new platform::ClickableLabel(StatusLine::InitialText, parent), QStringLiteral("StatusDisp"));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Auto-fill is needed for the white Window colour to be painted.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QMenu *fileMenu(QMenuBar *bar, QAction *&mnuFileExit)
{
    QMenu *m = menu(bar, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    // Exit is the menu's only action here; it is handed back through mnuFileExit.
    mnuFileExit = action(m, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"));
    return m;
}

} // namespace TwinControls
