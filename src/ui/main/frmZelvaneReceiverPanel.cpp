// The receiver panel of the main window: frequency and channel operation,
// the step buttons and their repeat, memory banks and channels, the
// attenuator, tuning-step, receiver-mode and receiver lists, squelch and
// volume, and the status controls. The handlers only call the receiver
// engine, which queues the commands and shows what it tunes.
#include "ui/main/frmZelvane.h"

#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "receiver/MemBankNameEntry.h"
#include "receiver/MemChSelect.h"
#include "receiver/RXControl.h"
#include "receiver/VFOFreqSelect.h"
#include "settings/Globals.h"
#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/StatusLine.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/InstrumentStyle.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QEvent>

using namespace zelvane;

namespace {

const QColor Grey(0x80, 0x80, 0x80);

void setForeColour(QLabel *label, const QColor &colour)
{
    if (!label)
        return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// The command of a receiver definition that the receiver lacks.
bool configured(const QString &field) { return RadioDef::IsConfigured(field); }

const RadioDef *receiverInUse() { return CurRX >= 0 && CurRX < RadioCount ? &Radio()[std::size_t(CurRX)] : nullptr; }

bool isBlank(const QLabel *frequency) { return frequency->text() == QLatin1String(RXControl::BlankChannel); }

// A mode or attenuator set, then its read-back. While the set is queued the
// DF processor stays in pass-through.
void setAndReadBack(RXControl &rx, void (RXControl::*command)(int, bool), int index)
{
    rx.RadioSetCmdHold = true;
    (rx.*command)(index, true);
    rx.RadioSetCmdHold = false;
    (rx.*command)(index, false);
}

} // namespace

// ---------------------------------------------------------------- wiring

void frmZelvane::connectReceiverPanel()
{
    // Control events reach the handlers from the window's load on, as those
    // of the DF panel do.
    const auto loaded = [this] { return hasDeviceObjects(); };
    const auto on = [this, loaded](auto *sender, auto signal, const char *place, auto body) { onEvent(this, sender, signal, place, loaded, body); };
    for (auto it = VFOEnabled.cbegin(); it != VFOEnabled.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked && hasDeviceObjects())
                skipOnError("VFOEnabled_Click", [&] { VFOEnabled_Click(index); });
        });
    }
    // The step buttons act on the mouse itself (see eventFilter): the focus
    // leaves them at the press, and the hold lasts as long as the mouse
    // button is down.
    for (QPushButton *b : {VFOUp, VFODown, ChUp, ChDown})
        b->installEventFilter(this);
    on(ArrowsClicked, &QTimer::timeout, "ArrowsClicked_Timer", [this] { ArrowsClicked_Timer(); });
    on(MemBankCombo, &QComboBox::activated, "MemBankCombo_Click", [this] { MemBankCombo_Click(); });
    MemBankText->installEventFilter(this);
    connect(MemCh, &platform::ClickableLabel::mouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton && hasDeviceObjects())
            skipOnError("MemCh_MouseDown", [this] { MemCh_MouseDown(); });
    });
    connect(RXFreq, &platform::ClickableLabel::mouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton && hasDeviceObjects())
            skipOnError("RXFreq_MouseDown", [this] { RXFreq_MouseDown(); });
    });
    on(MemWrite, &QPushButton::clicked, "MemWrite_Click", [this] { MemWrite_Click(); });
    on(MemErase, &QPushButton::clicked, "MemErase_Click", [this] { MemErase_Click(); });
    on(RadioOpMode, &QComboBox::activated, "RadioOpMode_Click", [this] { RadioOpMode_Click(); });
    on(AttCombo, &QComboBox::activated, "AttCombo_Click", [this] { AttCombo_Click(); });
    on(TuneIncCombo, &QComboBox::activated, "TuneIncCombo_Click", [this] { TuneIncCombo_Click(); });
    on(RXCombo, &QComboBox::activated, "RXCombo_Click", [this] { RXCombo_Click(); });
    on(RcvrStatus, &QPushButton::clicked, "RcvrStatus_Click", [this] { RcvrStatus_Click(); });
    on(StatusDisp, &platform::ClickableLabel::clicked, "StatusDisp_Click", [this] { StatusDisp_Click(); });
    txtStatus->installEventFilter(this);

    // A drag scrolls (the set waits for the drag timer); a value set by a
    // click, a key or the end of a drag is a change.
    const auto slider = [&](QSlider *s, void (frmZelvane::*scroll)(), void (frmZelvane::*change)()) {
        connect(s, &QSlider::valueChanged, this, [this, s, scroll, change] {
            if (hasDeviceObjects())
                skipOnError("Slider_Change", [&] { (this->*(s->isSliderDown() ? scroll : change))(); });
        });
        connect(s, &QSlider::sliderPressed, this, [this, s] {
            m_blnSliderinUse = true;
            m_sliderPressValue = s->value();
        });
        connect(s, &QSlider::sliderReleased, this, [this, s, change] {
            m_blnSliderinUse = false;
            if (s->value() != m_sliderPressValue && hasDeviceObjects())
                skipOnError("Slider_Change", [&] { (this->*change)(); });
        });
    };
    slider(SQLSlider, &frmZelvane::SQLSlider_Scroll, &frmZelvane::SQLSlider_Change);
    slider(VolSlider, &frmZelvane::VolSlider_Scroll, &frmZelvane::VolSlider_Change);
    on(SlidersDraged, &QTimer::timeout, "SlidersDraged_Timer", [this] { SlidersDraged_Timer(); });
    on(StatusTimer, &QTimer::timeout, "StatusTimer_Timer", [this] { StatusTimer_Timer(); });
    on(tmrOpModeChg, &QTimer::timeout, "tmrOpModeChg_Timer", [this] { tmrOpModeChg_Timer(); });
}

