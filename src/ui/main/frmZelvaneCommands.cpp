// The DF command path of the main window: the busy flag, the queue of
// deferred actions and their replay, the completion with status read-back,
// status light and warning, the two timers that drive it, and the DF panel's
// buttons, lists, option groups, video gain, averaging and offsets.
#include "ui/main/frmZelvane.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/StatusLight.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QEvent>

namespace {

// Calls f with the forwarded arguments only when f tests true, so a seam left unset turns the call
// into a no-op; f's return value is dropped.
template <class F, class... A>
void call(const F &f, A &&...a)
{
    if (f)
        f(std::forward<A>(a)...);
}

// Control events run their handler; a run-time error in it goes to the error
// hook and the program goes on.
template <class F>
void handler(const char *place, F &&body)
{
    // ProgramEnded is rethrown so a program exit still unwinds past every handler. A VbError is
    // logged with its own number, and any other std::exception with number 0, both under the given
    // place name. Exceptions of other types are not caught here.
    try {
        body();
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const vb::VbError &e) {
        Store::LogError(e.number, QString::fromLatin1(e.what()), QString::fromLatin1(place));
    } catch (const std::exception &e) {
        Store::LogError(0, QString::fromLatin1(e.what()), QString::fromLatin1(place));
    }
}

// Fill colours for SetStatusLight: yellow while CompleteCommand reads the status back, then green
// or red by the result.
constexpr qint32 LightYellow = 0xFFFF;
constexpr qint32 LightGreen = 0xFF00;
constexpr qint32 LightRed = 0xFF;

// Action codes of the deferred-action queue.
enum ActionCode {
    // Codes are stored in m_clsCmdQueue and turned back into handler calls by ReplayAction. Values
    // 1, 4, 6 and 12 have no name here, and ReplayAction ignores any code it does not list.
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

// Compared verbatim with RXFreq's text in tmrCheckQueue_Timer to recognise a blank memory channel.
const QString BlankChannel = QStringLiteral("- - - -.- - - -");

} // namespace

// ---------------------------------------------------------------- wiring

void frmZelvane::connectControls()
{
    // Control events reach the DF handlers only while the window's device
    // objects exist (from its load until its shutdown releases them).
    const auto on = [this](auto *sender, auto signal, const char *place, auto body) {
        // The device-object test runs when the signal fires, not at connect time, so events during
        // load or after shutdown are dropped rather than queued.
        connect(sender, signal, this, [this, place, body] {
            if (hasDeviceObjects())
                handler(place, body);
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
    // Only the button that becomes checked calls click, with its map key as Index. The button
    // being unchecked also emits toggled(false), so without the checked test one switch would send
    // twice.
    const auto options = [&](QMap<int, QRadioButton *> &group, const char *place, void (frmZelvane::*click)(int)) {
        for (auto it = group.cbegin(); it != group.cend(); ++it) {
            const int index = it.key();
            connect(it.value(), &QRadioButton::toggled, this, [this, place, click, index](bool checked) {
                if (checked && hasDeviceObjects())
                    handler(place, [&] { (this->*click)(index); });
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
    // These two are not gated on hasDeviceObjects, so exit and service mode work before load and
    // after shutdown.
    connect(mnuFileExit, &QAction::triggered, this, [this] { handler("mnuFileExit_Click", [this] { mnuFileExit_Click(); }); });
    connect(butServiceModeShow, &QPushButton::clicked, this,
            [this] { handler("butServiceModeShow_Click", [this] { butServiceModeShow_Click(); }); });

    // Routes FocusIn on these controls to eventFilter, which records that the DF side was chosen
    // last or sets the antenna range hold.
    cboAntBand->installEventFilter(this);
    cboOpMode->installEventFilter(this);
    for (QRadioButton *b : std::as_const(optBandwidth))
        b->installEventFilter(this);
}

// True only when all five device objects exist; the DF handlers dereference them without further
// checks.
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
    // FocusIn is only observed, never consumed: every event still goes to the base filter.
    return QMainWindow::eventFilter(watched, event);
}

void frmZelvane::atcQuiet(const std::function<void(frmATC_Zelvane &)> &change)
{
    // With no ATC window the change is skipped. SuppressCtlEvents is set to false afterwards, not
    // restored to its earlier value.
    if (!m_atc)
        return;
    SuppressCtlEvents = true;
    change(*m_atc);
    SuppressCtlEvents = false;
}

bool frmZelvane::antRangeCheckHold() const
{
    // An installed seam overrides m_antRangeCheckHold; setAntRangeCheckHold below follows the same
    // choice, so both always use one store.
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

// Centres "WARNING" roughly over the message: a text of 20 characters gives 20 / 2 + 2 = 12
// leading blanks. Two carriage returns separate it from "Could not <text>.".
QString frmZelvane::WarningPrompt(const QString &text)
{
    const int blanks = vb::CLng(text.size() / 2.0 + 2);
    return QString(blanks, QLatin1Char(' ')) + QStringLiteral("WARNING") + QStringLiteral("\r\r") + QStringLiteral("Could not ") + text
        + QStringLiteral(".");
}

// Every device command ends here. While running and not closing, the status is read back, the
// light follows the result (always green in demo mode), and output is switched on again. The
// warning needs a failed read, no demo, a non-empty text, and either quiet false or a previous
// read that was OK. So a quiet periodic read warns on the first failure after success, then stays
// silent while failures continue.
void frmZelvane::CompleteCommand(const QString &text, bool quiet)
{
    if (!IsClosing && m_blnRunning) {
        SetStatusLight(LightYellow);
        const bool previousOK = m_blnLastStatusOK;
        m_blnLastStatusOK = m_clsVYRState->CheckStatus();
        SetStatusLight(m_blnLastStatusOK || DemoMode ? LightGreen : LightRed);
        // IsClosing is tested again after the read-back, before the output is switched on.
        if (!IsClosing)
            m_clsVYRState->setOutputOn(true);
        if (!m_blnLastStatusOK && !IsClosing && !DemoMode && !text.isEmpty() && !(quiet && !previousOK))
            IPremoteSlave::MsgBoxEvent_SLAVE(WarningPrompt(text), platform::vbOKOnly | platform::vbExclamation,
                                             QStringLiteral("Hardware Communication"));
    }
    // Cleared outside the if, so a command started while closing still frees the path for the
    // queue.
    m_blnCommandInProgress = false;
}

// The ATC window's light is kept identical when that window exists.
void frmZelvane::SetStatusLight(qint32 colour)
{
    picStatusLight->setFillColor(colour);
    if (m_atc)
        m_atc->picStatusLight->setFillColor(colour);
}

// Each case re-runs the handler, which reads its control's current state again. A replayed action
// therefore sends the latest setting, not the one in force when it was queued.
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

// Order per tick: antenna range follow (also in demo mode), then the early return, then fine tune
// follow, then at most one queued action.
void frmZelvane::tmrCheckQueue_Timer()
{
    // Keep the antenna band on the receiver frequency (not on a blank
    // memory channel).
    if (RadioOn && !antRangeCheckHold()) {
        // Blank only when VFO 0 is unticked and the label shows exactly the blank-channel text; in
        // that case the antenna range is left alone.
        const bool blankChannel = !VFOEnabled.value(0)->isChecked() && RXFreq->text() == BlankChannel;
        if (!blankChannel)
            call(MainSeams().CheckAntennaRange);
    }
    // Demo and pass-through send nothing to the processor, so fine tune and queued actions wait.
    if (DemoMode || PassThruActive)
        return;

    // Fine tune follows the receiver frequency. Both sides of the comparison
    // come from the current frequency itself (the label shows it rounded),
    // so an unchanged frequency sends nothing.
    const bool receiverFineTune = RadioOn && CurRX >= 0 && CurRX < RadioCount && Radio()[size_t(CurRX)].VYRFTOn;
    // With receiver fine tune on, the seam's value (100 without a seam) is compared with the last
    // value sent. With it off, a last value other than 100 triggers cmdFineTune.
    if (receiverFineTune) {
        const int ft = MainSeams().FTValue ? MainSeams().FTValue(CurF) : 100;
        if (ft != m_intFineTuneNow)
            cmdFineTune();
    } else if (m_intFineTuneNow != 100) {
        cmdFineTune();
    }

    // Only when no command runs, and only one action per tick. A null code means the queue gave
    // nothing.
    if (!m_blnCommandInProgress) {
        QVariant code;
        m_clsCmdQueue->Remove(code);
        if (!code.isNull())
            ReplayAction(code.toInt());
    }
}

// The data rate is checked on every tick. A status read starts only when the bearing display says
// it is due and no other command runs.
void frmZelvane::tmrCheckStatus_Timer()
{
    m_clsBrgDisplay->CheckDataRate();
    if (m_clsBrgDisplay->TimeForStatusUpdate() && !m_blnCommandInProgress) {
        SetBusy();
        // Without a Logging seam the read is quiet: repeated failures warn once. While logging,
        // every failed read warns.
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
    // Demo only. Unticked with slider 16 gives 68 / 72 × 1 ≈ 0.94; ticked with slider 8 gives 17 /
    // 72 × 0.5 ≈ 0.12.
    const double length = (68 - 51 * (VideoGain->isChecked() ? 1 : 0)) / 72.0 * (hsbVidGain->value() / 16.0);
    anggBrgDisplay->setMagnitude(length);
    if (m_atc)
        m_atc->anggBrgDisplay->setMagnitude(length);
}

void frmZelvane::cmdDFMode_Click()
{
    // The caption is the state: "Disabl&e" means DF is currently on, so this branch turns it on.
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
    // Both branches send through SendDFOperMode, so a busy path queues the change instead of
    // dropping it.
    SendDFOperMode();
}

void frmZelvane::SendDFOperMode()
{
    // The shared pattern: when busy, queue the code and return. The replay reads the caption
    // again, so only the latest state is sent.
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActDFOperMode);
        return;
    }
    SetBusy();
    if (!IsClosing)
        m_clsVYRState->setDFOperMode(cmdDFMode->text() == QLatin1String("Enabl&e") ? 1 : 0);
    CompleteCommand(QStringLiteral("confirm DF On/Off setting"), false);
}

void frmZelvane::cboAntBand_Click()
{
    const int index = cboAntBand->currentIndex();
    call(MainSeams().UpdateComboBoxListIndex, QStringLiteral("cboAntBand"));
    m_clsAntennaData->setSelBandIndex(index);
    // Message 19 is shown only for a user choice (not code-driven) made under the range hold, when
    // the band does not hold CurF. It is skipped without a FreqInAntBand seam.
    if (!SuppressCtlEvents && antRangeCheckHold() && MainSeams().FreqInAntBand && !MainSeams().FreqInAntBand(index, CurF))
        Utilities::ShowStatusMsg(19);
    // Cleared whether or not it was set, so one code-driven index change silences only this one
    // warning.
    SuppressCtlEvents = false;

    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActAntBand);
        return;
    }
    SetBusy();
    // Device band numbers start at 1: list index 0 is sent as 1.
    if (!IsClosing)
        m_clsVYRState->setAntBand(cboAntBand->currentIndex() + 1);
    CompleteCommand(QStringLiteral("confirm Antenna Band setting"), false);
}

// Once the user focuses the band list, tmrCheckQueue_Timer stops moving the band to follow the
// frequency.
void frmZelvane::cboAntBand_GotFocus() { setAntRangeCheckHold(true); }

void frmZelvane::cboAntType_Click()
{
    // Each step runs in its own handler, so a failing step is logged and the later ones still run.
    const char *place = "'cboAntType_Click' of Form 'frmZelvane'";
    const auto statement = [place](auto &&body) { handler(place, body); };
    statement([&] { call(MainSeams().UpdateComboBoxListIndex, QStringLiteral("cboAntType")); });
    statement([&] { m_clsAntennaData->setSelAntIndex(cboAntType->currentIndex()); });
    statement([&] {
        QStringList bands;
        for (int i = 0; i < m_clsAntennaData->BandCount(); ++i)
            bands << m_clsAntennaData->BandDescr(i);
        CodeChange::fillList(cboAntBand, bands);
    });
    statement([&] {
        // With the radio off the first band is selected and sent, but only if setListIndex returns
        // true. With the radio on, the band is chosen from the frequency instead.
        if (!RadioOn) {
            if (CodeChange::setListIndex(cboAntBand, 0))
                cboAntBand_Click();
        } else {
            call(MainSeams().CheckAntennaRange);
        }
    });
    statement([&] { m_clsAntennaData->setSelBandIndex(cboAntBand->currentIndex()); });
    // Fallback when no band is selected after the steps above.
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
    // Busy during the exchange so neither timer starts another. It is cleared directly, so there
    // is no status read-back or warning.
    SetBusy();
    QString name;
    int count = 0;
    QStringList bands;
    m_clsVYRState->GetAntBands(name, count, bands);
    m_blnCommandInProgress = false;

    // "UNKANT" marks an unknown antenna: the data is reset and the first antenna type is selected.
    if (name != QLatin1String("UNKANT")) {
        m_clsAntennaData->SetKnownData(name, count, bands);
    } else {
        m_clsAntennaData->setKnownData(false);
        m_clsAntennaData->InitData();
        m_clsAntennaData->setSelAntIndex(0);
    }
    m_clsAntennaData->setSelBandIndex(0);
    FillAntTypeList();
    if (!RadioOn) {
        if (CodeChange::setListIndex(cboAntBand, 0))
            cboAntBand_Click();
    } else {
        call(MainSeams().CheckAntennaRange);
    }
}

void frmZelvane::cboOpMode_Click()
{
    // The op-mode data follows the list even when the send is queued; the replay reads the index
    // again.
    const int m = cboOpMode->currentIndex();
    call(MainSeams().UpdateComboBoxListIndex, QStringLiteral("cboOpMode"));
    m_clsOpModeData->setSelOpMode(m);
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActOpMode);
    } else {
        SetBusy();
        if (!IsClosing) {
            // Three settings go as one command with a single read-back and warning.
            m_clsVYRState->setDFMode(m);
            m_clsVYRState->setAxisTones(m_clsOpModeData->AxisTones(m));
            m_clsVYRState->setIntegTime(m_clsOpModeData->IntegTime(m));
        }
        CompleteCommand(QStringLiteral("confirm Operating Mode settings"), false);
    }
    // "0" records that the DF side was chosen last; focus is returned only while the window is
    // visible.
    if (RadioOpModeChg->text() == QLatin1String("0") && isVisible())
        cboOpMode->setFocus();
}

void frmZelvane::cboOpMode_GotFocus() { RadioOpModeChg->setText(QStringLiteral("0")); }

void frmZelvane::cmdFreeze_Click()
{
    // Only display updating toggles; nothing is sent to the device.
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
    // "No&rm" is shown while slow bearing speed is active (m_blnNormBearingSpeed false).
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

// A manual read is never quiet, so every failure warns.
void frmZelvane::cmdGetStatus_Click()
{
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActStatus);
        return;
    }
    SetBusy();
    CompleteCommand(QStringLiteral("read VYR-7070 status"), false);
}

void frmZelvane::cmdFineTune()
{
    // Taken before the busy test: a queued fine tune sends the value of the
    // frequency at its replay.
    m_intFineTuneNow = MainSeams().FTValue ? MainSeams().FTValue(CurF) : 100;
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActFineTune);
        return;
    }
    SetBusy();
    if (!IsClosing)
        m_clsVYRState->setFineTune(m_intFineTuneNow);
    CompleteCommand(QStringLiteral("confirm Fine Tune setting"), false);
}

