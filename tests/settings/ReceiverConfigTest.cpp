/*
 * Checks how the receiver loader turns Receiver.ini key/value rows and per-receiver operating-mode
 * files into RadioDef records, which lists it fills, which operating-mode file it picks, and which
 * definitions end the program. Each test builds a receiver as an ordered list of fields from
 * baseReceiver, adjusts it with edited, and turns it into RXn-prefixed lines. It writes those with
 * the fixture's helpers and calls Store::LoadReceiverConfig, sometimes followed by
 * Store::FillReceiverLists. Results are read from Radio(), the recording target's lists,
 * storeCodes, the recorded message boxes and programEnded(). In the table-driven suites each
 * case's name becomes its test name.
 */
#include "SettingsFixture.h"

#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Field = std::pair<QString, QString>;

// A complete receiver: every scalar key the loader reads, and a few rows of
// each family.
std::vector<Field> baseReceiver(const QString &name)
{
    // Delimiter0 and Delimiter1 hold character codes, 13 and 10, which the loader turns into
    // "\r\n". Band00 is the only band row, and there are two tuning-step rows and one row for
    // attenuator, bandwidth and mode, so cases that need more rows add them through edited.
    return {
        {"Name", name}, {"TurnOn", "PW1"}, {"TurnOff", "PW0"}, {"DisableRemoteControl", "LC0"},
        {"Delimiter0", "13"}, {"Delimiter1", "10"}, {"InitializationString0", "LC1"},
        {"StatusCheckQueryString", "ID"}, {"StatusCheckQueryResponse", "IDxxxx"}, {"StatusInfoType", "HEX"},
        {"StatusInfoStartChar", "3"}, {"StatusInfoLen", "4"}, {"VYRFTOn", "0"},
        {"Band00LowEdge", "30"}, {"Band00HighEdge", "1000"},
        {"SerialBPS", "9600"}, {"SerialDatabits", "8"}, {"SerialStopBit", "1"}, {"SerialParity", "None"},
        {"SQLMinValue", "0"}, {"SQLMaxValue", "255"}, {"SQLFormat", "000"}, {"SQLSetString", "SQsss"},
        {"SQLSetAutoResponseString", "&h00"}, {"SQLQueryString", "SQ"}, {"SQLQueryResponse", "SQxxx"},
        {"SQLQueryFilterStartChar", "3"}, {"SQLQueryFilterLen", "3"}, {"SQLOpenQueryString", "BY"},
        {"SQLOpenQueryResponse", "BY1"}, {"SQLCloseQueryResponse", "BY0"},
        {"VolMinValue", "0"}, {"VolMaxValue", "255"}, {"VolFormat", "000"}, {"VolSetString", "AGvvv"},
        {"VolSetAutoResponseString", "&h00"}, {"VolQueryString", "AG"}, {"VolQueryResponse", "AGxxx"},
        {"VolQueryFilterStartChar", "3"}, {"VolQueryFilterLen", "3"},
        {"AttSetAutoResponseString", "&h00"},
        {"AttVal0Name", "Off"}, {"AttVal0SetString", "AT0"}, {"AttVal0QueryString", "AT"}, {"AttVal0QueryResponse", "AT0"},
        {"BWVal0SetString", "BW0"}, {"BWVal0QueryString", "BW"}, {"BWVal0QueryResponse", "BW0"},
        {"ModeValSetAutoResponseString", "&h00"},
        {"ModeVal0SetData", "0"}, {"ModeVal0SetString", "MD0"}, {"ModeVal0QueryString", "MD"}, {"ModeVal0QueryResponse", "MD0"},
        {"FreqMultiplier", "1000000"}, {"FreqFormat", "0000000000"}, {"FreqSetData", "ffffffffff"},
        {"FreqSetString", "RFffffffffff"}, {"FreqSetAutoResponseString", "&h00"}, {"FreqQueryString", "RF"},
        {"FreqQueryResponse", "RFxxxxxxxxxx"}, {"FreqQueryFilterStartChar", "3"}, {"FreqQueryFilterLen", "10"},
        {"FreqQueryFilterHexDecode", "DECIMAL"},
        {"TuneInc00", "0.0125"}, {"TuneIncName00", "12.5 kHz"}, {"TuneInc01", "0.025"}, {"TuneIncName01", "25 kHz"},
        {"FFTautoQueryEnabled", "1"}, {"FFTautoQueryIntervalMS", "300"}, {"FFTQueryString", "FD"},
        {"FFTQueryResponseDecodeHandler", "FFT_AR2300"}, {"FFTSpanFreqSetString", "&h00"},
        {"FFTSpanFreqMin", "1"}, {"FFTSpanFreqMax", "10"},
    };
}

