// The main window: construction, the wiring of its control events and the
// small state helpers the other parts of the window share. Layout, start-up,
// shutdown, the DF command path, the DF panel and the settings-load target
// each live in a source file of their own (frmZelvane*.cpp).
#include "ui/main/frmZelvane.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "platform/MessageBox.h"
#include "platform/StatusLight.h"
#include "platform/WorkArea.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/StatusLine.h"
#include "settings/Store.h"
#include "ui/main/ClipHost.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/TwinControls.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmLogger.h"
#include "ui/main/frmAboutHardware.h"
#include "ui/main/frmMsgBoxNonModal.h"
#include "ui/main/frmShowTaskbarBut.h"
#include "ui/main/frmSplash.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace zelvane;

namespace {
// current() returns this pointer. It is set at the end of construction and cleared by the
// destructor only if it still points to that window.
frmZelvane *g_current = nullptr;
} // namespace

using namespace ControlFactory;

// ---------------------------------------------------------------- construction and layout

frmZelvane *frmZelvane::current() { return g_current; }

// These references bind to members of MainState(), so writes through them change the state the
// device classes and the bearing display see; a reference can only be bound here, in the
// initializer list.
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
    // The row is kept so leastWidth can measure its first item, the DF column.
    m_panels = top;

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
    // With the stretch at the end, extra width goes to empty space, and the DF column and receiver
    // panel keep their hinted widths, which leastWidth depends on.
    top->addStretch(1);

    // Status line across the bottom.
    auto *bottom = new QHBoxLayout;
    fraMessage = group(m_content, QStringLiteral("fraMessage"), QStringLiteral("User Message Box"));
    auto *msgLayout = new QHBoxLayout(fraMessage);
    msgLayout->setContentsMargins(6, 2, 6, 4);
    StatusDisp = TwinControls::statusDisplay(fraMessage, 13);
    StatusDisp->setMinimumHeight(24);
    StatusDisp->setMinimumWidth(StatusDispMinWidth);
    StatusDisp->setIndent(4);
    msgLayout->addWidget(StatusDisp, 3);
    txtStatus = named(new QLineEdit(QStringLiteral("Status > Running..."), fraMessage), QStringLiteral("txtStatus"));
    txtStatus->setMinimumWidth(TxtStatusMinWidth);
    msgLayout->addWidget(txtStatus, 2);
    bottom->addWidget(fraMessage, 1);
    bottom->addStretch(0); // what a narrow window's status line leaves
    outer->addLayout(bottom);

    host->setContent(m_content);
    // A callback is used so the host asks again each time and the result follows RadioOn as it is
    // at that moment.
    host->setLeastWidth([this] { return leastWidth(); });

    buildMenus();
    buildTimers();
    buildNetworkLink();
    connect(txtStatus, &QLineEdit::textChanged, this, &frmZelvane::fitStatusLine);

    StatusLine::InstallMainWindow(StatusDisp, RXStatusLight, StatusTimeout);
    // The starting height is the content's hint plus the menu bar, because the menu bar sits
    // outside the central widget.
    resize(m_content->sizeHint() + QSize(0, menuBar()->sizeHint().height()));

    // The receiver engine is made before the connects below; antRangeCheckHold and
    // setAntRangeCheckHold dereference it without a null check.
    m_rxControl = std::make_unique<RXControl>();
    connectControls();
    connectReceiverEngine();
    connectReceiverPanel();
    connectKeyboard();
    // current() returns the window only after all wiring is done.
    g_current = this;
    // The settings loads write into this window; warnings of the status line
    // go through the program-wide message box.
    Store::SetLoadTarget(this);
    StatusLine::SetProgramMessageBox(IPremoteSlave::MsgBoxEvent_SLAVE);
    frmDFComm::setNonModalMessage(frmMsgBoxNonModal::ShowMessage);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &frmZelvane::noteActiveWindow);
    // The program's windows come up where the operator can see them whole.
    new platform::WorkAreaKeeper(this);
}

frmZelvane::~frmZelvane()
{
    // No key or focus event may reach the window while it is taken apart.
    delete m_keyboardWatch;
    if (&Store::LoadTarget() == this)
        Store::SetLoadTarget(nullptr);
    if (g_current == this)
        g_current = nullptr;
    // The network link is released before the device objects and the small windows go.
    releaseNetworkLink();
    // The shared objects go in the order the shutdown releases them.
    m_clsCmdQueue.reset();
    m_clsAntennaData.reset();
    m_clsOpModeData.reset();
    m_clsVYRState.reset();
    m_clsBrgDisplay.reset();
    m_atc.reset();
    // Once these are reset, hasDeviceObjects is false, so any control event still delivered is
    // dropped by the guards in connectControls and eventFilter.
    m_logger.reset();
    // The program's small windows end with it.
    frmDFComm::setNonModalMessage(nullptr);
    frmSplash::Unload();
    frmAboutHardware::Unload();
    frmMsgBoxNonModal::Unload();
    frmShowTaskbarBut::Unload();
    // The receiver engine goes last; nothing above it in the destructor reads it.
    m_rxControl.reset();
}

// ---------------------------------------------------------------- wiring