// ---------------------------------------------------------------- option groups

void frmZelvane::optBandwidth_Click(int Index)
{
    // Index comes from the toggled button. A queued replay instead passes the index of whichever
    // button is checked at replay time.
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActBandwidth);
        return;
    }
    SetBusy();
    if (!IsClosing)
        m_clsVYRState->setIFBandwidth(Index);
    CompleteCommand(QStringLiteral("confirm IF Bandwidth setting"), false);
}

void frmZelvane::optTrackHold_Click(int Index)
{
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActTrackHold);
        return;
    }
    // The ATC window is mirrored only when the command is sent now, not when it is queued.
    atcQuiet([Index](frmATC_Zelvane &a) { CodeChange::setChecked(a.optTrackHold.value(Index), true); });
    SetBusy();
    if (!IsClosing)
        m_clsVYRState->setTrackHold(Index);
    CompleteCommand(QStringLiteral("confirm Track & Hold setting"), false);
}

void frmZelvane::hsbVidGain_Change()
{
    const int value = hsbVidGain->value();
    // Demo mode sends nothing: only the local vector length and the ATC slider follow.
    if (DemoMode) {
        showDemoVectorLength();
        atcQuiet([value](frmATC_Zelvane &a) { CodeChange::setValue(a.hsbVidGain, value); });
        return;
    }
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActVideoGain);
        return;
    }
    atcQuiet([value](frmATC_Zelvane &a) { CodeChange::setValue(a.hsbVidGain, value); });
    SetBusy();
    if (!IsClosing)
        m_clsVYRState->setVideoSliderGain(value);
    CompleteCommand(QStringLiteral("confirm Video Gain setting"), false);
}