// Applies changes to a receiver: a null value removes the key, a new key is
// appended.
std::vector<Field> edited(std::vector<Field> fields, const std::vector<Field> &changes)
{
    // Changes are applied in order, so a later change to the same key overrides an earlier one.
    for (const auto &[key, value] : changes) {
        // The projection compares only the key, so the first field with that key is the one
        // changed.
        auto it = std::ranges::find(fields, key, &Field::first);
        if (it == fields.end()) {
            // Removing a key that is not there does nothing. Only a null QString removes a key; an
            // empty but non-null value would be written as "Key=".
            if (!value.isNull())
                fields.emplace_back(key, value);
        } else if (value.isNull()) {
            fields.erase(it);
        } else {
            // Overwriting keeps the field at its place, so the written lines keep the base order.
            it->second = value;
        }
    }
    return fields;
}

// For example, n = 0 with {"Name", "R1"} gives "RX0Name=R1". The two-argument arg fills %2 and %3
// in one pass, so a value that itself contains "%3" is not substituted again.
QStringList receiverLines(int n, const std::vector<Field> &fields)
{
    QStringList lines;
    for (const auto &[key, value] : fields)
        lines << QStringLiteral("RX%1%2=%3").arg(n).arg(key, value);
    return lines;
}

QStringList opModeLines()
{
    // Two radio-mode rows (FM and AM, both with VYRIF 15) and one DF-mode row. Row 2 of RadioMode
    // and row 1 of DFMode are left absent for OperatingModeRows to check.
    return {"RadioMode00Name=FM", "RadioMode00BW=0", "RadioMode00Mode=0", "RadioMode00VYRName=FM/Medium",
        "RadioMode00VYRIF=15", "RadioMode01Name=AM", "RadioMode01BW=0", "RadioMode01Mode=1",
        "RadioMode01VYRName=AM/Medium", "RadioMode01VYRIF=15", "DFMode00VYRName=FM/Medium", "DFMode00VYRIF=15",
        "DFMode00RadioName=FM"};
}

// Options 1 and 2 are enabled. With the target's default captions "15" and "30" this selects files
// named "<receiver>_OpMode_15-30…", which is the name writeOpModes uses.
const QStringList kMainIF = {"VYRIF0Enabled=0", "VYRIF1Enabled=1", "VYRIF2Enabled=1", "VYRIF3Enabled=0"};

const QString kReceiverFatal = QStringLiteral(
    "An error occured while retrieving data from 'Receiver.ini/[Op.Mode].INI' file. Tarvix2 is going to close. Please "
    "check that the software is correctly installed in the computer.");

} // namespace

class ReceiverLoader : public SettingsFixture {
protected:
    // Writes Receiver.ini (and its shadow), the main settings with options
    // 1 and 2 enabled, and an operating-mode file for every named receiver.
    void writeReceivers(const QStringList &lines)
    {
        writeLines(QStringLiteral("Receiver.ini"), lines);
        // The main settings are always rewritten with kMainIF here, so a test that needs other
        // options must write Tarvix2.ini after calling this.
        writeLines(QStringLiteral("Tarvix2.ini"), kMainIF);
    }
    void writeOpModes(const QString &receiver) { writeLines(receiver + QStringLiteral("_OpMode_15-30.ini"), opModeLines()); }
    // Loads a single receiver 0 named R1 with the given changes applied. A change to "Name" does
    // not rename the operating-mode file, which stays under R1.
    void loadOne(const std::vector<Field> &changes)
    {
        writeReceivers(receiverLines(0, edited(baseReceiver(QStringLiteral("R1")), changes)));
        writeOpModes(QStringLiteral("R1"));
        Store::LoadReceiverConfig();
    }
    // Record 0 is the receiver loadOne writes.
    const RadioDef &r0() const { return Radio()[0]; }
};

