/*
 * Tests the start-up settings load against the shipped data files, which the StartupLoad fixture
 * copies into a fresh temporary program folder for each test. A test edits keys with editKey
 * (which rewrites both Tarvix2.ini and its .bak shadow), runs either loadAll or a single Store
 * loader, then compares what the recording target saw, the globals, the collected status codes and
 * the message boxes. loadAll keeps the main window's order: the IF interface and bandwidth options
 * load first, and only the calls of LoadSettings are kept for comparison. Parameterised suites
 * cover the bank-in-use fallbacks, window placement and clamping to the work area, and the last
 * tests check the shipped files themselves.
 */
#include "SettingsFixture.h"

#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "settings/Globals.h"

#include <QDir>

namespace {
// Because this name contains ".ini", editKey and removeKey change its .bak shadow too, so a shadow
// can never supply a value the test removed.
const QString kMain = QStringLiteral("Tarvix2.ini");
} // namespace

// Every test starts from an untouched copy of the shipped files, so edits made by one test never
// reach another.
class StartupLoad : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // copyShippedData asserts that the data folder is not empty; all the default values below
        // come from those files.
        copyShippedData();
    }
    // The main window's control set-up runs these before the settings load.
    void loadAll()
    {
        Store::LoadIFSignalInterface();
        modUtility::LoadIFBandwidthOptions();
        // Cleared after the two IF loaders, so target.calls holds only what LoadSettings records;
        // the full expected list in the first test depends on this.
        target.calls.clear();
        Store::LoadSettings();
    }
};

// The shipped files with RXFrequency removed and MemCh set to 7: the load goes on with the values
// that follow, and each missing key is reported once per file it was sought in.
TEST_F(StartupLoad, ShippedFilesGiveTheDefaultsInOrder)
{
    removeKey(kMain, QStringLiteral("RXFrequency"));
    editKey(kMain, QStringLiteral("MemCh"), QStringLiteral("7"));
    loadAll();

    EXPECT_FALSE(programEnded());
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_EQ(storeCodes, (QList<int>{2, 2})); // the missing "RXFrequency", in the file and in its shadow
    EXPECT_EQ(Radio()[0].Name, QStringLiteral("WBR-100"));
    EXPECT_EQ(CurRX, 0);
    EXPECT_FALSE(RadioOn);
    EXPECT_EQ(RXCommPort, 2);
    EXPECT_EQ(NetEnabled, 0);
    EXPECT_EQ(MemBank()[0].BankName, QStringLiteral("Local Repeaters"));
    EXPECT_EQ(MemBank()[0].Channel[1], QStringLiteral("0145.5000000"));
    EXPECT_EQ(target.memBankList.size(), 10);

    // The whole ordered call list, so any reordering of LoadSettings's steps fails here. Worked
    // values: MemCh=7 gives "setChannelLabel 007", and the missing RXFrequency leaves 144, shown
    // as "144.0000".
    const QStringList expected = {
        "setSerialTimeOutInterval 5000",
        "setReceiverListEntry 0 WBR-100",
        "setReceiverListEntry 1 BRX-2",
        "clearAttenuatorList",
        "clearTuneIncList",
        "clearReceiverModeList",
        "addAttenuatorEntry Off",
        "addAttenuatorEntry 10 dB",
        "addAttenuatorEntry 20 dB",
        "addTuneIncEntry 10 Hz     ",
        "addTuneIncEntry 100 Hz    ",
        "addTuneIncEntry 1 kHz     ",
        "addTuneIncEntry 5 kHz     ",
        "addTuneIncEntry 6.25 kHz  ",
        "addTuneIncEntry 10 kHz    ",
        "addTuneIncEntry 12.5 kHz  ",
        "addTuneIncEntry 25 kHz    ",
        "addTuneIncEntry 100 kHz   ",
        "addTuneIncEntry 1 MHz     ",
        "addReceiverModeEntry FM 15k",
        "addReceiverModeEntry FM 30k",
        "addReceiverModeEntry AM 6k",
        "addReceiverModeEntry AM 15k",
        "addReceiverModeEntry USB",
        "addReceiverModeEntry LSB",
        "addReceiverModeEntry CW",
        "addReceiverModeEntry WFM",
        "setMemBankListEntry 0 Local Repeaters",
        "setMemBankListEntry 1 Airband",
        "setMemBankListEntry 2 Marine",
        "setMemBankListEntry 3 Bank 3",
        "setMemBankListEntry 4 Bank 4",
        "setMemBankListEntry 5 Bank 5",
        "setMemBankListEntry 6 Bank 6",
        "setMemBankListEntry 7 Bank 7",
        "setMemBankListEntry 8 Bank 8",
        "setMemBankListEntry 9 Bank 9",
        "initRadio",
        "setCurrentFreq 144",
        "setFrequencyLabel 144.0000",
        "sendFineTune",
        "setChannelLabel 007",
        "selectMemBank 0 suppressed",
        "selectFrequencyOrChannelMode 1 suppressed",
        "freqCmd 144 1",
        "freqCmd 0 0",
        "setSquelchSliders 0 suppressed",
        "setVolumeSliders 0 suppressed",
        "runSquelchSliderChange",
        "runVolumeSliderChange",
        "selectAttenuator 0 suppressed",
        "runAttenuatorClick",
        "selectReceiverMode 0 suppressed",
        "updateReceiverModeChangeLabel",
        "runReceiverModeClick",
        "selectReceiver 0",
        "selectTuneInc 0 suppressed",
        "runTuneIncClick",
        "hideSpeedButtons",
        "setNormBearingSpeedDefault 1",
        "setNormBearingSpeed 1",
        "showSpeedButtons 1",
        "setOperatingModesMenuVisible 0",
        "mainSettingsLoaded",
        "loadATCModeSettings",
        "setWindowNormal Main",
        "setWindowHeight Main 7050",
        "setWindowWidth Main 7680",
        "setWindowTop ATC 1200",
        "setWindowLeft ATC 1200",
        "setWindowWidth ATC 5400",
        "setWindowHeight ATC 6900",
    };
    EXPECT_EQ(target.calls, expected);
    // The selections are made with "suppressed" control events; the flag must be off again once
    // the load ends.
    EXPECT_FALSE(SuppressCtlEvents);
}

