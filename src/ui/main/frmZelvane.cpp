#include "ui/main/frmZelvane.h"

#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "net/IPremoteSlave.h"
#include "settings/Globals.h"
#include "settings/StatusLine.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/InstrumentStyle.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window's contents keep their designed size; a window made narrower
// than that (the width without the receiver panel) cuts off the right-hand
// part instead of squeezing the instruments.
class ClipHost : public QWidget {
public:
    explicit ClipHost(QWidget *parent) : QWidget(parent) {}
    void setContent(QWidget *content)
    {
        m_content = content;
        content->setParent(this);
        place();
    }
    QSize sizeHint() const override { return m_content ? m_content->sizeHint() : QWidget::sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    void place()
    {
        if (!m_content)
            return;
        const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
        m_content->setGeometry(0, 0, qMax(hint.width(), width()), qMax(hint.height(), height()));
    }
    QWidget *m_content = nullptr;
};

// Keeps a lock notice in the upper right corner of its group.
class CornerKeeper : public QObject {
public:
    CornerKeeper(QWidget *group, QWidget *notice) : QObject(group), m_notice(notice) { group->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *g = static_cast<QWidget *>(watched);
            m_notice->move(g->width() - m_notice->width() - 4, 0);
        }
        return false;
    }

private:
    QWidget *m_notice;
};

} // namespace

using namespace ControlFactory;

namespace {
frmZelvane *g_current = nullptr;
}

frmZelvane *frmZelvane::current() { return g_current; }

frmZelvane::frmZelvane(QWidget *parent)
    : QMainWindow(parent), m_blnCommandInProgress(MainState().m_blnCommandInProgress),
      m_lngVYR_Revision(MainState().m_lngVYR_Revision), s_intProcesses(MainState().s_intProcesses)
{
    setObjectName(QStringLiteral("frmZelvane"));
    setWindowTitle(QStringLiteral(" Tarvix2b - Remote Operation for MODEL Processor & Host Receiver"));

    auto *host = new ClipHost(this);
    setCentralWidget(host);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("content"));

    auto *outer = new QVBoxLayout(m_content);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    outer->addLayout(top, 1);

    auto *dfColumn = new QVBoxLayout;
    dfColumn->setSpacing(6);
    top->addLayout(dfColumn, 0);

    auto *instruments = new QGridLayout;
    dfColumn->addLayout(instruments);
    buildInstruments(instruments);
    auto *dfGrid = new QGridLayout;
    dfGrid->setHorizontalSpacing(6);
    dfGrid->setVerticalSpacing(4);
    dfColumn->addLayout(dfGrid);
    buildDfPanel(dfGrid);
    dfColumn->addStretch(1);

    buildReceiverPanel();
    top->addWidget(ReceiverPanel, 0);
    top->addStretch(1);

    // Status line across the bottom.
    auto *bottom = new QHBoxLayout;
    fraMessage = group(m_content, QStringLiteral("fraMessage"), QStringLiteral("User Message Box"));
    auto *msgLayout = new QHBoxLayout(fraMessage);
    msgLayout->setContentsMargins(6, 2, 6, 4);
    StatusDisp = named(new platform::ClickableLabel(StatusLine::InitialText, fraMessage), QStringLiteral("StatusDisp"));
    StatusDisp->setFrameShape(QFrame::Panel);
    StatusDisp->setFrameShadow(QFrame::Sunken);
    StatusDisp->setAutoFillBackground(true);
    {
        QPalette pal = StatusDisp->palette();
        pal.setColor(QPalette::Window, Qt::white);
        StatusDisp->setPalette(pal);
        QFont f = StatusDisp->font();
        f.setPixelSize(13);
        f.setBold(true);
        StatusDisp->setFont(f);
    }
    StatusDisp->setMinimumHeight(24);
    StatusDisp->setMinimumWidth(420);
    StatusDisp->setIndent(4);
    msgLayout->addWidget(StatusDisp, 3);
    txtStatus = named(new QLineEdit(QStringLiteral("Status > Running..."), fraMessage), QStringLiteral("txtStatus"));
    txtStatus->setMinimumWidth(260);
    msgLayout->addWidget(txtStatus, 2);
    bottom->addWidget(fraMessage, 1);
    outer->addLayout(bottom);

    host->setContent(m_content);

    buildMenus();
    buildTimers();

    StatusLine::InstallMainWindow(StatusDisp, RXStatusLight, StatusTimeout);
    resize(m_content->sizeHint() + QSize(0, menuBar()->sizeHint().height()));

    connectControls();
    g_current = this;
    // The settings loads write into this window; warnings of the status line
    // go through the program-wide message box.
    Store::SetLoadTarget(this);
    StatusLine::SetProgramMessageBox(IPremoteSlave::MsgBoxEvent_SLAVE);
    StatusLine::SetAntRangeCheckHoldHook([] {
        if (g_current)
            g_current->setAntRangeCheckHold(true);
    });
}

