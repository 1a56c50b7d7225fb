// The command ring, its transmit routine, and the receive and retry ticks of
// the main window's timers.
#include "receiver/RXControl.h"

#include "receiver/RXControlTemplates.h"
#include "settings/DebugTrace.h"
#include "settings/ErrorTrap.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/StatusLine.h"
#include "settings/Utilities.h"

#include <QTimer>

namespace {

// What a frequency set command of the definition looks like once filled: the
// value's characters become "x". A packed-BCD command keeps the bytes before
// its group and has one "x" per byte of the group.
QString frequencySetPattern(const RadioDef &r)
{
    if (!RadioDef::IsConfigured(r.FreqSetString))
        return {};
    using namespace RXTemplates;
    QString t = r.FreqSetString;
    if (t.contains(FreqDataMacro) && !r.FreqSetData.contains(FreqDataMacro))
        t.replace(FreqDataMacro, r.FreqSetData);
    const qsizetype bcd = t.indexOf(BcdTag);
    if (bcd < 0)
        return t.replace(FreqMarker, Wildcard);
    const qsizetype close = t.indexOf(u'&', bcd + BcdTag.size());
    const qsizetype letters = (close < 0 ? t.size() : close) - bcd - BcdTag.size();
    return t.left(bcd) + QString(qMax<qsizetype>(1, letters / 2), Wildcard);
}

} // namespace

void RXControl::QueueRXCmd(const QString &command, const QString &respType, const QString &)
{
    if (!RadioOn || DemoMode)
        return;
    if (CmdsinBuf >= RingSize) {
        report(11);
    } else {
        if (!respType.isEmpty() && !respType.contains(QStringLiteral("FFT")))
            Utilities::DrawRXStatusLight(StatusLine::LightYellow);
        const int slot = (CmdBufPtr + CmdsinBuf) % RingSize;
        CmdBuf[slot] = command;
        CmdRespType[slot] = respType;
        CmdSent[slot] = false;
        ++CmdsinBuf;
    }
    TXCmdBufferHandler();
}

// A failure while sending is a failure of the port, whatever raised it.
void RXControl::TXCmdBufferHandler()
{
    ErrorTrap::Run([this] { transmit(); }, [this](long, const QString &) { report(1); });
}

void RXControl::transmit()
{
    if (!RadioOn || DemoMode)
        return;
    // The receiver is reached through the DF processor, which is busy with a
    // command of its own: receiver traffic waits.
    if (MainState().m_blnCommandInProgress && PassThruMode && !PassThruActive)
        return;
    if (CmdsinBuf > 0)
        EnterPassThru(); // pumps events: the ring may change meanwhile
    if (CmdsinBuf == 0)
        RXdataIN.clear();

    while (CmdsinBuf > 0) {
        const int head = CmdBufPtr;
        const QString type = CmdRespType[head];
        if (CmdSent[head]) {
            if (!type.isEmpty())
                break; // its reply is awaited
            CmdDone();
            report(99);
            continue;
        }
        if (!m_port.PortOpen())
            return; // sent by a later call, once the port is open
        const QString text = CmdBuf[head];
        if (!type.isEmpty() && !text.isEmpty()) {
            // Nothing received before this command can be its reply: an
            // acknowledgement of a directly written string or a late
            // duplicate must not satisfy it.
            m_port.discardInput();
            RXdataIN.clear();
        }
        if (!writeToPort(text)) {
            report(1);
            return;
        }
        CmdSent[head] = true;
        DebugTrace::RadioTx(text, CmdBufPtr, CmdsinBuf, type);
        if (!type.isEmpty()) {
            TXRetryCount = 0;
            // Each command gets its whole time-out.
            startTimer(m_timers.SerialTimeOut);
            break;
        }
        LastCmdSent = text;
        CmdDone();
    }

    if (CmdsinBuf == 0)
        endRadioCommand();
    emit ringStateChanged(QString::number(CmdBufPtr) + QStringLiteral(" I ") + QString::number(CmdsinBuf));
}

void RXControl::CmdDone()
{
    if (CmdsinBuf <= 0)
        return;
    CmdBufPtr = (CmdBufPtr + 1) % RingSize;
    --CmdsinBuf;
}

bool RXControl::NoFreqCmdQueued() const
{
    const RadioDef *r = radio();
    const QString pattern = r ? frequencySetPattern(*r) : QString();
    for (int i = 0; i < CmdsinBuf; ++i) {
        const int slot = (CmdBufPtr + i) % RingSize;
        const QString &type = CmdRespType[slot];
        if (type == QLatin1String("Freq") || type == QLatin1String("FreqAR"))
            return false;
        if (!pattern.isEmpty() && CorrectSyntax(CmdBuf[slot], pattern) > 0)
            return false;
    }
    return true;
}

void RXControl::FlushRing()
{
    for (int i = 0; i < RingSize; ++i)
        CmdDone();
    stopTimer(m_timers.SerialTimeOut);
    TXRetryCount = 0;
    RXdataIN.clear();
    emit ringFlushed();
}

void RXControl::RXCommTimer_Timer()
{
    if (DemoMode)
        return;
    if (CmdsinBuf > 0 && !PassThruActive && PassThruMode)
        TXCmdBufferHandler();
    if (PassThruMode && !PassThruActive)
        return;
    if (RadioOn) {
        if (!m_port.PortOpen())
            return;
        const QString got = m_port.Input();
        if (!got.isEmpty()) {
            RXdataIN += got;
            if (RXdataIN.size() > MaxRXdataIN)
                RXdataIN.remove(0, RXdataIN.size() - MaxRXdataIN);
            DebugTrace::RadioRx(RXdataIN);
        }
    }
    ValidateResponse();
}

void RXControl::SerialTimeOut_Timer()
{
    if (!RadioOn)
        return;
    if (DemoMode)
        Utilities::DrawRXStatusLight(StatusLine::LightGreen);
    // Nothing awaits a reply (the ring was emptied, or in demo mode it never
    // fills): a retry now would resend a freed command, perhaps one meant for
    // another receiver.
    if (CmdsinBuf == 0) {
        stopTimer(m_timers.SerialTimeOut);
        TXRetryCount = 0;
        return;
    }
    if (DemoMode)
        return;

    if (TXRetryCount < SerialRetries) {
        if (MainState().m_blnCommandInProgress && !PassThruActive)
            return; // the DF command ends first
        if (CmdRespType[CmdBufPtr] == QLatin1String("Status"))
            Utilities::DrawRXStatusLight(StatusLine::LightRed);
        DebugTrace::TxRetry(TXRetryCount, CmdBuf[CmdBufPtr]);
        if (PassThruMode) {
            PassThruActive = false;
            EnterPassThru(); // pumps events
            if (CmdsinBuf == 0)
                return;
        }
        const QString &head = CmdBuf[CmdBufPtr];
        const QString text = head.isEmpty() ? LastCmdSent : head;
        // A closed port (the receiver went away) was reported when it closed;
        // the retries still run out so the ring moves on.
        if (m_port.PortOpen() && !writeToPort(text))
            report(1);
        ++TXRetryCount;
        report(6);
        return;
    }

    report(16);
    TXRetryCount = 0;
    stopTimer(m_timers.SerialTimeOut);
    CmdDone();
    TXCmdBufferHandler();
}