// Saved presets reach their selectors. 0145.1234567 is read as 145.1234567, the label rounds it to
// four decimals (145.1235), and the squelch text "040" becomes 40.
TEST_F(StartupLoad, SavedPresetsAndFrequency)
{
    editKey(kMain, QStringLiteral("RXFrequency"), QStringLiteral("0145.1234567"));
    editKey(kMain, QStringLiteral("MemBankinUse"), QStringLiteral("2"));
    editKey(kMain, QStringLiteral("VFOMode"), QStringLiteral("1"));
    editKey(kMain, QStringLiteral("SQLPreset"), QStringLiteral("040"));
    editKey(kMain, QStringLiteral("AttPreset"), QStringLiteral("2"));
    editKey(kMain, QStringLiteral("RadioOpModePreset"), QStringLiteral("4"));
    editKey(kMain, QStringLiteral("TuneIncPreset"), QStringLiteral("6"));
    editKey(kMain, QStringLiteral("RxON"), QStringLiteral("1"));
    loadAll();

    EXPECT_DOUBLE_EQ(CurF, 145.1234567);
    EXPECT_TRUE(RadioOn);
    // callsStarting keeps only the calls with these prefixes, in the order they were made.
    const QStringList interesting = target.callsStarting(
        {"setFrequencyLabel", "selectMemBank", "selectFrequencyOrChannelMode", "freqCmd", "setSquelchSliders",
            "selectAttenuator", "selectReceiverMode", "selectTuneInc", "setWindowWidth Main"});
    EXPECT_EQ(interesting,
        (QStringList{"setFrequencyLabel 145.1235", "selectMemBank 2 suppressed", "selectFrequencyOrChannelMode 0 suppressed",
            "freqCmd 145.123 1", "freqCmd 0 0", "setSquelchSliders 40 suppressed", "selectAttenuator 2 suppressed",
            "selectReceiverMode 4 suppressed", "selectTuneInc 6 suppressed", "setWindowWidth Main 13440"}));
}

// Receiver control is on for exactly "1"; any other number is off.
TEST_F(StartupLoad, ReceiverControlOnlyForOne)
{
    // The cases show the value is taken as a number, not compared as text: " 1" and "1.4" count as
    // on, while 2 and -1 are off.
    const struct {
        const char *value;
        bool on;
    } cases[] = {{"1", true}, {"0", false}, {"2", false}, {"-1", false}, {" 1", true}, {"1.4", true}};
    for (const auto &c : cases) {
        editKey(kMain, QStringLiteral("RxON"), QString::fromLatin1(c.value));
        // Preset to the opposite of the expected result, so a loader that never set RadioOn would
        // fail the check.
        RadioOn = !c.on;
        Store::LoadRadioPortSettings();
        EXPECT_EQ(RadioOn, c.on) << c.value;
    }
}

