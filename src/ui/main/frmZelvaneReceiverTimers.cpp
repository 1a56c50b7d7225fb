// The timers that keep the host receiver going: the receive tick, the retry
// of an unanswered command, the status poll, the coupling of receiver and DF
// modes, and the spectrum request. A run-time error ends the tick.
#include "ui/main/frmZelvane.h"

#include "net/IPremoteSlave.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/VbRules.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/frmZelvaneInternal.h"

#include <algorithm>

using namespace zelvane;

void frmZelvane::RXCommTimer_Timer()
{
    skipOnError("'RXCommTimer_Timer' of Form 'frmZelvane'", [this] { m_rxControl->RXCommTimer_Timer(); });
    // The focus left a button by keyboard: back to the key-catching light.
    if (FocusLeftByKeyboard) {
        ApplicationMode::ParkFocus();
        FocusLeftByKeyboard = false;
    }
}

void frmZelvane::SerialTimeOut_Timer()
{
    skipOnError("'SerialTimeOut_Timer' of Form 'frmZelvane'", [this] { m_rxControl->SerialTimeOut_Timer(); });
}

void frmZelvane::StatusTimer_Timer()
{
    if (!RadioOn || RadioPollInterval == 0)
        return;
    if (m_statusPollTicks < RadioPollInterval)
        ++m_statusPollTicks;
    // A strong signal is not interrupted: the poll waits at its limit for
    // the first tick with a weak one.
    if (m_statusPollTicks == RadioPollInterval && anggBrgDisplay->magnitude() < 0.25) {
        m_statusPollTicks = 0;
        m_rxControl->StatusQuery();
    }
}

void frmZelvane::tmrOpModeChg_Timer()
{
    if (!m_blnRunning || m_rxControl->CmdsinBuf >= 1)
        return;
    // The list positions as the control synchronisation last took them.
    const IPremoteSlave::Link &link = IPremoteSlave::link();
    const int dfRow = link.FindControlsDBitemID(QStringLiteral("frmZelvane"), QStringLiteral("cboOpMode"), -1);
    const int rxRow = link.FindControlsDBitemID(QStringLiteral("frmZelvane"), QStringLiteral("RadioOpMode"), -1);
    if (dfRow < 0 || rxRow < 0)
        return;
    const int dfIndex = link.ListIndexCache[std::size_t(dfRow)];
    const int rxIndex = link.ListIndexCache[std::size_t(rxRow)];
    if (dfIndex < 0 || rxIndex < 0 || CurRX < 0 || CurRX >= RadioCount)
        return;
    const RadioDef &r = Radio()[std::size_t(CurRX)];
    if (rxIndex >= int(r.RadioMode.size()))
        return;
    const RadioModeRow &mode = r.RadioMode[std::size_t(rxIndex)];
    if (mode.VYRName == cboOpMode->itemText(dfIndex) && mode.VYRIF == m_rxControl->SelectedVYRBandwidth())
        return;
    // A list or option a master has locked changes by the master's writes
    // alone: the side that would follow it stays as it is.
    const bool dfLocked = remotelyLocked(cboOpMode)
        || std::any_of(optBandwidth.cbegin(), optBandwidth.cend(), [this](const QRadioButton *b) { return remotelyLocked(b); });
    const double leader = vb::Val(RadioOpModeChg->text());
    if (leader == 0 && !remotelyLocked(RadioOpMode))
        m_rxControl->SetRadioModefromVYRMode(); // the receiver follows the DF processor
    else if (leader == 1 && !dfLocked)
        m_rxControl->SetVYRModefromRadioMode(rxIndex); // the DF processor follows the receiver
}

void frmZelvane::tmrFFTupdate_Timer()
{
    if (DemoMode) {
        demoSpectrumTick();
        return;
    }
    skipOnError("'tmrFFTupdate_Timer' of Form 'frmZelvane'", [this] { m_rxControl->QuerySpectrum(); });
}