void frmZelvane::VideoGain_Click()
{
    // Ticked sends 0 and unticked sends 1. In demo mode the magnitude label shows 17 or 68
    // respectively.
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
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActVideoAtten);
        return;
    }
    atcQuiet([ticked](frmATC_Zelvane &a) { CodeChange::setChecked(a.VideoGain, ticked); });
    SetBusy();
    if (!IsClosing)
        m_clsVYRState->setVideoGain(ticked ? 0 : 1);
    CompleteCommand(QStringLiteral("confirm Video Attenuator Low/High Gain setting"), false);
}

// Sent directly, with no busy test, queue or read-back. The demo needle is 7.5, 5.0 and 2.5 for
// Index 0, 1 and 2.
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
    // A 180-degree dial only in relative mode 1 with compass low bits 0 or 1; every other case
    // uses the 360-degree face.
    anggBrgDisplay->setDialFace(m_clsBrgDisplay->RelMode() == 1 && (m_clsBrgDisplay->Compass() & 3) <= 1 ? ImageBearingBackground180
                                                                                                          : ImageBearingBackground360);
}

QString frmZelvane::bearingLabelText(double b) const
{
    // A signed relative bearing: 270 becomes −90 and shows "-90.0"; 45 shows "+45.0".
    if (m_clsBrgDisplay->RelMode() == 1 && (m_clsBrgDisplay->Compass() & 3) == 0) {
        if (b > 180)
            b -= 360;
        return vb::Format(b, QStringLiteral("+##0.0;-##0.0"));
    }
    return vb::Format(b, QStringLiteral("##0.0"));
}