// The presets are saved under RXinUse=1, but receiver 0 is current from the earlier loadAll, so
// AttPreset 2 and TuneIncPreset 5 are not applied and every selector falls back to 0.
TEST_F(StartupLoad, PresetsBelongToTheReceiverTheyWereSavedFor)
{
    loadAll();
    editKey(kMain, QStringLiteral("RXinUse"), QStringLiteral("1"));
    editKey(kMain, QStringLiteral("AttPreset"), QStringLiteral("2"));
    editKey(kMain, QStringLiteral("TuneIncPreset"), QStringLiteral("5"));
    // Only the calls of this single LoadMainSettings are compared.
    target.calls.clear();
    Store::LoadMainSettings(); // as after receiver 0 was chosen in the list
    EXPECT_EQ(target.callsStarting({"selectAttenuator", "selectReceiverMode", "selectTuneInc", "selectReceiver "}),
        (QStringList{"selectAttenuator 0 suppressed", "selectReceiverMode 0 suppressed", "selectReceiver 0",
            "selectTuneInc 0 suppressed"}));
}

// A stored list position the lists no longer have (Receiver.ini was edited
// since it was saved) selects the first entry and says so; it never leaves a
// list without a selection.
TEST_F(StartupLoad, StalePositionsSelectTheFirstEntryAndSaySo)
{
    // Each case gives a key, its stored value and the one selection expected. Nine is the tenth of
    // the ten tune steps the shipped receiver lists, so it is kept; 10 and 12 are past the end and
    // -1 is below it.
    const struct {
        const char *key;
        const char *value;
        const char *selected;
    } cases[] = {
        {"AttPreset", "12", "selectAttenuator 0 suppressed"},
        {"AttPreset", "-1", "selectAttenuator 0 suppressed"},
        {"RadioOpModePreset", "8", "selectReceiverMode 0 suppressed"},
        {"TuneIncPreset", "10", "selectTuneInc 0 suppressed"},
        {"TuneIncPreset", "9", "selectTuneInc 9 suppressed"}, // the last entry is still there
    };
    for (const auto &c : cases) {
        editKey(kMain, QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        storeCodes.clear();
        loadAll();
        // The first word of the expected call, e.g. "selectTuneInc", is used as the filter prefix.
        const QString prefix = QString::fromLatin1(c.selected).section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(target.callsStarting({prefix}), QStringList{QString::fromLatin1(c.selected)}) << c.key << "=" << c.value;
        // Code 2 is counted exactly once when the selection fell back to 0, and not at all when
        // the stored position was kept.
        EXPECT_EQ(storeCodes.count(2), QString::fromLatin1(c.selected).contains(QLatin1String(" 0 ")) ? 1 : 0)
            << c.key << "=" << c.value;
        EXPECT_FALSE(programEnded());
        // Resets the key to 0 so the next case starts from a valid preset in the shared folder.
        editKey(kMain, QString::fromLatin1(c.key), QStringLiteral("0"));
    }
}

// Receiver 7 does not exist (the shipped list has entries 0 and 1), so receiver 0 is used, code 2
// is reported once, and its attenuator list is the one loaded.
TEST_F(StartupLoad, RemovedReceiverGivesWayToTheFirst)
{
    editKey(kMain, QStringLiteral("RXinUse"), QStringLiteral("7"));
    editKey(kMain, QStringLiteral("AttPreset"), QStringLiteral("2"));
    loadAll();
    EXPECT_FALSE(programEnded());
    EXPECT_EQ(CurRX, 0);
    EXPECT_EQ(storeCodes.count(2), 1);
    EXPECT_EQ(target.attenuatorList.value(1), QStringLiteral("10 dB")); // receiver 0's lists
    // The presets were saved for the receiver that is gone.
    EXPECT_EQ(target.callsStarting({"selectAttenuator", "selectReceiver "}),
        (QStringList{"selectAttenuator 0 suppressed", "selectReceiver 0"}));
}

// The bank in use: the saved one, else bank 0 with a box, else the end.
struct BankCase {
    const char *name;
    // Appears in the cases as 0 or 2; the cases named NetworkStation use 2, and with it no box
    // appears and the program does not end.
    int appMode;
    const char *bankInUse; // nullptr: key removed
    QList<int> banksPresent;
    const char *selected; // nullptr: none
    const char *boxTitle; // nullptr: no box
    bool ends;
    // Lets gtest print a failing case by its name instead of its bytes.
    friend std::ostream &operator<<(std::ostream &o, const BankCase &c) { return o << c.name; }
};

class BankInUse : public StartupLoad, public ::testing::WithParamInterface<BankCase> {};

TEST_P(BankInUse, FallsBackAsDocumented)
{
    const auto &c = GetParam();
    AppMode = c.appMode;
    if (c.bankInUse)
        editKey(kMain, QStringLiteral("MemBankinUse"), QString::fromLatin1(c.bankInUse));
    else
        removeKey(kMain, QStringLiteral("MemBankinUse"));
    // Both the .ini and the .bak of each bank not listed are removed, so neither can supply that
    // bank.
    for (int b = 0; b < 10; ++b)
        if (!c.banksPresent.contains(b)) {
            QFile::remove(path(QStringLiteral("Mem_Bank%1.ini").arg(b)));
            QFile::remove(path(QStringLiteral("Mem_Bank%1.bak").arg(b)));
        }

    // A fatal case has to come out of loadAll as platform::ProgramEnded; every other case must
    // finish without throwing.
    if (c.ends)
        EXPECT_THROW(loadAll(), platform::ProgramEnded);
    else
        EXPECT_NO_THROW(loadAll());

    // When the load stops before a bank is chosen, no selectMemBank call is expected at all.
    const QStringList sel = target.callsStarting({"selectMemBank"});
    if (c.selected)
        EXPECT_EQ(sel, QStringList{QString::fromLatin1(c.selected)});
    else
        EXPECT_TRUE(sel.isEmpty());
    if (c.boxTitle) {
        ASSERT_EQ(boxes.calls.size(), 1);
        EXPECT_EQ(boxes.calls[0].title, QString::fromLatin1(c.boxTitle));
    } else {
        EXPECT_TRUE(boxes.calls.isEmpty());
    }
}

// "-3" picks bank 3; "10" is past bank 9 and ends the program, like a missing key or "x". A
// missing saved bank falls back to bank 0 with a "Configuration Error" box, or silently at a
// network station. With no bank at all the load ends, except at a network station, which goes on
// without selecting one.
INSTANTIATE_TEST_SUITE_P(Banks, BankInUse,
    ::testing::Values(BankCase{"SavedBank", 0, "3", {0, 3}, "selectMemBank 3 suppressed", nullptr, false},
        BankCase{"NegativeIsItsAbsoluteValue", 0, "-3", {0, 3}, "selectMemBank 3 suppressed", nullptr, false},
        BankCase{"SavedBankMissing", 0, "3", {0}, "selectMemBank 0", "Configuration Error", false},
        BankCase{"SavedBankMissingNetworkStation", 2, "3", {0}, "selectMemBank 0", nullptr, false},
        BankCase{"NoBankAtAll", 0, "3", {}, nullptr, "Fatal Error", true},
        BankCase{"NoBankAtAllNetworkStation", 2, "3", {}, nullptr, nullptr, false},
        BankCase{"KeyMissing", 0, nullptr, {0}, nullptr, "Fatal Error", true},
        BankCase{"NotANumber", 0, "x", {0}, nullptr, "Fatal Error", true},
        BankCase{"BeyondTheLastBank", 0, "10", {0}, nullptr, "Fatal Error", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupLoad, BankFallbackTexts)
{
    editKey(kMain, QStringLiteral("MemBankinUse"), QStringLiteral("4"));
    // Only the .ini is removed and Mem_Bank4.bak stays, yet the fallback box still appears and
    // names bank 0's name.
    QFile::remove(path(QStringLiteral("Mem_Bank4.ini")));
    loadAll();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt,
        QStringLiteral("An error occured while trying to retrive default Memory Bank file. Memory Bank 'Local Repeaters' "
                       "has been loaded instead"));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbExclamation);

    removeKey(kMain, QStringLiteral("MemBankinUse"));
    // Cleared so the count and texts check only the box from this second load.
    boxes.calls.clear();
    // LoadMainSettings alone is enough to end the program when MemBankinUse is missing, and the
    // box uses the critical style.
    EXPECT_THROW(Store::LoadMainSettings(), platform::ProgramEnded);
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt,
        QStringLiteral("An error occured while retrieving data from 'Tarvix2.ini' file. Tarvix2 is going to close. "
                       "Please check that the software is correctly installed in the computer."));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbCritical);
}