void frmZelvane::connectControls()
{
    // Control events reach the DF handlers only while the window's device
    // objects exist (from its load until its shutdown releases them).
    const auto loaded = [this] { return hasDeviceObjects(); };
    // Each connection goes through onEvent with its place name and the loaded check, so these
    // handlers run only while hasDeviceObjects holds.
    const auto on = [this, loaded](auto *sender, auto signal, const char *place, auto body) { onEvent(this, sender, signal, place, loaded, body); };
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
    // Each radio button connects toggled with its own map key. Only the button turning on calls
    // the handler: moving a group from index 1 to 2 toggles 1 off and 2 on, so the handler runs
    // once, as click(2).
    const auto options = [&](QMap<int, QRadioButton *> &group, const char *place, void (frmZelvane::*click)(int)) {
        for (auto it = group.cbegin(); it != group.cend(); ++it) {
            const int index = it.key();
            connect(it.value(), &QRadioButton::toggled, this, [this, place, click, index](bool checked) {
                // The device-object check is made at toggle time, not at connect time.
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
    on(tmrCheckDataRate, &QTimer::timeout, "tmrCheckDataRate_Timer", [this] { tmrCheckDataRate_Timer(); });
    on(StatusTimeout, &QTimer::timeout, "StatusTimeout_Timer", [this] { StatusTimeout_Timer(); });
    on(tmrDemoUDP, &QTimer::timeout, "tmrDemoUDP_Timer", [this] { tmrDemoUDP_Timer(); });
    on(tmrFFTupdate, &QTimer::timeout, "tmrFFTupdate_Timer", [this] { tmrFFTupdate_Timer(); });
    on(UDP_StayAlive, &QTimer::timeout, "UDP_StayAlive_Timer", [this] { UDP_StayAlive_Timer(); });
    // Exit, service mode, logger and trace have no device-object check, so they also work before
    // the load and after the shutdown's release.
    connect(mnuFileExit, &QAction::triggered, this, [this] { skipOnError("mnuFileExit_Click", [this] { mnuFileExit_Click(); }); });
    connectMenus();
    connect(butServiceModeShow, &QPushButton::clicked, this,
            [this] { skipOnError("butServiceModeShow_Click", [this] { butServiceModeShow_Click(); }); });
    connect(cmdLogger, &QPushButton::clicked, this, [this] { skipOnError("cmdLogger_Click", [this] { cmdLogger_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { skipOnError("Command2_Click", [this] { Command2_Click(); }); });

    // These filters send the controls' FocusIn events to eventFilter's first branch.
    cboAntBand->installEventFilter(this);
    cboOpMode->installEventFilter(this);
    for (QRadioButton *b : std::as_const(optBandwidth))
        b->installEventFilter(this);
}

bool frmZelvane::hasDeviceObjects() const
{
    // All five objects must exist; a single missing one counts as not loaded.
    return m_clsVYRState && m_clsBrgDisplay && m_clsAntennaData && m_clsOpModeData && m_clsCmdQueue;
}

bool frmZelvane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == cboAntBand)
            cboAntBand_GotFocus();
        else if (watched == cboOpMode)
            cboOpMode_GotFocus();
        else if (watched == RadioOpMode)
            RadioOpMode_GotFocus();
        else if (std::any_of(optBandwidth.cbegin(), optBandwidth.cend(), [watched](const QRadioButton *b) { return b == watched; }))
            RadioOpModeChg->setText(QStringLiteral("0")); // the DF side was chosen last
    } else if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Each step button gets its held code, for example ChUp gives 3; any other object gives 0.
        const int held = watched == VFOUp ? 1 : watched == VFODown ? 2 : watched == ChUp ? 3 : watched == ChDown ? 4 : 0;
        // Both the press and the release reach the step handler, so a hold starts on the press and
        // ends on the release.
        if (held != 0 && hasDeviceObjects()) {
            if (event->type() == QEvent::MouseButtonPress)
                skipOnError("StepButton_MouseDown", [&] { StepButton_MouseDown(held); });
            else
                skipOnError("StepButton_MouseUp", [&] { StepButton_MouseUp(held); });
        } else if (watched == txtStatus && event->type() == QEvent::MouseButtonPress) {
            // txtStatus reacts to the press, and unlike the step buttons it needs no device
            // objects.
            txtStatus_Click();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == MemBankText) {
        if (hasDeviceObjects())
            skipOnError("MemBankText_DblClick", [this] { MemBankText_DblClick(); });
        // Returning true, even without device objects, keeps the double click from QLineEdit, so
        // no word gets selected.
        return true;
    }
    // Every other event is passed on, including the step buttons' presses, so those buttons still
    // show as pressed.
    return QMainWindow::eventFilter(watched, event);
}

// Without receiver control the window may be as narrow as its DF side, the
// receiver panel cut off (each of its readouts shows whole or not at all);
// with it, the whole receiver panel shows.
int frmZelvane::leastWidth() const
{
    if (RadioOn)
        return m_content->sizeHint().width();
    // The DF side is laid out at its own width whatever the window's (the
    // panels' row ends in a stretch).
    return m_content->layout()->contentsMargins().left() + m_panels->itemAt(0)->sizeHint().width() + m_panels->spacing();
}

void frmZelvane::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The status line is fitted on every resize so it spans the visible part of the window.
    fitStatusLine();
}

void frmZelvane::atcQuiet(const std::function<void(frmATC_Zelvane &)> &change)
{
    // Without an ATC window the change is not run and the suppress flag is left as it was.
    if (!m_atc)
        return;
    // The flag is raised only for the duration of the change, so events from other controls are
    // not suppressed afterwards.
    SuppressCtlEvents = true;
    change(*m_atc);
    SuppressCtlEvents = false;
}

// Both accessors forward to the receiver engine's own flag; the window keeps no copy.
bool frmZelvane::antRangeCheckHold() const { return m_rxControl->AntRangeCheckHold; }

void frmZelvane::setAntRangeCheckHold(bool on) { m_rxControl->AntRangeCheckHold = on; }