void frmZelvane::optCompass_Click(int Index)
{
    // Set only when every compass button is enabled. Index 0 stores 4, whose low two bits are 0.
    bool allEnabled = true;
    for (QRadioButton *b : std::as_const(optCompass))
        allEnabled = allEnabled && b->isEnabled();
    if (allEnabled) {
        m_clsBrgDisplay->setCompass(Index + 4);
        setDialFaceFromCompass();
    }
    if (DemoMode) {
        const float b = float(anggBrgDisplay->value());
        call(MainSeams().ShowATCBearingGauge, b);
        call(MainSeams().ShowATCBearingText, b);
        lblBearing->setText(bearingLabelText(b));
    }
}

void frmZelvane::optAntOrient_Click(int Index)
{
    if (DemoMode) {
        // Demo bearing: Index 0 gives 45, Index 1 gives 315.
        const double b = Index * 270 + 45;
        anggBrgDisplay->setValue(b);
        call(MainSeams().ShowATCBearingGauge, float(b));
        call(MainSeams().ShowATCBearingText, float(b));
        lblBearing->setText(bearingLabelText(b));
    }
    bool bothEnabled = true;
    for (QRadioButton *b : std::as_const(optAntOrient))
        bothEnabled = bothEnabled && b->isEnabled();
    // Stored as Index + 2, and only when both orientation buttons are enabled.
    if (bothEnabled)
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
    // Values 1 to 4 are ignored entirely, with no label change. 0 shows "Avg 0.0" and means off; 5
    // shows "Avg 0.5" and means on.
    const int v = m_intAveTime;
    if (v > 0 && v < 5)
        return;
    lblAvg->setText(QStringLiteral("Avg ") + vb::Format(v / 10.0, QStringLiteral("#0.0")));
    m_clsBrgDisplay->setInterval(v);
    const bool on = v >= 1;
    // The device is told only when the on/off state changes; the interval itself stays local.
    if (m_clsVYRState->Averaging() == on)
        return;
    if (m_blnCommandInProgress) {
        m_clsCmdQueue->Add(ActAveraging);
        return;
    }
    SetBusy();
    if (!IsClosing)
        m_clsVYRState->setAveraging(on);
    // Empty text: a failed read-back turns the light red but shows no warning.
    CompleteCommand(QString(), false);
}