// Without VFOMode the load selects mode 1; a network station gets 0 whatever the key says.
TEST_F(StartupLoad, FrequencyOrChannelModeAtStart)
{
    removeKey(kMain, QStringLiteral("VFOMode"));
    loadAll();
    EXPECT_EQ(target.callsStarting({"selectFrequencyOrChannelMode"}),
        QStringList{"selectFrequencyOrChannelMode 1 suppressed"});

    AppMode = 2; // a network station always starts on the frequency
    target.calls.clear();
    Store::LoadMainSettings();
    EXPECT_EQ(target.callsStarting({"selectFrequencyOrChannelMode"}),
        QStringList{"selectFrequencyOrChannelMode 0 suppressed"});
}

// With the button's key at 1 no hideSpeedButtons call is made and the stored default 0 reaches
// both speed calls.
TEST_F(StartupLoad, BearingSpeedAndMenu)
{
    editKey(kMain, QStringLiteral("NormBearingSpeedButtonVisible"), QStringLiteral("1"));
    editKey(kMain, QStringLiteral("NormBearingSpeedDefault"), QStringLiteral("0"));
    editKey(kMain, QStringLiteral("OperatingModesMenuIsVisible"), QStringLiteral("1"));
    loadAll();
    EXPECT_EQ(target.callsStarting({"hideSpeedButtons", "setNormBearingSpeed", "showSpeedButtons", "setOperatingModes"}),
        (QStringList{"setNormBearingSpeedDefault 0", "setNormBearingSpeed 0", "showSpeedButtons 0", "setOperatingModesMenuVisible 1"}));

    // Without the button's key the button is hidden and the speed is normal;
    // neither key is reported when missing.
    removeKey(kMain, QStringLiteral("NormBearingSpeedButtonVisible"));
    removeKey(kMain, QStringLiteral("OperatingModesMenuIsVisible"));
    target.calls.clear();
    // Cleared so the check below sees only what this reload reported.
    storeCodes.clear();
    Store::LoadMainSettings();
    EXPECT_EQ(target.callsStarting({"hideSpeedButtons", "setNormBearingSpeed", "showSpeedButtons", "setOperatingModes"}),
        (QStringList{"hideSpeedButtons", "setNormBearingSpeedDefault 1", "setNormBearingSpeed 1",
            "showSpeedButtons 1", "setOperatingModesMenuVisible 0"}));
    EXPECT_TRUE(storeCodes.isEmpty());
}