frmZelvane::~frmZelvane()
{
    if (&Store::LoadTarget() == this)
        Store::SetLoadTarget(nullptr);
    if (g_current == this)
        g_current = nullptr;
    // The shared objects go in the order the shutdown releases them.
    m_clsCmdQueue.reset();
    m_clsAntennaData.reset();
    m_clsOpModeData.reset();
    m_clsVYRState.reset();
    m_clsBrgDisplay.reset();
    m_atc.reset();
}

void frmZelvane::buildInstruments(QGridLayout *grid)
{
    using namespace InstrumentStyle;
    auto *panel = new QFrame(m_content);
    panel->setObjectName(QStringLiteral("fraInstruments"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    makeDarkPanel(panel);
    grid->addWidget(panel, 0, 0);

    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(6, 6, 6, 6);
    h->setSpacing(8);

    anggBrgDisplay = named(new platform::AngularGauge(platform::AngularGauge::Kind::Polar360, panel),
                           QStringLiteral("anggBrgDisplay"));
    anggBrgDisplay->setFixedSize(364, 364);
    h->addWidget(anggBrgDisplay, 0, Qt::AlignTop);

    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    h->addLayout(col);

    col->addWidget(caption(panel, QStringLiteral("BEARING  \u00B0")));
    lblBearing = readout(panel, QStringLiteral("lblBearing"), QString(), 44, 6);
    lblBearing->setMinimumHeight(62);
    col->addWidget(lblBearing);

    auto *row = new QGridLayout;
    row->setHorizontalSpacing(6);
    row->setVerticalSpacing(1);
    row->addWidget(caption(panel, QStringLiteral("MAG")), 0, 0);
    row->addWidget(caption(panel, QStringLiteral("VOLTS")), 0, 1);
    row->addWidget(caption(panel, QStringLiteral("HDG")), 0, 2);
    lblMagnitude = readout(panel, QStringLiteral("lblMagnitude"), QString(), 20, 3);
    lblVoltage = readout(panel, QStringLiteral("lblVoltage"), QString(), 20, 4);
    CompassHead = readout(panel, QStringLiteral("CompassHead"), QString(), 20, 3);
    row->addWidget(lblMagnitude, 1, 0);
    row->addWidget(lblVoltage, 1, 1);
    row->addWidget(CompassHead, 1, 2);
    col->addLayout(row);

    CompassOn = named(new QLabel(panel), QStringLiteral("CompassOn"));
    CompassOn->setPixmap(compassPicture(22));
    CompassOn->setToolTip(QStringLiteral("No compass heading."));
    CompassOn->setVisible(false);
    auto *compassRow = new QHBoxLayout;
    compassRow->addStretch(1);
    compassRow->addWidget(CompassOn);
    col->addLayout(compassRow);

    anggMeter = named(new platform::AngularGauge(platform::AngularGauge::Kind::Meter180, panel),
                      QStringLiteral("anggMeter"));
    anggMeter->setFixedSize(236, 138);
    anggMeter->setCaption(QStringLiteral("Signal Strength"));
    col->addWidget(anggMeter, 0, Qt::AlignHCenter);
    col->addStretch(1);

    auto *statusRow = new QHBoxLayout;
    picStatusLight = named(new platform::StatusLight(panel), QStringLiteral("picStatusLight"));
    picStatusLight->setFixedSize(21, 21);
    picStatusLight->setToolTip(QStringLiteral("Grn=OK; Yel=Updating; Red=VYR not responding."));
    cmdGetStatus = button(panel, QStringLiteral("cmdGetStatus"), QStringLiteral("VYR &Status"),
                          QStringLiteral("Request a DF processor status update."));
    statusRow->addWidget(picStatusLight);
    statusRow->addWidget(cmdGetStatus, 1);
    col->addLayout(statusRow);
}

void frmZelvane::buildDfPanel(QGridLayout *grid)
{
    QWidget *p = m_content;

    fraAntType = group(p, QStringLiteral("fraAntType"), QStringLiteral("DF Antenna"));
    {
        auto *l = new QGridLayout(fraAntType);
        l->setContentsMargins(6, 4, 6, 6);
        cboAntType = combo(fraAntType, QStringLiteral("cboAntType"), QStringLiteral("DF antenna model."));
        cboAntBand = combo(fraAntType, QStringLiteral("cboAntBand"), QStringLiteral("DF antenna band."));
        cmdAntChk = button(fraAntType, QStringLiteral("cmdAntChk"), QStringLiteral("Ant Check"),
                           QStringLiteral("Ask the DF processor which antenna is connected."));
        l->addWidget(cboAntType, 0, 0, 1, 2);
        l->addWidget(cboAntBand, 1, 0);
        l->addWidget(cmdAntChk, 1, 1);
        l->setColumnStretch(0, 1);
    }
    grid->addWidget(fraAntType, 0, 0, 1, 2);

    fraOpMode = group(p, QStringLiteral("fraOpMode"), QStringLiteral("Operating Mode"));
    {
        auto *l = new QVBoxLayout(fraOpMode);
        l->setContentsMargins(6, 4, 6, 6);
        cboOpMode = combo(fraOpMode, QStringLiteral("cboOpMode"), QStringLiteral("DF operating mode."));
        l->addWidget(cboOpMode);
    }
    grid->addWidget(fraOpMode, 0, 2, 1, 2);

    fraBandwidth = group(p, QStringLiteral("fraBandwidth"), QStringLiteral("IF Bandwidth"));
    {
        auto *l = new QHBoxLayout(fraBandwidth);
        l->setContentsMargins(6, 2, 6, 4);
        const char *captions[] = {"6", "15", "30", "200"};
        for (int i = 0; i < 4; ++i)
            l->addWidget(option(fraBandwidth, optBandwidth, QStringLiteral("optBandwidth"), i,
                                QString::fromLatin1(captions[i])));
        Label6 = named(new QLabel(QStringLiteral("kHz"), fraBandwidth), QStringLiteral("Label6"));
        l->addWidget(Label6);
        l->addStretch(1);
    }
    grid->addWidget(fraBandwidth, 1, 0, 1, 2);

    fraTrackHold = group(p, QStringLiteral("fraTrackHold"), QStringLiteral("Track/&Hold"));
    {
        auto *l = new QHBoxLayout(fraTrackHold);
        l->setContentsMargins(6, 2, 6, 4);
        l->addWidget(option(fraTrackHold, optTrackHold, QStringLiteral("optTrackHold"), 0, QStringLiteral("Off")));
        l->addWidget(option(fraTrackHold, optTrackHold, QStringLiteral("optTrackHold"), 1, QStringLiteral("On")));
    }
    grid->addWidget(fraTrackHold, 1, 2);

    fraAntOrient = group(p, QStringLiteral("fraAntOrient"), QStringLiteral("Antenna"));
    {
        auto *l = new QHBoxLayout(fraAntOrient);
        l->setContentsMargins(6, 2, 6, 4);
        l->addWidget(option(fraAntOrient, optAntOrient, QStringLiteral("optAntOrient"), 0, QStringLiteral("Gnd")));
        l->addWidget(option(fraAntOrient, optAntOrient, QStringLiteral("optAntOrient"), 1, QStringLiteral("Air")));
    }
    grid->addWidget(fraAntOrient, 1, 3);

    fraCompass = group(p, QStringLiteral("fraCompass"), QStringLiteral("Compass"));
    {
        auto *l = new QHBoxLayout(fraCompass);
        l->setContentsMargins(6, 2, 6, 4);
        l->addWidget(option(fraCompass, optCompass, QStringLiteral("optCompass"), 0, QStringLiteral("Rel.")));
        l->addWidget(option(fraCompass, optCompass, QStringLiteral("optCompass"), 1, QStringLiteral("Abs. Num")));
        l->addWidget(option(fraCompass, optCompass, QStringLiteral("optCompass"), 2, QStringLiteral("Abs. All")));
    }
    grid->addWidget(fraCompass, 2, 0, 1, 2);

    fraMeter = group(p, QStringLiteral("fraMeter"), QStringLiteral("&Meter Select"));
    {
        auto *l = new QHBoxLayout(fraMeter);
        l->setContentsMargins(6, 2, 6, 4);
        l->addWidget(option(fraMeter, optMeterType, QStringLiteral("optMeterType"), 0, QStringLiteral("S-Mtr")));
        l->addWidget(option(fraMeter, optMeterType, QStringLiteral("optMeterType"), 1, QStringLiteral("Tune")));
    }
    grid->addWidget(fraMeter, 2, 2);

    fraVideoGain = group(p, QStringLiteral("fraVideoGain"), QStringLiteral("&Video Gain"));
    {
        auto *l = new QHBoxLayout(fraVideoGain);
        l->setContentsMargins(6, 2, 6, 4);
        VideoGain = named(new QCheckBox(QStringLiteral("&Lo"), fraVideoGain), QStringLiteral("VideoGain"));
        VideoGain->setToolTip(QStringLiteral("Check 'Lo' for mobile operation, uncheck for fixed sites."));
        hsbVidGain = named(new QScrollBar(Qt::Horizontal, fraVideoGain), QStringLiteral("hsbVidGain"));
        hsbVidGain->setRange(0, 16);
        hsbVidGain->setPageStep(2);
        hsbVidGain->setMinimumWidth(70);
        l->addWidget(VideoGain);
        l->addWidget(hsbVidGain, 1);
    }
    grid->addWidget(fraVideoGain, 2, 3);

    // Action buttons and the two clickable settings labels.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    cmdDFMode = button(p, QStringLiteral("cmdDFMode"), QStringLiteral("Disabl&e"), QStringLiteral("Disable DF operation."));
    cmdFreeze = button(p, QStringLiteral("cmdFreeze"), QStringLiteral("F&reeze"), QStringLiteral("Stop display updates."));
    cmdSpeed = button(p, QStringLiteral("cmdSpeed"), QStringLiteral("No&rm"),
                      QStringLiteral("Press for Slow Bearing Vector updates at digital readout intervals."));
    buttons->addWidget(cmdDFMode);
    buttons->addWidget(cmdFreeze);
    buttons->addWidget(cmdSpeed);
    auto settingsLabel = [&](const QString &name, const QString &text, const QString &tip) {
        auto *l = named(new platform::ClickableLabel(text, p), name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setToolTip(tip);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(72);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    lblAvg = settingsLabel(QStringLiteral("lblAvg"), QStringLiteral("Avg 0.0"), QStringLiteral("Bearing averaging time."));
    lblBearingOffset = settingsLabel(QStringLiteral("lblBearingOffset"), QStringLiteral("Ofs 0.0"),
                                     QStringLiteral("Bearing offset."));
    buttons->addWidget(lblAvg);
    buttons->addWidget(lblBearingOffset);
    buttons->addStretch(1);
    cmdLogger = button(p, QStringLiteral("cmdLogger"), QStringLiteral("Logger"), QStringLiteral("Opens/Closes the Logger Window."));
    Command2 = button(p, QStringLiteral("Command2"), QStringLiteral("Debug Off"));
    butServiceModeShow = button(p, QStringLiteral("butServiceModeShow"), QStringLiteral("Show Config"));
    butServiceModeShow->setVisible(false);
    buttons->addWidget(cmdLogger);
    buttons->addWidget(Command2);
    buttons->addWidget(butServiceModeShow);
    grid->addLayout(buttons, 3, 0, 1, 4);

    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
}

void frmZelvane::buildReceiverPanel()
{
    using namespace InstrumentStyle;
    ReceiverPanel = named(new QFrame(m_content), QStringLiteral("ReceiverPanel"));
    ReceiverPanel->setFrameShape(QFrame::StyledPanel);
    ReceiverPanel->setFrameShadow(QFrame::Raised);
    ReceiverPanel->setFixedWidth(344);
    auto *v = new QVBoxLayout(ReceiverPanel);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);

    // Frequency and channel readout.
    auto *display = new QFrame(ReceiverPanel);
    display->setObjectName(QStringLiteral("fraRXDisplay"));
    display->setFrameShape(QFrame::StyledPanel);
    display->setFrameShadow(QFrame::Sunken);
    makeDarkPanel(display);
    {
        auto *g = new QGridLayout(display);
        g->setContentsMargins(6, 4, 6, 6);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(1);
        g->addWidget(caption(display, QStringLiteral("FREQUENCY  MHz")), 0, 0);
        g->addWidget(caption(display, QStringLiteral("CHANNEL")), 0, 1);
        RXFreq = named(new platform::ClickableLabel(QStringLiteral("0.0000"), display), QStringLiteral("RXFreq"));
        styleReadout(RXFreq, 30, 10);
        RXFreq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        RXFreq->setIndent(6);
        RXFreq->setToolTip(QStringLiteral("Receiver frequency."));
        MemCh = named(new platform::ClickableLabel(QStringLiteral("000"), display), QStringLiteral("MemCh"));
        styleReadout(MemCh, 30, 3);
        MemCh->setToolTip(QStringLiteral("Receiver channel #."));
        g->addWidget(RXFreq, 1, 0);
        g->addWidget(MemCh, 1, 1);
        g->setColumnStretch(0, 1);
    }
    v->addWidget(display);

    // Frequency/channel operation and the step buttons.
    auto *stepRow = new QHBoxLayout;
    VFOSelectFrame = group(ReceiverPanel, QStringLiteral("VFOSelectFrame"), QStringLiteral("MHz/Chnl"));
    VFOSelectFrame->setToolTip(QStringLiteral("Select frequency or channel operation."));
    {
        auto *l = new QGridLayout(VFOSelectFrame);
        l->setContentsMargins(6, 2, 6, 4);
        l->setHorizontalSpacing(2);
        QRadioButton *vfo = option(VFOSelectFrame, VFOEnabled, QStringLiteral("VFOEnabled"), 0, QString());
        vfo->setToolTip(QStringLiteral("Frequency operation."));
        QRadioButton *mem = option(VFOSelectFrame, VFOEnabled, QStringLiteral("VFOEnabled"), 1, QString());
        mem->setToolTip(QStringLiteral("Channelized operation."));
        Label3 = named(new QLabel(QStringLiteral("MHz"), VFOSelectFrame), QStringLiteral("Label3"));
        Label5 = named(new QLabel(QStringLiteral("Chnl"), VFOSelectFrame), QStringLiteral("Label5"));
        l->addWidget(vfo, 0, 0);
        l->addWidget(Label3, 0, 1);
        l->addWidget(mem, 0, 2);
        l->addWidget(Label5, 0, 3);
    }
    stepRow->addWidget(VFOSelectFrame, 1);
    auto arrowPair = [&](QGroupBox *&frame, const QString &frameName, const QString &title, QPushButton *&up,
                         const QString &upName, const QString &upTip, QPushButton *&down, const QString &downName,
                         const QString &downTip) {
        frame = group(ReceiverPanel, frameName, title);
        auto *l = new QHBoxLayout(frame);
        l->setContentsMargins(4, 2, 4, 4);
        l->setSpacing(2);
        down = button(frame, downName, QStringLiteral("\u25BC"), downTip);
        up = button(frame, upName, QStringLiteral("\u25B2"), upTip);
        down->setFixedWidth(34);
        up->setFixedWidth(34);
        l->addWidget(down);
        l->addWidget(up);
        stepRow->addWidget(frame);
    };
    arrowPair(VFOFrame, QStringLiteral("VFOFrame"), QStringLiteral("MHz"), VFOUp, QStringLiteral("VFOUp"),
              QStringLiteral("Increment receiver frequency."), VFODown, QStringLiteral("VFODown"),
              QStringLiteral("Decrement receiver frequency."));
    arrowPair(ChFrame, QStringLiteral("ChFrame"), QStringLiteral("Chnl"), ChUp, QStringLiteral("ChUp"),
              QStringLiteral("Increment channel."), ChDown, QStringLiteral("ChDown"), QStringLiteral("Decrement channel."));
    v->addLayout(stepRow);

    // Memory banks.
    MemBankFrame = group(ReceiverPanel, QStringLiteral("MemBankFrame"), QStringLiteral("Mem. Channel Menu"));
    {
        auto *l = new QGridLayout(MemBankFrame);
        l->setContentsMargins(6, 2, 6, 4);
        MemBankCombo = combo(MemBankFrame, QStringLiteral("MemBankCombo"), QStringLiteral("Memory channel lists."));
        MemBankText = named(new QLineEdit(MemBankFrame), QStringLiteral("MemBankText"));
        MemBankText->setToolTip(QStringLiteral("Memory channel lists."));
        MemBankText->setReadOnly(true);
        FrameMemChControls = group(MemBankFrame, QStringLiteral("FrameMemChControls"), QString());
        FrameMemChControls->setFlat(true);
        auto *b = new QHBoxLayout(FrameMemChControls);
        b->setContentsMargins(0, 0, 0, 0);
        MemWrite = button(FrameMemChControls, QStringLiteral("MemWrite"), QStringLiteral("Write"),
                          QStringLiteral("Write current frequency into current channel."));
        MemErase = button(FrameMemChControls, QStringLiteral("MemErase"), QStringLiteral("Erase"),
                          QStringLiteral("Erase current channel."));
        b->addWidget(MemWrite);
        b->addWidget(MemErase);
        l->addWidget(MemBankCombo, 0, 0);
        l->addWidget(MemBankText, 1, 0);
        l->addWidget(FrameMemChControls, 0, 1, 2, 1);
        l->setColumnStretch(0, 1);
    }
    v->addWidget(MemBankFrame);

    // Receiver settings lists.
    auto listFrame = [&](QGroupBox *&frame, const QString &frameName, const QString &title, QComboBox *&box,
                         const QString &boxName, const QString &tip) {
        frame = group(ReceiverPanel, frameName, title);
        auto *l = new QVBoxLayout(frame);
        l->setContentsMargins(6, 2, 6, 4);
        box = combo(frame, boxName, tip);
        l->addWidget(box);
        return frame;
    };
    auto *lists = new QGridLayout;
    lists->setSpacing(4);
    lists->addWidget(listFrame(FrameRXMode, QStringLiteral("FrameRXMode"), QStringLiteral("Rx Mode"), RadioOpMode,
                               QStringLiteral("RadioOpMode"), QStringLiteral("Receiver demodulation mode/bandwidth.")),
                     0, 0);
    lists->addWidget(listFrame(FrameAtt, QStringLiteral("FrameAtt"), QStringLiteral("Atten."), AttCombo,
                               QStringLiteral("AttCombo"), QStringLiteral("Receiver attenuator.")),
                     0, 1);
    lists->addWidget(listFrame(TuneIncFrame, QStringLiteral("TuneIncFrame"), QStringLiteral("Tune Inc."), TuneIncCombo,
                               QStringLiteral("TuneIncCombo"), QStringLiteral("Receiver tuning increment.")),
                     1, 0);
    lists->addWidget(listFrame(ReceiverFrame, QStringLiteral("ReceiverFrame"), QStringLiteral("Receiver"), RXCombo,
                               QStringLiteral("RXCombo"), QStringLiteral("Receiver model.")),
                     1, 1);
    v->addLayout(lists);

    // Squelch, volume and spectrum span.
    auto sliderFrame = [&](QGroupBox *&frame, const QString &frameName, const QString &title, QSlider *&s,
                           const QString &sliderName, const QString &tip) {
        frame = group(ReceiverPanel, frameName, title);
        auto *l = new QVBoxLayout(frame);
        l->setContentsMargins(6, 0, 6, 2);
        s = slider(frame, sliderName, tip);
        l->addWidget(s);
        return frame;
    };
    auto *sliders = new QHBoxLayout;
    sliders->setSpacing(4);
    sliders->addWidget(sliderFrame(SQLFrame, QStringLiteral("SQLFrame"), QStringLiteral("Squelch"), SQLSlider,
                                   QStringLiteral("SQLSlider"), QStringLiteral("Move right to raise threshold.")));
    sliders->addWidget(sliderFrame(VolFrame, QStringLiteral("VolFrame"), QStringLiteral("Volume"), VolSlider,
                                   QStringLiteral("VolSlider"), QStringLiteral("Move right for more volume.")));
    v->addLayout(sliders);
    v->addWidget(sliderFrame(fraFFTspan, QStringLiteral("fraFFTspan"), QStringLiteral("Spectrum Span"), FFTspanF_Slider,
                             QStringLiteral("FFTspanF_Slider"), QStringLiteral("Receiver spectrum span.")));

    auto *statusRow = new QHBoxLayout;
    RXStatusLight = named(new platform::StatusLight(ReceiverPanel), QStringLiteral("RXStatusLight"));
    RXStatusLight->setFixedSize(21, 21);
    RXStatusLight->setToolTip(QStringLiteral("Grn=OK; Yel=Updating; Red=Receiver not found."));
    RcvrStatus = button(ReceiverPanel, QStringLiteral("RcvrStatus"), QStringLiteral("Rx Status"),
                        QStringLiteral("Request a receiver communications status update."));
    statusRow->addWidget(RXStatusLight);
    statusRow->addWidget(RcvrStatus, 1);
    v->addLayout(statusRow);
    v->addStretch(1);

    // Hidden helpers that other parts of the program read and write.
    RXf = named(new QLabel(QStringLiteral("0000000000"), ReceiverPanel), QStringLiteral("RXf"));
    RXf->setVisible(false);
    RadioOpModeChg = named(new QLabel(QStringLiteral("0"), ReceiverPanel), QStringLiteral("RadioOpModeChg"));
    RadioOpModeChg->setVisible(false);
    Text1 = named(new QLineEdit(QStringLiteral("Text1"), ReceiverPanel), QStringLiteral("Text1"));
    Text1->setVisible(false);

    // Lock notices over the groups a master can take over.
    QWidget *locked[] = {fraAntType, fraOpMode, fraVideoGain, ReceiverFrame};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(locked[i]);
        l->setObjectName(QStringLiteral("Pic_LockFrame"));
        l->setProperty("Index", i);
        l->setPixmap(InstrumentStyle::lockPicture(16));
        l->setFixedSize(16, 16);
        l->setToolTip(QStringLiteral("Control is locked in Service Mode. Use VoskMASTER instead."));
        l->setVisible(false);
        new CornerKeeper(locked[i], l);
        Pic_LockFrame.insert(i, l);
    }
}

void frmZelvane::buildMenus()
{
    auto action = [this](QMenu *menu, const QString &name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    auto separator = [](QMenu *menu, const QString &name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(name);
        return a;
    };
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileExit = action(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"));

    mnuConfig = menuBar()->addMenu(QStringLiteral("&Configure"));
    mnuConfig->setObjectName(QStringLiteral("mnuConfig"));
    mnuConfigPort = action(mnuConfig, QStringLiteral("mnuConfigPort"), QStringLiteral("Serial Ports..."));
    mnuConfigSensors = action(mnuConfig, QStringLiteral("mnuConfigSensors"), QStringLiteral("External Sensors..."));
    mnuStreamingMonitor = action(mnuConfig, QStringLiteral("mnuStreamingMonitor"), QStringLiteral("Streaming Monitor..."));
    mnuStreamingMonitor->setCheckable(true);
    mnuConfigSignal = action(mnuConfig, QStringLiteral("mnuConfigSignal"), QStringLiteral("Signal Interface..."));
    mnuConfigDisplay = action(mnuConfig, QStringLiteral("mnuConfigDisplay"), QStringLiteral("Display Options..."));
    mnuConfigSep = separator(mnuConfig, QStringLiteral("mnuConfigSep"));
    mnuConfigOpModes = action(mnuConfig, QStringLiteral("mnuConfigOpModes"), QStringLiteral("Operating Modes..."));
    mnuConfigAntData = action(mnuConfig, QStringLiteral("mnuConfigAntData"), QStringLiteral("DF Antenna Data..."));
    mnuChatMode = action(mnuConfig, QStringLiteral("mnuChatMode"), QStringLiteral("Chat Mode"));
    mnuConfigSep2 = separator(mnuConfig, QStringLiteral("mnuConfigSep2"));
    mnuATC_Mode = action(mnuConfig, QStringLiteral("mnuATC_Mode"), QStringLiteral("Tarvix2 'ATC Mode'"));

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpHelp = action(mnuHelp, QStringLiteral("mnuHelpHelp"), QStringLiteral("Tarvix2 Help..."));
    mnuHelpSep = separator(mnuHelp, QStringLiteral("mnuHelpSep"));
    mnuHelpAbout = action(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("About Tarvix2"));
    mnuHelpHardware = action(mnuHelp, QStringLiteral("mnuHelpHardware"), QStringLiteral("About Hardware"));
}

void frmZelvane::buildTimers()
{
    tmrCheckQueue = timer(this, QStringLiteral("tmrCheckQueue"), 100);
    tmrCheckStatus = timer(this, QStringLiteral("tmrCheckStatus"), 15000);
    RXCommTimer = timer(this, QStringLiteral("RXCommTimer"), 50);
    SerialTimeOut = timer(this, QStringLiteral("SerialTimeOut"), 5000);
    StatusTimer = timer(this, QStringLiteral("StatusTimer"), 60000);
    SlidersDraged = timer(this, QStringLiteral("SlidersDraged"), 250);
    ArrowsClicked = timer(this, QStringLiteral("ArrowsClicked"), 200);
    ButtonPresedTimer = timer(this, QStringLiteral("ButtonPresedTimer"), 200);
    tmrOpModeChg = timer(this, QStringLiteral("tmrOpModeChg"), 1000);
    tmrFFTupdate = timer(this, QStringLiteral("tmrFFTupdate"), 200);
    tmrDemoUDP = timer(this, QStringLiteral("tmrDemoUDP"), 50);
    UDP_StayAlive = timer(this, QStringLiteral("UDP_StayAlive"), 1000);
    StatusTimeout = timer(this, QStringLiteral("StatusTimeout"), 30000);
    IPremoteTmr = timer(this, QStringLiteral("IPremoteTmr"), 100);
}