void frmZelvane::BrgOffsetChange(int &new_up_down_value)
{
    m_intBrgOffset = new_up_down_value;
    SendBearingOffset();
}

void frmZelvane::SendBearingOffset()
{
    lblBearingOffset->setText(QStringLiteral("Ofs ") + vb::Format(m_intBrgOffset / 10.0, QStringLiteral("+##0.0;-##0.0;0.0")));
    // Tenths of a degree: up to 1800 is sent as is; 2700 is sent as −900.
    m_clsVYRState->setBrgOffset(m_intBrgOffset <= 1800 ? m_intBrgOffset : m_intBrgOffset - 3600);
}

namespace {
// offset (tenths of a degree) + bearing, at one decimal place, in 0..359.9.
float offsetBearing(double offsetTenths, float bearing)
{
    // Rounds to one decimal by formatting to "000.0" and parsing back. Wrapping is done at that
    // precision: offset 50 with bearing 357.3 gives 362.3, then 2.3; offset −100 with 5.0 gives
    // 355.0.
    const auto oneDecimal = [](float v) { return float(vb::Val(Utilities::FormatDot(v, QStringLiteral("000.0")))); };
    float b = float(offsetTenths / 10.0 + bearing);
    b = oneDecimal(b);
    if (b > 359.9f)
        b -= 360;
    if (b < 0)
        b += 360;
    return oneDecimal(b);
}
} // namespace

