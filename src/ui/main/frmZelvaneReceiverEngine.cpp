// The main window and the receiver engine: the timers the engine drives, the
// panel state it reads, and the controls its replies and its tuning write
// (in both windows). A list the engine chooses an entry of runs its click
// handler as the operator's choice would; a decoded reply is written with
// events suppressed, so that nothing goes back to the receiver.
#include "ui/main/frmZelvane.h"

#include "dflink/VYR7070State.h"
#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/Utilities.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmAboutHardware.h"
#include "ui/main/frmZelvaneInternal.h"

using namespace zelvane;

namespace {

QStringList entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

void frmZelvane::connectReceiverEngine()
{
    RXControl &rx = *m_rxControl;
    rx.setTimers({RXCommTimer, SerialTimeOut, tmrOpModeChg, tmrFFTupdate});
    connect(RXCommTimer, &QTimer::timeout, this, &frmZelvane::RXCommTimer_Timer);
    connect(SerialTimeOut, &QTimer::timeout, this, &frmZelvane::SerialTimeOut_Timer);

    RXControl::Panel panel;
    panel.RadioOpModeIndex = [this] { return RadioOpMode->currentIndex(); };
    panel.ChannelMode = [this] { return VFOEnabled.value(1) && VFOEnabled.value(1)->isChecked(); };
    panel.MemBankIndex = [this] { return MemBankCombo->currentIndex(); };
    panel.MemChannel = [this] {
        bool ok = false;
        const int channel = MemCh->text().toInt(&ok);
        return ok ? channel : -1;
    };
    panel.FFTspanSlider = [this] { return FFTspanF_Slider->value(); };
    panel.TuneIncIndex = [this] { return TuneIncCombo->currentIndex(); };
    panel.FrequencyDisplay = [this] { return RXFreq->text(); };
    panel.FineTuneNow = [this] { return m_intFineTuneNow; };
    panel.AntBandEntries = [this] { return entries(cboAntBand); };
    panel.AntBandIndex = [this] { return cboAntBand->currentIndex(); };
    panel.OpModeEntries = [this] { return entries(cboOpMode); };
    panel.OpModeIndex = [this] { return cboOpMode->currentIndex(); };
    panel.BandwidthCaptions = [this] {
        QStringList captions;
        for (int k = 0; k < 4; ++k)
            captions << (optBandwidth.contains(k) ? optBandwidth.value(k)->text() : QString());
        return captions;
    };
    panel.BandwidthIndex = [this] {
        for (auto it = optBandwidth.cbegin(); it != optBandwidth.cend(); ++it)
            if (it.value()->isChecked())
                return it.key();
        return -1;
    };
    panel.RadioOpModeEntries = [this] { return entries(RadioOpMode); };
    rx.setPanel(std::move(panel));

    // Decoded replies.
    connect(&rx, &RXControl::squelchDecoded, this, [this](int position) {
        setSquelchSliders(position);
        m_intSQLSlider = position;
    });
    connect(&rx, &RXControl::volumeDecoded, this, [this](int position) { setVolumeSliders(position); });
    const auto selectQuietly = [this](QComboBox *list, void (frmZelvane::*click)(), int index) {
        if (!CodeChange::setListIndex(list, index))
            return;
        SuppressCtlEvents = true;
        (this->*click)();
        SuppressCtlEvents = false;
    };
    connect(&rx, &RXControl::attenuatorDecoded, this, [=, this](int index) { selectQuietly(AttCombo, &frmZelvane::AttCombo_Click, index); });
    connect(&rx, &RXControl::receiverModeDecoded, this,
            [=, this](int index) { selectQuietly(RadioOpMode, &frmZelvane::RadioOpMode_Click, index); });
    connect(&rx, &RXControl::statusInfoDecoded, this, [](const QString &caption) { frmAboutHardware::SetRadioVersionData(caption); });
    connect(&rx, &RXControl::spectrumDecoded, this, [](double low, double high, int bins, const QString &data) {
        IPremoteSlave::SendFFTspectrum_SLAVE(low, high, bins, data);
    });
    connect(&rx, &RXControl::ringStateChanged, Text1, &QLineEdit::setText);
    connect(&rx, &RXControl::portBack, this, &frmZelvane::receiverPortBack);
    connect(&rx, &RXControl::ringFlushed, this, [this] {
        m_intSQLSlider = -1;
        m_intVolSlider = -1;
    });

    // What the tuning shows and chooses.
    connect(&rx, &RXControl::frequencyShown, this, &frmZelvane::showFrequencyText);
    connect(&rx, &RXControl::channelShown, this, &frmZelvane::showChannelText);
    connect(&rx, &RXControl::hzShown, RXf, &QLabel::setText);
    // A step within the receiver's 10 kHz is the DF processor's alone; any
    // other new frequency is partly: its fine tune goes before a read-back
    // of the receiver could be read through the old one.
    connect(&rx, &RXControl::frequencyRequested, this, &frmZelvane::fineTuneForCurrentFrequency);
    const auto choose = [this](QComboBox *list, auto click, int index) {
        if (CodeChange::setListIndex(list, index))
            (this->*click)();
    };
    connect(&rx, &RXControl::tuneIncSelected, this, [=, this](int row) { choose(TuneIncCombo, &frmZelvane::TuneIncCombo_Click, row); });
    connect(&rx, &RXControl::antennaBandSelected, this, [=, this](int index) {
        if (hasDeviceObjects())
            choose(cboAntBand, &frmZelvane::cboAntBand_Click, index);
    });
    connect(&rx, &RXControl::dfOpModeSelected, this, [=, this](int index) {
        if (hasDeviceObjects())
            choose(cboOpMode, &frmZelvane::cboOpMode_Click, index);
    });
    connect(&rx, &RXControl::receiverModeSelected, this, [=, this](int index) { choose(RadioOpMode, &frmZelvane::RadioOpMode_Click, index); });
    // The option's own handler runs as for the operator's click.
    connect(&rx, &RXControl::dfBandwidthSelected, this, [this](int option) {
        if (QRadioButton *b = optBandwidth.value(option))
            b->setChecked(true);
    });
    connect(&rx, &RXControl::memBankRenamed, this, [this](int bank, const QString &name) {
        MemBankCombo->setItemText(bank, name);
        MemBankText->setText(MemBankCombo->currentText());
    });
}
