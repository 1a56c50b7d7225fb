// Starting and stopping the receiver link, the DF processor's pass-through
// and the status query.
#include "receiver/RXControl.h"

#include "dflink/frmDFComm.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/StatusLine.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"

#include <QTimer>

std::optional<QString> RXControl::expandedWithDelimiter(const QString &text)
{
    const std::optional<QString> expanded = ExpandCmdMacros(text);
    if (!expanded)
        return std::nullopt;
    return *expanded + radio()->Delimiter;
}

bool RXControl::WriteDirect(const QString &field)
{
    if (field.isEmpty() || !RadioDef::IsConfigured(field) || !radio())
        return true;
    const std::optional<QString> text = expandedWithDelimiter(field);
    return !text || writeToPort(*text);
}

bool RXControl::writeInitializationStrings()
{
    for (const QString &init : radio()->InitializationString) {
        if (init.isEmpty())
            break;
        if (!WriteDirect(init))
            return false;
    }
    return true;
}

void RXControl::InitRadio()
{
    m_port.close();
    m_spectrumRefused = false; // perhaps another receiver now
    if (DemoMode)
        return;

    bool ok = radio() != nullptr;
    if (ok) {
        const RadioDef &r = *radio();
        ok = m_port.setSettings(QString::number(r.SerialBPS) + QLatin1Char(',') + r.SerialParity + QLatin1Char(',') + QString::number(r.SerialDatabits)
                                + QLatin1Char(',') + QString::number(r.SerialStopBit));
        m_port.setCommPort(RXCommPort);
    }
    if (ok) {
        if (!PassThruMode)
            ok = m_port.open();
        else if (PassThruActive)
            m_port.open(); // the processor relays already (a receiver change with commands under way)
        else
            EnterPassThru();
    }
    if (ok && RadioOn) {
        const RadioDef &r = *radio();
        ok = WriteDirect(r.TurnOn) && writeInitializationStrings();
        if (ok) {
            startTimer(m_timers.RXCommTimer);
            startTimer(m_timers.tmrOpModeChg);
            if (m_timers.tmrFFTupdate) {
                m_timers.tmrFFTupdate->setInterval(r.FFTautoQueryIntervalMS);
                m_timers.tmrFFTupdate->start();
            }
            if (PassThruMode)
                endRadioCommand();
        }
    } else if (ok) {
        ok = WriteDirect(radio()->DisableRemoteControl);
        if (ok) {
            if (PassThruMode)
                endRadioCommand();
            else
                m_port.close();
        }
    }
    if (!ok) {
        if (PassThruMode)
            endRadioCommand();
        // Receiver control is off now: a port that opened but failed later
        // is not left open.
        m_port.close();
        report(1);
        RadioOn = false;
    }
}

void RXControl::EnterPassThru()
{
    // Nothing is relayed once the program closes: the close ends any relaying
    // the processor does.
    if (!PassThruMode || DemoMode || PassThruActive || PassThruSwitching || IsClosing)
        return;
    frmDFComm *link = dfLink();
    // The processor's port is lost: it comes back through the DF link's
    // retries, which start the processor again; until then nothing relays.
    if (link && link->Lost())
        return;
    // Failures are passed over: the ring's retries resend and enter again.
    m_port.close();
    if (link)
        link->OpenPortNoWait();
    MainState().m_blnCommandInProgress = true;
    PassThruSwitching = true;
    modUtility::Wait(0.12);
    // The close came during the wait: no relaying starts now...
    if (IsClosing) {
        PassThruSwitching = false;
        return;
    }
    if (link && link->WriteRaw(QByteArray(PassThruEnterCode) + "\r\n"))
        link->setRelaying(true);
    modUtility::Wait(0.12);
    // ...and the one begun has been ended by it.
    if (IsClosing) {
        PassThruSwitching = false;
        return;
    }
    if (link)
        link->setPortOpen(false);
    m_port.open();
    PassThruActive = true;
    PassThruSwitching = false;
}

void RXControl::StatusQuery()
{
    Utilities::DrawRXStatusLight(StatusLine::LightYellow);
    if (DemoMode)
        startTimer(m_timers.SerialTimeOut);
    const RadioDef *r = radio();
    if (!RadioOn || DemoMode || !r || !RadioDef::IsConfigured(r->StatusCheckQueryString))
        return;
    if (const std::optional<QString> text = expandedWithDelimiter(r->StatusCheckQueryString))
        QueueRXCmd(*text, QStringLiteral("Status"));
}
