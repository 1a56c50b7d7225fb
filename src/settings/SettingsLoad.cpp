/*
 * Reads the main settings file at start-up and hands its values to the program through the
 * SettingsLoadTarget: receiver port and choice, receiver lists and presets, memory bank, sliders,
 * network keys and window placement. LoadSettings fixes the order, because later steps read what
 * earlier ones set (CurRX, the receiver lists, the loaded banks, RadioOn). Most keys override a
 * value only when they are not empty, so a missing key keeps the start value or the target's
 * default. A failure in LoadMainSettings or LoadIFSignalInterface ends the program after a box,
 * while PositionForm only logs one; platform::ProgramEnded is always rethrown so an exit already
 * under way passes through. The globals below hold the values other code reads, and
 * ResetSettingsLoadState restores their start values.
 */
#include "settings/SettingsLoad.h"

#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/WindowFunctions.h"
#include "settings/Globals.h"
#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoadTarget.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

// Values read by the loaders below; each keeps its start value while its key is empty.
int RXCommPort = 0;
int SerialRetries = 0;
int RadioPollInterval = 0;
// Starts at 1, the same value LoadIFSignalInterface sets before it reads; 0 makes
// LoadIFBandwidthOptions disable all four IF options.
int IFSignalInterface = 1;
// 0 makes LoadNetSettings stop before reading the other network keys, so those keep their start
// values.
int NetEnabled = 0;
double FixedLat = 0;
double FixedLon = 0;
int GPSPresent = 0;
// Read only when networking is enabled, then handed to the keep-alive timer as its interval.
qint32 StayAliveInterval = 0;

// Restores the same start values as the definitions above, IFSignalInterface included, so each
// test starts from identical state.
void ResetSettingsLoadState()
{
    RXCommPort = 0;
    SerialRetries = 0;
    RadioPollInterval = 0;
    IFSignalInterface = 1;
    NetEnabled = 0;
    FixedLat = 0;
    FixedLon = 0;
    GPSPresent = 0;
    StayAliveInterval = 0;
}

namespace {

using Window = SettingsLoadTarget::Window;

// showError is passed on to Store::ReadINI; the bearing-speed and menu keys pass false.
QString readMain(const QString &key, bool showError = true)
{
    return Store::ReadINI(Store::MainSettingsFile, key, showError);
}
QString readMain(const char *key, bool showError = true) { return readMain(QLatin1String(key), showError); }

// Shows a critical box naming what failed, then ends with code 1; it never returns, so callers
// need no value after it.
[[noreturn]] void mainSettingsFatal(const QString &what)
{
    platform::MsgBox(QStringLiteral("An error occured while retrieving ") + what
            + QStringLiteral(" from 'Tarvix2.ini' file. Tarvix2 is going to close. Please check that the software is "
                             "correctly installed in the computer."),
        platform::vbCritical, QStringLiteral("Fatal Error"));
    platform::EndProgram(1);
}

// A list index preset applies only to the receiver it was saved for. One
// beyond the receiver's list (Receiver.ini was edited since it was saved)
// selects the first entry and says so on the status line.
int presetFor(const char *key, int entries)
{
    // LoadRadioPortSettings set CurRX from RXinUse, but LoadSettings replaces it with 0 when that
    // receiver is no longer defined. Example: RXinUse 3 and receiver 3 removed gives CurRX 0, so
    // the stored presets belong to another receiver and index 0 is used.
    if (vb::Val(readMain("RXinUse")) != CurRX)
        return 0;
    // Index 0 is always valid because the first list entry always exists. Example: 4 entries and a
    // stored 4 show status code 2 and select entry 0.
    const int index = vb::CInt(vb::Val(readMain(key)));
    if (index < 0 || index >= entries) {
        Store::ShowStatusCode(2);
        return 0;
    }
    return index;
}

// The window's non-client height, converted from pixels to twips, is added to the client heights
// stored in the file.
double frameTwips(const SettingsLoadTarget &t, Window w) { return platform::pixelsToTwips(t.nonClientHeightPixels(w)); }

// A key of the file as a number; nothing when the key is empty.
std::optional<double> readNumber(const char *key)
{
    // An empty key gives nothing, while "0" gives the number 0, so a zero in the file is still
    // applied.
    const QString v = readMain(key);
    if (v.isEmpty())
        return std::nullopt;
    return vb::Val(v);
}

// A window's place and outer size from the file, twips; each only when the
// file gives it.
struct Placement {
    std::optional<double> top, left, width, height;
};

// Brings a place and size from the file within the work area before use: a
// value typed wrong (3000000 twips, or 2147483647) would ask the window
// system for a window image of gigabytes, and a place beyond the screen
// would show the window where nobody sees it. A size is at most the area's;
// a place keeps a window of the size it gets from the file inside the area.
void bringWithin(Placement &p, const QRect &area)
{
    // std::clamp needs low <= high, so the upper end is raised to low when a window is larger than
    // the room left. In that case the value becomes low. Width and height are bounded first
    // because the place bounds use the bounded size.
    const auto bound = [](double v, double low, double high) { return std::clamp(v, low, std::max(low, high)); };
    if (p.width)
        p.width = bound(*p.width, 0, area.width());
    if (p.height)
        p.height = bound(*p.height, 0, area.height());
    // Example: area left 0, width 19200, window width 7680, stored left 15000. The upper end is
    // 11520, so the left edge becomes 11520 and the window ends at the area's edge.
    if (p.left)
        p.left = bound(*p.left, area.left(), double(area.left()) + area.width() - p.width.value_or(0));
    if (p.top)
        p.top = bound(*p.top, area.top(), double(area.top()) + area.height() - p.height.value_or(0));
}

// The work area a window from the file is kept in: that of the screen it
// was left on, judged by its place and its size as far as the primary
// screen holds it (a size typed wrong must not decide the screen).
QRect areaOf(const SettingsLoadTarget &t, const Placement &p, const QRect &primary)
{
    // Without both a top and a left there is no place to judge, so the primary area is used.
    if (!p.left || !p.top)
        return primary;
    // A size counts only up to the primary screen's size, and a missing size counts as 0. A wrong
    // size therefore cannot stretch the rectangle onto another screen.
    const auto bounded = [](const std::optional<double> &v, int most) { return int(std::clamp(v.value_or(0.0), 0.0, double(most))); };
    // Keeping the place within half the int range makes the conversion to int defined and keeps
    // place plus the bounded size within int.
    const auto place = [](double v) { return int(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2))); };
    return t.workAreaTwipsFor(QRect(place(*p.left), place(*p.top), bounded(p.width, primary.width()), bounded(p.height, primary.height())));
}

} // namespace