// ---------------------------------------------------------------- displays

void frmZelvane::showFrequencyText(const QString &text)
{
    if (RXFreq->text() == text)
        return;
    RXFreq->setText(text);
    RXFreq_Change();
}

void frmZelvane::showChannelText(const QString &text)
{
    if (MemCh->text() == text)
        return;
    MemCh->setText(text);
    MemCh_Change();
}

void frmZelvane::RXFreq_Change()
{
    if (m_atc)
        m_atc->RXFreq->setText(RXFreq->text());
}

void frmZelvane::MemCh_Change()
{
    if (m_atc)
        m_atc->MemCh->setText(MemCh->text());
}

// ---------------------------------------------------------------- frequency or channel operation

void frmZelvane::VFOEnabled_Click(int Index)
{
    RXControl &rx = *m_rxControl;
    QLabel *atcFrequency = m_atc ? m_atc->RXFreq : nullptr;
    QLabel *atcChannel = m_atc ? m_atc->MemCh : nullptr;
    if (Index == 1) {
        setForeColour(RXFreq, Grey);
        setForeColour(atcFrequency, Grey);
        setForeColour(MemCh, InstrumentStyle::ReadoutGreen);
        setForeColour(atcChannel, InstrumentStyle::ReadoutGreen);
        // The shown channel, told to the receiver (set and read-back)
        // unless the program itself chose the operation.
        const bool tuned = rx.TuneToShownChannel();
        if (tuned && !SuppressCtlEvents) {
            rx.FreqCmd(CurF, true);
            rx.FreqCmd(0, false);
        }
    } else {
        setForeColour(MemCh, Grey);
        setForeColour(atcChannel, Grey);
        setForeColour(RXFreq, InstrumentStyle::ReadoutGreen);
        setForeColour(atcFrequency, InstrumentStyle::ReadoutGreen);
        rx.ShowFrequency();
        if (!SuppressCtlEvents) {
            rx.FreqCmd(CurF, true);
            rx.FreqCmd(0, false);
        }
    }
    // Also when the program chose the operation (the start): the DF
    // processor takes the rest of the frequency now in use.
    fineTuneForCurrentFrequency();
    SuppressCtlEvents = false;
}

// ---------------------------------------------------------------- step buttons

void frmZelvane::stepOnce(int held)
{
    RXControl &rx = *m_rxControl;
    switch (held) {
    case 1:
    case 2: {
        // A step refused at the receiver's outermost band edge leaves the
        // frequency where it was.
        const double before = CurF;
        rx.VFOStep(held == 1);
        m_heldStepMoved = m_heldStepMoved || CurF != before;
        break;
    }
    case 3:
        rx.MemChStep(true, false);
        m_heldStepMoved = true;
        break;
    case 4:
        rx.MemChStep(false, true);
        m_heldStepMoved = true;
        break;
    default:
        break;
    }
}

void frmZelvane::StepButton_MouseDown(int held)
{
    m_rxControl->HeldStepButton = held;
    m_stepButtonHeld = true;
    m_heldStepMoved = false;
    ArrowsClicked->start();
    stepOnce(held);
    ApplicationMode::ParkFocus();
}

