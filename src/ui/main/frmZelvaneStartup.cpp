// The main window's start-up, its device and panel set-up, the model query,
// activation, closing and the shutdown; and what the start-up settings load
// writes into the windows.
#include "ui/main/frmZelvane.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "net/Net.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "platform/WindowFunctions.h"
#include "settings/AlwaysOnTopModule.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "platform/Clock.h"
#include "platform/ProgramExit.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/EnableDemoMode.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

namespace {

// A model reply whose firmware text cannot be read is asked again this many
// times before the operator is offered the communication-error prompt.
constexpr int UnreadableFirmwareTries = 3;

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

// Runs one statement of a sequence that goes on past a failing statement; the
// failure goes to the error hook. The end of the program is no failure.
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
    MainWindowSeams &seams = MainSeams();

    // 1. Command line and application mode.
    const QString cmd = m_commandLineSet ? m_commandLine : QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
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
        lblBearingOffset->setText(QStringLiteral("Ofs ") + vb::Format(o / 10.0, QStringLiteral("+##0.0;-##0.0;0.0")));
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
    int c = 0;
    skipOnError(place, [&] {
        c = m_clsBrgDisplay->Compass();
        for (QRadioButton *b : std::as_const(optCompass))
            b->setEnabled(c >= 4 && c <= 6);
        const int index = c & 3;
        if (!optCompass.contains(index))
            throw vb::VbError(340, "Control array element does not exist");
        if (CodeChange::setChecked(optCompass.value(index), true))
            optCompass_Click(index);
    });

    // 14. Gauge face.
    skipOnError(place, [&] {
        anggBrgDisplay->setDialFace(m_clsBrgDisplay->RelMode() == 1 && (c & 3) <= 1 ? ImageBearingBackground180
                                                                                  : ImageBearingBackground360);
    });

    // 15. Averaging time.
    skipOnError(place, [&] {
        m_intAveTime = m_clsBrgDisplay->Interval();
        lblAvg->setText(QStringLiteral("Avg ") + vb::Format(m_intAveTime / 10.0, QStringLiteral("#0.0")));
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
    const double t = platform::TwipsPerPixel;
    return QRect(int(a.left() * t), int(a.top() * t), int(a.width() * t), int(a.height() * t));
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