// One receiver with one key changed: what the record holds afterwards.
struct FieldCase {
    // Used as the gtest test name, so it may hold only letters, digits and underscores.
    const char *name;
    std::vector<Field> changes;
    // Runs after the load, against record 0.
    std::function<void(const RadioDef &)> check;
    friend std::ostream &operator<<(std::ostream &o, const FieldCase &c) { return o << c.name; }
};

class ReceiverFieldTable : public ReceiverLoader, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ReceiverFieldTable, LoadsTheFieldAsDefined)
{
    loadOne(GetParam().changes);
    // Stops the case before check runs if the load ended the program, because the record is then
    // incomplete.
    ASSERT_FALSE(programEnded());
    EXPECT_TRUE(boxes.calls.isEmpty());
    GetParam().check(r0());
}

// These cases pin down conversions. The FFT interval is clamped into 50..60000, so 10 reads as 50
// and 70000 as 60000. FFTautoQueryEnabled is true for "1" but false for "yes", while VYRFTOn
// accepts "True". "&h02" inside a template becomes the byte 0x02. SerialParity keeps only its
// first character, so "None" becomes "N". Removing Delimiter1 stops the delimiter after
// Delimiter0, even though Delimiter2 is present.
INSTANTIATE_TEST_SUITE_P(Fields, ReceiverFieldTable,
    ::testing::Values(
        FieldCase{"DelimiterCrLf", {}, [](const RadioDef &r) { EXPECT_EQ(r.Delimiter, QStringLiteral("\r\n")); }},
        FieldCase{"NoDelimiterKeys", {{"Delimiter0", QString()}, {"Delimiter1", QString()}},
            [](const RadioDef &r) { EXPECT_TRUE(r.Delimiter.isEmpty()); }},
        FieldCase{"DelimiterStopsAtGap", {{"Delimiter1", QString()}, {"Delimiter2", "10"}},
            [](const RadioDef &r) { EXPECT_EQ(r.Delimiter, QStringLiteral("\r")); }},
        FieldCase{"FftIntervalBelowRange", {{"FFTautoQueryIntervalMS", "10"}},
            [](const RadioDef &r) { EXPECT_EQ(r.FFTautoQueryIntervalMS, 50); }},
        FieldCase{"FftIntervalAboveRange", {{"FFTautoQueryIntervalMS", "70000"}},
            [](const RadioDef &r) { EXPECT_EQ(r.FFTautoQueryIntervalMS, 60000); }},
        FieldCase{"FftIntervalInRange", {}, [](const RadioDef &r) { EXPECT_EQ(r.FFTautoQueryIntervalMS, 300); }},
        FieldCase{"FftEnabledOnlyForOne", {{"FFTautoQueryEnabled", "yes"}},
            [](const RadioDef &r) { EXPECT_FALSE(r.FFTautoQueryEnabled); }},
        FieldCase{"FftEnabled", {}, [](const RadioDef &r) { EXPECT_TRUE(r.FFTautoQueryEnabled); }},
        FieldCase{"BandsCountedToTheFirstGap",
            {{"Band01LowEdge", "1000"}, {"Band01HighEdge", "2000"}, {"Band02LowEdge", "2000"}, {"Band02HighEdge", "2500"},
                {"Band03LowEdge", "2500"}, {"Band03HighEdge", "2600"}, {"Band04LowEdge", "2600"},
                {"Band04HighEdge", "2700"}, {"Band06LowEdge", "2800"}, {"Band06HighEdge", "2900"}},
            [](const RadioDef &r) {
                // Rows 00 to 04 are present and 05 is missing, so counting stops at five and row
                // 06 is never read.
                EXPECT_EQ(r.BandCount, 5);
                EXPECT_EQ(r.Band[4].HighEdge, 2700.0);
                // Row 06 was skipped, so its edge keeps the record's initial 0.
                EXPECT_EQ(r.Band[6].LowEdge, 0.0);
            }},
        FieldCase{"BandEdgesToSevenDecimals", {{"Band00LowEdge", "145.12345678"}, {"Band00HighEdge", "146MHz"}},
            [](const RadioDef &r) {
                // 145.12345678 is rounded to seven decimals.
                EXPECT_DOUBLE_EQ(r.Band[0].LowEdge, 145.1234568);
                // For this field, text after the number is accepted without a report, so "146MHz"
                // reads as 146.
                EXPECT_DOUBLE_EQ(r.Band[0].HighEdge, 146.0);
            }},
        FieldCase{"FineTuneInversionRows", {{"FTInvBand0LowEdge", "1000"}, {"FTInvBand0HighEdge", "1300"}},
            [](const RadioDef &r) {
                // Fine-tune inversion rows are numbered without zero padding (FTInvBand0), unlike
                // the bands (Band00).
                EXPECT_EQ(r.FTInvBandCount, 1);
                EXPECT_EQ(r.FTInvBand[0].HighEdge, 1300.0);
            }},
        FieldCase{"AbsentMarkerAndMissingKey", {{"SQLSetAutoResponseString", "&h00"}, {"VolSetAutoResponseString", QString()}},
            [](const RadioDef &r) {
                // "&h00" is stored as the absent marker, not as a NUL character.
                EXPECT_TRUE(RadioDef::IsAbsent(r.SQLSetAutoResponseString));
                EXPECT_TRUE(r.VolSetAutoResponseString.isEmpty());
                // A missing key gives an empty string, which still counts as configured. Only the
                // marker counts as absent.
                EXPECT_TRUE(RadioDef::IsConfigured(r.VolSetAutoResponseString));
            }},
        FieldCase{"EscapesInTemplates", {{"TurnOn", "&h02PW1&h03"}},
            [](const RadioDef &r) { EXPECT_EQ(r.TurnOn, QStringLiteral("\x02PW1\x03")); }},
        FieldCase{"ParityIsOneCharacter", {}, [](const RadioDef &r) { EXPECT_EQ(r.SerialParity, QStringLiteral("N")); }},
        FieldCase{"BooleanWords", {{"VYRFTOn", "True"}}, [](const RadioDef &r) { EXPECT_TRUE(r.VYRFTOn); }},
        FieldCase{"TuningStepsAreFixedWidth", {},
            [](const RadioDef &r) {
                // Tuning-step values are padded with spaces to 12 characters ("0.0125" plus six
                // spaces).
                EXPECT_EQ(r.TuneInc[0], QStringLiteral("0.0125      "));
                // Step names are padded to 10 characters ("25 kHz" plus four spaces).
                EXPECT_EQ(r.TuneIncName[1], QStringLiteral("25 kHz    "));
                // Row 2 is not in the file, so its name is left in the cleared state rather than
                // set to a padded empty text.
                EXPECT_TRUE(FixedText::IsCleared(r.TuneIncName[2]));
            }},
        FieldCase{"OperatingModeRows", {},
            [](const RadioDef &r) {
                // Mode rows come from the operating-mode file, not from Receiver.ini.
                EXPECT_EQ(r.RadioMode[1].Name, QStringLiteral("AM"));
                EXPECT_EQ(r.RadioMode[1].Mode, 1);
                EXPECT_EQ(r.RadioMode[0].VYRIF, 15);
                // Only rows 00 and 01 exist, so row 2 stays empty.
                EXPECT_TRUE(r.RadioMode[2].Name.isEmpty());
                EXPECT_EQ(r.DFMode[0].RadioName, QStringLiteral("FM"));
                // Only DF-mode row 00 exists.
                EXPECT_TRUE(r.DFMode[1].VYRName.isEmpty());
            }}),
    [](const auto &info) { return std::string(info.param.name); });