// The held button is up: no more repeats, and the antenna band is checked
// against where the steps went. Steps that all were refused went nowhere:
// their range error stays the reason shown, not replaced by an antenna
// warning about the frequency that was there before.
void frmZelvane::stepButtonReleased()
{
    m_rxControl->HeldStepButton = 0;
    m_stepButtonHeld = false;
    ArrowsClicked->stop();
    if (RadioOn && m_heldStepMoved)
        m_rxControl->CheckAntennaRange();
    m_heldStepMoved = false;
}

void frmZelvane::ArrowsClicked_Timer()
{
    if (m_stepButtonHeld) {
        stepOnce(m_rxControl->HeldStepButton);
        return;
    }
    stepButtonReleased();
}

void frmZelvane::StepButton_MouseUp(int held)
{
    if (m_rxControl->HeldStepButton != 0)
        stepButtonReleased();
    ArrowsClicked->stop();
    // One read-back of where the receiver ended up; none from a blank
    // channel.
    const bool frequencyOperation = VFOEnabled.value(0)->isChecked();
    if (held <= 2 ? frequencyOperation : !frequencyOperation && !isBlank(RXFreq))
        m_rxControl->FreqCmd(0, false);
    ApplicationMode::ParkFocus();
}

// ---------------------------------------------------------------- memory banks and channels

void frmZelvane::MemBankCombo_Click()
{
    MemBankText->setText(MemBankCombo->currentText());
    // The suppress flag stays as it was: the settings load raises it across
    // its bank choice.
    if (SuppressCtlEvents)
        return;
    m_rxControl->MemChStep(false, false);
    if (!VFOEnabled.value(0)->isChecked() && !isBlank(RXFreq))
        m_rxControl->FreqCmd(0, false);
}

void frmZelvane::MemBankText_DblClick()
{
    const int bank = MemBankCombo->currentIndex();
    if (bank < 0 || bank >= MemBankCount || MemBank()[std::size_t(bank)].WriteProtect != 0)
        return;
    const QString name = MemBank()[std::size_t(bank)].BankName;
    MemBankNameEntry &d = memBankNameEntry();
    d.EntNameDesc->setText(QStringLiteral("Type in new name for '") + name + QStringLiteral("':"));
    d.openWith(name);
}

void frmZelvane::MemCh_MouseDown() { memChSelect().openWith(Utilities::FormatDot(vb::Val(MemCh->text()), QStringLiteral("000"))); }

void frmZelvane::RXFreq_MouseDown() { vfoFreqSelect().openWith(Utilities::FormatDot(CurF, QStringLiteral("###0.0000000"))); }

void frmZelvane::MemWrite_Click()
{
    ApplicationMode::ParkFocus();
    m_rxControl->MemChWrite();
}

void frmZelvane::MemErase_Click()
{
    ApplicationMode::ParkFocus();
    m_rxControl->MemChErase();
}

VFOFreqSelect &frmZelvane::vfoFreqSelect()
{
    if (!m_vfoFreqSelect)
        m_vfoFreqSelect = new VFOFreqSelect(*m_rxControl, this);
    return *m_vfoFreqSelect;
}

MemChSelect &frmZelvane::memChSelect()
{
    if (!m_memChSelect)
        m_memChSelect = new MemChSelect(*m_rxControl, this);
    return *m_memChSelect;
}

MemBankNameEntry &frmZelvane::memBankNameEntry()
{
    if (!m_memBankNameEntry)
        m_memBankNameEntry = new MemBankNameEntry(*m_rxControl, this);
    return *m_memBankNameEntry;
}

// ---------------------------------------------------------------- lists

void frmZelvane::RadioOpMode_Click()
{
    IPremoteSlave::UpdateComboBoxListIndex(QStringLiteral("RadioOpMode"));
    if (!SuppressCtlEvents) {
        if (m_blnRunning && !tmrOpModeChg->isActive())
            tmrOpModeChg->start();
        setAndReadBack(*m_rxControl, &RXControl::OpModeCmd, RadioOpMode->currentIndex());
    }
    SuppressCtlEvents = false;
}

void frmZelvane::AttCombo_Click()
{
    IPremoteSlave::UpdateComboBoxListIndex(QStringLiteral("AttCombo"));
    if (!SuppressCtlEvents)
        setAndReadBack(*m_rxControl, &RXControl::AttCmd, AttCombo->currentIndex());
    SuppressCtlEvents = false;
}