// The shipped file has networking off, so removing FixedLat gives no status code, which shows that
// the other network keys are not read.
TEST_F(StartupLoad, NetworkSettings)
{
    // Off: none of the other keys is read, even a missing one.
    removeKey(kMain, QStringLiteral("FixedLat"));
    loadAll();
    EXPECT_TRUE(target.callsStarting({"setNetDecimation", "setStayAlive", "setCaptureDevice"}).isEmpty());
    EXPECT_TRUE(storeCodes.isEmpty());

    editKey(kMain, QStringLiteral("FixedLat"), QStringLiteral("48.1234567"));
    editKey(kMain, QStringLiteral("NetEnabled"), QStringLiteral("1"));
    editKey(kMain, QStringLiteral("NetDecimationFactor"), QStringLiteral("4"));
    editKey(kMain, QStringLiteral("StreamEncoderCaptureDevice"), QStringLiteral("Line In"));
    AppMode = 2;
    // "Line In" appears twice; the expected "selectCaptureDevice 1" shows the first match is
    // taken.
    target.devices = QStringList{"Microphone", "Line In", "Line In"};
    target.calls.clear();
    Store::LoadNetSettings();
    EXPECT_EQ(NetEnabled, 1);
    EXPECT_DOUBLE_EQ(FixedLat, 48.1234567);
    // 1000 comes from the shipped file, since this key was not edited.
    EXPECT_EQ(StayAliveInterval, 1000);
    EXPECT_EQ(target.calls,
        (QStringList{"setNetDecimationFactor 4", "setStayAliveTimerEnabled 1", "setStayAliveTimerInterval 1000",
            "setCaptureDeviceList Microphone|Line In|Line In", "selectCaptureDevice 1", "handCaptureDeviceToWaveIn"}));

    // A GPS stops the keep-alive; a keep-alive key never present stops it too.
    editKey(kMain, QStringLiteral("GPSPresent"), QStringLiteral("1"));
    removeKey(kMain, QStringLiteral("StayAliveInterval"));
    AppMode = 0;
    // The global is zeroed before the reload; with GPSPresent=1 and the key removed, the timer is
    // disabled and the interval sent is 0.
    StayAliveInterval = 0;
    target.calls.clear();
    Store::LoadNetSettings();
    EXPECT_EQ(target.callsStarting({"setStayAlive"}),
        (QStringList{"setStayAliveTimerEnabled 0", "setStayAliveTimerInterval 0"}));
}

// Window placement: centred windows keep their place; a network station's
// window is parked beyond the right edge.
struct PlacementCase {
    const char *name;
    int appMode;
    const char *center;
    QStringList expected;
    friend std::ostream &operator<<(std::ostream &o, const PlacementCase &c) { return o << c.name; }
};