void frmZelvane::CorrectBearingOffset(float bearing, float &result)
{
    // The band offset is stored as text and parsed with Val; it is in tenths of a degree.
    result = offsetBearing(vb::Val(m_clsAntennaData->BandOffset(cboAntBand->currentIndex())), bearing);
}

void frmZelvane::CorrectUserBearingOffset(float bearing, float &result)
{
    result = offsetBearing(m_clsVYRState->BrgOffset(), bearing);
}

// ---------------------------------------------------------------- other panels

void frmZelvane::HandleDemoMode() { call(MainSeams().HandleDemoMode); }
// These forward to seams and do nothing when the seam is unset.
void frmZelvane::RadioOpMode_Click() { call(MainSeams().RadioOpMode_Click); }
void frmZelvane::AttCombo_Click() { call(MainSeams().AttCombo_Click); }
void frmZelvane::SQLSlider_Change() { call(MainSeams().SQLSlider_Change); }
void frmZelvane::VolSlider_Change() { call(MainSeams().VolSlider_Change); }
void frmZelvane::VFOEnabled_Click(int Index) { call(MainSeams().VFOEnabled_Click, Index); }
void frmZelvane::TuneIncCombo_Click() { call(MainSeams().TuneIncCombo_Click); }
void frmZelvane::MemBankCombo_Click() { call(MainSeams().MemBankCombo_Click); }
void frmZelvane::RXCombo_Click() { call(MainSeams().RXCombo_Click); }
