// Serial ports lost to an error and found again: the DF processor and the
// receiver are started afresh on them, as the port dialog starts them, so
// that a station nobody attends (a network station) hears again once an
// adapter is plugged back in.
#include "ui/main/frmZelvane.h"

#include "dflink/BearingDisplay.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/StatusLine.h"
#include "settings/Utilities.h"

void frmZelvane::connectLostPorts()
{
    connect(&frmDFComm::instance(), &frmDFComm::PortBack, this, &frmZelvane::dfPortBack, Qt::UniqueConnection);
}

void frmZelvane::dfPortBack()
{
    if (IsClosing)
        return;
    // The demo's display comes from no port, and nothing is asked of the
    // processor in demo mode.
    if (DemoMode) {
        frmDFComm::instance().Restarted();
        Utilities::ShowStatusMsg(StatusLine::PortReopened);
        return;
    }
    // The processor is asked for its model before anything else reaches it,
    // at once unless a DF command is under way; then the queue tick starts
    // it when that is done (tmrCheckQueue_Timer).
    if (!m_blnCommandInProgress)
        restartDfLink();
}

bool frmZelvane::dfPortAwaitsRestart()
{
    if (!frmDFComm::hasInstance())
        return false;
    const frmDFComm &link = frmDFComm::instance();
    return link.Lost() && link.PortOpen();
}

void frmZelvane::restartDfLink()
{
    frmDFComm &link = frmDFComm::instance();
    if (IsClosing || !hasDeviceObjects() || !link.PortOpen())
        return;
    // The device may go again while it is being started (a loose plug): then
    // this start is over, and the retries that loss began bring it back.
    bool lostAgain = false;
    const QMetaObject::Connection watch = connect(&link, &frmDFComm::PortLost, this, [&lostAgain] { lostAgain = true; });
    // As after the port dialog: the model asked for (the output stopped for
    // it), then the output started again. What the processor must be set to
    // follows with the status read, due at once.
    const qint32 revision = m_lngVYR_Revision;
    const bool vyr7070b = IsVYR7070B;
    bool known = false;
    SetBusy();
    QueryModelInfoFromHardware_IsSuccessful(known);
    if (lostAgain) {
        disconnect(watch);
        m_lngVYR_Revision = revision;
        IsVYR7070B = vyr7070b;
        m_blnCommandInProgress = false;
        return;
    }
    if (!known || m_lngVYR_Revision == 0) {
        disconnect(watch);
        // A device answers on the port, but not as the processor (or not
        // yet): what was known of the processor stays, and the port is
        // tried again later.
        m_lngVYR_Revision = revision;
        IsVYR7070B = vyr7070b;
        m_blnCommandInProgress = false;
        link.ReopenLater();
        return;
    }
    m_clsVYRState->setOutputOn(true);
    disconnect(watch);
    m_blnCommandInProgress = false;
    if (lostAgain)
        return;
    link.Restarted();
    m_clsBrgDisplay->setLastStatus(0);
    Utilities::ShowStatusMsg(StatusLine::PortReopened);
    // A receiver behind the processor went with it.
    if (RadioOn && PassThruMode)
        restartReceiverLink();
}

void frmZelvane::receiverPortBack()
{
    if (IsClosing || DemoMode || !RadioOn)
        return;
    restartReceiverLink();
    if (RadioOn)
        Utilities::ShowStatusMsg(StatusLine::PortReopened);
}

void frmZelvane::restartReceiverLink()
{
    RXControl &rx = *m_rxControl;
    // Nothing queued while the port was gone goes out now: the receiver is
    // started afresh. A failed start says so and turns receiver control off.
    rx.FlushRing();
    rx.InitRadio();
    if (!RadioOn)
        return;
    // A receiver that lost its power with its port wakes up where it likes:
    // it is told again where the window shows it, and asked back.
    rx.FreqCmd(CurF, true);
    rx.FreqCmd(0, false);
    SQLSlider_Change();
    VolSlider_Change();
    AttCombo_Click();
    RadioOpMode_Click();
}
