// Closing and shutdown: the close box, the network-station parking, the
// drain, the receiver presets and the release of the shared objects.
#include "ui/main/frmZelvane.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/Queue.h"
#include "dflink/VYR7070State.h"
#include "net/IPremoteSlave.h"
#include "net/frmStreamEncoder.h"
#include "platform/ClickableLabel.h"
#include "platform/Clock.h"
#include "platform/HeldWindows.h"
#include "platform/ProgramExit.h"
#include "platform/RegistryStore.h"
#include "platform/StatusLight.h"
#include "platform/WorkArea.h"
#include "receiver/RXControl.h"
#include "settings/AlwaysOnTopModule.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/frmLogger.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>

#include <optional>

using namespace zelvane;

// ---------------------------------------------------------------- closing

void frmZelvane::parkBeyondWorkArea()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    platform::parkBeyondWorkArea(this);
    AlwaysOnTopModule::SetAlwaysOnTop(this, false);
    if (frmStreamEncoder *encoder = frmStreamEncoder::Loaded())
        encoder->hide();
    mnuStreamingMonitor->setChecked(false);
}

void frmZelvane::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode);
    if (AppMode != 2)
        return;
    parkBeyondWorkArea();
    Cancel = 1;
}

void frmZelvane::closeEvent(QCloseEvent *event)
{
    int cancel = 0;
    Form_QueryUnload(cancel, 0);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload(0);
}

void frmZelvane::mnuFileExit_Click()
{
    if (AppMode != 2)
        Form_Unload(0);
    else
        parkBeyondWorkArea();
}

void frmZelvane::EndSession() { Form_Unload(0); }

void frmZelvane::butServiceModeShow_Click()
{
    if (AppMode != 2)
        return;
    showNormal();
    const QRect area = platform::workArea();
    // Brought back whole, in one move: a window grown taller while parked
    // (the station list) may reach below the work area at the top it had.
    platform::fitIntoWorkArea(this, QPoint((area.width() - frameGeometry().width()) / 2 + area.left(), y()));
}

QList<QPair<QString, QString>> frmZelvane::ReceiverPresets() const
{
    using Utilities::FormatDot;
    if (!m_mainSettingsLoaded)
        return {};
    // An empty list has no entry selected; its first entry is what the next
    // start selects then.
    const auto index = [](const QComboBox *box) { return QString::number(qMax(0, box->currentIndex())); };
    return {
        {QStringLiteral("RXinUse"), QString::number(CurRX)},
        {QStringLiteral("RXFrequency"), FormatDot(CurF, QStringLiteral("0000.0000000"))},
        {QStringLiteral("MemCh"), FormatDot(vb::Val(MemCh->text()), QStringLiteral("000"))},
        {QStringLiteral("VFOMode"), VFOEnabled.value(0)->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("MemBankinUse"), index(MemBankCombo)},
        {QStringLiteral("VolPreset"), FormatDot(VolSlider->value(), QStringLiteral("000"))},
        {QStringLiteral("SQLPreset"), FormatDot(SQLSlider->value(), QStringLiteral("000"))},
        {QStringLiteral("AttPreset"), index(AttCombo)},
        {QStringLiteral("TuneIncPreset"), index(TuneIncCombo)},
        {QStringLiteral("RadioOpModePreset"), index(RadioOpMode)},
    };
}

void frmZelvane::Form_Unload(int Cancel)
{
    Q_UNUSED(Cancel);
    if (IsClosing)
        return;
    // The windows stay on screen as they are until the end, so the operator
    // sees the program at work (its ports are still held), but take no input
    // and show the busy cursor: a press now would look taken and do nothing.
    const platform::HeldWindows held;
    // Each step is guarded on its own: whatever fails, the presets are still
    // saved and the receiver still switched off.
    const char *place = "'Form_Unload' of Form 'frmZelvane'";
    const auto step = [&](int n, auto &&body) {
        skipOnError(place, [&] {
            if (UnloadProbe)
                UnloadProbe(n);
            body();
        });
    };

    step(1, [&] {
        IsClosing = true;
        if (m_clsCmdQueue)
            m_clsCmdQueue->Clear();
        m_blnRunning = false;
    });
    IsClosing = true;
    m_blnRunning = false;
    // The bearings stop while the program closes: that is no silence of the
    // processor to report.
    tmrCheckDataRate->stop();

    step(2, [&] {
        // Let what is under way finish: 5 s, or once more than 1 s has
        // passed, more than 80000 passes.
        platform::Clock &clk = platform::clock();
        const qint64 start = clk.monotonicMs();
        long passes = 0;
        for (;;) {
            clk.sleepMs(10);
            pumpOnce();
            ++passes;
            const qint64 elapsed = clk.monotonicMs() - start;
            if (elapsed >= 5000 || (elapsed > 1000 && passes > 80000))
                break;
        }
    });

    step(3, [&] {
        if (m_clsCmdQueue)
            m_clsCmdQueue->Clear();
        tmrCheckStatus->stop();
        tmrCheckQueue->stop();
    });

    // The shared objects save their settings to the registry as they go,
    // the device state last: one write of the registry file for all of them.
    std::optional<platform::RegistryStore::Batch> registry;
    registry.emplace();
    step(4, [&] {
        m_clsCmdQueue.reset();
        m_clsAntennaData.reset();
        m_clsOpModeData.reset();
        // The device state ends once the processor has left pass-through
        // (below): it sends the end code and sees the processor's answer.
        m_clsBrgDisplay.reset();
    });

    step(5, [&] {
        for (const auto &preset : ReceiverPresets())
            skipOnError(place, [&] { Store::WriteINI(Store::MainSettingsFile, preset.first, preset.second); });
    });

    step(6, [&] {
        // A receiver that has gone away cannot be switched off: the failed
        // write is passed over.
        skipOnError(place, [&] {
            if (RadioOn && m_rxControl->RXComm().PortOpen())
                m_rxControl->WriteDirect(Radio().at(size_t(CurRX)).TurnOff);
        });
        // A receiver behind the processor was reached through it (its
        // switch-off too): the processor must answer for itself at the next
        // start. No retry of an unanswered receiver command may take it back
        // into pass-through once it has left.
        for (QTimer *t : {RXCommTimer, SerialTimeOut, tmrFFTupdate, tmrOpModeChg})
            t->stop();
        if (m_clsVYRState)
            m_clsVYRState->EndRadioCommandAtClose();
    });
    skipOnError(place, [&] { m_clsVYRState.reset(); });
    registry.reset();

    step(7, [&] {
        // The log file is closed with its window, whether shown or not.
        if (m_logger)
            m_logger->Unload();
        // The audio stream ends with its window (whose close only hides it).
        frmStreamEncoder::Unload();
        Store::UnloadForms(objectName());
    });
    step(8, [&] { IPremoteSlave::link().EndCryptoSession(); });

    if (EndProgram)
        EndProgram();
    else
        platform::EndProgram(0);
}
