// What the start-up settings load writes into the main and ATC windows.
#include "ui/main/frmZelvane.h"

#include "net/Net.h"
#include "net/frmStreamEncoder.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "platform/WindowFunctions.h"
#include "platform/WorkArea.h"
#include "receiver/RXControl.h"
#include "settings/AlwaysOnTopModule.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/Utilities.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/TwinControls.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QLayout>
#include <QMenuBar>

using namespace zelvane;

// ---------------------------------------------------------------- settings load target

QWidget *frmZelvane::windowOf(Window w) const
{
    // Gives the main window itself for Window::Main and otherwise the ATC window, which is null
    // while no ATC window exists; each window method below checks for that null before acting.
    return w == Window::Main ? const_cast<frmZelvane *>(this) : static_cast<QWidget *>(m_atc.get());
}

void frmZelvane::setSerialTimeOutInterval(qint32 ms)
{
    // A time-out of no time would resend without pause: such a value keeps
    // the design interval.
    if (ms > 0)
        SerialTimeOut->setInterval(ms);
}

void frmZelvane::setReceiverListEntry(int index, const QString &name)
{
    // Pads the list with blank entries up to the wanted index so that setItemText has a row to
    // write: with 2 entries and index 4, blanks are added at 2, 3 and 4, and then entry 4 is
    // named.
    while (RXCombo->count() <= index)
        CodeChange::addEntry(RXCombo, QString());
    RXCombo->setItemText(index, name);
}

QString frmZelvane::ifBandwidthOptionCaption(int k) const
{
    // A key with no option button gives an empty caption instead of a lookup through a null
    // pointer; the two setters below ignore such keys in the same way.
    return optBandwidth.contains(k) ? optBandwidth.value(k)->text() : QString();
}

void frmZelvane::setIFBandwidthOptionCaption(int k, const QString &caption)
{
    if (optBandwidth.contains(k))
        optBandwidth.value(k)->setText(caption);
}

void frmZelvane::setIFBandwidthOptionEnabled(int k, bool enabled)
{
    if (optBandwidth.contains(k))
        optBandwidth.value(k)->setEnabled(enabled);
}

void frmZelvane::clearAttenuatorList() { CodeChange::clearList(AttCombo); }
void frmZelvane::addAttenuatorEntry(const QString &text) { CodeChange::addEntry(AttCombo, text); }
void frmZelvane::clearTuneIncList() { CodeChange::clearList(TuneIncCombo); }
void frmZelvane::addTuneIncEntry(const QString &text) { CodeChange::addEntry(TuneIncCombo, text); }
void frmZelvane::clearReceiverModeList() { CodeChange::clearList(RadioOpMode); }
void frmZelvane::addReceiverModeEntry(const QString &text) { CodeChange::addEntry(RadioOpMode, text); }

void frmZelvane::setMemBankListEntry(int bank, const QString &name)
{
    // The list position is the bank number; a bank whose file is missing
    // holds its place with an entry nobody can choose.
    while (MemBankCombo->count() <= bank)
        CodeChange::addEntry(MemBankCombo, QString());
    MemBankCombo->setItemText(bank, name);
    // Every entry is re-checked on each call, not just the one named, so an entry is enabled
    // exactly when it has text: with banks 0 and 3 named, entries 1 and 2 stay disabled.
    for (int b = 0; b < MemBankCombo->count(); ++b)
        CodeChange::setEntryEnabled(MemBankCombo, b, !MemBankCombo->itemText(b).isEmpty());
}

void frmZelvane::initRadio() { m_rxControl->InitRadio(); }

void frmZelvane::setCurrentFreq(double mhz) { m_rxControl->SetCurrentFreq(mhz); }
void frmZelvane::setFrequencyLabel(const QString &text) { m_rxControl->ShowFrequency(text); }
void frmZelvane::sendFineTune() { cmdFineTune(); }
void frmZelvane::setChannelLabel(const QString &text) { showChannelText(text); }

void frmZelvane::selectMemBank(int index)
{
    // The list's click handler runs only when setListIndex returns true; the other select methods
    // below follow the same rule.
    if (CodeChange::setListIndex(MemBankCombo, index))
        MemBankCombo_Click();
}

void frmZelvane::selectFrequencyOrChannelMode(int index)
{
    // Unlike the list selectors, the mode handler runs whatever setChecked reports, so the chosen
    // mode is always applied again.
    CodeChange::setChecked(VFOEnabled.value(index), true);
    VFOEnabled_Click(index);
}

