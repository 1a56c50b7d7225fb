// Start-up: the command line, the load sequence, the model query with the
// demo prompt, the DF controls' first fill and the activation.
#include "ui/main/frmZelvane.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "platform/WorkArea.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/BearingCorrection.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/EnableDemoMode.h"
#include "ui/main/Logger.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmLogger.h"
#include "ui/main/frmShowTaskbarBut.h"
#include "ui/main/frmSplash.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace zelvane;

namespace {

// The load's reads of the main settings file: a failure the settings store
// passes on (the file and its shadow unreadable, a value out of range) ends
// the program with the settings file's box and a failure status.
template <class F>
auto readingMainSettings(F &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        Store::ReportMainSettingsFailure();
    }
}

} // namespace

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
    // 1. Command line and application mode.
    const QString cmd = m_commandLine.value_or(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    const bool atcStartup = !cmd.contains(QLatin1String("-i"))
        && readingMainSettings([] { return mainIni("ATCMODE_Startup"); }) == QLatin1String("1");
    ParseCommandLine(cmd, atcStartup, AppMode, InstanceNumber);
    // (Without "-i" the window keeps its own taskbar entry; every top-level
    // window has one here.)
    StatusTimeout->start(); // runs from the window's load
    StatusTimer->start();   // so does the receiver status poll

    // 2. Network station lists.
    IPremoteSlave::link().InitControlsList_SLAVE();
    IPremoteSlave::link().LoadIniVoskNET_SLAVE();

    // 3. Splash.
    if (AppMode != 2)
        frmSplash::ShowWait();

    // 4. The DF processor's serial link finds and opens its port.
    frmDFComm::instance();
    pumpOnce();

    // 5. The shared objects (each loads its stored settings).
    if (!m_atc)
        m_atc = std::make_unique<frmATC_Zelvane>();
    m_clsVYRState = std::make_unique<VYR7070State>();
    m_rxControl->setDeviceState(m_clsVYRState.get());
    connectLostPorts();
    m_clsBrgDisplay = std::make_unique<BearingDisplay>();
    m_clsAntennaData = std::make_unique<AntennaData>();
    m_clsOpModeData = std::make_unique<OpModeData>();
    m_clsCmdQueue = std::make_unique<Queue>();
    m_clsCmdQueue->setMaxSize(20);
    m_clsCmdQueue->setUnique(true);
    fillBearingView();

    // 6. Centred on the work area unless placed from the settings.
    if (readingMainSettings([] { return mainIni("CenterOnScreen"); }) != QLatin1String("0")) {
        const QRect area = platform::workArea();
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
    readingMainSettings([] { Store::LoadSettings(); });

    // 10. Let the device and the windows settle.
    modUtility::Wait(0.5);

    // 11. Timers.
    if (!DemoMode) {
        tmrCheckStatus->start();
        tmrCheckDataRate->start();
    }
    tmrCheckQueue->start();
    if (DemoMode) {
        tmrDemoUDP->start();
        tmrFFTupdate->start();
    }

    // 12.-14. Demo values, window layout of the mode, splash away.
    HandleDemoMode();
    ApplicationMode::SetApplicationMode(AppMode);
    if (AppMode != 2)
        frmSplash::Unload();

    // 15. Running; the first status read is due at once.
    pumpOnce();
    m_blnRunning = true;
    m_clsBrgDisplay->setLastStatus(0);

    // 16. Focus, logger, network link.
    ApplicationMode::ParkFocus();
    loadLogger();
    m_logger->InitializeLogger();
    ListView_ConStatus->setVisible(AppMode == 2);
    IPremoteSlave::link().InitializeIP_Remote();
    // As the ATC display this window stays hidden and never becomes active:
    // the ATC window in its place is in use from here, so the start-up's end
    // is its activation (the first status read restarts the bearing output).
    if (AppMode == 1)
        m_activationDue = true;
    runDueActivation();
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
    v.ShowATCBearingText = ApplicationMode::ShowATCBearingText;
    v.ShowATCBearingGauge = ApplicationMode::ShowATCBearingGauge;
    v.SMeterValue = [](int value) { Logger::SMeterValue = value; };
    v.BearingValue = [](double value) { Logger::BearingValue = value; };
    v.MagnitudeValue = [](double value) { Logger::MagnitudeValue = value; };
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

bool frmZelvane::QueryModelUntilKnown()
{
    int unreadable = 0;
    bool answered = false;
    do {
        bool ok = false;
        QueryModelInfoFromHardware_IsSuccessful(ok);
        answered = ok && m_lngVYR_Revision != 0;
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
    return answered;
}

void frmZelvane::InitControls()
{
    // 1. Ask for the model until it answers, or the operator chooses.
    QueryModelUntilKnown();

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
        frmShowTaskbarBut::instance().setWindowTitle(title);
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
        emit BearingOffsetLoaded(o);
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

    // 15. Averaging time. The orientation above could not send it yet; the
    // processor takes it now as when the operator chooses it, after the
    // operating mode's integration time it overrides.
    skipOnError(place, [&] {
        m_intAveTime = m_clsBrgDisplay->Interval();
        lblAvg->setText(averagingCaption(m_intAveTime));
        SendAveraging();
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

void frmZelvane::noteActiveWindow(QWindow *now)
{
    // While another program has the focus there is no active window; coming
    // back continues from the window that was active before.
    if (!now || now == m_activeWindow)
        return;
    ActiveKind kind = ActiveKind::OtherWindow;
    if (now == windowHandle()) {
        kind = ActiveKind::ThisWindow;
    } else {
        const auto widgets = QApplication::topLevelWidgets();
        for (const QWidget *w : widgets)
            if (w->windowHandle() == now && qobject_cast<const QMessageBox *>(w))
                kind = ActiveKind::MessageBox;
    }
    // The window becomes the program's active window at its first showing
    // or coming from another of the program's windows; coming back from
    // another program or from a message box is no activation of it (each
    // would repeat the status check, and after a failed read-back the
    // closing warning box would start the next one).
    if (kind == ActiveKind::ThisWindow)
        m_activationDue = m_activeKind == ActiveKind::None || m_activeKind == ActiveKind::OtherWindow;
    m_activeWindow = now;
    m_activeKind = kind;
}

void frmZelvane::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // A mouse button or key released while another window has the focus is
    // never seen here: a held step ends when the window loses the
    // activation.
    if (!isActiveWindow()) {
        if (m_stepButtonHeld)
            StepButton_MouseUp(m_rxControl->HeldStepButton);
        releaseHeldKey();
        return;
    }
    noteActiveWindow(windowHandle());
    runDueActivation();
}

void frmZelvane::runDueActivation()
{
    // An activation while the window is still loading counts once the load
    // is complete, as the window only becomes the program's window then.
    if (!m_activationDue || !m_blnRunning)
        return;
    m_activationDue = false;
    Form_Activate();
}