// Receivers 0, 1 and 3 are written with no receiver 2 between them.
TEST_F(ReceiverLoader, ListsStopAtTheFirstMissingReceiver)
{
    QStringList lines = receiverLines(0, baseReceiver(QStringLiteral("R0")));
    lines << receiverLines(1, baseReceiver(QStringLiteral("R1")));
    lines << receiverLines(3, baseReceiver(QStringLiteral("R3")));
    writeReceivers(lines);
    // Every receiver gets its operating-mode file, so the list stops because of the gap in the
    // numbering and not because a file is missing.
    for (const char *r : {"R0", "R1", "R3"})
        writeOpModes(QString::fromLatin1(r));

    Store::LoadReceiverConfig();

    EXPECT_EQ(target.receiverList, (QStringList{"R0", "R1"}));
    EXPECT_EQ(Radio()[1].Name, QStringLiteral("R1"));
    EXPECT_TRUE(Radio()[2].Name.isEmpty());
    // Receiver 3 lies past the gap and is never read.
    EXPECT_TRUE(Radio()[3].Name.isEmpty());
    EXPECT_FALSE(programEnded());
}

TEST_F(ReceiverLoader, MissingScalarKeyIsReportedTwiceAndLeftCleared)
{
    // Two scalar keys are removed.
    loadOne({{"FFTautoQueryIntervalMS", QString()}, {"SerialBPS", QString()}});
    // Each missing key is reported twice with code 2, giving four entries for the two keys. The
    // load goes on after the reports.
    EXPECT_EQ(storeCodes, (QList<int>{2, 2, 2, 2}));
    // A missing interval ends up as 200, not 0, and is not reported as clamped to 50.
    EXPECT_EQ(r0().FFTautoQueryIntervalMS, 200);
    EXPECT_EQ(r0().SerialBPS, 0);
    EXPECT_FALSE(programEnded());
}