void frmZelvane::freqCmd(double mhz, bool doSet) { m_rxControl->FreqCmd(mhz, doSet); }

void frmZelvane::setSquelchSliders(int value)
{
    // The ATC window has its own squelch and volume sliders; each value goes to both windows, and
    // to the ATC one only while it exists.
    CodeChange::setValue(SQLSlider, value);
    if (m_atc)
        CodeChange::setValue(m_atc->SQLSlider, value);
}

void frmZelvane::setVolumeSliders(int value)
{
    CodeChange::setValue(VolSlider, value);
    if (m_atc)
        CodeChange::setValue(m_atc->VolSlider, value);
}

void frmZelvane::runSquelchSliderChange() { SQLSlider_Change(); }
void frmZelvane::runVolumeSliderChange() { VolSlider_Change(); }

void frmZelvane::selectAttenuator(int index)
{
    if (CodeChange::setListIndex(AttCombo, index))
        AttCombo_Click();
}

void frmZelvane::runAttenuatorClick() { AttCombo_Click(); }

void frmZelvane::selectReceiverMode(int index)
{
    if (CodeChange::setListIndex(RadioOpMode, index))
        RadioOpMode_Click();
}

// The "1" marks the receiver side as the last to choose the mode, the same mark
// RadioOpMode_GotFocus writes.
void frmZelvane::updateReceiverModeChangeLabel() { RadioOpModeChg->setText(QStringLiteral("1")); }
void frmZelvane::runReceiverModeClick() { RadioOpMode_Click(); }

void frmZelvane::selectReceiver(int index)
{
    if (CodeChange::setListIndex(RXCombo, index))
        RXCombo_Click();
}

void frmZelvane::selectTuneInc(int index)
{
    if (CodeChange::setListIndex(TuneIncCombo, index))
        TuneIncCombo_Click();
}

void frmZelvane::runTuneIncClick() { TuneIncCombo_Click(); }
void frmZelvane::setNormBearingSpeedDefault(bool on) { NormBearingSpeedDefault = on; }
void frmZelvane::setNormBearingSpeed(bool on) { m_blnNormBearingSpeed = on; }

void frmZelvane::hideSpeedButtons()
{
    // The speed button is hidden in both windows so the two stay alike.
    cmdSpeed->setVisible(false);
    if (m_atc)
        m_atc->cmdSpeed->setVisible(false);
}

void frmZelvane::showSpeedButtons(bool fullSpeed)
{
    TwinControls::showSpeed(cmdSpeed, fullSpeed);
    if (m_atc)
        TwinControls::showSpeed(m_atc->cmdSpeed, fullSpeed);
}

void frmZelvane::setOperatingModesMenuVisible(bool visible) { mnuConfigOpModes->setVisible(visible); }
void frmZelvane::mainSettingsLoaded() { m_mainSettingsLoaded = true; }
void frmZelvane::setNetDecimationFactor(int n) { Net::NetDecimationFactor = n; }

// A timer runs while it is enabled and its interval is not 0.
void frmZelvane::setStayAliveTimerEnabled(bool enabled)
{
    // The flag is kept so that a later interval change can apply it again; an interval of 0 keeps
    // the timer stopped even when it is enabled.
    m_stayAliveEnabled = enabled;
    if (enabled && UDP_StayAlive->interval() > 0)
        UDP_StayAlive->start();
    else
        UDP_StayAlive->stop();
}

void frmZelvane::setStayAliveTimerInterval(qint32 ms)
{
    // A negative interval is clamped to 0, which stops the timer: ms = -5 gives 0, and the call
    // below then takes the stop branch.
    UDP_StayAlive->setInterval(qMax(0, ms));
    setStayAliveTimerEnabled(m_stayAliveEnabled);
}

// The stream window is loaded here, at the network settings load of a
// network station.
QStringList frmZelvane::captureDeviceNames() { return frmStreamEncoder::Instance().CaptureDeviceNames(); }

void frmZelvane::setCaptureDeviceList(const QStringList &names)
{
    // A new device list drops the last choice; until selectCaptureDevice runs, the device handed
    // to the encoder is -1.
    m_captureDevice = -1;
    call(MainSeams().SetCaptureDeviceList, names);
}