namespace Store {

// Lists the main settings keys, one row each, built once on the first call and shared afterwards.
// The texts name a value for each key and where the key is read and written.
const std::vector<MainSettingsKey> &MainSettingsKeys()
{
    // clang-format off
    static const std::vector<MainSettingsKey> keys = {
        {"RxON", "0", "receiver control off", "LoadRadioPortSettings; frmDFComm; frmPortSelect", "frmPortSelect"},
        {"RxCOMport", "2", "receiver port 0", "LoadRadioPortSettings; frmDFComm", "frmPortSelect"},
        {"RXinUse", "0", "receiver 0", "LoadRadioPortSettings; LoadMainSettings (presets)", "frmZelvane shutdown"},
        {"SerialTimeOut", "5000", "5000 ms (design)", "LoadRadioPortSettings", ""},
        {"SerialRetries", "0", "0", "LoadRadioPortSettings", ""},
        {"RadioPollInterval", "0", "0", "LoadRadioPortSettings", ""},
        {"IFSignalInterface", "1", "1", "LoadIFSignalInterface", "InterfaceOpt"},
        {"VYRIF0", "6", "6", "LoadIFBandwidthOptions", "InterfaceOpt"},
        {"VYRIF1", "15", "15", "LoadIFBandwidthOptions", "InterfaceOpt"},
        {"VYRIF2", "30", "30", "LoadIFBandwidthOptions", "InterfaceOpt"},
        {"VYRIF3", "200", "200", "LoadIFBandwidthOptions", "InterfaceOpt"},
        {"VYRIF0Enabled", "1", "disabled", "LoadIFBandwidthOptions; FindOpModeFile; SetVYRModefromRadioMode; InterfaceOpt", "InterfaceOpt"},
        {"VYRIF1Enabled", "1", "enabled", "LoadIFBandwidthOptions; FindOpModeFile; SetVYRModefromRadioMode; InterfaceOpt", "InterfaceOpt"},
        {"VYRIF2Enabled", "1", "enabled", "LoadIFBandwidthOptions; FindOpModeFile; SetVYRModefromRadioMode; InterfaceOpt", "InterfaceOpt"},
        {"VYRIF3Enabled", "0", "disabled", "LoadIFBandwidthOptions; FindOpModeFile; SetVYRModefromRadioMode; InterfaceOpt", "InterfaceOpt"},
        {"VYRIFOption0", "6", "end of the offered bandwidths", "InterfaceOpt", ""},
        {"VYRIFOption1", "15", "end of the offered bandwidths", "InterfaceOpt", ""},
        {"VYRIFOption2", "30", "end of the offered bandwidths", "InterfaceOpt", ""},
        {"VYRIFOption3", "200", "end of the offered bandwidths", "InterfaceOpt", ""},
        {"RXFrequency", "0144.0000000", "144.0000", "LoadMainSettings", "frmZelvane shutdown (0000.0000000)"},
        {"MemCh", "000", "channel label unchanged", "LoadMainSettings", "frmZelvane shutdown (000)"},
        {"MemBankinUse", "0", "required: the program ends", "LoadMainSettings", "frmZelvane shutdown"},
        {"VFOMode", "0", "channel mode", "LoadMainSettings", "frmZelvane shutdown"},
        {"SQLPreset", "000", "0", "LoadMainSettings", "frmZelvane shutdown (000)"},
        {"VolPreset", "000", "0", "LoadMainSettings", "frmZelvane shutdown (000)"},
        {"AttPreset", "0", "0", "LoadMainSettings", "frmZelvane shutdown"},
        {"RadioOpModePreset", "0", "0", "LoadMainSettings", "frmZelvane shutdown"},
        {"TuneIncPreset", "0", "0", "LoadMainSettings", "frmZelvane shutdown"},
        {"NormBearingSpeedDefault", "1", "normal speed", "LoadMainSettings", ""},
        {"NormBearingSpeedButtonVisible", "0", "hidden", "LoadMainSettings", ""},
        {"OperatingModesMenuIsVisible", "0", "hidden", "LoadMainSettings", ""},
        {"NetEnabled", "0", "0: the other network keys are not read", "LoadNetSettings", ""},
        {"NetDecimationFactor", "1", "0", "LoadNetSettings", ""},
        {"FixedLat", "00.0000000", "0", "LoadNetSettings", "frmConfigSensors (00.0000000)"},
        {"FixedLon", "000.0000000", "0", "LoadNetSettings", "frmConfigSensors (000.0000000)"},
        {"GPSPresent", "0", "0", "LoadNetSettings", "frmConfigSensors"},
        {"StayAliveInterval", "1000", "0, which stops the keep-alive", "LoadNetSettings", ""},
        {"StreamEncoderCaptureDevice", "", "none selected", "LoadNetSettings", "frmConfigSensors"},
        {"ATCMODE_Startup", "0", "normal mode", "frmZelvane start-up", ""},
        {"ATCMODE_Password", "", "no password", "ApplicationMode.LoadATCModeSettings", ""},
        {"ATCMODE_Picture", "", "no picture", "ApplicationMode.LoadATCModeSettings", ""},
        {"CenterOnScreen", "1", "centred", "frmZelvane start-up; PositionForm", ""},
        {"MainTop", "1200", "design value", "PositionForm", ""},
        {"MainLeft", "1200", "design value", "PositionForm", ""},
        {"MainHeight", "6600", "design value", "PositionForm", ""},
        {"MainWidthVYR", "7680", "design value", "PositionForm", ""},
        {"MainWidthRadio", "13440", "design value", "PositionForm; EnableDemoMode", ""},
        {"ATCMODE_WindowTop", "1200", "design value", "PositionForm", ""},
        {"ATCMODE_WindowLeft", "1200", "design value", "PositionForm", ""},
        {"ATCMODE_WindowWidth", "5400", "design value", "PositionForm", ""},
        {"ATCMODE_WindowHeight", "6600", "design value", "PositionForm", ""},
    };
    // clang-format on
    return keys;
}

void LoadSettings()
{
    // Runs first because it sets CurRX from RXinUse, which IsDefinedReceiver checks once
    // LoadReceiverConfig has read the receivers.
    LoadRadioPortSettings();
    LoadReceiverConfig();
    // The stored receiver may have been removed from Receiver.ini since it
    // was saved: the first receiver stands in, and the status line says so.
    if (!IsDefinedReceiver(CurRX)) {
        CurRX = 0;
        Store::ShowStatusCode(2);
    }
    // Needs the final CurRX, since the lists are filled from that receiver's definition.
    FillReceiverLists();
    // The banks must be loaded before LoadMainSettings, which treats a bank with an empty BankName
    // as missing.
    LoadMemBanks();
    LoadTarget().initRadio();
    LoadMainSettings();
    LoadNetSettings();
    LoadTarget().loadATCModeSettings();
    // Runs last; it reads RadioOn, set by LoadRadioPortSettings, to choose the stored window
    // width.
    PositionForm();
}

void LoadRadioPortSettings()
{
    QString v = readMain("RxON");
    if (!v.isEmpty())
        RadioOn = vb::CInt(vb::Val(v)) == 1; // every user of the flag asks for exactly 1
    v = readMain("RxCOMport");
    if (!v.isEmpty())
        RXCommPort = vb::CInt(vb::Val(v));
    v = readMain("RXinUse");
    if (!v.isEmpty())
        CurRX = vb::CInt(vb::Val(v));
    v = readMain("SerialRetries");
    if (!v.isEmpty())
        SerialRetries = vb::CInt(vb::Val(v));
    v = readMain("RadioPollInterval");
    if (!v.isEmpty())
        RadioPollInterval = vb::CInt(vb::Val(v));
    v = readMain("SerialTimeOut");
    // The timeout is converted with CLng rather than CInt, unlike the other port keys.
    if (!v.isEmpty())
        LoadTarget().setSerialTimeOutInterval(vb::CLng(vb::Val(v)));
}

// Gives code outside this file the same fatal ending, naming "data".
void ReportMainSettingsFailure() { mainSettingsFatal(QStringLiteral("data")); }

void LoadIFSignalInterface()
{
    try {
        // Reset before the read so that a second call with an empty key gives 1 rather than the
        // earlier value.
        IFSignalInterface = 1;
        const QString v = readMain("IFSignalInterface");
        if (!v.isEmpty())
            IFSignalInterface = vb::CInt(vb::Val(v));
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        mainSettingsFatal(QStringLiteral("VYR data"));
    }
}

void LoadMainSettings()
{
    SettingsLoadTarget &t = LoadTarget();
    try {
        // Frequency.
        t.setCurrentFreq(144.0);
        QString v = readMain("RXFrequency");
        if (!v.isEmpty())
            t.setCurrentFreq(vb::CDbl(vb::Format(vb::Val(v), QStringLiteral("###0.0000000"))));
        t.setFrequencyLabel(Utilities::FormatDot(CurF, QStringLiteral("###0.0000")));
        t.sendFineTune();

        // Channel.
        v = readMain("MemCh");
        if (!v.isEmpty())
            t.setChannelLabel(vb::Format(vb::Val(v), QStringLiteral("000")));

        // Bank: the saved one, else bank 0, else nothing to work with.
        const int b = vb::CInt(std::fabs(vb::CDbl(readMain("MemBankinUse"))));
        if (b >= MemBankCount)
            throw vb::VbError(9, "Subscript out of range");
        // A bank with a name counts as loaded. Without one, bank 0 stands in, and without that the
        // program ends; a network station (AppMode 2) gets no box in either case.
        if (!MemBank()[b].BankName.isEmpty()) {
            SuppressCtlEvents = true;
            t.selectMemBank(b);
            SuppressCtlEvents = false;
        } else if (!MemBank()[0].BankName.isEmpty()) {
            t.selectMemBank(0);
            if (AppMode != 2)
                platform::MsgBox(QStringLiteral("An error occured while trying to retrive default Memory Bank file. "
                                                "Memory Bank '")
                        + MemBank()[0].BankName + QStringLiteral("' has been loaded instead"),
                    platform::vbExclamation, QStringLiteral("Configuration Error"));
        } else if (AppMode != 2) {
            platform::MsgBox(QStringLiteral("An error occured while trying to load 'Mem_Bank0.ini' and default Memory "
                                            "Bank file. Both attempts have failed. Tarvix2 is going to close. Please "
                                            "check that the software is correctly installed in the computer."),
                platform::vbCritical, QStringLiteral("Fatal Error"));
            platform::EndProgram(1);
        }

        // Frequency or channel mode; a network station always starts on the
        // frequency.
        const bool channelMode = vb::Val(readMain("VFOMode")) == 0 && AppMode != 2;
        SuppressCtlEvents = true;
        t.selectFrequencyOrChannelMode(channelMode ? 1 : 0);
        SuppressCtlEvents = false;
        t.freqCmd(CurF, true);
        t.freqCmd(0, false);

        // Sliders.
        SuppressCtlEvents = true;
        t.setSquelchSliders(vb::CInt(vb::Val(readMain("SQLPreset"))));
        t.setVolumeSliders(vb::CInt(vb::Val(readMain("VolPreset"))));
        SuppressCtlEvents = false;
        t.runSquelchSliderChange();
        t.runVolumeSliderChange();

        // Attenuator, receiver mode, receiver and tuning step.
        SuppressCtlEvents = true;
        // std::array::at throws for a CurRX outside 0 to 9, which ends in the fatal box below.
        const RadioDef &rx = Radio().at(size_t(CurRX));
        t.selectAttenuator(presetFor("AttPreset", int(AttenuatorEntries(rx).size())));
        SuppressCtlEvents = false;
        t.runAttenuatorClick();

        SuppressCtlEvents = true;
        t.selectReceiverMode(presetFor("RadioOpModePreset", int(ReceiverModeEntries(rx).size())));
        SuppressCtlEvents = false;
        t.updateReceiverModeChangeLabel();
        t.runReceiverModeClick();
        t.selectReceiver(CurRX);

        SuppressCtlEvents = true;
        t.selectTuneInc(presetFor("TuneIncPreset", int(TuneIncEntries(rx).size())));
        SuppressCtlEvents = false;
        t.runTuneIncClick();

        // Bearing speed.
        bool normDefault = true;
        v = readMain("NormBearingSpeedDefault", false);
        if (!v.isEmpty())
            normDefault = vb::Val(v) != 0;
        // With the speed buttons hidden, normal speed is forced whatever NormBearingSpeedDefault
        // says.
        if (vb::Val(readMain("NormBearingSpeedButtonVisible", false)) == 0) {
            t.hideSpeedButtons();
            normDefault = true;
        }
        t.setNormBearingSpeedDefault(normDefault);
        t.setNormBearingSpeed(normDefault);
        t.showSpeedButtons(normDefault);

        // Operating-modes editor menu.
        t.setOperatingModesMenuVisible(vb::Val(QStringLiteral("0") + readMain("OperatingModesMenuIsVisible", false)) != 0);
        t.mainSettingsLoaded();
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        ReportMainSettingsFailure();
    }
}

void LoadNetSettings()
{
    SettingsLoadTarget &t = LoadTarget();
    QString v = readMain("NetEnabled");
    // An empty key leaves NetEnabled at its current value and skips every other network key.
    if (v.isEmpty())
        return;
    NetEnabled = vb::CInt(vb::Val(v));
    if (NetEnabled == 0)
        return;

    v = readMain("NetDecimationFactor");
    if (!v.isEmpty())
        t.setNetDecimationFactor(vb::CInt(vb::Val(v)));
    v = readMain("FixedLat");
    if (!v.isEmpty())
        FixedLat = vb::Val(v);
    v = readMain("FixedLon");
    if (!v.isEmpty())
        FixedLon = vb::Val(v);
    v = readMain("GPSPresent");
    if (!v.isEmpty())
        GPSPresent = vb::CInt(vb::Val(v));

    // The keep-alive timer runs only without GPS. Its interval is still set even when the timer is
    // disabled.
    t.setStayAliveTimerEnabled(GPSPresent == 0);
    v = readMain("StayAliveInterval");
    if (!v.isEmpty())
        StayAliveInterval = vb::CLng(vb::Val(v));
    t.setStayAliveTimerInterval(StayAliveInterval);

    if (AppMode == 2) {
        const QStringList names = t.captureDeviceNames();
        t.setCaptureDeviceList(names);
        v = readMain("StreamEncoderCaptureDevice");
        if (!v.isEmpty()) {
            // Exact text match against the device names; a device that is no longer present leaves
            // the selection untouched.
            const int at = int(names.indexOf(v));
            if (at >= 0)
                t.selectCaptureDevice(at);
        }
        // Runs whether or not a saved device was found.
        t.handCaptureDeviceToWaveIn();
    }
}

void PositionForm()
{
    SettingsLoadTarget &t = LoadTarget();
    try {
        t.setWindowNormal(Window::Main);
        const QRect area = t.workAreaTwips();
        // Only the exact text "0" places the window from the file; an empty key or any other value
        // keeps it centred.
        const bool fromFile = readMain("CenterOnScreen") == QLatin1String("0");
        Placement main;
        if (fromFile) {
            main.top = readNumber("MainTop");
            // A network station ignores MainLeft because its window is parked at the right edge
            // below.
            if (AppMode != 2)
                main.left = readNumber("MainLeft");
        }
        // The file holds the client height; the frame comes on top.
        main.height = readNumber("MainHeight");
        if (main.height)
            *main.height += (AppMode == 2 ? 2000.0 : 0.0) + frameTwips(t, Window::Main);
        main.width = readNumber(RadioOn ? "MainWidthRadio" : "MainWidthVYR");
        bringWithin(main, areaOf(t, main, area));

        if (fromFile) {
            if (main.top)
                t.setWindowTop(Window::Main, vb::Val(vb::Format(*main.top, QStringLiteral("#####0"))));
            if (AppMode == 2) {
                // A network station's window waits beyond the right edge.
                t.setWindowNormal(Window::Main);
                // The left edge is set to the work area's right edge directly, bypassing
                // bringWithin, so the window starts just outside the visible area.
                t.setWindowLeft(Window::Main, double(area.left()) + area.width());
                t.setWindowTopmost(Window::Main, false);
            } else if (main.left) {
                t.setWindowLeft(Window::Main, *main.left);
            }
        }
        if (main.height)
            t.setWindowHeight(Window::Main, *main.height);
        if (main.width)
            t.setWindowWidth(Window::Main, *main.width);

        // The ATC window's placement is still read and applied after it is hidden.
        if (AppMode == 2)
            t.hideWindow(Window::ATC);
        Placement atc;
        atc.top = readNumber("ATCMODE_WindowTop");
        atc.left = readNumber("ATCMODE_WindowLeft");
        atc.width = readNumber("ATCMODE_WindowWidth");
        atc.height = readNumber("ATCMODE_WindowHeight");
        // Only the frame is added here; the extra 2000 twips apply to the main window alone.
        if (atc.height)
            *atc.height += frameTwips(t, Window::ATC);
        bringWithin(atc, areaOf(t, atc, area));
        if (atc.top)
            t.setWindowTop(Window::ATC, *atc.top);
        if (atc.left)
            t.setWindowLeft(Window::ATC, *atc.left);
        if (atc.width)
            t.setWindowWidth(Window::ATC, *atc.width);
        if (atc.height)
            t.setWindowHeight(Window::ATC, *atc.height);
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const vb::VbError &e) {
        LogError(e.number, QString::fromLatin1(e.what()), QStringLiteral("'PositionForm' of Module 'Store'"));
    } catch (const std::exception &e) {
        LogError(0, QString::fromLatin1(e.what()), QStringLiteral("'PositionForm' of Module 'Store'"));
    }
}

} // namespace Store

