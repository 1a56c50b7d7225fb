#include "ui/setup/frmPortSelect.h"

#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "platform/Help.h"
#include "platform/ProgramExit.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/frmZelvane.h"
#include "ui/setup/ButtonRow.h"
#include "ui/setup/DialogKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kDFOnly = QStringLiteral("DF Only");

QString portEntry(int port) { return QStringLiteral("COM") + QString::number(port); }

// The hourglass while the ports are searched.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The window busy with the DF processor for a while; what it was before
// comes back.
class BusyWindow {
public:
    explicit BusyWindow(frmZelvane &w) : m_w(w), m_was(w.m_blnCommandInProgress) { w.SetBusy(); }
    ~BusyWindow() { m_w.m_blnCommandInProgress = m_was; }
    BusyWindow(const BusyWindow &) = delete;
    BusyWindow &operator=(const BusyWindow &) = delete;

private:
    frmZelvane &m_w;
    bool m_was;
};

QGroupBox *listFrame(QWidget *parent, const QString &name, const QString &title, QComboBox *&list, const QString &listName)
{
    QGroupBox *frame = ControlFactory::group(parent, name, title);
    list = ControlFactory::combo(frame, listName);
    list->setMinimumContentsLength(8);
    auto *row = new QHBoxLayout(frame);
    row->addWidget(list);
    return frame;
}

} // namespace

frmPortSelect::frmPortSelect(frmZelvane &main) : QDialog(&main), m_main(main)
{
    using namespace ControlFactory;
    setObjectName(QStringLiteral("frmPortSelect"));
    setWindowTitle(QStringLiteral(" Select Serial Ports"));
    setModal(true);

    fraComPort = listFrame(this, QStringLiteral("fraComPort"), QStringLiteral("VYR Serial Port"), cboComPort, QStringLiteral("cboComPort"));
    fraRadioComPort = listFrame(this, QStringLiteral("fraRadioComPort"), QStringLiteral("Radio Serial Port"), cboRadioComPort,
                                QStringLiteral("cboRadioComPort"));

    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), QStringLiteral("Set serial port and return to main screen."));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                       QStringLiteral("Return to main screen without changing serial port."));
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QStringLiteral("Display help for this screen."));

    auto *frames = new QHBoxLayout;
    frames->addWidget(fraComPort);
    frames->addWidget(fraRadioComPort);
    auto *all = new QVBoxLayout(this);
    all->addLayout(frames);
    all->addLayout(buttonRow({cmdOK, cmdCancel, cmdHelp}));
    all->setSizeConstraint(QLayout::SetFixedSize);
    DialogKeys::plainDialog(this, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

int frmPortSelect::PortOfEntry(const QString &entry)
{
    try {
        return vb::CInt(vb::Val(vb::Mid(entry, 4)));
    } catch (const vb::VbError &) {
        return 0; // no entry names a port number that large
    }
}

void frmPortSelect::GetSerialPort()
{
    if (FillControls())
        exec();
}

bool frmPortSelect::FillControls()
{
    cmdOK->setEnabled(true);
    cmdOK->setText(QStringLiteral("OK"));
    cboComPort->setEnabled(true);
    cboRadioComPort->setEnabled(true);

    QList<int> ports;
    int count = 0;
    {
        WaitCursor hourglass;
        frmDFComm::instance().FindPorts(ports, count);
    }
    if (count == 0)
        return false;

    cboComPort->clear();
    cboRadioComPort->clear();
    cboRadioComPort->addItem(kDFOnly);
    const int dfPort = frmDFComm::instance().SerialPort();
    int dfPosition = 0;
    int rxPosition = 0;
    for (int i = 0; i < count; ++i) {
        const int p = ports[i];
        cboComPort->addItem(portEntry(p));
        cboRadioComPort->addItem(portEntry(p));
        if (p == dfPort)
            dfPosition = i;
        if (p == RXCommPort)
            rxPosition = i;
    }
    cboComPort->setCurrentIndex(dfPosition);
    // Receiver control is on for exactly "1", as the start-up reads it; any
    // other value offers "DF Only".
    const bool rxOn = Store::ReadINI(Store::MainSettingsFile, QStringLiteral("RxON"), true) == QLatin1String("1");
    cboRadioComPort->setCurrentIndex(rxOn ? rxPosition + 1 : 0);
    return true;
}

void frmPortSelect::cmdOK_Click()
{
    // 1. Nothing can be chosen again while the ports change.
    cmdOK->setEnabled(false);
    cmdOK->setText(QStringLiteral("Wait..."));
    cboComPort->setEnabled(false);
    cboRadioComPort->setEnabled(false);

    if (!moveProcessor()) {
        accept();
        return;
    }

    // 7.-10. The receiver.
    const int r = PortOfEntry(cboRadioComPort->currentText());
    bool ok = false;
    try {
        m_main.m_clsVYRState->EndRadioCommand();
        if (r != 0) {
            ok = startReceiver(r);
        } else {
            receiverOff();
            ok = true;
        }
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        Utilities::ShowStatusMsg(1);
        RadioOn = false;
    }
    accept();
}

bool frmPortSelect::moveProcessor()
{
    frmDFComm &link = frmDFComm::instance();
    RXControl &rx = m_main.rxControl();

    // A receiver behind the DF processor is not relayed to while the
    // processor moves and is asked for its model: pass-through ends on the
    // processor's present port, and the window counts as busy, which keeps
    // the receiver's retries and polls, the status read and queued settings
    // off the port meanwhile.
    m_main.m_clsVYRState->EndRadioCommand();
    {
        BusyWindow busy(m_main);

        // 2.-4. The link takes its port; the receiver lets go of it first
        // when it held it. A port the link cannot open ends here with
        // nothing else changed; when the link kept its previous port, the
        // processor is looked for there.
        const int d = PortOfEntry(cboComPort->currentText());
        if (d == RXCommPort && rx.RXComm().PortOpen())
            rx.RXComm().close();
        link.setSerialPort(d);
        if (link.SerialPort() == d) {
            link.setPortOpen(true);
            if (!link.PortOpen())
                return false;
        }

        // 5. The port the link uses is the one the next start opens; a port
        // it refused is not stored.
        modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, QStringLiteral("COM Port"),
                                link.SerialPort());

        // 6. The processor on its port, or the operator's choice.
        if (m_main.QueryModelUntilKnown())
            m_main.m_clsVYRState->setOutputOn(true); // the query stopped the bearing output
    }

    // The windows as the start-up leaves them for the outcome: the simulated
    // display and its timers in demo mode, else the status timer and the
    // data-rate watch.
    if (DemoMode) {
        m_main.StartDemoMode();
    } else {
        for (QTimer *t : {m_main.tmrCheckStatus, m_main.tmrCheckDataRate})
            if (!t->isActive())
                t->start();
    }
    return true;
}