// Receiver.ini holds its numbers with "." whatever the desktop's locale: a
// German desktop reads them as they were written, not as groups of
// thousands or as faulty data.
TEST_F(ReceiverLoader, NumbersReadAsWrittenUnderACommaLocale)
{
    // Sets a locale that uses ',' as the decimal separator for this test's scope.
    const GermanLocale comma;
    // "0.5" and "300.6" would be misread if parsed with ',' as the decimal separator, and "1.500"
    // would be read as a group of thousands.
    loadOne({{"FFTSpanFreqMin", "0.5"}, {"FFTSpanFreqMax", "1.500"}, {"FFTautoQueryIntervalMS", "300.6"},
        {"FreqMultiplier", "1000000"}, {"SQLQueryFilterStartChar", "3"}, {"Band00LowEdge", "145.12345678"}});
    EXPECT_TRUE(storeCodes.isEmpty());
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_EQ(r0().FFTSpanFreqMin, 0.5);
    EXPECT_EQ(r0().FFTSpanFreqMax, 1.5);
    // 300.6 is rounded to the nearest integer, 301.
    EXPECT_EQ(r0().FFTautoQueryIntervalMS, 301);
    EXPECT_EQ(r0().FreqMultiplier, 1000000);
    EXPECT_EQ(r0().SQLQueryFilterStartChar, 3);
    EXPECT_DOUBLE_EQ(r0().Band[0].LowEdge, 145.1234568);
}

TEST_F(ReceiverLoader, ListsOfTheSelectedReceiver)
{
    std::vector<Field> att;
    // Writes 11 attenuator rows, 0 to 10, named "0 dB" to "100 dB". Row 0 overrides the base row
    // "Off".
    for (int k = 0; k < 11; ++k) {
        const QString p = QStringLiteral("AttVal%1").arg(k);
        att.push_back({p + "Name", QStringLiteral("%1 dB").arg(k * 10)});
        att.push_back({p + "SetString", QStringLiteral("AT%1").arg(k)});
        att.push_back({p + "QueryString", "AT"});
        att.push_back({p + "QueryResponse", QStringLiteral("AT%1").arg(k)});
    }
    loadOne(att);
    Store::FillReceiverLists();

    // Only ten rows reach the list, so the last entry is "90 dB" from row 9.
    ASSERT_EQ(target.attenuatorList.size(), 10); // rows 0..9 only
    EXPECT_EQ(target.attenuatorList.last(), QStringLiteral("90 dB"));
    // The list shows the padded names, 10 characters wide.
    EXPECT_EQ(target.tuneIncList, (QStringList{"12.5 kHz  ", "25 kHz    "}));
    EXPECT_EQ(target.receiverModeList, (QStringList{"FM", "AM"}));

    // FillReceiverLists reads the global CurRX. Setting 12 makes it clear the lists and add
    // nothing.
    CurRX = 12; // a receiver number out of range leaves the lists empty
    Store::FillReceiverLists();
    EXPECT_TRUE(target.attenuatorList.isEmpty());
    EXPECT_TRUE(target.receiverModeList.isEmpty());
}

