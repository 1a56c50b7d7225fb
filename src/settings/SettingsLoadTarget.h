#pragma once
#include <QRect>
#include <QString>
#include <QStringList>

// What the settings loads do to the windows and to the receiver side.
//
// The loads of the receiver definitions, the memory banks and the main
// settings fill lists and labels of the main window, move its sliders, run
// its click handlers and start the receiver link. The settings layer knows no
// window: the main window implements this interface and installs itself with
// Store::SetLoadTarget; tests install a recording double. Until a target is
// installed the loads talk to a target that does nothing (see NullLoadTarget).
//
// Where a method "runs" a handler, the handler runs as the operator's action
// would run it, and it honours SuppressCtlEvents itself. Where a method
// selects a list entry, the list reacts as it does to a change made by code.
class SettingsLoadTarget {
public:
    virtual ~SettingsLoadTarget() = default;

    // --- receiver port settings ------------------------------------------
    // Interval of the main window's SerialTimeOut timer (receiver reply
    // time-out), ms.
    virtual void setSerialTimeOutInterval(qint32 ms) = 0;

    // --- receiver definitions ---------------------------------------------
    // Entry n of the receiver list RXCombo.
    virtual void setReceiverListEntry(int index, const QString &name) = 0;
    // Caption of the IF bandwidth option k (0..3) of the main window.
    virtual QString ifBandwidthOptionCaption(int k) const = 0;
    virtual void setIFBandwidthOptionCaption(int k, const QString &caption) = 0;
    virtual void setIFBandwidthOptionEnabled(int k, bool enabled) = 0;

    // The lists of the selected receiver: attenuator (AttCombo), tuning step
    // (TuneIncCombo) and receiver mode (RadioOpMode). Entries are added in
    // row order, so the list index equals the row index.
    virtual void clearAttenuatorList() = 0;
    virtual void addAttenuatorEntry(const QString &text) = 0;
    virtual void clearTuneIncList() = 0;
    virtual void addTuneIncEntry(const QString &text) = 0;
    virtual void clearReceiverModeList() = 0;
    virtual void addReceiverModeEntry(const QString &text) = 0;

    // --- memory banks -----------------------------------------------------
    // Entry b of the memory bank list MemBankCombo.
    virtual void setMemBankListEntry(int bank, const QString &name) = 0;

    // --- receiver start ---------------------------------------------------
    // Opens the receiver link with the loaded port settings (RXControl's
    // InitRadio).
    virtual void initRadio() = 0;

    // --- main settings ----------------------------------------------------
    // RXControl's SetCurrentFreq: CurF = MHz, and the Hz display follows.
    virtual void setCurrentFreq(double mhz) = 0;
    // Caption of the frequency label RXFreq.
    virtual void setFrequencyLabel(const QString &text) = 0;
    // The main window's cmdFineTune: sends the DF fine-tune value for CurF.
    virtual void sendFineTune() = 0;
    // Caption of the channel label MemCh.
    virtual void setChannelLabel(const QString &text) = 0;
    // MemBankCombo.ListIndex.
    virtual void selectMemBank(int index) = 0;
    // Selects the option VFOEnabled(index) (0 frequency, 1 channel mode) and
    // runs VFOEnabled_Click(index).
    virtual void selectFrequencyOrChannelMode(int index) = 0;
    // RXControl's FreqCmd(MHz, doSet).
    virtual void freqCmd(double mhz, bool doSet) = 0;
    // Value of SQLSlider / VolSlider of the main and of the ATC window.
    virtual void setSquelchSliders(int value) = 0;
    virtual void setVolumeSliders(int value) = 0;
    // SQLSlider_Change / VolSlider_Change of the main window.
    virtual void runSquelchSliderChange() = 0;
    virtual void runVolumeSliderChange() = 0;
    // AttCombo.ListIndex, then AttCombo_Click.
    virtual void selectAttenuator(int index) = 0;
    virtual void runAttenuatorClick() = 0;
    // RadioOpMode.ListIndex, the mode label RadioOpModeChg, RadioOpMode_Click.
    virtual void selectReceiverMode(int index) = 0;
    virtual void updateReceiverModeChangeLabel() = 0;
    virtual void runReceiverModeClick() = 0;
    // RXCombo.ListIndex.
    virtual void selectReceiver(int index) = 0;
    // TuneIncCombo.ListIndex, then TuneIncCombo_Click.
    virtual void selectTuneInc(int index) = 0;
    virtual void runTuneIncClick() = 0;
    // The main window's NormBearingSpeedDefault and m_blnNormBearingSpeed.
    virtual void setNormBearingSpeedDefault(bool on) = 0;
    virtual void setNormBearingSpeed(bool on) = 0;
    // cmdSpeed of the main and of the ATC window.
    virtual void hideSpeedButtons() = 0;
    // Both show the speed the vector runs at (full, or the readout's
    // intervals) by naming what their next press does.
    virtual void showSpeedButtons(bool fullSpeed) = 0;
    // Menu entry mnuConfigOpModes.
    virtual void setOperatingModesMenuVisible(bool visible) = 0;
    // The main settings, the receiver presets among them, are read and in
    // force: from now on what the windows show of them is the settings'
    // (the shutdown saves only presets that were loaded).
    virtual void mainSettingsLoaded() = 0;