// The step takes effect at the next step.
void frmZelvane::TuneIncCombo_Click() { IPremoteSlave::UpdateComboBoxListIndex(QStringLiteral("TuneIncCombo")); }

void frmZelvane::RXCombo_Click()
{
    const int index = RXCombo->currentIndex();
    if (!SuppressCtlEvents) {
        if (!Store::IsDefinedReceiver(index)) {
            // An entry without a description: the receiver in use stays.
            CodeChange::setListIndex(RXCombo, CurRX);
        } else {
            CurRX = index;
            // Nothing queued for the previous receiver goes to this one.
            m_rxControl->FlushRing();
            m_rxControl->InitRadio();
            Store::FillReceiverLists();
            Store::LoadMainSettings();
        }
    }
    SuppressCtlEvents = false;
}

// ---------------------------------------------------------------- squelch and volume

void frmZelvane::sliderScroll(QSlider *slider, QSlider *atcSlider)
{
    if (!SuppressCtlEvents) {
        if (atcSlider)
            CodeChange::setValue(atcSlider, slider->value());
        SlidersDraged->start();
    }
    SuppressCtlEvents = false;
}

void frmZelvane::sliderChange(QSlider *slider, QSlider *atcSlider, void (RXControl::*query)(int, bool))
{
    // A set still waiting for the drag timer goes out first.
    SlidersDraged_Timer();
    SlidersDraged->stop();
    if (!SuppressCtlEvents) {
        if (atcSlider)
            CodeChange::setValue(atcSlider, slider->value());
        (m_rxControl.get()->*query)(0, false);
    }
    SuppressCtlEvents = false;
}

void frmZelvane::SQLSlider_Scroll() { sliderScroll(SQLSlider, m_atc ? m_atc->SQLSlider : nullptr); }
void frmZelvane::VolSlider_Scroll() { sliderScroll(VolSlider, m_atc ? m_atc->VolSlider : nullptr); }
void frmZelvane::SQLSlider_Change() { sliderChange(SQLSlider, m_atc ? m_atc->SQLSlider : nullptr, &RXControl::SQLCmd); }
void frmZelvane::VolSlider_Change() { sliderChange(VolSlider, m_atc ? m_atc->VolSlider : nullptr, &RXControl::VolCmd); }

void frmZelvane::enableLevelControl(const QString &setString, QSlider *slider, QGroupBox *frame, QGroupBox *atcFrame, int &sent,
                                    void (RXControl::*set)(int, bool))
{
    if (configured(setString)) {
        if (!slider->isEnabled()) {
            slider->setEnabled(true);
            frame->setEnabled(true);
            if (atcFrame)
                atcFrame->setEnabled(true);
        }
        if (slider->value() != sent) {
            sent = slider->value();
            (m_rxControl.get()->*set)(sent, true);
        }
    } else if (slider->isEnabled()) {
        slider->setEnabled(false);
        frame->setEnabled(false);
        if (atcFrame)
            atcFrame->setEnabled(false);
    }
}

void frmZelvane::SlidersDraged_Timer()
{
    const RadioDef *r = receiverInUse();
    if (SuppressCtlEvents || !r)
        return;
    // The receiver-mode list serves receivers that describe IF bandwidths.
    const bool modes = configured(r->BWVal[0].SetString);
    if (!modes && RadioOpMode->isEnabled()) {
        RadioOpMode->setEnabled(false);
        FrameRXMode->setEnabled(false);
    } else if (modes && !RadioOpMode->isEnabled()) {
        RadioOpMode->setEnabled(true);
        FrameRXMode->setEnabled(true);
    }
    enableLevelControl(r->SQLSetString, SQLSlider, SQLFrame, m_atc ? m_atc->SQLFrame : nullptr, m_intSQLSlider, &RXControl::SQLCmd);
    enableLevelControl(r->VolSetString, VolSlider, VolFrame, m_atc ? m_atc->VolFrame : nullptr, m_intVolSlider, &RXControl::VolCmd);
}

// ---------------------------------------------------------------- status controls

void frmZelvane::RcvrStatus_Click()
{
    ApplicationMode::ParkFocus();
    if (RadioOn)
        m_rxControl->StatusQuery();
    else
        Utilities::DrawRXStatusLight(StatusLine::LightRed);
}

void frmZelvane::StatusDisp_Click() { Utilities::SetStatusText(QString()); }

void frmZelvane::txtStatus_Click() { txtStatus->clear(); }