// Which operating-mode file a receiver gets: the enabled IF options name it.
struct OpModeFileCase {
    const char *name;
    // These lines replace the main settings, so they decide which IF options are enabled.
    QStringList enabled; // main settings lines
    QStringList files;   // in the program folder
    // An empty string means that no file matches.
    const char *expected;
    // Whether the status line must report that more than one file matched.
    bool multiple;
    friend std::ostream &operator<<(std::ostream &o, const OpModeFileCase &c) { return o << c.name; }
};

class OpModeFileTable : public ReceiverLoader, public ::testing::WithParamInterface<OpModeFileCase> {};

TEST_P(OpModeFileTable, FindsTheFileOfTheEnabledOptions)
{
    const auto &c = GetParam();
    // writeReceivers writes kMainIF into the main settings, so the next line must come after it to
    // set the case's options.
    writeReceivers(receiverLines(0, baseReceiver(QStringLiteral("R1"))));
    writeLines(QStringLiteral("Tarvix2.ini"), c.enabled);
    for (const QString &f : c.files)
        writeFile(f, crlf(opModeLines()));
    // LoadReceiverConfig is not called here, so the receiver name that FindOpModeFile builds the
    // pattern from is set directly.
    Radio()[0].Name = QStringLiteral("R1");

    EXPECT_EQ(Utilities::FindOpModeFile(0), QString::fromLatin1(c.expected));
    EXPECT_EQ(StatusLine::Text().contains(QStringLiteral("Error - Multiple OpModeFiles found.")), c.multiple);
}