void frmZelvane::selectCaptureDevice(int index)
{
    m_captureDevice = index;
    call(MainSeams().SelectCaptureDevice, index);
}

// Passes on the stored choice as it stands, which is -1 if nothing was selected after the list was
// last set.
void frmZelvane::handCaptureDeviceToWaveIn() { frmStreamEncoder::Instance().SetCaptureDevice(m_captureDevice); }
void frmZelvane::loadATCModeSettings() { ApplicationMode::LoadATCModeSettings(); }

namespace {
QRect inTwips(const QRect &a)
{
    // Each edge and size is converted on its own and truncated to int, so the twips rectangle can
    // differ slightly from a converted right or bottom edge.
    const auto twips = [](int pixels) { return int(platform::pixelsToTwips(pixels)); };
    return QRect(twips(a.left()), twips(a.top()), twips(a.width()), twips(a.height()));
}
} // namespace

QRect frmZelvane::workAreaTwips() const { return inTwips(platform::workArea()); }

QRect frmZelvane::workAreaTwipsFor(const QRect &window) const
{
    const QList<platform::ScreenArea> screens = platform::screenAreas();
    const auto pixels = [](int twips) { return platform::twipsToPixels(twips); };
    // Width and height are kept at least 1 pixel so that even a zero-sized window gives a
    // non-empty rectangle to test against the screens.
    const QRect at(pixels(window.left()), pixels(window.top()), std::max(1, pixels(window.width())), std::max(1, pixels(window.height())));
    const int screen = platform::screenHolding(screens, at);
    // A negative result means no screen holds the rectangle; the general work area is used then.
    return screen < 0 ? workAreaTwips() : inTwips(screens[screen].workArea);
}

int frmZelvane::nonClientHeightPixels(Window w) const
{
    const QWidget *win = windowOf(w);
    // A missing ATC window reports a non-client height of 0.
    return win ? Utilities::GetNonClientHeight(win) : 0;
}

void frmZelvane::setWindowNormal(Window w)
{
    // Clears only the minimized and maximized bits and keeps any other window-state flags.
    if (QWidget *win = windowOf(w))
        win->setWindowState(win->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void frmZelvane::setWindowTopmost(Window w, bool on)
{
    if (QWidget *win = windowOf(w))
        AlwaysOnTopModule::SetAlwaysOnTop(win, on);
}

void frmZelvane::hideWindow(Window w)
{
    if (QWidget *win = windowOf(w))
        win->hide();
}

void frmZelvane::setWindowTop(Window w, double twips)
{
    if (QWidget *win = windowOf(w))
        win->move(win->frameGeometry().x(), platform::twipsToPixels(twips));
}

void frmZelvane::setWindowLeft(Window w, double twips)
{
    if (QWidget *win = windowOf(w))
        win->move(platform::twipsToPixels(twips), win->frameGeometry().y());
}

// Widths and heights in twips are those of the whole window, frame included.
// The main window is never made smaller than its panels need: narrower than
// the DF side (without receiver control) or the whole panel (with it), or
// lower than its contents; larger sizes are taken as given.
void frmZelvane::setWindowWidth(Window w, double twips)
{
    QWidget *win = windowOf(w);
    if (!win)
        return;
    // The frame width is the outer width minus the client width: an 816-pixel frame around an
    // 800-pixel client gives 16, which is taken off the requested width.
    const int frame = win->frameGeometry().width() - win->width();
    int client = platform::twipsToPixels(twips) - frame;
    if (w == Window::Main) {
        // Receiver control may have changed: the least size follows it now,
        // before the window takes its width.
        centralWidget()->updateGeometry();
        // Activating the layout makes leastWidth reflect the panels as they are now, not as they
        // were before the last change.
        if (QLayout *l = layout())
            l->activate();
        client = qMax(client, leastWidth());
    }
    // The result is clamped to at least 1 pixel; the height keeps its current value.
    win->resize(qMax(1, client), win->height());
}

void frmZelvane::setWindowHeight(Window w, double twips)
{
    QWidget *win = windowOf(w);
    if (!win)
        return;
    // The height subtracts the non-client height from Utilities, not a frame difference as the
    // width does.
    int client = platform::twipsToPixels(twips) - Utilities::GetNonClientHeight(win);
    if (w == Window::Main)
        client = qMax(client, m_content->sizeHint().height() + menuBar()->sizeHint().height());
    win->resize(win->width(), qMax(1, client));
}
