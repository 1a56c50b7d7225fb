// The main window: its controls and layout; the start-up with the model
// query, activation, closing and the shutdown; the DF command path with its
// busy flag, queue of deferred actions, read-back, status light and warning;
// the DF panel's buttons, lists, option groups, video gain, averaging and
// offsets; and what the start-up settings load writes into the windows.
#include "ui/main/frmZelvane.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "net/IPremoteSlave.h"
#include "net/Net.h"
#include "platform/ClickableLabel.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/StatusLight.h"
#include "platform/WindowFunctions.h"
#include "settings/AlwaysOnTopModule.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/StatusLine.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "ui/main/BearingCorrection.h"
#include "ui/main/ClipHost.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/CornerKeeper.h"
#include "ui/main/EnableDemoMode.h"
#include "ui/main/InstrumentStyle.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/TwinControls.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

using namespace ControlFactory;

namespace {

frmZelvane *g_current = nullptr;

// A model reply whose firmware text cannot be read is asked again this many
// times before the operator is offered the communication-error prompt.
constexpr int UnreadableFirmwareTries = 3;

constexpr qint32 LightYellow = 0xFFFF;
constexpr qint32 LightGreen = 0xFF00;
constexpr qint32 LightRed = 0xFF;

// Action codes of the deferred-action queue.
enum ActionCode {
    ActAntBand = 0,
    ActAveraging = 2,
    ActBandwidth = 3,
    ActDFOperMode = 5,
    ActOpMode = 7,
    ActTrackHold = 8,
    ActVideoAtten = 9,
    ActVideoGain = 10,
    ActStatus = 11,
    ActFineTune = 13,
};

const QString BlankChannel = QStringLiteral("- - - -.- - - -");

void pumpOnce()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <class F, class... A>
void call(const F &f, A &&...a)
{
    if (f)
        f(std::forward<A>(a)...);
}

// Runs a control event's handler, or one statement of a sequence that goes
// on past a failing statement: a run-time error goes to the error hook and
// the program goes on. The end of the program is no failure.
template <class F>
void skipOnError(const char *place, F &&statement)
{
    try {
        statement();
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const vb::VbError &e) {
        Store::LogError(e.number, QString::fromLatin1(e.what()), QString::fromLatin1(place));
    } catch (const std::exception &e) {
        Store::LogError(0, QString::fromLatin1(e.what()), QString::fromLatin1(place));
    }
}

QRect workAreaPixels()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QString mainIni(const char *key) { return Store::ReadINI(Store::MainSettingsFile, QLatin1String(key), true); }

// Captions of the two settings labels (tenths of a degree, of a second).
QString offsetCaption(int tenths) { return QStringLiteral("Ofs ") + vb::Format(tenths / 10.0, QStringLiteral("+##0.0;-##0.0;0.0")); }
QString averagingCaption(int tenths) { return QStringLiteral("Avg ") + vb::Format(tenths / 10.0, QStringLiteral("#0.0")); }

// An option group the operator may change: every option enabled.
bool allEnabled(const QMap<int, QRadioButton *> &group)
{
    for (QRadioButton *b : group)
        if (!b->isEnabled())
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- construction and layout

frmZelvane *frmZelvane::current() { return g_current; }

frmZelvane::frmZelvane(QWidget *parent)
    : QMainWindow(parent), m_blnCommandInProgress(MainState().m_blnCommandInProgress),
      m_lngVYR_Revision(MainState().m_lngVYR_Revision), s_intProcesses(MainState().s_intProcesses)
{
    setObjectName(QStringLiteral("frmZelvane"));
    setWindowTitle(QStringLiteral(" Tarvix2b - Remote Operation for MODEL Processor & Host Receiver"));
    // The firmware is not known until the model query has answered.
    m_lngVYR_Revision = 0;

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
    StatusDisp = TwinControls::statusDisplay(fraMessage, 13);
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
    QFrame *panel = darkPanel(m_content, QStringLiteral("fraInstruments"));
    grid->addWidget(panel, 0, 0);

    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(6, 6, 6, 6);
    h->setSpacing(8);

    anggBrgDisplay = TwinControls::bearingGauge(panel);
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

    anggMeter = TwinControls::signalMeter(panel);
    anggMeter->setFixedSize(236, 138);
    col->addWidget(anggMeter, 0, Qt::AlignHCenter);
    col->addStretch(1);

    auto *statusRow = new QHBoxLayout;
    picStatusLight = TwinControls::dfStatusLight(panel);
    cmdGetStatus = TwinControls::statusButton(panel);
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

    const QMargins margins(6, 2, 6, 4);
    fraBandwidth = optionGroup(p, QStringLiteral("fraBandwidth"), QStringLiteral("IF Bandwidth"), optBandwidth,
                               QStringLiteral("optBandwidth"),
                               {QStringLiteral("6"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("200")}, margins);
    {
        auto *l = static_cast<QBoxLayout *>(fraBandwidth->layout());
        Label6 = named(new QLabel(QStringLiteral("kHz"), fraBandwidth), QStringLiteral("Label6"));
        l->addWidget(Label6);
        l->addStretch(1);
    }
    grid->addWidget(fraBandwidth, 1, 0, 1, 2);

    fraTrackHold = TwinControls::trackHold(p, optTrackHold, margins);
    grid->addWidget(fraTrackHold, 1, 2);

    fraAntOrient = optionGroup(p, QStringLiteral("fraAntOrient"), QStringLiteral("Antenna"), optAntOrient,
                               QStringLiteral("optAntOrient"), {QStringLiteral("Gnd"), QStringLiteral("Air")}, margins);
    grid->addWidget(fraAntOrient, 1, 3);

    fraCompass = optionGroup(p, QStringLiteral("fraCompass"), QStringLiteral("Compass"), optCompass, QStringLiteral("optCompass"),
                             {QStringLiteral("Rel."), QStringLiteral("Abs. Num"), QStringLiteral("Abs. All")}, margins);
    grid->addWidget(fraCompass, 2, 0, 1, 2);

    fraMeter = TwinControls::meterSelect(p, optMeterType, margins);
    grid->addWidget(fraMeter, 2, 2);

    fraVideoGain = TwinControls::videoGain(p, VideoGain, hsbVidGain, margins);
    hsbVidGain->setMinimumWidth(70);
    grid->addWidget(fraVideoGain, 2, 3);

    // Action buttons and the two clickable settings labels.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    cmdDFMode = button(p, QStringLiteral("cmdDFMode"), QStringLiteral("Disabl&e"), QStringLiteral("Disable DF operation."));
    cmdFreeze = TwinControls::freezeButton(p);
    cmdSpeed = TwinControls::speedButton(p);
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
    QFrame *display = darkPanel(ReceiverPanel, QStringLiteral("fraRXDisplay"));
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
        MemCh = TwinControls::channelReadout(display, 30);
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
    const QMargins arrowMargins(4, 2, 4, 4);
    VFOFrame = group(ReceiverPanel, QStringLiteral("VFOFrame"), QStringLiteral("MHz"));
    arrowButtons(VFOFrame, arrowMargins, 34, VFODown, QStringLiteral("VFODown"), QStringLiteral("Decrement receiver frequency."),
                 VFOUp, QStringLiteral("VFOUp"), QStringLiteral("Increment receiver frequency."));
    stepRow->addWidget(VFOFrame);
    ChFrame = group(ReceiverPanel, QStringLiteral("ChFrame"), QStringLiteral("Chnl"));
    TwinControls::channelButtons(ChFrame, arrowMargins, 34, ChDown, ChUp);
    stepRow->addWidget(ChFrame);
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
    auto *sliders = new QHBoxLayout;
    sliders->setSpacing(4);
    SQLFrame = TwinControls::squelch(ReceiverPanel, SQLSlider);
    VolFrame = TwinControls::volume(ReceiverPanel, VolSlider);
    sliders->addWidget(SQLFrame);
    sliders->addWidget(VolFrame);
    v->addLayout(sliders);
    fraFFTspan = sliderGroup(ReceiverPanel, QStringLiteral("fraFFTspan"), QStringLiteral("Spectrum Span"), FFTspanF_Slider,
                             QStringLiteral("FFTspanF_Slider"), QStringLiteral("Receiver spectrum span."));
    v->addWidget(fraFFTspan);

    auto *statusRow = new QHBoxLayout;
    RXStatusLight = TwinControls::receiverStatusLight(ReceiverPanel);
    RcvrStatus = TwinControls::receiverStatusButton(ReceiverPanel);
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
    mnuFile = TwinControls::fileMenu(menuBar(), mnuFileExit);

    mnuConfig = menu(menuBar(), QStringLiteral("mnuConfig"), QStringLiteral("&Configure"));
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

    mnuHelp = menu(menuBar(), QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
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

// ---------------------------------------------------------------- wiring

void frmZelvane::connectControls()
{
    // Control events reach the DF handlers only while the window's device
    // objects exist (from its load until its shutdown releases them).
    const auto on = [this](auto *sender, auto signal, const char *place, auto body) {
        connect(sender, signal, this, [this, place, body] {
            if (hasDeviceObjects())
                skipOnError(place, body);
        });
    };
    on(cboAntBand, &QComboBox::activated, "cboAntBand_Click", [this] { cboAntBand_Click(); });
    on(cboAntType, &QComboBox::activated, "cboAntType_Click", [this] { cboAntType_Click(); });
    on(cboOpMode, &QComboBox::activated, "cboOpMode_Click", [this] { cboOpMode_Click(); });
    on(cmdAntChk, &QPushButton::clicked, "cmdAntChk_Click", [this] { cmdAntChk_Click(); });
    on(cmdDFMode, &QPushButton::clicked, "cmdDFMode_Click", [this] { cmdDFMode_Click(); });
    on(cmdFreeze, &QPushButton::clicked, "cmdFreeze_Click", [this] { cmdFreeze_Click(); });
    on(cmdSpeed, &QPushButton::clicked, "cmdSpeed_Click", [this] { cmdSpeed_Click(); });
    on(cmdGetStatus, &QPushButton::clicked, "cmdGetStatus_Click", [this] { cmdGetStatus_Click(); });
    on(hsbVidGain, &QScrollBar::valueChanged, "hsbVidGain_Change", [this] { hsbVidGain_Change(); });
    on(VideoGain, &QCheckBox::clicked, "VideoGain_Click", [this] { VideoGain_Click(); });
    const auto options = [&](QMap<int, QRadioButton *> &group, const char *place, void (frmZelvane::*click)(int)) {
        for (auto it = group.cbegin(); it != group.cend(); ++it) {
            const int index = it.key();
            connect(it.value(), &QRadioButton::toggled, this, [this, place, click, index](bool checked) {
                if (checked && hasDeviceObjects())
                    skipOnError(place, [&] { (this->*click)(index); });
            });
        }
    };
    options(optBandwidth, "optBandwidth_Click", &frmZelvane::optBandwidth_Click);
    options(optTrackHold, "optTrackHold_Click", &frmZelvane::optTrackHold_Click);
    options(optMeterType, "optMeterType_Click", &frmZelvane::optMeterType_Click);
    options(optCompass, "optCompass_Click", &frmZelvane::optCompass_Click);
    options(optAntOrient, "optAntOrient_Click", &frmZelvane::optAntOrient_Click);
    on(tmrCheckQueue, &QTimer::timeout, "tmrCheckQueue_Timer", [this] { tmrCheckQueue_Timer(); });
    on(tmrCheckStatus, &QTimer::timeout, "tmrCheckStatus_Timer", [this] { tmrCheckStatus_Timer(); });
    on(StatusTimeout, &QTimer::timeout, "StatusTimeout_Timer", [this] { StatusTimeout_Timer(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { skipOnError("mnuFileExit_Click", [this] { mnuFileExit_Click(); }); });
    connect(butServiceModeShow, &QPushButton::clicked, this,
            [this] { skipOnError("butServiceModeShow_Click", [this] { butServiceModeShow_Click(); }); });

    cboAntBand->installEventFilter(this);
    cboOpMode->installEventFilter(this);
    for (QRadioButton *b : std::as_const(optBandwidth))
        b->installEventFilter(this);
}

bool frmZelvane::hasDeviceObjects() const
{
    return m_clsVYRState && m_clsBrgDisplay && m_clsAntennaData && m_clsOpModeData && m_clsCmdQueue;
}

bool frmZelvane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == cboAntBand)
            cboAntBand_GotFocus();
        else if (watched == cboOpMode)
            cboOpMode_GotFocus();
        else if (optBandwidth.values().contains(static_cast<QRadioButton *>(watched)))
            RadioOpModeChg->setText(QStringLiteral("0")); // the DF side was chosen last
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmZelvane::atcQuiet(const std::function<void(frmATC_Zelvane &)> &change)
{
    if (!m_atc)
        return;
    SuppressCtlEvents = true;
    change(*m_atc);
    SuppressCtlEvents = false;
}

bool frmZelvane::antRangeCheckHold() const
{
    return MainSeams().AntRangeCheckHold ? MainSeams().AntRangeCheckHold() : m_antRangeCheckHold;
}

void frmZelvane::setAntRangeCheckHold(bool on)
{
    if (MainSeams().SetAntRangeCheckHold)
        MainSeams().SetAntRangeCheckHold(on);
    else
        m_antRangeCheckHold = on;
}

// ---------------------------------------------------------------- command path

void frmZelvane::SetBusy() { m_blnCommandInProgress = true; }

bool frmZelvane::queuedWhileBusy(int code)
{
    if (!m_blnCommandInProgress)
        return false;
    m_clsCmdQueue->Add(code);
    return true;
}

void frmZelvane::sendSetting(const std::function<void()> &assign, const QString &text)
{
    SetBusy();
    if (!IsClosing)
        assign();
    CompleteCommand(text, false);
}

QString frmZelvane::WarningPrompt(const QString &text)
{
    const int blanks = vb::CLng(text.size() / 2.0 + 2);
    return QString(blanks, QLatin1Char(' ')) + QStringLiteral("WARNING") + QStringLiteral("\r\r") + QStringLiteral("Could not ") + text
        + QStringLiteral(".");
}

void frmZelvane::CompleteCommand(const QString &text, bool quiet)
{
    if (!IsClosing && m_blnRunning) {
        SetStatusLight(LightYellow);
        const bool previousOK = m_blnLastStatusOK;
        m_blnLastStatusOK = m_clsVYRState->CheckStatus();
        SetStatusLight(m_blnLastStatusOK || DemoMode ? LightGreen : LightRed);
        if (!IsClosing)
            m_clsVYRState->setOutputOn(true);
        if (!m_blnLastStatusOK && !IsClosing && !DemoMode && !text.isEmpty() && !(quiet && !previousOK))
            IPremoteSlave::MsgBoxEvent_SLAVE(WarningPrompt(text), platform::vbOKOnly | platform::vbExclamation,
                                             QStringLiteral("Hardware Communication"));
    }
    m_blnCommandInProgress = false;
}

void frmZelvane::SetStatusLight(qint32 colour)
{
    picStatusLight->setFillColor(colour);
    if (m_atc)
        m_atc->picStatusLight->setFillColor(colour);
}

void frmZelvane::ReplayAction(int code)
{
    switch (code) {
    case ActAntBand:
        cboAntBand_Click();
        break;
    case ActAveraging:
        SendAveraging();
        break;
    case ActBandwidth:
        optBandwidth_Click(modUtility::GetOptionIndex(optBandwidth));
        break;
    case ActDFOperMode:
        SendDFOperMode();
        break;
    case ActOpMode:
        cboOpMode_Click();
        break;
    case ActTrackHold:
        optTrackHold_Click(modUtility::GetOptionIndex(optTrackHold));
        break;
    case ActVideoAtten:
        VideoGain_Click();
        break;
    case ActVideoGain:
        hsbVidGain_Change();
        break;
    case ActStatus:
        cmdGetStatus_Click();
        break;
    case ActFineTune:
        cmdFineTune();
        break;
    default:
        break; // not an action of this window
    }
}

void frmZelvane::tmrCheckQueue_Timer()
{
    // Keep the antenna band on the receiver frequency (not on a blank
    // memory channel).
    if (RadioOn && !antRangeCheckHold()) {
        const bool blankChannel = !VFOEnabled.value(0)->isChecked() && RXFreq->text() == BlankChannel;
        if (!blankChannel)
            call(MainSeams().CheckAntennaRange);
    }
    if (DemoMode || PassThruActive)
        return;

    // Fine tune follows the receiver frequency. Both sides of the comparison
    // come from the current frequency itself (the label shows it rounded),
    // so an unchanged frequency sends nothing.
    const bool receiverFineTune = RadioOn && CurRX >= 0 && CurRX < RadioCount && Radio()[size_t(CurRX)].VYRFTOn;
    if (receiverFineTune) {
        const int ft = MainSeams().FTValue ? MainSeams().FTValue(CurF) : 100;
        if (ft != m_intFineTuneNow)
            cmdFineTune();
    } else if (m_intFineTuneNow != 100) {
        cmdFineTune();
    }

    if (!m_blnCommandInProgress) {
        QVariant code;
        m_clsCmdQueue->Remove(code);
        if (!code.isNull())
            ReplayAction(code.toInt());
    }
}

void frmZelvane::tmrCheckStatus_Timer()
{
    m_clsBrgDisplay->CheckDataRate();
    if (m_clsBrgDisplay->TimeForStatusUpdate() && !m_blnCommandInProgress) {
        SetBusy();
        const bool logging = MainSeams().Logging && MainSeams().Logging();
        CompleteCommand(QStringLiteral("read VYR-7070 status"), !logging);
    }
}

void frmZelvane::StatusTimeout_Timer()
{
    if (DemoMode) {
        Utilities::ShowStatusMsg(22);
        return;
    }
    Utilities::SetStatusText(QString());
    StatusTimeout->stop();
}

// ---------------------------------------------------------------- DF buttons and lists

void frmZelvane::showDemoVectorLength()
{
    const double length = (68 - 51 * (VideoGain->isChecked() ? 1 : 0)) / 72.0 * (hsbVidGain->value() / 16.0);
    anggBrgDisplay->setMagnitude(length);
    if (m_atc)
        m_atc->anggBrgDisplay->setMagnitude(length);
}

void frmZelvane::cmdDFMode_Click()
{
    if (cmdDFMode->text() != QLatin1String("Disabl&e")) {
        m_clsBrgDisplay->setEnabled(true);
        m_clsBrgDisplay->setDFOff(false);
        cmdDFMode->setText(QStringLiteral("Disabl&e"));
        cmdDFMode->setToolTip(QStringLiteral("Disable DF operation."));
        if (DemoMode)
            showDemoVectorLength();
    } else {
        m_clsBrgDisplay->setEnabled(false);
        m_clsBrgDisplay->setDFOff(true);
        cmdDFMode->setText(QStringLiteral("Enabl&e"));
        cmdDFMode->setToolTip(QStringLiteral("Enable normal DF operation."));
    }
    SendDFOperMode();
}

void frmZelvane::SendDFOperMode()
{
    if (queuedWhileBusy(ActDFOperMode))
        return;
    sendSetting([&] { m_clsVYRState->setDFOperMode(cmdDFMode->text() == QLatin1String("Enabl&e") ? 1 : 0); },
                QStringLiteral("confirm DF On/Off setting"));
}

void frmZelvane::cboAntBand_Click()
{
    const int index = cboAntBand->currentIndex();
    call(MainSeams().UpdateComboBoxListIndex, QStringLiteral("cboAntBand"));
    m_clsAntennaData->setSelBandIndex(index);
    if (!SuppressCtlEvents && antRangeCheckHold() && MainSeams().FreqInAntBand && !MainSeams().FreqInAntBand(index, CurF))
        Utilities::ShowStatusMsg(19);
    SuppressCtlEvents = false;

    if (queuedWhileBusy(ActAntBand))
        return;
    sendSetting([&] { m_clsVYRState->setAntBand(cboAntBand->currentIndex() + 1); },
                QStringLiteral("confirm Antenna Band setting"));
}

void frmZelvane::cboAntBand_GotFocus() { setAntRangeCheckHold(true); }

void frmZelvane::cboAntType_Click()
{
    const char *place = "'cboAntType_Click' of Form 'frmZelvane'";
    const auto statement = [place](auto &&body) { skipOnError(place, body); };
    statement([&] { call(MainSeams().UpdateComboBoxListIndex, QStringLiteral("cboAntType")); });
    statement([&] { m_clsAntennaData->setSelAntIndex(cboAntType->currentIndex()); });
    statement([&] {
        QStringList bands;
        for (int i = 0; i < m_clsAntennaData->BandCount(); ++i)
            bands << m_clsAntennaData->BandDescr(i);
        CodeChange::fillList(cboAntBand, bands);
    });
    statement([&] { chooseAntBand(); });
    statement([&] { m_clsAntennaData->setSelBandIndex(cboAntBand->currentIndex()); });
    statement([&] {
        if (cboAntBand->currentIndex() < 0 && CodeChange::setListIndex(cboAntBand, 0))
            cboAntBand_Click();
    });
}

void frmZelvane::cmdAntChk_Click()
{
    // The query is a device exchange like any other: not while another one
    // runs (its replies would be taken for this one's), and not while closing.
    if (m_blnCommandInProgress || IsClosing)
        return;
    SetBusy();
    QString name;
    int count = 0;
    QStringList bands;
    m_clsVYRState->GetAntBands(name, count, bands);
    m_blnCommandInProgress = false;

    if (name != QLatin1String("UNKANT")) {
        m_clsAntennaData->SetKnownData(name, count, bands);
    } else {
        m_clsAntennaData->setKnownData(false);
        m_clsAntennaData->InitData();
        m_clsAntennaData->setSelAntIndex(0);
    }
    m_clsAntennaData->setSelBandIndex(0);
    FillAntTypeList();
    chooseAntBand();
}

void frmZelvane::chooseAntBand()
{
    if (!RadioOn) {
        if (CodeChange::setListIndex(cboAntBand, 0))
            cboAntBand_Click();
    } else {
        call(MainSeams().CheckAntennaRange); // the band of the receiver frequency
    }
}

void frmZelvane::cboOpMode_Click()
{
    const int m = cboOpMode->currentIndex();
    call(MainSeams().UpdateComboBoxListIndex, QStringLiteral("cboOpMode"));
    m_clsOpModeData->setSelOpMode(m);
    if (!queuedWhileBusy(ActOpMode))
        sendSetting(
            [&] {
                m_clsVYRState->setDFMode(m);
                m_clsVYRState->setAxisTones(m_clsOpModeData->AxisTones(m));
                m_clsVYRState->setIntegTime(m_clsOpModeData->IntegTime(m));
            },
            QStringLiteral("confirm Operating Mode settings"));
    if (RadioOpModeChg->text() == QLatin1String("0") && isVisible())
        cboOpMode->setFocus();
}

void frmZelvane::cboOpMode_GotFocus() { RadioOpModeChg->setText(QStringLiteral("0")); }

void frmZelvane::cmdFreeze_Click()
{
    if (cmdFreeze->text() != QLatin1String("F&reeze")) {
        m_clsBrgDisplay->setEnabled(true);
        cmdFreeze->setText(QStringLiteral("F&reeze"));
        cmdFreeze->setToolTip(QStringLiteral("Stop display updates."));
    } else {
        m_clsBrgDisplay->setEnabled(false);
        cmdFreeze->setText(QStringLiteral("&Resume"));
        cmdFreeze->setToolTip(QStringLiteral("Resume display updates."));
    }
}

void frmZelvane::cmdSpeed_Click()
{
    if (cmdSpeed->text() != QLatin1String("No&rm")) {
        m_blnNormBearingSpeed = false;
        cmdSpeed->setText(QStringLiteral("No&rm"));
        cmdSpeed->setToolTip(QStringLiteral("Press for Slow Bearing Vector updates at digital readout intervals."));
    } else {
        m_blnNormBearingSpeed = true;
        cmdSpeed->setText(QStringLiteral("Slo&w"));
        cmdSpeed->setToolTip(QStringLiteral("Press to Update Bearing Vector at full speed."));
    }
    if (m_atc) {
        m_atc->cmdSpeed->setText(cmdSpeed->text());
        m_atc->cmdSpeed->setToolTip(cmdSpeed->toolTip());
    }
}

void frmZelvane::cmdGetStatus_Click()
{
    if (queuedWhileBusy(ActStatus))
        return;
    SetBusy();
    CompleteCommand(QStringLiteral("read VYR-7070 status"), false);
}

void frmZelvane::cmdFineTune()
{
    // Taken before the busy test: a queued fine tune sends the value of the
    // frequency at its replay.
    m_intFineTuneNow = MainSeams().FTValue ? MainSeams().FTValue(CurF) : 100;
    if (queuedWhileBusy(ActFineTune))
        return;
    sendSetting([&] { m_clsVYRState->setFineTune(m_intFineTuneNow); }, QStringLiteral("confirm Fine Tune setting"));
}

// ---------------------------------------------------------------- option groups

void frmZelvane::optBandwidth_Click(int Index)
{
    if (queuedWhileBusy(ActBandwidth))
        return;
    sendSetting([&] { m_clsVYRState->setIFBandwidth(Index); }, QStringLiteral("confirm IF Bandwidth setting"));
}

void frmZelvane::optTrackHold_Click(int Index)
{
    if (queuedWhileBusy(ActTrackHold))
        return;
    atcQuiet([Index](frmATC_Zelvane &a) { CodeChange::setChecked(a.optTrackHold.value(Index), true); });
    sendSetting([&] { m_clsVYRState->setTrackHold(Index); }, QStringLiteral("confirm Track & Hold setting"));
}

void frmZelvane::hsbVidGain_Change()
{
    const int value = hsbVidGain->value();
    if (DemoMode) {
        showDemoVectorLength();
        atcQuiet([value](frmATC_Zelvane &a) { CodeChange::setValue(a.hsbVidGain, value); });
        return;
    }
    if (queuedWhileBusy(ActVideoGain))
        return;
    atcQuiet([value](frmATC_Zelvane &a) { CodeChange::setValue(a.hsbVidGain, value); });
    sendSetting([&] { m_clsVYRState->setVideoSliderGain(value); }, QStringLiteral("confirm Video Gain setting"));
}

void frmZelvane::VideoGain_Click()
{
    const bool ticked = VideoGain->isChecked();
    if (DemoMode) {
        showDemoVectorLength();
        const QString level = QString::number(68 - (ticked ? 1 : 0) * 51);
        lblMagnitude->setText(level);
        if (m_atc)
            m_atc->lblMagnitude->setText(level);
        atcQuiet([ticked](frmATC_Zelvane &a) { CodeChange::setChecked(a.VideoGain, ticked); });
        return;
    }
    if (queuedWhileBusy(ActVideoAtten))
        return;
    atcQuiet([ticked](frmATC_Zelvane &a) { CodeChange::setChecked(a.VideoGain, ticked); });
    sendSetting([&] { m_clsVYRState->setVideoGain(ticked ? 0 : 1); },
                QStringLiteral("confirm Video Attenuator Low/High Gain setting"));
}

void frmZelvane::optMeterType_Click(int Index)
{
    atcQuiet([Index](frmATC_Zelvane &a) { CodeChange::setChecked(a.optMeterType.value(Index), true); });
    m_clsBrgDisplay->setMeterType(Index);
    m_clsVYRState->setMeterType(Index);
    if (DemoMode) {
        const double needle = 7.5 - 2.5 * Index;
        anggMeter->setValue(needle);
        if (m_atc)
            m_atc->anggMeter->setValue(needle);
    }
}

void frmZelvane::setDialFaceFromCompass()
{
    const bool relative = m_clsBrgDisplay->RelMode() == 1 && (m_clsBrgDisplay->Compass() & 3) <= 1;
    anggBrgDisplay->setDialFace(relative ? ImageBearingBackground180 : ImageBearingBackground360);
}

void frmZelvane::optCompass_Click(int Index)
{
    if (allEnabled(optCompass)) {
        m_clsBrgDisplay->setCompass(Index + 4);
        setDialFaceFromCompass();
    }
    if (DemoMode) {
        const float b = float(anggBrgDisplay->value());
        call(MainSeams().ShowATCBearingGauge, b);
        call(MainSeams().ShowATCBearingText, b);
        lblBearing->setText(m_clsBrgDisplay->BearingText(b));
    }
}

void frmZelvane::optAntOrient_Click(int Index)
{
    if (DemoMode) {
        const double b = Index * 270 + 45;
        anggBrgDisplay->setValue(b);
        call(MainSeams().ShowATCBearingGauge, float(b));
        call(MainSeams().ShowATCBearingText, float(b));
        lblBearing->setText(m_clsBrgDisplay->BearingText(b));
    }
    if (allEnabled(optAntOrient))
        m_clsBrgDisplay->setAntOrient(Index + 2);
    if (m_intAveTime != 0)
        SendAveraging();
}

// ---------------------------------------------------------------- averaging and offsets

void frmZelvane::NewAveTime(int &new_ave_time)
{
    m_intAveTime = new_ave_time;
    SendAveraging();
}

void frmZelvane::SendAveraging()
{
    const int v = m_intAveTime;
    if (v > 0 && v < 5)
        return;
    lblAvg->setText(averagingCaption(v));
    m_clsBrgDisplay->setInterval(v);
    const bool on = v >= 1;
    if (m_clsVYRState->Averaging() == on)
        return;
    if (queuedWhileBusy(ActAveraging))
        return;
    sendSetting([&] { m_clsVYRState->setAveraging(on); }, QString());
}

void frmZelvane::BrgOffsetChange(int &new_up_down_value)
{
    m_intBrgOffset = new_up_down_value;
    SendBearingOffset();
}

void frmZelvane::SendBearingOffset()
{
    lblBearingOffset->setText(offsetCaption(m_intBrgOffset));
    m_clsVYRState->setBrgOffset(m_intBrgOffset <= 1800 ? m_intBrgOffset : m_intBrgOffset - 3600);
}

void frmZelvane::CorrectBearingOffset(float bearing, float &result)
{
    result = BearingCorrection::Offset(m_clsAntennaData->BandOffsetTenths(cboAntBand->currentIndex()), bearing);
}

void frmZelvane::CorrectUserBearingOffset(float bearing, float &result)
{
    result = BearingCorrection::Offset(m_clsVYRState->BrgOffset(), bearing);
}

// ---------------------------------------------------------------- other panels

void frmZelvane::HandleDemoMode() { call(MainSeams().HandleDemoMode); }
void frmZelvane::RadioOpMode_Click() { call(MainSeams().RadioOpMode_Click); }
void frmZelvane::AttCombo_Click() { call(MainSeams().AttCombo_Click); }
void frmZelvane::SQLSlider_Change() { call(MainSeams().SQLSlider_Change); }
void frmZelvane::VolSlider_Change() { call(MainSeams().VolSlider_Change); }
void frmZelvane::VFOEnabled_Click(int Index) { call(MainSeams().VFOEnabled_Click, Index); }
void frmZelvane::TuneIncCombo_Click() { call(MainSeams().TuneIncCombo_Click); }
void frmZelvane::MemBankCombo_Click() { call(MainSeams().MemBankCombo_Click); }
void frmZelvane::RXCombo_Click() { call(MainSeams().RXCombo_Click); }

// ---------------------------------------------------------------- command line

void frmZelvane::ParseCommandLine(const QString &commandLine, bool atcStartup, int &appMode, int &instanceNumber)
{
    if (commandLine.contains(QLatin1String("-i"))) {
        appMode = 2;
        QString rest = commandLine.toUpper();
        rest.remove(QLatin1String("-I"));
        // A station number beyond the whole-number range names no station.
        try {
            instanceNumber = vb::CInt(vb::Val(rest));
        } catch (const vb::VbError &) {
            instanceNumber = 0;
        }
        return;
    }
    appMode = atcStartup ? 1 : 0;
}

qint32 frmZelvane::FirmwareRevisionCode(const QString &modelReply)
{
    const int p = vb::InStr(modelReply, QStringLiteral("FIRMWARE REV. ")) + 14;
    const int dot = vb::InStr(p, modelReply, QStringLiteral("."));
    if (dot > 1) {
        const double code = double(vb::Asc(vb::Mid(modelReply, dot - 1, 1))) * 65536.0
            + vb::Val(vb::Mid(modelReply, dot + 1, 2)) * 256.0 + vb::Val(vb::Mid(modelReply, dot + 4, 2));
        return vb::CLng(code);
    }
    if (modelReply.contains(QLatin1String("FIRMWARE REV. B0")))
        return vb::Asc(QStringLiteral("B")) * 65536;
    return 0;
}

// ---------------------------------------------------------------- start-up

void frmZelvane::Form_Load()
{
    MainWindowSeams &seams = MainSeams();

    // 1. Command line and application mode.
    const QString cmd = m_commandLine.value_or(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    const bool atcStartup = !cmd.contains(QLatin1String("-i")) && mainIni("ATCMODE_Startup") == QLatin1String("1");
    ParseCommandLine(cmd, atcStartup, AppMode, InstanceNumber);
    // (Without "-i" the window keeps its own taskbar entry; every top-level
    // window has one here.)
    StatusTimeout->start(); // runs from the window's load

    // 2. Network station lists.
    call(seams.InitControlsList_SLAVE);
    call(seams.LoadIniVoskNET_SLAVE);

    // 3. Splash.
    if (AppMode != 2)
        call(seams.ShowSplash);

    // 4. The DF processor's serial link finds and opens its port.
    frmDFComm::instance();
    pumpOnce();

    // 5. The shared objects (each loads its stored settings).
    if (!m_atc)
        m_atc = std::make_unique<frmATC_Zelvane>();
    connect(m_atc->cmdSpeed, &QPushButton::clicked, this, [this] { cmdSpeed_Click(); });
    connect(m_atc->cmdGetStatus, &QPushButton::clicked, this, [this] { cmdGetStatus_Click(); });
    connect(m_atc->mnuFileExit, &QAction::triggered, this, [this] {
        if (!IsClosing)
            mnuFileExit_Click();
    });
    m_clsVYRState = std::make_unique<VYR7070State>();
    m_clsBrgDisplay = std::make_unique<BearingDisplay>();
    m_clsAntennaData = std::make_unique<AntennaData>();
    m_clsOpModeData = std::make_unique<OpModeData>();
    m_clsCmdQueue = std::make_unique<Queue>();
    m_clsCmdQueue->setMaxSize(20);
    m_clsCmdQueue->setUnique(true);
    fillBearingView();

    // 6. Centred on the work area unless placed from the settings.
    if (mainIni("CenterOnScreen") != QLatin1String("0")) {
        const QRect area = workAreaPixels();
        const QSize frame = frameGeometry().size();
        int left = x();
        if (AppMode != 2)
            left = (area.width() - frame.width()) / 2 + area.left();
        move(left, (area.height() - frame.height()) / 2 + area.top());
    }

    // 7. The receiver mode was chosen last.
    RadioOpModeChg->setText(QStringLiteral("1"));

    // 8. Device and panel.
    InitControls();

    // 9. Settings.
    Store::SetLoadTarget(this);
    Store::LoadSettings();

    // 10. Let the device and the windows settle.
    modUtility::Wait(0.5);

    // 11. Timers.
    if (!DemoMode)
        tmrCheckStatus->start();
    tmrCheckQueue->start();
    if (DemoMode) {
        tmrDemoUDP->start();
        tmrFFTupdate->start();
    }

    // 12.-14. Demo values, window layout of the mode, splash away.
    HandleDemoMode();
    call(seams.SetApplicationMode, AppMode);
    if (AppMode != 2)
        call(seams.UnloadSplash);

    // 15. Running; the first status read is due at once.
    pumpOnce();
    m_blnRunning = true;
    m_clsBrgDisplay->setLastStatus(0);

    // 16. Focus, logger, network link.
    call(seams.ParkFocus);
    call(seams.InitializeLogger);
    call(seams.InitializeIP_Remote);
}

void frmZelvane::fillBearingView()
{
    BearingDisplayView v;
    v.main = {lblBearing, lblMagnitude, lblVoltage, anggBrgDisplay, anggMeter};
    if (m_atc)
        v.atc = {m_atc->lblBearing, m_atc->lblMagnitude, m_atc->lblVoltage, m_atc->anggBrgDisplay, m_atc->anggMeter};
    v.CompassHead = CompassHead;
    v.CompassOn = CompassOn;
    for (int i = 0; i < 3; ++i)
        v.optCompass[size_t(i)] = optCompass.value(i);
    for (int i = 0; i < 2; ++i)
        v.optMeterType[size_t(i)] = optMeterType.value(i);
    v.m_blnNormBearingSpeed = &m_blnNormBearingSpeed;
    // The ATC mirrors and the logger are looked up at each bearing, so they
    // work from whenever their parts are in the program.
    v.ShowATCBearingText = [](float b) { call(MainSeams().ShowATCBearingText, b); };
    v.ShowATCBearingGauge = [](float b) { call(MainSeams().ShowATCBearingGauge, b); };
    v.SMeterValue = [](int value) { call(MainSeams().SMeterValue, value); };
    v.CorrectBearingOffset = [this](float b) {
        float r = b;
        CorrectBearingOffset(b, r);
        return r;
    };
    v.CorrectUserBearingOffset = [this](float b) {
        float r = b;
        CorrectUserBearingOffset(b, r);
        return r;
    };
    m_clsBrgDisplay->setView(v);
}

void frmZelvane::QueryModelInfoFromHardware_IsSuccessful(bool &result)
{
    m_clsVYRState->setOutputOn(false);
    QString model;
    bool success = false;
    m_clsVYRState->GetModelInfo(model, success);

    m_lngVYR_Revision = FirmwareRevisionCode(model);

    result = false;
    if (model.contains(QLatin1String("VYR-7070B"))) {
        IsVYR7070B = true;
        result = true;
    } else if (model.contains(QLatin1String("VYR-7000B"))) {
        IsVYR7070B = false;
        result = true;
    }
}

void frmZelvane::InitControls()
{
    // 1. Ask for the model until it answers, or the operator chooses.
    int unreadable = 0;
    do {
        bool ok = false;
        QueryModelInfoFromHardware_IsSuccessful(ok);
        if (ok && m_lngVYR_Revision == 0 && ++unreadable < UnreadableFirmwareTries)
            continue; // a known model with a firmware text we cannot read: ask again
        if (!ok || m_lngVYR_Revision == 0) {
            unreadable = 0;
            if (!ok)
                IsVYR7070B = true;
            EnableDemoMode::QueryDemoMode(this);
            if (DemoMode)
                m_lngVYR_Revision = 0x5A0000;
        }
    } while (m_lngVYR_Revision == 0 && !DemoMode);

    // 2. The attenuator box is never offered.
    VideoGain->setVisible(false);
    m_atc->VideoGain->setVisible(false);

    // 3. Captions.
    const QString model = IsVYR7070B ? QStringLiteral("VYR-7070B") : QStringLiteral("VYR-7000B");
    setWindowTitle(windowTitle().replace(QLatin1String("MODEL"), model));
    m_atc->setWindowTitle(m_atc->windowTitle().replace(QLatin1String("MODEL"), model));
    if (AppMode == 2) {
        const QString title = QStringLiteral("REZurodedu - Site: ") + MyStationName + QStringLiteral(" (")
            + vb::Format(MyStationID, QStringLiteral("000")) + QStringLiteral(")");
        setWindowTitle(title);
        call(MainSeams().SetTaskbarButtonCaption, title);
    }

    // 4. Bearing output stopped in mode 0 until the settings follow; the
    // antenna asked for unless switched off.
    if (!DemoMode) {
        m_clsVYRState->setOutputOn(true);
        m_clsVYRState->setOutputOn(false);
        m_clsVYRState->setDFMode(0);
        qint32 antChk = -9999;
        modUtility::GetRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, QStringLiteral("AntChk"), antChk);
        if (antChk != 0) {
            QString name;
            int count = 0;
            QStringList bands;
            m_clsVYRState->GetAntBands(name, count, bands);
            if (name != QLatin1String("UNKANT"))
                m_clsAntennaData->SetKnownData(name, count, bands);
        }
    }

    // 5. Video gain.
    if (CodeChange::setValue(hsbVidGain, 8))
        hsbVidGain_Change();
    atcQuiet([](frmATC_Zelvane &a) { CodeChange::setValue(a.hsbVidGain, 8); });

    // 6. From here on a failing statement is skipped.
    const char *place = "'InitControls' of Form 'frmZelvane'";

    // 7. Antenna lists.
    skipOnError(place, [&] { FillAntTypeList(); });

    // 8. Operating modes and IF bandwidth.
    skipOnError(place, [&] {
        QStringList names;
        for (int i = 0; i < m_clsOpModeData->OpModeCount(); ++i)
            names << m_clsOpModeData->OpModeName(i);
        CodeChange::fillList(cboOpMode, names);
    });
    int bw = 0;
    skipOnError(place, [&] { bw = m_clsVYRState->IFBandwidth(); });
    skipOnError(place, [&] {
        if (CodeChange::setListIndex(cboOpMode, m_clsOpModeData->SelOpMode()))
            cboOpMode_Click();
    });
    skipOnError(place, [&] {
        if (!optBandwidth.contains(bw))
            throw vb::VbError(340, "Control array element does not exist");
        if (CodeChange::setChecked(optBandwidth.value(bw), true))
            optBandwidth_Click(bw);
    });
    skipOnError(place, [&] { pumpOnce(); });
    skipOnError(place, [&] { Store::LoadIFSignalInterface(); });
    skipOnError(place, [&] { modUtility::LoadIFBandwidthOptions(); });

    // 9. Video attenuator.
    skipOnError(place, [&] {
        if (CodeChange::setChecked(VideoGain, 1 - m_clsVYRState->VideoGain() != 0))
            VideoGain_Click();
    });
    skipOnError(place, [&] {
        const bool on = VideoGain->isChecked();
        atcQuiet([on](frmATC_Zelvane &a) { CodeChange::setChecked(a.VideoGain, on); });
    });

    // 10. Track and hold.
    skipOnError(place, [&] {
        const int t = m_clsVYRState->TrackHold();
        if (!optTrackHold.contains(t))
            throw vb::VbError(340, "Control array element does not exist");
        if (CodeChange::setChecked(optTrackHold.value(t), true))
            optTrackHold_Click(t);
        atcQuiet([t](frmATC_Zelvane &a) { CodeChange::setChecked(a.optTrackHold.value(t), true); });
    });

    // 11. Bearing offset.
    skipOnError(place, [&] {
        int o = m_clsVYRState->BrgOffset();
        if (o > 1800)
            o -= 3600;
        m_intBrgOffset = o;
        lblBearingOffset->setText(offsetCaption(o));
        call(MainSeams().SetBearingOffsetUpDown, o);
    });

    // 12. Antenna orientation.
    skipOnError(place, [&] {
        const int a = m_clsBrgDisplay->AntOrient();
        if (a == 2 || a == 3 || a == 0 || a == 1)
            for (QRadioButton *b : std::as_const(optAntOrient))
                b->setEnabled(a >= 2);
        const int index = a & 1;
        if (CodeChange::setChecked(optAntOrient.value(index), true))
            optAntOrient_Click(index);
    });

    // 13. Compass.
    skipOnError(place, [&] {
        const int c = m_clsBrgDisplay->Compass();
        for (QRadioButton *b : std::as_const(optCompass))
            b->setEnabled(c >= 4 && c <= 6);
        const int index = c & 3;
        if (!optCompass.contains(index))
            throw vb::VbError(340, "Control array element does not exist");
        if (CodeChange::setChecked(optCompass.value(index), true))
            optCompass_Click(index);
    });

    // 14. Gauge face.
    skipOnError(place, [&] { setDialFaceFromCompass(); });

    // 15. Averaging time.
    skipOnError(place, [&] {
        m_intAveTime = m_clsBrgDisplay->Interval();
        lblAvg->setText(averagingCaption(m_intAveTime));
    });

    // 16. Meter.
    skipOnError(place, [&] {
        const int m = m_clsVYRState->MeterType();
        if (!optMeterType.contains(m))
            throw vb::VbError(340, "Control array element does not exist");
        if (CodeChange::setChecked(optMeterType.value(m), true))
            optMeterType_Click(m);
        const double needle = m != 0 ? 5 : 0;
        anggMeter->setValue(needle);
        m_atc->anggMeter->setValue(needle);
    });
}

void frmZelvane::FillAntTypeList()
{
    const int band = m_clsAntennaData->SelBandIndex();
    QStringList models;
    for (int i = 0; i < m_clsAntennaData->ModelCount(); ++i)
        models << m_clsAntennaData->ModelName(i);
    CodeChange::fillList(cboAntType, models);
    SuppressCtlEvents = true;
    if (CodeChange::setListIndex(cboAntType, m_clsAntennaData->SelAntIndex()))
        cboAntType_Click();
    SuppressCtlEvents = false;
    if (CodeChange::setListIndex(cboAntBand, band))
        cboAntBand_Click();
}

void frmZelvane::Form_Activate()
{
    if (DemoMode) {
        SetStatusLight(0xFF00);
        return;
    }
    if (tmrCheckStatus->isActive())
        tmrCheckStatus_Timer();
}

void frmZelvane::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// ---------------------------------------------------------------- closing

void frmZelvane::parkBeyondWorkArea()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    const QRect area = workAreaPixels();
    move(area.left() + area.width(), y());
    AlwaysOnTopModule::SetAlwaysOnTop(this, false);
    call(MainSeams().HideStreamEncoder);
    mnuStreamingMonitor->setChecked(false);
}

void frmZelvane::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode);
    if (AppMode != 2)
        return;
    parkBeyondWorkArea();
    Cancel = 1;
}

void frmZelvane::closeEvent(QCloseEvent *event)
{
    int cancel = 0;
    Form_QueryUnload(cancel, 0);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload(0);
}

void frmZelvane::mnuFileExit_Click()
{
    if (AppMode != 2)
        Form_Unload(0);
    else
        parkBeyondWorkArea();
}

void frmZelvane::butServiceModeShow_Click()
{
    if (AppMode != 2)
        return;
    showNormal();
    const QRect area = workAreaPixels();
    move((area.width() - frameGeometry().width()) / 2 + area.left(), y());
}

QList<QPair<QString, QString>> frmZelvane::ReceiverPresets() const
{
    using Utilities::FormatDot;
    const auto index = [](const QComboBox *box) { return QString::number(box->currentIndex()); };
    return {
        {QStringLiteral("RXinUse"), QString::number(CurRX)},
        {QStringLiteral("RXFrequency"), FormatDot(CurF, QStringLiteral("0000.0000000"))},
        {QStringLiteral("MemCh"), FormatDot(vb::Val(MemCh->text()), QStringLiteral("000"))},
        {QStringLiteral("VFOMode"), VFOEnabled.value(0)->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("MemBankinUse"), index(MemBankCombo)},
        {QStringLiteral("VolPreset"), FormatDot(VolSlider->value(), QStringLiteral("000"))},
        {QStringLiteral("SQLPreset"), FormatDot(SQLSlider->value(), QStringLiteral("000"))},
        {QStringLiteral("AttPreset"), index(AttCombo)},
        {QStringLiteral("TuneIncPreset"), index(TuneIncCombo)},
        {QStringLiteral("RadioOpModePreset"), index(RadioOpMode)},
    };
}

void frmZelvane::Form_Unload(int Cancel)
{
    Q_UNUSED(Cancel);
    if (IsClosing)
        return;
    // Each step is guarded on its own: whatever fails, the presets are still
    // saved and the receiver still switched off.
    const char *place = "'Form_Unload' of Form 'frmZelvane'";
    const auto step = [&](int n, auto &&body) {
        skipOnError(place, [&] {
            if (UnloadProbe)
                UnloadProbe(n);
            body();
        });
    };

    step(1, [&] {
        IsClosing = true;
        if (m_clsCmdQueue)
            m_clsCmdQueue->Clear();
        m_blnRunning = false;
    });
    IsClosing = true;
    m_blnRunning = false;

    step(2, [&] {
        // Let what is under way finish: 5 s, or once more than 1 s has
        // passed, more than 80000 passes.
        platform::Clock &clk = platform::clock();
        const qint64 start = clk.monotonicMs();
        long passes = 0;
        for (;;) {
            clk.sleepMs(10);
            pumpOnce();
            ++passes;
            const qint64 elapsed = clk.monotonicMs() - start;
            if (elapsed >= 5000 || (elapsed > 1000 && passes > 80000))
                break;
        }
    });

    step(3, [&] {
        if (m_clsCmdQueue)
            m_clsCmdQueue->Clear();
        tmrCheckStatus->stop();
        tmrCheckQueue->stop();
    });

    step(4, [&] {
        m_clsCmdQueue.reset();
        m_clsAntennaData.reset();
        m_clsOpModeData.reset();
        m_clsVYRState.reset();
        m_clsBrgDisplay.reset();
    });

    step(5, [&] {
        for (const auto &preset : ReceiverPresets())
            skipOnError(place, [&] { Store::WriteINI(Store::MainSettingsFile, preset.first, preset.second); });
    });

    step(6, [&] {
        const MainWindowSeams &seams = MainSeams();
        if (RadioOn && seams.ReceiverPortOpen && seams.ReceiverPortOpen()) {
            const RadioDef &rx = Radio().at(size_t(CurRX));
            call(seams.WriteReceiverPort, rx.TurnOff + rx.Delimiter);
        }
    });

    step(7, [&] { Store::UnloadForms(objectName()); });
    step(8, [&] { call(MainSeams().EndCryptoSession); });

    if (EndProgram)
        EndProgram();
    else
        platform::EndProgram(0);
}

// ---------------------------------------------------------------- settings load target

QWidget *frmZelvane::windowOf(Window w) const
{
    return w == Window::Main ? const_cast<frmZelvane *>(this) : static_cast<QWidget *>(m_atc.get());
}

void frmZelvane::setSerialTimeOutInterval(qint32 ms) { SerialTimeOut->setInterval(qMax(0, ms)); }

void frmZelvane::setReceiverListEntry(int index, const QString &name)
{
    while (RXCombo->count() <= index)
        CodeChange::addEntry(RXCombo, QString());
    RXCombo->setItemText(index, name);
}

QString frmZelvane::ifBandwidthOptionCaption(int k) const
{
    return optBandwidth.contains(k) ? optBandwidth.value(k)->text() : QString();
}

void frmZelvane::setIFBandwidthOptionCaption(int k, const QString &caption)
{
    if (optBandwidth.contains(k))
        optBandwidth.value(k)->setText(caption);
}

void frmZelvane::setIFBandwidthOptionEnabled(int k, bool enabled)
{
    if (optBandwidth.contains(k))
        optBandwidth.value(k)->setEnabled(enabled);
}

void frmZelvane::clearAttenuatorList() { CodeChange::clearList(AttCombo); }
void frmZelvane::addAttenuatorEntry(const QString &text) { CodeChange::addEntry(AttCombo, text); }
void frmZelvane::clearTuneIncList() { CodeChange::clearList(TuneIncCombo); }
void frmZelvane::addTuneIncEntry(const QString &text) { CodeChange::addEntry(TuneIncCombo, text); }
void frmZelvane::clearReceiverModeList() { CodeChange::clearList(RadioOpMode); }
void frmZelvane::addReceiverModeEntry(const QString &text) { CodeChange::addEntry(RadioOpMode, text); }

void frmZelvane::setMemBankListEntry(int bank, const QString &name)
{
    while (MemBankCombo->count() <= bank)
        CodeChange::addEntry(MemBankCombo, QString());
    MemBankCombo->setItemText(bank, name);
}

void frmZelvane::initRadio() { call(MainSeams().InitRadio); }

void frmZelvane::setCurrentFreq(double mhz)
{
    if (MainSeams().SetCurrentFreq)
        MainSeams().SetCurrentFreq(mhz);
    else
        CurF = mhz;
}

void frmZelvane::setFrequencyLabel(const QString &text) { RXFreq->setText(text); }
void frmZelvane::sendFineTune() { cmdFineTune(); }
void frmZelvane::setChannelLabel(const QString &text) { MemCh->setText(text); }

void frmZelvane::selectMemBank(int index)
{
    if (CodeChange::setListIndex(MemBankCombo, index))
        MemBankCombo_Click();
}

void frmZelvane::selectFrequencyOrChannelMode(int index)
{
    CodeChange::setChecked(VFOEnabled.value(index), true);
    VFOEnabled_Click(index);
}

void frmZelvane::freqCmd(double mhz, bool doSet) { call(MainSeams().FreqCmd, mhz, doSet); }

void frmZelvane::setSquelchSliders(int value)
{
    CodeChange::setValue(SQLSlider, value);
    if (m_atc)
        CodeChange::setValue(m_atc->SQLSlider, value);
}

void frmZelvane::setVolumeSliders(int value)
{
    CodeChange::setValue(VolSlider, value);
    if (m_atc)
        CodeChange::setValue(m_atc->VolSlider, value);
}

void frmZelvane::runSquelchSliderChange() { SQLSlider_Change(); }
void frmZelvane::runVolumeSliderChange() { VolSlider_Change(); }

void frmZelvane::selectAttenuator(int index)
{
    if (CodeChange::setListIndex(AttCombo, index))
        AttCombo_Click();
}

void frmZelvane::runAttenuatorClick() { AttCombo_Click(); }

void frmZelvane::selectReceiverMode(int index)
{
    if (CodeChange::setListIndex(RadioOpMode, index))
        RadioOpMode_Click();
}

void frmZelvane::updateReceiverModeChangeLabel() { RadioOpModeChg->setText(QStringLiteral("1")); }
void frmZelvane::runReceiverModeClick() { RadioOpMode_Click(); }

void frmZelvane::selectReceiver(int index)
{
    if (CodeChange::setListIndex(RXCombo, index))
        RXCombo_Click();
}

void frmZelvane::selectTuneInc(int index)
{
    if (CodeChange::setListIndex(TuneIncCombo, index))
        TuneIncCombo_Click();
}

void frmZelvane::runTuneIncClick() { TuneIncCombo_Click(); }
void frmZelvane::setNormBearingSpeedDefault(bool on) { NormBearingSpeedDefault = on; }
void frmZelvane::setNormBearingSpeed(bool on) { m_blnNormBearingSpeed = on; }

void frmZelvane::hideSpeedButtons()
{
    cmdSpeed->setVisible(false);
    if (m_atc)
        m_atc->cmdSpeed->setVisible(false);
}

void frmZelvane::setSpeedButtonsText(const QString &caption, const QString &toolTip)
{
    cmdSpeed->setText(caption);
    cmdSpeed->setToolTip(toolTip);
    if (m_atc) {
        m_atc->cmdSpeed->setText(caption);
        m_atc->cmdSpeed->setToolTip(toolTip);
    }
}

void frmZelvane::setOperatingModesMenuVisible(bool visible) { mnuConfigOpModes->setVisible(visible); }
void frmZelvane::setNetDecimationFactor(int n) { Net::NetDecimationFactor = n; }

// A timer runs while it is enabled and its interval is not 0.
void frmZelvane::setStayAliveTimerEnabled(bool enabled)
{
    m_stayAliveEnabled = enabled;
    if (enabled && UDP_StayAlive->interval() > 0)
        UDP_StayAlive->start();
    else
        UDP_StayAlive->stop();
}

void frmZelvane::setStayAliveTimerInterval(qint32 ms)
{
    UDP_StayAlive->setInterval(qMax(0, ms));
    setStayAliveTimerEnabled(m_stayAliveEnabled);
}

QStringList frmZelvane::captureDeviceNames()
{
    return MainSeams().CaptureDeviceNames ? MainSeams().CaptureDeviceNames() : QStringList();
}

void frmZelvane::setCaptureDeviceList(const QStringList &names) { call(MainSeams().SetCaptureDeviceList, names); }
void frmZelvane::selectCaptureDevice(int index) { call(MainSeams().SelectCaptureDevice, index); }
void frmZelvane::handCaptureDeviceToWaveIn() { call(MainSeams().HandCaptureDeviceToWaveIn); }
void frmZelvane::loadATCModeSettings() { call(MainSeams().LoadATCModeSettings); }

QRect frmZelvane::workAreaTwips() const
{
    const QRect a = workAreaPixels();
    const auto twips = [](int pixels) { return int(platform::pixelsToTwips(pixels)); };
    return QRect(twips(a.left()), twips(a.top()), twips(a.width()), twips(a.height()));
}

int frmZelvane::nonClientHeightPixels(Window w) const
{
    const QWidget *win = windowOf(w);
    return win ? Utilities::GetNonClientHeight(win) : 0;
}

void frmZelvane::setWindowNormal(Window w)
{
    if (QWidget *win = windowOf(w))
        win->setWindowState(win->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void frmZelvane::setWindowTopmost(Window w, bool on)
{
    if (QWidget *win = windowOf(w))
        AlwaysOnTopModule::SetAlwaysOnTop(win, on);
}

void frmZelvane::hideWindow(Window w)
{
    if (QWidget *win = windowOf(w))
        win->hide();
}

void frmZelvane::setWindowTop(Window w, double twips)
{
    if (QWidget *win = windowOf(w))
        win->move(win->frameGeometry().x(), platform::twipsToPixels(twips));
}

void frmZelvane::setWindowLeft(Window w, double twips)
{
    if (QWidget *win = windowOf(w))
        win->move(platform::twipsToPixels(twips), win->frameGeometry().y());
}

// Widths and heights in twips are those of the whole window, frame included.
// The main window is never made smaller than its panels need: narrower than
// the DF side (without receiver control) or the whole panel (with it), or
// lower than its contents; larger sizes are taken as given.
void frmZelvane::setWindowWidth(Window w, double twips)
{
    QWidget *win = windowOf(w);
    if (!win)
        return;
    const int frame = win->frameGeometry().width() - win->width();
    int client = platform::twipsToPixels(twips) - frame;
    if (w == Window::Main) {
        if (QLayout *l = m_content->layout())
            l->activate();
        const int dfSide = ReceiverPanel->mapTo(m_content, QPoint(0, 0)).x();
        client = qMax(client, RadioOn ? m_content->sizeHint().width() : dfSide);
    }
    win->resize(qMax(1, client), win->height());
}

void frmZelvane::setWindowHeight(Window w, double twips)
{
    QWidget *win = windowOf(w);
    if (!win)
        return;
    int client = platform::twipsToPixels(twips) - Utilities::GetNonClientHeight(win);
    if (w == Window::Main)
        client = qMax(client, m_content->sizeHint().height() + menuBar()->sizeHint().height());
    win->resize(win->width(), qMax(1, client));
}
