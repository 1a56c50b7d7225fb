#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// What the main window calls in parts of the program that plug in beside it:
// the receiver engine and the setup dialogs. Each part installs its entries
// when it is built into the program; an empty entry does nothing, and where the window needs an answer the entry's comment
// says what an empty one gives.
struct MainWindowSeams {
    // ---- the setup dialogs: the sensors dialog's list of the stream
    // window's capture devices
    std::function<void(const QStringList &)> SetCaptureDeviceList;
    std::function<void(int)> SelectCaptureDevice;

    // ---- receiver engine
    // Stores the receiver frequency (MHz). Empty: CurF takes the value.
    std::function<void(double)> SetCurrentFreq;
    std::function<void(double mhz, bool doSet)> FreqCmd;
    // Tunes to a frequency typed or given as text (MHz).
    std::function<void(const QString &mhz)> SetFreqFromEntry;
    // The receiver frequency was changed by the program's own tuning. Empty:
    // false.
    std::function<bool()> FreqChanged;
    // The DF fine-tune value for a frequency. Empty: 100 (no offset), which
    // is the value without receiver fine tuning.
    std::function<int(double mhz)> FTValue;
    // Whether the antenna band list entry covers the frequency. Empty: no
    // range test is made.
    std::function<bool(int bandIndex, double mhz)> FreqInAntBand;
    std::function<void()> CheckAntennaRange;
    // Hold of the periodic antenna range check. Empty: kept by the window.
    std::function<bool()> AntRangeCheckHold;
    std::function<void(bool)> SetAntRangeCheckHold;
    // Receiver panel handlers.
    std::function<void(int index)> VFOEnabled_Click;
    std::function<void()> MemBankCombo_Click;
    std::function<void()> RXCombo_Click;
    std::function<void()> SQLSlider_Change;
    std::function<void()> VolSlider_Change;
    std::function<void()> AttCombo_Click;
    std::function<void()> RadioOpMode_Click;
    std::function<void()> TuneIncCombo_Click;
};

MainWindowSeams &MainSeams();
// Back to all-empty entries (tests).
void ResetMainSeams();
