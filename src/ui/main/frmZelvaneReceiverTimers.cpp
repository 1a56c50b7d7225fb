// The timers that keep the host receiver going: the receive tick and the
// retry of an unanswered command. A run-time error ends the tick.
#include "ui/main/frmZelvane.h"

#include "receiver/RXControl.h"
#include "ui/main/frmZelvaneInternal.h"

using namespace zelvane;

void frmZelvane::RXCommTimer_Timer()
{
    skipOnError("'RXCommTimer_Timer' of Form 'frmZelvane'", [this] { m_rxControl->RXCommTimer_Timer(); });
}

void frmZelvane::SerialTimeOut_Timer()
{
    skipOnError("'SerialTimeOut_Timer' of Form 'frmZelvane'", [this] { m_rxControl->SerialTimeOut_Timer(); });
}