// With options 1 and 2 the name part is "15-30". Any text may follow it before ".ini", and letter
// case is ignored. With all four options the name part is "6-15-30-200". With no option enabled
// the pattern matches every file of the receiver: a multiple match is reported and the first file
// in sorted order is used. "15-30" sorts before "6-15", and "15-30a" before "15-30b". A ".bak"
// file and a name with only "6" do not match.
INSTANTIATE_TEST_SUITE_P(Files, OpModeFileTable,
    ::testing::Values(
        OpModeFileCase{"OptionsOneAndTwo", kMainIF, {"R1_OpMode_15-30.ini", "R1_OpMode_6-15.ini"}, "R1_OpMode_15-30.ini", false},
        OpModeFileCase{"AnyTextBeforeTheExtension", kMainIF, {"R1_OpMode_15-30_rev2.ini"}, "R1_OpMode_15-30_rev2.ini", false},
        OpModeFileCase{"LetterCaseIgnored", kMainIF, {"r1_opmode_15-30.INI"}, "r1_opmode_15-30.INI", false},
        OpModeFileCase{"AllFourOptions",
            {"VYRIF0Enabled=1", "VYRIF1Enabled=1", "VYRIF2Enabled=1", "VYRIF3Enabled=1"},
            {"R1_OpMode_6-15-30-200.ini", "R1_OpMode_15-30.ini"}, "R1_OpMode_6-15-30-200.ini", false},
        OpModeFileCase{"NoOptionMatchesEveryFile",
            {"VYRIF0Enabled=0", "VYRIF1Enabled=0", "VYRIF2Enabled=0", "VYRIF3Enabled=0"},
            {"R1_OpMode_6-15.ini", "R1_OpMode_15-30.ini"}, "R1_OpMode_15-30.ini", true},
        OpModeFileCase{"SecondMatchReportedFirstSortedUsed", kMainIF,
            {"R1_OpMode_15-30b.ini", "R1_OpMode_15-30a.ini"}, "R1_OpMode_15-30a.ini", true},
        OpModeFileCase{"NoMatch", kMainIF, {"R1_OpMode_6.ini", "R1_OpMode_15-30.bak"}, "", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReceiverLoader, OptionCaptionsComeFromTheWindow)
{
    writeLines(QStringLiteral("Tarvix2.ini"), kMainIF);
    writeFile(QStringLiteral("R1_OpMode_12-25.ini"), crlf(opModeLines()));
    // Captions 12 and 25 replace 15 and 30, so the expected name shows that FindOpModeFile reads
    // the captions from the target and does not use fixed values.
    target.captions[1] = QStringLiteral("12");
    target.captions[2] = QStringLiteral("25");
    Radio()[0].Name = QStringLiteral("R1");
    EXPECT_EQ(Utilities::FindOpModeFile(0), QStringLiteral("R1_OpMode_12-25.ini"));
}

// Definitions the program cannot run with end it after a box.
class ReceiverFatalTable;
struct FatalCase {
    const char *name;
    // Writes the files for the case before the load.
    std::function<void(ReceiverFatalTable &)> prepare;
    const char *prompt;
    const char *title; // nullptr: the program's own title
    friend std::ostream &operator<<(std::ostream &o, const FatalCase &c) { return o << c.name; }
};

// The helpers are public so that the prepare lambdas, which get the fixture by reference, can
// reach the fixture's protected writers through them.
class ReceiverFatalTable : public ReceiverLoader, public ::testing::WithParamInterface<FatalCase> {
public:
    // With opModes set to false, no operating-mode file is written for R1.
    void writeOne(const std::vector<Field> &changes, bool opModes = true)
    {
        writeReceivers(receiverLines(0, edited(baseReceiver(QStringLiteral("R1")), changes)));
        if (opModes)
            writeOpModes(QStringLiteral("R1"));
    }
    // Writes no Receiver.ini at all.
    void writeMainSettingsOnly() { writeLines(QStringLiteral("Tarvix2.ini"), kMainIF); }
};

TEST_P(ReceiverFatalTable, EndsTheProgramAfterItsBox)
{
    const auto &c = GetParam();
    c.prepare(*this);
    // In tests, ending the program throws ProgramEnded rather than exiting, so the test checks for
    // the exception.
    EXPECT_THROW(Store::LoadReceiverConfig(), platform::ProgramEnded);
    // Asserted first so that last() is never called on an empty list.
    ASSERT_FALSE(boxes.calls.isEmpty());
    EXPECT_EQ(boxes.calls.last().prompt, QString::fromLatin1(c.prompt));
    EXPECT_EQ(boxes.calls.last().title, c.title ? QString::fromLatin1(c.title) : platform::programTitle());
}

// A data-bits value of 300 does not fit a byte, "1e6x" is not a number, and a delimiter code of
// 300 is not a character. These, a missing Receiver.ini and a missing operating-mode file all end
// with the "Fatal Error" box. In the missing-file case the prompt names RadioMode00Name and an
// empty file name. A receiver without a Name gets a different prompt, shown under the program
// title.
INSTANTIATE_TEST_SUITE_P(Definitions, ReceiverFatalTable,
    ::testing::Values(
        FatalCase{"ByteOutOfRange", [](ReceiverFatalTable &t) { t.writeOne({{"SerialDatabits", "300"}}); },
            "An error occured while retrieving data from 'Receiver.ini/[Op.Mode].INI' file. Tarvix2 is going to close. "
            "Please check that the software is correctly installed in the computer.",
            "Fatal Error"},
        FatalCase{"NotANumber", [](ReceiverFatalTable &t) { t.writeOne({{"FreqMultiplier", "1e6x"}}); },
            "An error occured while retrieving data from 'Receiver.ini/[Op.Mode].INI' file. Tarvix2 is going to close. "
            "Please check that the software is correctly installed in the computer.",
            "Fatal Error"},
        FatalCase{"DelimiterNotACharacter", [](ReceiverFatalTable &t) { t.writeOne({{"Delimiter1", "300"}}); },
            "An error occured while retrieving data from 'Receiver.ini/[Op.Mode].INI' file. Tarvix2 is going to close. "
            "Please check that the software is correctly installed in the computer.",
            "Fatal Error"},
        FatalCase{"NoReceiverFile", [](ReceiverFatalTable &t) { t.writeMainSettingsOnly(); },
            "An error occured while retrieving data from 'Receiver.ini/[Op.Mode].INI' file. Tarvix2 is going to close. "
            "Please check that the software is correctly installed in the computer.",
            "Fatal Error"},
        FatalCase{"NoOperatingModeFile", [](ReceiverFatalTable &t) { t.writeOne({}, false); },
            "An error occured while trying to seek key 'RadioMode00Name' from file '' file. Tarvix2 is going to close. "
            "Please check that the software is correctly installed in the computer.",
            "Fatal Error"},
        FatalCase{"NoReceiverDescribed",
            [](ReceiverFatalTable &t) { t.writeOne({{"Name", QString()}}); },
            "Err no radio configuration in INI file", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReceiverLoader, ShippedReceiverLoadsWithoutAReport)
{
    // Copies the shipped receiver definitions, the main settings, both receivers' operating-mode
    // files and each file's .bak copy into the test folder.
    for (const char *f : {"Receiver.ini", "Receiver.bak", "Tarvix2.ini", "Tarvix2.bak", "WBR-100_OpMode_6-15-30.ini",
             "WBR-100_OpMode_6-15-30.bak", "BRX-2_OpMode_6-15-30.ini", "BRX-2_OpMode_6-15-30.bak"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIX_DATA_DIR "/") + QString::fromLatin1(f), path(QString::fromLatin1(f))));
    Store::LoadReceiverConfig();
    Store::FillReceiverLists();

    EXPECT_TRUE(storeCodes.isEmpty());
    EXPECT_TRUE(boxes.calls.isEmpty());
    const RadioDef &r = r0();
    EXPECT_EQ(r.Name, QStringLiteral("WBR-100"));
    EXPECT_EQ(r.Delimiter, QStringLiteral("\r\n"));
    EXPECT_EQ(r.BandCount, 3);
    EXPECT_TRUE(RadioDef::IsAbsent(r.FreqSetAutoResponseString));
    EXPECT_TRUE(RadioDef::IsAbsent(r.FFTQueryString));
    EXPECT_EQ(r.SerialBPS, 9600);
    EXPECT_EQ(r.FreqMultiplier, 1000000);
    EXPECT_GE(target.receiverModeList.size(), 2);
    // The shipped receiver defines ten tuning steps.
    EXPECT_EQ(target.tuneIncList.size(), 10);
    EXPECT_EQ(target.attenuatorList, (QStringList{"Off", "10 dB", "20 dB"}));
    // Every mode row points at rows that exist.
    for (int m = 0; m < target.receiverModeList.size(); ++m) {
        // The BW and Mode values of each mode row are indices into BWVal and ModeVal. Here every
        // index used points to a row with a set string.
        EXPECT_FALSE(r.BWVal[r.RadioMode[m].BW].SetString.isEmpty()) << m;
        EXPECT_FALSE(r.ModeVal[r.RadioMode[m].Mode].SetString.isEmpty()) << m;
    }

    // The binary receiver: frames in single bytes, NUL and high bytes kept.
    const RadioDef &b = Radio()[1];
    EXPECT_EQ(b.Name, QStringLiteral("BRX-2"));
    // The delimiter is the single character with code 0xFD.
    EXPECT_EQ(b.Delimiter, QString(QChar(0xFD)));
    // The length of 20 is passed explicitly so that the embedded NUL byte is kept and does not end
    // the string.
    EXPECT_EQ(b.FreqSetString, QString::fromLatin1("\xFE\xFE\xA4\xE0\0&bcdIJGHEFCDAB&", 20));
    EXPECT_EQ(b.RadioMode[7].Name, QStringLiteral("WFM"));
    // Only two receivers are shipped, so record 2 stays unnamed.
    EXPECT_EQ(Radio()[2].Name, QString());
}
