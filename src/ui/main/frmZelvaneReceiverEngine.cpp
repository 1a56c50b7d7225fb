// The main window and the receiver engine: the timers the engine drives, the
// panel state it reads, and the controls its decoded replies write (in both
// windows), each written quietly and its handler run with events suppressed.
#include "ui/main/frmZelvane.h"

#include "dflink/VYR7070State.h"
#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/Utilities.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmAboutHardware.h"
#include "ui/main/frmZelvaneInternal.h"

using namespace zelvane;

void frmZelvane::connectReceiverEngine()
{
    RXControl &rx = *m_rxControl;
    rx.setTimers({RXCommTimer, SerialTimeOut, tmrOpModeChg, tmrFFTupdate});
    connect(RXCommTimer, &QTimer::timeout, this, &frmZelvane::RXCommTimer_Timer);
    connect(SerialTimeOut, &QTimer::timeout, this, &frmZelvane::SerialTimeOut_Timer);

    rx.setPanel({
        [this] { return RadioOpMode->currentIndex(); },
        [this] { return VFOEnabled.value(1) && VFOEnabled.value(1)->isChecked(); },
        [this] { return MemBankCombo->currentIndex(); },
        [this] {
            bool ok = false;
            const int channel = MemCh->text().toInt(&ok);
            return ok ? channel : -1; // a blank channel shows no number
        },
        [this] { return FFTspanF_Slider->value(); },
    });
    rx.setTuning({
        [this](double mhz) { setCurrentFreq(mhz); },
        {},
        {},
        {},
        [](double mhz, bool doSet) { call(MainSeams().FreqCmd, mhz, doSet); },
    });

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
    connect(&rx, &RXControl::frequencyChanged, this,
            [this](double mhz) { RXFreq->setText(Utilities::FormatDot(mhz, QStringLiteral("###0.0000"))); });
    connect(&rx, &RXControl::statusInfoDecoded, this, [](const QString &caption) { frmAboutHardware::SetRadioVersionData(caption); });
    connect(&rx, &RXControl::spectrumDecoded, this, [](double low, double high, int bins, const QString &data) {
        IPremoteSlave::SendFFTspectrum_SLAVE(low, high, bins, data);
    });
    connect(&rx, &RXControl::ringStateChanged, Text1, &QLineEdit::setText);
}
