/*
 * Stands in for the window side of the settings loads. Each SettingsLoadTarget call is turned into
 * one line of text appended to calls, with " suppressed" added while SuppressCtlEvents is set.
 * Calls that fill lists or set captions and enabled flags also keep that state. The query calls
 * answer from public fields that a test may set beforehand, such as devices, captions, workArea
 * and the frame heights. ScopedLoadTarget hands such a target to Store::SetLoadTarget for one
 * scope and clears it again when the scope ends.
 */
#pragma once
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoadTarget.h"

#include <QMap>
#include <QStringList>

// Records every write and call of the settings loads, in order, as a short
// text ("selectMemBank 0 suppressed"), and keeps the lists and captions that
// were written so that tests can look at them.
class RecordingLoadTarget : public SettingsLoadTarget {
public:
    // Holds one entry per call, in the order the calls arrived.
    QStringList calls;
    QStringList receiverList, attenuatorList, tuneIncList, receiverModeList;
    QMap<int, QString> memBankList;
    // The loader reads these back through ifBandwidthOptionCaption. With options 1 and 2 enabled
    // the operating-mode file name therefore holds "15-30". Indices run from 0 to 3.
    QString captions[4] = {QStringLiteral("6"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("200")};
    bool enabled[4] = {false, false, false, false};
    QStringList devices;
    // Returned by workAreaTwips, and by workAreaTwipsFor when workArea2 does not hold the window's
    // corner.
    QRect workArea{0, 0, 28800, 16200};
    // Pixel heights returned by nonClientHeightPixels: frameMain for the main window and frameATC
    // for any other window.
    int frameMain = 30, frameATC = 20;

    // Only the calls whose text begins with one of the prefixes.
    QStringList callsStarting(const QStringList &prefixes) const
    {
        QStringList out;
        for (const QString &c : calls)
            for (const QString &p : prefixes)
                if (c.startsWith(p)) {
                    out << c;
                    break;
                }
        return out;
    }

    void setSerialTimeOutInterval(qint32 ms) override { rec(QStringLiteral("setSerialTimeOutInterval %1").arg(ms)); }
    void setReceiverListEntry(int i, const QString &n) override
    {
        // Pads the list with empty entries up to index i. For example, entry 3 on an empty list
        // leaves four entries, the first three empty.
        while (receiverList.size() <= i)
            receiverList << QString();
        receiverList[i] = n;
        rec(QStringLiteral("setReceiverListEntry %1 %2").arg(i).arg(n));
    }
    QString ifBandwidthOptionCaption(int k) const override { return captions[k]; }
    void setIFBandwidthOptionCaption(int k, const QString &c) override
    {
        captions[k] = c;
        rec(QStringLiteral("setIFBandwidthOptionCaption %1 %2").arg(k).arg(c));
    }
    void setIFBandwidthOptionEnabled(int k, bool on) override
    {
        enabled[k] = on;
        rec(QStringLiteral("setIFBandwidthOptionEnabled %1 %2").arg(k).arg(on));
    }
    // The comma operator runs both steps as one statement, and the list is changed before the call
    // is recorded.
    void clearAttenuatorList() override { attenuatorList.clear(), rec(QStringLiteral("clearAttenuatorList")); }
    void addAttenuatorEntry(const QString &t) override { attenuatorList << t, rec(QStringLiteral("addAttenuatorEntry ") + t); }
    void clearTuneIncList() override { tuneIncList.clear(), rec(QStringLiteral("clearTuneIncList")); }
    void addTuneIncEntry(const QString &t) override { tuneIncList << t, rec(QStringLiteral("addTuneIncEntry ") + t); }
    void clearReceiverModeList() override { receiverModeList.clear(), rec(QStringLiteral("clearReceiverModeList")); }
    void addReceiverModeEntry(const QString &t) override
    {
        receiverModeList << t, rec(QStringLiteral("addReceiverModeEntry ") + t);
    }
    void setMemBankListEntry(int b, const QString &n) override
    {
        // A map, so bank numbers may leave gaps, and a second write to the same bank replaces the
        // first name.
        memBankList[b] = n;
        rec(QStringLiteral("setMemBankListEntry %1 %2").arg(b).arg(n));
    }
    void initRadio() override { rec(QStringLiteral("initRadio")); }
    void setCurrentFreq(double mhz) override
    {
        CurF = mhz; // what SetCurrentFreq does to the program-wide value
        rec(QStringLiteral("setCurrentFreq %1").arg(mhz));
    }
    void setFrequencyLabel(const QString &t) override { rec(QStringLiteral("setFrequencyLabel ") + t); }
    void sendFineTune() override { rec(QStringLiteral("sendFineTune")); }
    void setChannelLabel(const QString &t) override { rec(QStringLiteral("setChannelLabel ") + t); }
    void selectMemBank(int i) override { rec(QStringLiteral("selectMemBank %1").arg(i)); }
    void selectFrequencyOrChannelMode(int i) override { rec(QStringLiteral("selectFrequencyOrChannelMode %1").arg(i)); }
    void freqCmd(double mhz, bool doSet) override { rec(QStringLiteral("freqCmd %1 %2").arg(mhz).arg(doSet)); }
    void setSquelchSliders(int v) override { rec(QStringLiteral("setSquelchSliders %1").arg(v)); }
    void setVolumeSliders(int v) override { rec(QStringLiteral("setVolumeSliders %1").arg(v)); }
    void runSquelchSliderChange() override { rec(QStringLiteral("runSquelchSliderChange")); }
    void runVolumeSliderChange() override { rec(QStringLiteral("runVolumeSliderChange")); }
    void selectAttenuator(int i) override { rec(QStringLiteral("selectAttenuator %1").arg(i)); }
    void runAttenuatorClick() override { rec(QStringLiteral("runAttenuatorClick")); }
    void selectReceiverMode(int i) override { rec(QStringLiteral("selectReceiverMode %1").arg(i)); }
    void updateReceiverModeChangeLabel() override { rec(QStringLiteral("updateReceiverModeChangeLabel")); }
    void runReceiverModeClick() override { rec(QStringLiteral("runReceiverModeClick")); }
    void selectReceiver(int i) override { rec(QStringLiteral("selectReceiver %1").arg(i)); }
    void selectTuneInc(int i) override { rec(QStringLiteral("selectTuneInc %1").arg(i)); }
    void runTuneIncClick() override { rec(QStringLiteral("runTuneIncClick")); }
    void setNormBearingSpeedDefault(bool on) override { rec(QStringLiteral("setNormBearingSpeedDefault %1").arg(on)); }
    void setNormBearingSpeed(bool on) override { rec(QStringLiteral("setNormBearingSpeed %1").arg(on)); }
    void hideSpeedButtons() override { rec(QStringLiteral("hideSpeedButtons")); }
    void showSpeedButtons(bool fullSpeed) override { rec(QStringLiteral("showSpeedButtons %1").arg(fullSpeed)); }
    void setOperatingModesMenuVisible(bool v) override { rec(QStringLiteral("setOperatingModesMenuVisible %1").arg(v)); }
    void mainSettingsLoaded() override { rec(QStringLiteral("mainSettingsLoaded")); }
    void setNetDecimationFactor(int n) override { rec(QStringLiteral("setNetDecimationFactor %1").arg(n)); }
    void setStayAliveTimerEnabled(bool on) override { rec(QStringLiteral("setStayAliveTimerEnabled %1").arg(on)); }
    void setStayAliveTimerInterval(qint32 ms) override { rec(QStringLiteral("setStayAliveTimerInterval %1").arg(ms)); }
    // Answers with whatever the test put in devices. setCaptureDeviceList only records the names
    // and does not change devices.
    QStringList captureDeviceNames() override { return devices; }
    void setCaptureDeviceList(const QStringList &names) override
    {
        // The names are joined with '|' so the whole list fits on one call line.
        rec(QStringLiteral("setCaptureDeviceList ") + names.join(QLatin1Char('|')));
    }
    void selectCaptureDevice(int i) override { rec(QStringLiteral("selectCaptureDevice %1").arg(i)); }
    void handCaptureDeviceToWaveIn() override { rec(QStringLiteral("handCaptureDeviceToWaveIn")); }
    void loadATCModeSettings() override { rec(QStringLiteral("loadATCModeSettings")); }
    QRect workAreaTwips() const override { return workArea; }
    // A second screen's work area, when the desktop has one: it holds the
    // windows whose top left corner lies on it.
    QRect workArea2;
    QRect workAreaTwipsFor(const QRect &window) const override
    {
        // A default workArea2 is empty and contains no point, so by default every window gets
        // workArea.
        return workArea2.contains(window.topLeft()) ? workArea2 : workArea;
    }
    int nonClientHeightPixels(Window w) const override { return w == Window::Main ? frameMain : frameATC; }
    void setWindowNormal(Window w) override { rec(QStringLiteral("setWindowNormal ") + name(w)); }
    void setWindowTopmost(Window w, bool on) override { rec(QStringLiteral("setWindowTopmost %1 %2").arg(name(w)).arg(on)); }
    void hideWindow(Window w) override { rec(QStringLiteral("hideWindow ") + name(w)); }
    void setWindowTop(Window w, double v) override { rec(QStringLiteral("setWindowTop %1 %2").arg(name(w)).arg(v)); }
    void setWindowLeft(Window w, double v) override { rec(QStringLiteral("setWindowLeft %1 %2").arg(name(w)).arg(v)); }
    void setWindowWidth(Window w, double v) override { rec(QStringLiteral("setWindowWidth %1 %2").arg(name(w)).arg(v)); }
    void setWindowHeight(Window w, double v) override { rec(QStringLiteral("setWindowHeight %1 %2").arg(name(w)).arg(v)); }

private:
    // Any window other than Main is named ATC, matching nonClientHeightPixels.
    static QString name(Window w) { return w == Window::Main ? QStringLiteral("Main") : QStringLiteral("ATC"); }
    // A control written while SuppressCtlEvents is raised is marked, so
    // tests see which writes the handlers must ignore.
    void rec(const QString &what) { calls << (SuppressCtlEvents ? what + QStringLiteral(" suppressed") : what); }
};

// Installs a recording target for the scope.
class ScopedLoadTarget {
public:
    // The target is not owned. The caller keeps it alive for at least as long as this object.
    explicit ScopedLoadTarget(SettingsLoadTarget *t) { Store::SetLoadTarget(t); }
    // Clearing the target keeps later loads from calling a target that has already been destroyed.
    ~ScopedLoadTarget() { Store::SetLoadTarget(nullptr); }
    // Copying is deleted so that only one object clears the target, once.
    ScopedLoadTarget(const ScopedLoadTarget &) = delete;
    ScopedLoadTarget &operator=(const ScopedLoadTarget &) = delete;
};
