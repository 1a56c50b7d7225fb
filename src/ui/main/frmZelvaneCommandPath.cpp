// The DF command path: busy flag, deferred actions and their replay, the
// status read-back with its light and warning, and the periodic checks.
#include "ui/main/frmZelvane.h"

#include "dflink/BearingDisplay.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "platform/MessageBox.h"
#include "platform/StatusLight.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmLogger.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QMenuBar>

using namespace zelvane;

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
    case ActAntCheck:
        cmdAntChk_Click();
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
        const bool blankChannel = !VFOEnabled.value(0)->isChecked() && RXFreq->text() == QLatin1String(RXControl::BlankChannel);
        if (!blankChannel)
            m_rxControl->CheckAntennaRange();
    }
    if (DemoMode || PassThruActive)
        return;
    // The processor's port found again after a loss: started before
    // anything else is sent to it.
    if (dfPortAwaitsRestart() && !m_blnCommandInProgress) {
        restartDfLink();
        return;
    }
    // Until then, what waits for the processor keeps waiting: it could only
    // fail, and warn of a setting not confirmed.
    if (frmDFComm::hasInstance() && frmDFComm::instance().Lost())
        return;

    followFineTune();

    if (!m_blnCommandInProgress) {
        QVariant code;
        m_clsCmdQueue->Remove(code);
        if (!code.isNull())
            ReplayAction(code.toInt());
    }
}

void frmZelvane::followFineTune()
{
    if (DemoMode || PassThruActive)
        return;
    fineTuneForCurrentFrequency();
}

// Both sides of the comparison come from the current frequency itself (the
// label shows it rounded), so an unchanged frequency sends nothing. The value
// is taken before the DF side is free (in pass-through the command waits in
// the action queue): the receiver's read-back is read through it from now on.
void frmZelvane::fineTuneForCurrentFrequency()
{
    if (DemoMode || !hasDeviceObjects())
        return;
    const bool receiverFineTune = RadioOn && CurRX >= 0 && CurRX < RadioCount && Radio()[size_t(CurRX)].VYRFTOn;
    if (receiverFineTune ? m_rxControl->FTValue(CurF) != m_intFineTuneNow : m_intFineTuneNow != 100)
        cmdFineTune();
}

void frmZelvane::tmrCheckStatus_Timer()
{
    m_clsBrgDisplay->CheckDataRate();
    if (m_clsBrgDisplay->TimeForStatusUpdate() && !m_blnCommandInProgress) {
        SetBusy();
        const bool logging = m_logger && m_logger->m_Logging;
        CompleteCommand(QStringLiteral("read VYR-7070 status"), !logging);
    }
}

// The processor sends about 50 bearing lines a second: half a second without
// one is a silence the display must show ("No Signal") at once, not at the
// next status read.
void frmZelvane::tmrCheckDataRate_Timer()
{
    if (!IsClosing && m_clsBrgDisplay)
        m_clsBrgDisplay->CheckDataRate();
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