namespace modUtility {

// The captions come from VYRIF0 to VYRIF3, or from the design captions when a key is empty.
// IFSignalInterface is read as last loaded, which is 1 before any load, and 0 disables all four
// options.
void LoadIFBandwidthOptions()
{
    SettingsLoadTarget &t = Store::LoadTarget();
    for (int k = 0; k < 4; ++k) {
        QString caption = Store::DesignIFBandwidthCaption(k);
        const QString v = readMain(QStringLiteral("VYRIF") + QString::number(k));
        if (!v.isEmpty())
            caption = v;
        t.setIFBandwidthOptionCaption(k, caption);
    }
    if (IFSignalInterface == 0) {
        for (int k = 0; k < 4; ++k)
            t.setIFBandwidthOptionEnabled(k, false);
        return;
    }
    // Used where a VYRIFkEnabled key is empty: options 1 and 2 on, 0 and 3 off.
    static const bool preset[4] = {false, true, true, false};
    for (int k = 0; k < 4; ++k)
        t.setIFBandwidthOptionEnabled(k, preset[k]);
    for (int k = 0; k < 4; ++k) {
        const QString v = readMain(QStringLiteral("VYRIF") + QString::number(k) + QStringLiteral("Enabled"));
        if (!v.isEmpty())
            t.setIFBandwidthOptionEnabled(k, vb::Val(v) != 0);
    }
}

} // namespace modUtility