class Placement : public StartupLoad, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, PlacesTheWindows)
{
    const auto &c = GetParam();
    editKey(kMain, QStringLiteral("CenterOnScreen"), QString::fromLatin1(c.center));
    // A fractional top checks rounding: 300.6 becomes 301 in the cases that read places from the
    // file.
    editKey(kMain, QStringLiteral("MainTop"), QStringLiteral("300.6"));
    AppMode = c.appMode;
    Store::PositionForm();
    EXPECT_EQ(target.calls, c.expected);
}

// Centred leaves out Main's top and left. A network station sets left 28800, height 9050 rather
// than 7050, not topmost, and hides the ATC window.
INSTANTIATE_TEST_SUITE_P(Windows, Placement,
    ::testing::Values(
        PlacementCase{"Centred", 0, "1",
            {"setWindowNormal Main", "setWindowHeight Main 7050", "setWindowWidth Main 7680", "setWindowTop ATC 1200",
                "setWindowLeft ATC 1200", "setWindowWidth ATC 5400", "setWindowHeight ATC 6900"}},
        PlacementCase{"FromTheFile", 0, "0",
            {"setWindowNormal Main", "setWindowTop Main 301", "setWindowLeft Main 1200", "setWindowHeight Main 7050",
                "setWindowWidth Main 7680", "setWindowTop ATC 1200", "setWindowLeft ATC 1200", "setWindowWidth ATC 5400",
                "setWindowHeight ATC 6900"}},
        PlacementCase{"NetworkStationParked", 2, "0",
            {"setWindowNormal Main", "setWindowTop Main 301", "setWindowNormal Main", "setWindowLeft Main 28800",
                "setWindowTopmost Main 0", "setWindowHeight Main 9050", "setWindowWidth Main 7680", "hideWindow ATC",
                "setWindowTop ATC 1200", "setWindowLeft ATC 1200", "setWindowWidth ATC 5400",
                "setWindowHeight ATC 6900"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Sizes and places from the file are brought within the work area before
// use: a window is never larger than the area, and its place keeps the size
// it gets inside it. The work area here is 1200..30000 by 600..16800 twips,
// the frames 30 and 20 pixels (450 and 300 twips).
struct OutOfAreaCase {
    const char *name;
    const char *value; // of every size and place key
    int appMode;
    QStringList expected;
    friend std::ostream &operator<<(std::ostream &o, const OutOfAreaCase &c) { return o << c.name; }
};

class OutOfArea : public StartupLoad, public ::testing::WithParamInterface<OutOfAreaCase> {};

TEST_P(OutOfArea, SizesAndPlacesStayWithinTheWorkArea)
{
    const auto &c = GetParam();
    // Left 1200, top 600, width 28800 and height 16200: the right edge is 30000 and the bottom
    // 16800, as the comment above says.
    target.workArea = QRect(1200, 600, 28800, 16200);
    editKey(kMain, QStringLiteral("CenterOnScreen"), QStringLiteral("0"));
    // Every size and place key, for both windows, gets the same value.
    for (const char *key : {"MainTop", "MainLeft", "MainHeight", "MainWidthVYR", "MainWidthRadio", "ATCMODE_WindowTop",
             "ATCMODE_WindowLeft", "ATCMODE_WindowWidth", "ATCMODE_WindowHeight"})
        editKey(kMain, QLatin1String(key), QLatin1String(c.value));
    AppMode = c.appMode;
    Store::PositionForm();
    EXPECT_EQ(target.callsStarting({"setWindowTop ", "setWindowLeft", "setWindowWidth", "setWindowHeight"}), c.expected);
    // Bringing values within the area reports no status code.
    EXPECT_TRUE(storeCodes.isEmpty());
}

// Each window takes the whole area: its top-left corner and the size 28800 by 16200.
const QStringList kWholeArea = {"setWindowTop Main 600", "setWindowLeft Main 1200", "setWindowHeight Main 16200",
    "setWindowWidth Main 28800", "setWindowTop ATC 600", "setWindowLeft ATC 1200", "setWindowWidth ATC 28800",
    "setWindowHeight ATC 16200"};

// Worked: with 12000 everywhere, Main's height becomes 12000+450=12450 and its top
// 16800-12450=4350; ATC's becomes 12000+300=12300, top 4500. At a network station Main gets 2000
// more (14450, top 2350) and left 30000. The value 1e30 and the largest long clamp like Huge;
// negative values give size 0 at the area's corner.
INSTANTIATE_TEST_SUITE_P(Windows, OutOfArea,
    ::testing::Values(OutOfAreaCase{"Huge", "3000000", 0, kWholeArea},
        OutOfAreaCase{"LargestLong", "2147483647", 0, kWholeArea},
        OutOfAreaCase{"BeyondAnyWholeNumber", "1e30", 0, kWholeArea},
        OutOfAreaCase{"Negative", "-3000000", 0,
            {"setWindowTop Main 600", "setWindowLeft Main 1200", "setWindowHeight Main 0", "setWindowWidth Main 0",
                "setWindowTop ATC 600", "setWindowLeft ATC 1200", "setWindowWidth ATC 0", "setWindowHeight ATC 0"}},
        // Windows that fit, placed where they would stick out below: moved up.
        OutOfAreaCase{"OverTheBottomEdge", "12000", 0,
            {"setWindowTop Main 4350", "setWindowLeft Main 12000", "setWindowHeight Main 12450", "setWindowWidth Main 12000",
                "setWindowTop ATC 4500", "setWindowLeft ATC 12000", "setWindowWidth ATC 12000", "setWindowHeight ATC 12300"}},
        // A network station's window is parked beyond the right edge as ever.
        OutOfAreaCase{"HugeAtANetworkStation", "3000000", 2,
            {"setWindowTop Main 600", "setWindowLeft Main 30000", "setWindowHeight Main 16200", "setWindowWidth Main 28800",
                "setWindowTop ATC 600", "setWindowLeft ATC 1200", "setWindowWidth ATC 28800", "setWindowHeight ATC 16200"}},
        OutOfAreaCase{"OverTheBottomEdgeAtANetworkStation", "12000", 2,
            {"setWindowTop Main 2350", "setWindowLeft Main 30000", "setWindowHeight Main 14450", "setWindowWidth Main 12000",
                "setWindowTop ATC 4500", "setWindowLeft ATC 12000", "setWindowWidth ATC 12000", "setWindowHeight ATC 12300"}}),
    [](const auto &info) { return std::string(info.param.name); });

// On a desktop of two screens a window left on the second one comes back
// there, and a place or size typed wrong is brought within that screen's
// area, not the primary's.
TEST_F(StartupLoad, AWindowLeftOnTheSecondScreenIsKeptWithinThatScreen)
{
    // Two screens side by side, each 19200 by 15000 twips; the second starts at x=19200.
    target.workArea = QRect(0, 0, 19200, 15000);
    target.workArea2 = QRect(19200, 0, 19200, 15000);
    editKey(kMain, QStringLiteral("CenterOnScreen"), QStringLiteral("0"));
    const auto place = [&](const char *top, const char *left, const char *width, const char *height) {
        editKey(kMain, QStringLiteral("MainTop"), QLatin1String(top));
        editKey(kMain, QStringLiteral("MainLeft"), QLatin1String(left));
        editKey(kMain, QStringLiteral("MainWidthVYR"), QLatin1String(width));
        editKey(kMain, QStringLiteral("MainHeight"), QLatin1String(height));
        target.calls.clear();
        Store::PositionForm();
        return target.callsStarting({"setWindowTop Main", "setWindowLeft Main", "setWindowWidth Main", "setWindowHeight Main"});
    };
    // No frame on Main, so the sizes come back exactly as stored.
    target.frameMain = 0;
    EXPECT_EQ(place("3600", "22530", "9570", "10770"),
        (QStringList{"setWindowTop Main 3600", "setWindowLeft Main 22530", "setWindowHeight Main 10770", "setWindowWidth Main 9570"}));
    // Width 3000000 is cut to the second screen's 19200 and the left moves to that screen's edge,
    // 19200.
    EXPECT_EQ(place("3600", "30000", "3000000", "10770"),
        (QStringList{"setWindowTop Main 3600", "setWindowLeft Main 19200", "setWindowHeight Main 10770", "setWindowWidth Main 19200"}));
    // Left 36000 would overrun the second screen, so it moves to 38400-9570=28830, keeping the
    // width.
    EXPECT_EQ(place("3600", "36000", "9570", "10770"),
        (QStringList{"setWindowTop Main 3600", "setWindowLeft Main 28830", "setWindowHeight Main 10770", "setWindowWidth Main 9570"}));
    EXPECT_TRUE(storeCodes.isEmpty());
}

// IF options: VYRIF3 sets caption 3 and VYRIF2Enabled=0 disables option 2. Interface 0 disables
// all four, and 99999 ends the program with the VYR data box.
TEST_F(StartupLoad, IFOptions)
{
    editKey(kMain, QStringLiteral("VYRIF2Enabled"), QStringLiteral("0"));
    editKey(kMain, QStringLiteral("VYRIF3"), QStringLiteral("250"));
    Store::LoadIFSignalInterface();
    modUtility::LoadIFBandwidthOptions();
    EXPECT_EQ(target.captions[3], QStringLiteral("250"));
    EXPECT_EQ((std::vector<bool>{target.enabled[0], target.enabled[1], target.enabled[2], target.enabled[3]}),
        (std::vector<bool>{true, true, false, false}));

    editKey(kMain, QStringLiteral("IFSignalInterface"), QStringLiteral("0"));
    Store::LoadIFSignalInterface();
    modUtility::LoadIFBandwidthOptions();
    EXPECT_EQ(IFSignalInterface, 0);
    EXPECT_EQ((std::vector<bool>{target.enabled[0], target.enabled[1], target.enabled[2], target.enabled[3]}),
        (std::vector<bool>{false, false, false, false}));

    editKey(kMain, QStringLiteral("IFSignalInterface"), QStringLiteral("99999"));
    EXPECT_THROW(Store::LoadIFSignalInterface(), platform::ProgramEnded);
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt,
        QStringLiteral("An error occured while retrieving VYR data from 'Tarvix2.ini' file. Tarvix2 is going to close. "
                       "Please check that the software is correctly installed in the computer."));
}

// The shipped files themselves.
TEST_F(StartupLoad, ShippedMainSettingsHoldEveryKeyWhereTheReaderFindsIt)
{
    // Every key must be found at its shipped value by a case-insensitive prefix match, the way the
    // reader finds it.
    const QStringList lines = readLines(kMain);
    for (const auto &k : Store::MainSettingsKeys()) {
        const QString key = QString::fromLatin1(k.key);
        // The first line the reader's prefix match finds is the key's own.
        const auto first = std::find_if(lines.cbegin(), lines.cend(),
            [&](const QString &l) { return l.startsWith(key, Qt::CaseInsensitive); });
        ASSERT_NE(first, lines.cend()) << k.key;
        EXPECT_EQ(*first, key + QLatin1Char('=') + QString::fromLatin1(k.shipped)) << k.key;
    }
    // As many lines as keys, so the file holds no line the key table lacks.
    EXPECT_EQ(lines.size(), qsizetype(Store::MainSettingsKeys().size()));
}

TEST_F(StartupLoad, ShippedFilesAreCrLfTextWithIdenticalShadows)
{
    // Each shipped file ends in CR LF and has no bare LF, and each .ini matches its .bak byte for
    // byte.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    for (const QString &f : files) {
        const QByteArray bytes = readFile(f);
        EXPECT_TRUE(bytes.endsWith("\r\n")) << f.toStdString();
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << f.toStdString();
        if (f.endsWith(QStringLiteral(".ini"))) {
            const QString shadow = QString(f).replace(QStringLiteral(".ini"), QStringLiteral(".bak"));
            EXPECT_EQ(readFile(shadow), bytes) << f.toStdString();
        }
    }
    // "QJ.INI" is checked for presence; the case-sensitive endsWith above does not treat it as an
    // .ini, so it has no shadow check.
    for (const char *f : {"DFAntenna.txt", "QJ.INI", "Logger.ini", "Receiver.ini", "Tarvix2.ini", "Mem_Bank9.ini"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(f))) << f;
}

TEST_F(StartupLoad, ShippedFilesLoadUnderACommaLocale)
{
    // A German default uses the comma for decimals; the loaded values below must still come out
    // right: 433.5 from "0433.5000000", band edges 1300 and 0.01.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German));
    editKey(kMain, QStringLiteral("RXFrequency"), QStringLiteral("0433.5000000"));
    loadAll();
    QLocale::setDefault(old);

    EXPECT_FALSE(programEnded());
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_TRUE(target.calls.contains(QStringLiteral("setFrequencyLabel 433.5000")));
    EXPECT_DOUBLE_EQ(Radio()[0].FTInvBand[0].HighEdge, 1300.0);
    EXPECT_DOUBLE_EQ(Radio()[0].Band[0].LowEdge, 0.01);
    EXPECT_EQ(MemBank()[0].Channel[4], QStringLiteral("0446.0062500"));
}

// Both main files gone: PositionForm makes only its first call, throws nothing and does not end
// the program.
TEST_F(StartupLoad, PlacementStopsAtAFailureWithoutEndingTheProgram)
{
    for (const char *f : {"Tarvix2.ini", "Tarvix2.bak"})
        QFile::remove(path(QString::fromLatin1(f)));
    EXPECT_NO_THROW(Store::PositionForm());
    EXPECT_EQ(target.calls, QStringList{"setWindowNormal Main"});
    EXPECT_FALSE(programEnded());
}