    // --- network settings -------------------------------------------------
    // Every n-th bearing goes to the network (Net::NetDecimationFactor).
    virtual void setNetDecimationFactor(int n) = 0;
    // The UDP_StayAlive timer.
    virtual void setStayAliveTimerEnabled(bool enabled) = 0;
    virtual void setStayAliveTimerInterval(qint32 ms) = 0;
    // Names of the audio capture devices of the stream window's wave-in
    // control, in device order.
    virtual QStringList captureDeviceNames() = 0;
    // The sensors dialog's capture-device list: its entries, its selection
    // (-1 none), and handing the selected device to the wave-in control.
    virtual void setCaptureDeviceList(const QStringList &names) = 0;
    virtual void selectCaptureDevice(int index) = 0;
    virtual void handCaptureDeviceToWaveIn() = 0;

    // --- ATC settings -----------------------------------------------------
    // ApplicationMode's LoadATCModeSettings.
    virtual void loadATCModeSettings() = 0;

    // --- window placement (twips) ------------------------------------------
    enum class Window { Main, ATC };
    // The desktop's work area, twips.
    virtual QRect workAreaTwips() const = 0;
    // The work area of the screen that holds the most of a window at that
    // place and size, twips (a desktop of one screen has only the one).
    virtual QRect workAreaTwipsFor(const QRect &window) const
    {
        Q_UNUSED(window);
        return workAreaTwips();
    }
    // Window height minus client height, pixels.
    virtual int nonClientHeightPixels(Window w) const = 0;
    virtual void setWindowNormal(Window w) = 0;
    virtual void setWindowTopmost(Window w, bool on) = 0;
    virtual void hideWindow(Window w) = 0;
    virtual void setWindowTop(Window w, double twips) = 0;
    virtual void setWindowLeft(Window w, double twips) = 0;
    virtual void setWindowWidth(Window w, double twips) = 0;
    virtual void setWindowHeight(Window w, double twips) = 0;
};

// A target without windows: writes go nowhere, the captions are the design
// captions, no capture device exists and the work area is empty. Used before
// the main window installs itself (and by tests of other parts that only
// need the loaded records).
class NullLoadTarget : public SettingsLoadTarget {
public:
    void setSerialTimeOutInterval(qint32) override {}
    void setReceiverListEntry(int, const QString &) override {}
    QString ifBandwidthOptionCaption(int k) const override;
    void setIFBandwidthOptionCaption(int, const QString &) override {}
    void setIFBandwidthOptionEnabled(int, bool) override {}
    void clearAttenuatorList() override {}
    void addAttenuatorEntry(const QString &) override {}
    void clearTuneIncList() override {}
    void addTuneIncEntry(const QString &) override {}
    void clearReceiverModeList() override {}
    void addReceiverModeEntry(const QString &) override {}
    void setMemBankListEntry(int, const QString &) override {}
    void initRadio() override {}
    // Keeps CurF, as RXControl's SetCurrentFreq does.
    void setCurrentFreq(double mhz) override;
    void setFrequencyLabel(const QString &) override {}
    void sendFineTune() override {}
    void setChannelLabel(const QString &) override {}
    void selectMemBank(int) override {}
    void selectFrequencyOrChannelMode(int) override {}
    void freqCmd(double, bool) override {}
    void setSquelchSliders(int) override {}
    void setVolumeSliders(int) override {}
    void runSquelchSliderChange() override {}
    void runVolumeSliderChange() override {}
    void selectAttenuator(int) override {}
    void runAttenuatorClick() override {}
    void selectReceiverMode(int) override {}
    void updateReceiverModeChangeLabel() override {}
    void runReceiverModeClick() override {}
    void selectReceiver(int) override {}
    void selectTuneInc(int) override {}
    void runTuneIncClick() override {}
    void setNormBearingSpeedDefault(bool) override {}
    void setNormBearingSpeed(bool) override {}
    void hideSpeedButtons() override {}
    void showSpeedButtons(bool) override {}
    void setOperatingModesMenuVisible(bool) override {}
    void mainSettingsLoaded() override {}
    void setNetDecimationFactor(int) override {}
    void setStayAliveTimerEnabled(bool) override {}
    void setStayAliveTimerInterval(qint32) override {}
    QStringList captureDeviceNames() override { return {}; }
    void setCaptureDeviceList(const QStringList &) override {}
    void selectCaptureDevice(int) override {}
    void handCaptureDeviceToWaveIn() override {}
    void loadATCModeSettings() override {}
    QRect workAreaTwips() const override { return {}; }
    int nonClientHeightPixels(Window) const override { return 0; }
    void setWindowNormal(Window) override {}
    void setWindowTopmost(Window, bool) override {}
    void hideWindow(Window) override {}
    void setWindowTop(Window, double) override {}
    void setWindowLeft(Window, double) override {}
    void setWindowWidth(Window, double) override {}
    void setWindowHeight(Window, double) override {}
};

namespace Store {

// Installs the target of the settings loads (not owned); nullptr goes back
// to the NullLoadTarget.
void SetLoadTarget(SettingsLoadTarget *target);
SettingsLoadTarget &LoadTarget();

// Design captions of the four IF bandwidth options.
QString DesignIFBandwidthCaption(int k);

} // namespace Store
