#include "receiver/RXControl.h"

#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/StatusLine.h"
#include "settings/Utilities.h"

#include <QTimer>

namespace {
RXControl *g_current = nullptr;
}

RXControl::RXControl(QObject *parent) : QObject(parent)
{
    g_current = this;
    // The status line raises the hold when it warns that the frequency lies
    // outside the DF antenna range.
    StatusLine::SetAntRangeCheckHoldHook([this] { AntRangeCheckHold = true; });
    StatusLine::SetBWAdvisoryShownHook([this] { BWAdvisoryShown = true; });
    connect(&m_port, &RXSerialPort::deviceLost, this, &RXControl::onDeviceLost);
    m_reopen = new QTimer(this);
    m_reopen->setInterval(ReopenIntervalMs);
    connect(m_reopen, &QTimer::timeout, this, &RXControl::ReopenTimer_Timer);
    installDeviceSeams();
}

RXControl::~RXControl()
{
    if (g_current == this) {
        g_current = nullptr;
        frmDFComm::setReceiverPortAccess({});
        VYR7070State::setSeams({});
        StatusLine::SetAntRangeCheckHoldHook({});
        StatusLine::SetBWAdvisoryShownHook({});
    }
}

RXControl *RXControl::current() { return g_current; }

void RXControl::setTimers(const Timers &timers) { m_timers = timers; }

void RXControl::setDFLink(frmDFComm *link) { m_link = link; }

void RXControl::setDeviceState(VYR7070State *state) { m_device = state; }

QStringList RXControl::RadioOpModeEntries() const
{
    if (m_panel.RadioOpModeEntries)
        return m_panel.RadioOpModeEntries();
    if (!Values.RadioOpModeEntries.isEmpty() || !radio())
        return Values.RadioOpModeEntries;
    return Store::ReceiverModeEntries(*radio());
}

void RXControl::setStatusSink(std::function<void(int)> sink) { m_status = std::move(sink); }

void RXControl::report(int code)
{
    if (m_status)
        m_status(code);
    else
        Utilities::ShowStatusMsg(code);
}

void RXControl::installDeviceSeams()
{
    // The DF link frees the receiver's port while it scans the ports, and
    // the device state closes it when pass-through ends.
    frmDFComm::setReceiverPortAccess({
        [this] { return m_port.CommPort(); },
        [this] { return m_port.PortOpen(); },
        [this](int n) { m_port.setCommPort(n); },
        [this](bool open) {
            if (open)
                m_port.open();
            else
                m_port.close();
        },
    });
    VYR7070State::setSeams({[this] { m_port.close(); }, [this] { return RadioSetCmdHold; }, {}});
}

const RadioDef *RXControl::radio() const
{
    if (CurRX < 0 || CurRX >= RadioCount)
        return nullptr;
    return &Radio()[CurRX];
}

frmDFComm *RXControl::dfLink() const
{
    if (m_link)
        return m_link;
    return frmDFComm::hasInstance() ? &frmDFComm::instance() : nullptr;
}

void RXControl::endRadioCommand()
{
    if (m_device)
        m_device->EndRadioCommand();
}

void RXControl::startTimer(QTimer *t)
{
    if (t)
        t->start();
}

void RXControl::stopTimer(QTimer *t)
{
    if (t)
        t->stop();
}

bool RXControl::writeToPort(const QString &text) { return m_port.Output(text); }

void RXControl::onDeviceLost()
{
    if (PassThruMode) {
        // The device is the DF processor's, which was relaying: the DF link
        // takes the loss (told once) and looks for its port again. Nothing
        // relays now, and the DF side is not busy with the receiver.
        PassThruActive = false;
        PassThruSwitching = false;
        MainState().m_blnCommandInProgress = false;
        if (frmDFComm *link = dfLink())
            link->DeviceLost();
        else
            report(1);
        return;
    }
    // The receiver is gone: once on the status line, then the closed port
    // keeps the ring from sending until the device is back.
    report(1);
    m_reopen->start();
}

void RXControl::ReopenTimer_Timer()
{
    // Receiver control switched off, the link started by other means (the
    // port dialog, a receiver change) or moved behind the DF processor:
    // nothing left to look for.
    if (!RadioOn || DemoMode || PassThruMode || m_port.PortOpen()) {
        m_reopen->stop();
        return;
    }
    if (!m_port.open())
        return;
    m_reopen->stop();
    emit portBack();
}