bool frmPortSelect::startReceiver(int port)
{
    const QString &ini = Store::MainSettingsFile;
    RXControl &rx = m_main.rxControl();
    Store::WriteINI(ini, QStringLiteral("RxON"), QStringLiteral("1"));
    rx.RXComm().close();
    RXCommPort = port;
    Store::WriteINI(ini, QStringLiteral("RxCOMport"), QString::number(port));

    // Nothing queued for the previous port or receiver goes out on the new
    // one.
    rx.FlushRing();

    RadioOn = true;
    PassThruMode = frmDFComm::instance().SerialPort() == RXCommPort;
    PassThruActive = false;
    PassThruSwitching = false;
    rx.InitRadio();
    // The main settings are read again below, the receiver presets with
    // them: the receiver must come back where the operator had it, not where
    // the file last saw it.
    for (const auto &preset : m_main.ReceiverPresets())
        Store::WriteINI(ini, preset.first, preset.second);
    Store::LoadMainSettings();
    Store::PositionForm();

    // Through the DF processor the receiver's port is open only while
    // relaying; the start counts when the link's own start kept receiver
    // control on.
    if (!RadioOn || !(rx.RXComm().PortOpen() || PassThruMode))
        return false;
    Store::WriteINI(ini, QStringLiteral("RxON"), QStringLiteral("1"));
    if (!m_main.tmrOpModeChg->isActive())
        m_main.tmrOpModeChg->start();
    return true;
}

void frmPortSelect::receiverOff()
{
    RXControl &rx = m_main.rxControl();
    // The receiver gets its front panel back: the command goes out ahead of
    // anything still waiting for a reply.
    rx.FlushRing();
    if (CurRX >= 0 && CurRX < RadioCount) {
        const RadioDef &def = Radio()[size_t(CurRX)];
        if (!def.DisableRemoteControl.isEmpty() && RadioDef::IsConfigured(def.DisableRemoteControl))
            if (const std::optional<QString> text = rx.ExpandCmdMacros(def.DisableRemoteControl))
                rx.QueueRXCmd(*text + def.Delimiter, QString());
    }
    RadioOn = false;
    Store::WriteINI(Store::MainSettingsFile, QStringLiteral("RxON"), QStringLiteral("0"));
    rx.RXComm().close();
    Store::PositionForm(); // the window without the receiver panel
}

void frmPortSelect::cmdCancel_Click() { reject(); }

void frmPortSelect::cmdHelp_Click() { platform::ShowHelp(1); }
