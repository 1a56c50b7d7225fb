// Filling templates and finding reply patterns. Texts are single-byte: "\xFE"
// is the one character of code 254, "\0" (written QChar(0)) a NUL.
#include "ReceiverFixture.h"

#include <optional>

namespace {

// Builds a QString of exactly n Latin-1 characters, so an embedded NUL counts as a character
// instead of ending the text.
QString bytes(const char *s, int n) { return QString::fromLatin1(s, n); }
// The literal's size minus its closing NUL gives the length, so B("\xFE\0V") keeps all three
// characters where a QString built from the bare literal would stop at the NUL.
#define B(lit) bytes(lit, int(sizeof(lit) - 1))

// One row of the fill table: the template, value and marker handed to FillTemplate, and what it
// should return.
struct FillCase {
    const char *name;
    QString cmdTemplate;
    QString value;
    QString marker;
    std::optional<QString> expected; // nothing: refused
};

class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, FillsOrRefuses)
{
    const FillCase &c = GetParam();
    // The comparison is with an optional, so a refusal must give an empty optional; an empty
    // string would fail the refused rows.
    EXPECT_EQ(RXControl::FillTemplate(c.cmdTemplate, c.value, c.marker), c.expected);
}

// Marker form, as these rows expect: a run of the marker letter as long as the value takes it
// once, a run twice as long takes it twice, leftover marker letters are dropped and capitals stay
// literal. "&DecToHexASCII" turns the decimal value into two hex digits: 123 gives 7B, and 999,
// hex 3E7, gives E7. Only the first such tag converts; the second stays as text and its run gets
// the plain value.
INSTANTIATE_TEST_SUITE_P(
    Marker, FillTable,
    ::testing::Values(
        FillCase{"RunOfValueLength", "RFffff", "1234", "f", "RF1234"},
        // A value longer than every run would leave the bare query "RF": refused.
        FillCase{"NoRunOfValueLength", "RFffff", "12345", "f", std::nullopt},
        FillCase{"LongerRunTakesValueOnce", "RFffff", "123", "f", "RF123"},
        FillCase{"DoubleRunTakesValueTwice", "RFffffff", "123", "f", "RF123123"},
        FillCase{"EveryRunFilled", "ffff-fff", "123", "f", "123-123"},
        FillCase{"StrayMarkerLettersGo", "sqsss", "123", "s", "q123"},
        FillCase{"CapitalIsACommandLetter", "SQSss", "45", "s", "SQS45"},
        FillCase{"EmptyValue", "SQsss", "", "s", std::nullopt},
        FillCase{"MarkerMissing", "AT0", "5", "s", std::nullopt},
        FillCase{"MarkerAndBcd", "ss&bcdAB&", "12", "s", std::nullopt},
        FillCase{"MultiCharacterMarker", "SQsss", "1", "ss", std::nullopt},
        FillCase{"BytesAroundKept", B("\xFE\0Vvvv\xFD"), "128", "v", B("\xFE\0V128\xFD")},
        FillCase{"DecToHex123", "X&DecToHexASCIIsss", "123", "s", "X7B"},
        FillCase{"DecToHex5", "X&DecToHexASCIIsss", "005", "s", "X05"},
        FillCase{"DecToHex999", "X&DecToHexASCIIsss", "999", "s", "XE7"},
        FillCase{"DecToHexFirstOnly", "&DecToHexASCIIsss&DecToHexASCIIsss", "123", "s", "7B&DecToHexASCII123"},
        FillCase{"DecToHexNotDigits", "X&DecToHexASCIIsss", "1.5", "s", std::nullopt},
        FillCase{"DecToHexTooShort", "X&DecToHexASCIIss", "12", "s", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Packed BCD form: the letters between "&bcd" and the closing "&" name the value's characters in
// pairs, A the first, B the second and so on, each pair making one byte; so "CDAB" on "1234" gives
// bytes 34 then 12. Odd letter counts, a digit among the letters, a letter past the value's end or
// text after the closing "&" are refused.
INSTANTIATE_TEST_SUITE_P(
    PackedBcd, FillTable,
    ::testing::Values(
        FillCase{"LowestDigitsFirst", "&bcdCDAB&", "1234", "", B("\x34\x12")},
        FillCase{"WithFrame", B("\xFE\xFE\xA4\xE0\0&bcdIJGHEFCDAB&"), "0145500000", "f", B("\xFE\xFE\xA4\xE0\0\0\0\x50\x45\x01")},
        // 0xAA is a byte like any other, never a placeholder.
        FillCase{"ByteAAKept", "&bcdABCD&", "AA12", "", B("\xAA\x12")},
        FillCase{"LowerCaseHex", "&bcdAB&", "ab", "", B("\xAB")},
        FillCase{"RepeatedPair", "&bcdABAB&", "12", "", B("\x12\x12")},
        FillCase{"LetterBeyondValue", "&bcdABCE&", "1234", "", std::nullopt},
        FillCase{"ValueNotHex", "&bcdAB&", "1.", "f", std::nullopt},
        FillCase{"OddLetters", "&bcdABC&", "123", "", std::nullopt},
        FillCase{"NoClosing", "&bcdAB", "12", "", std::nullopt},
        FillCase{"NoLetters", "&bcd&", "12", "", std::nullopt},
        FillCase{"TextAfterClosing", "&bcdAB&X", "12", "", std::nullopt},
        FillCase{"NotALetter", "&bcdA1&", "12", "", std::nullopt},
        FillCase{"NeitherForm", "AT0", "12", "", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// One row: the received text, the reply pattern, and the expected match position, counted from 1,
// with 0 for no match.
struct MatchCase {
    const char *name;
    QString data;
    QString pattern;
    int position;
};

class MatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTable, FindsLeftmostFullMatch)
{
    const MatchCase &c = GetParam();
    EXPECT_EQ(RXControl::CorrectSyntax(c.data, c.pattern), c.position);
}

// A lower-case x matches any one character; leading x's may match nothing, but a trailing x needs
// a character after the text. In "FA0014;FA00145500000;" the first FA is cut short by the
// semicolon, so the match starts at the second FA, seven characters on: position 8. Empty or
// all-wildcard patterns never match.
INSTANTIATE_TEST_SUITE_P(
    Patterns, MatchTable,
    ::testing::Values(
        MatchCase{"LeadingWildcardsAfterText", "ZZAB", "xxAB", 3},
        MatchCase{"LeadingWildcardsConsumeNothing", "AB", "xxAB", 1},
        // A partial start is no obstacle: the match is found one further on.
        MatchCase{"AfterRepeatedStart", "AAAB", "AAB", 2},
        MatchCase{"AtStart", "AAB", "AAB", 1},
        MatchCase{"AfterOneCharacter", "XAAB", "AAB", 2},
        MatchCase{"TrailingWildcardNeedsACharacter", "AB", "ABx", 0},
        MatchCase{"TrailingWildcardSatisfied", "ABC", "ABx", 1},
        MatchCase{"CapitalXIsLiteral", "AYB", "AXB", 0},
        MatchCase{"CapitalXMatchesItself", "AXB", "AXB", 1},
        MatchCase{"ReplyAfterFragment", "FA0014;FA00145500000;", "FAxxxxxxxxxxx;", 8},
        MatchCase{"ExtraFramingByte", B("\xFE\xFE\xFE\xE0\xA4\x03\0\0\x50\x45\x01\xFD"), B("\xFE\xFE\xE0\xA4\x03xxxxx\xFD"), 2},
        MatchCase{"NulInside", B("\0\0A\0B"), B("A\0B"), 3},
        MatchCase{"EmptyPattern", "AB", "", 0},
        MatchCase{"OnlyWildcards", "AB", "xx", 0},
        MatchCase{"LongerThanData", "AB", "ABC", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReplyPatterns, CoverTheirTextWithoutLeadingWildcards)
{
    // Leading x's are not counted, so "xxAB" gives 2, while trailing x's are, so "ABxx" gives 4.
    EXPECT_EQ(RXControl::MatchedLength(QStringLiteral("xxAB")), 2);
    EXPECT_EQ(RXControl::MatchedLength(QStringLiteral("ABxx")), 4);
    // Each character becomes " &h" and two capital hex digits; an empty text gives an empty
    // result.
    EXPECT_EQ(RXControl::ASCIItoHexText(QStringLiteral("AB")), QStringLiteral(" &h41 &h42"));
    EXPECT_EQ(RXControl::ASCIItoHexText(B("\0\xFF")), QStringLiteral(" &h00 &hFF"));
    EXPECT_EQ(RXControl::ASCIItoHexText(QString()), QString());
}

// ---------------------------------------------------------------- macros

class Macros : public ReceiverFixture {};

TEST_F(Macros, ExpandFromTheCurrentFrequencyAndTheSelectedMode)
{
    CurRX = AsciiReceiver;
    CurF = 145.5;
    rx->setRadioOpModeIndex(2); // "AM 6k": ModeVal row 1, SetData "1"
    // Each #FreqData# expands to the same ten digits from CurF, and #ModeData# to the selected
    // mode's SetData.
    EXPECT_EQ(rx->ExpandCmdMacros(QStringLiteral("RF#FreqData# MD#ModeData#;#FreqData#")), QStringLiteral("RF0145500000 MD1;0145500000"));
    rx->setRadioOpModeIndex(-1); // no selection: the first mode
    EXPECT_EQ(rx->ExpandCmdMacros(QStringLiteral("#ModeData#")), QStringLiteral("0"));
    EXPECT_EQ(rx->ExpandCmdMacros(QStringLiteral("AT1")), QStringLiteral("AT1"));
    // Macros expand before the marker run is filled: with no mode selected "#ModeData#" gives "0",
    // the capital S stays, and "sss" takes "045".
    EXPECT_EQ(rx->FormatCmdData(QStringLiteral("MD#ModeData#SQsss"), QStringLiteral("045"), QStringLiteral("s")), QStringLiteral("MD0SQ045"));

    CurRX = BinaryReceiver;
    // For the binary receiver the same macro gives bytes instead of digits, and the frame bytes
    // before it stay as they are.
    EXPECT_EQ(rx->ExpandCmdMacros(B("\xFE\x00#FreqData#")), B("\xFE\x00\0\0\x50\x45\x01"));
    // Valid expansions raise no status event.
    EXPECT_TRUE(takeEvents().isEmpty());
}

// One row: a name, an edit that breaks the receiver definition, and the command to expand under
// it.
struct BadMacroCase {
    const char *name;
    std::function<void(RadioDef &)> edit;
    QString command;
};

class BadMacros : public ReceiverFixture, public ::testing::WithParamInterface<BadMacroCase> {};

TEST_P(BadMacros, AreRefusedWithStatus4)
{
    CurRX = AsciiReceiver;
    CurF = 145.5;
    // The edit goes into def() before any expansion, so both calls below read the broken
    // definition.
    GetParam().edit(def());
    EXPECT_EQ(rx->ExpandCmdMacros(GetParam().command), std::nullopt);
    EXPECT_EQ(rx->FormatCmdData(GetParam().command, QStringLiteral("123"), QStringLiteral("s")), std::nullopt);
    // Each of the two refusals, from ExpandCmdMacros and from FormatCmdData, raises its own status
    // 4 event.
    EXPECT_EQ(takeEvents(), (QStringList{"status:4", "status:4"}));
}

// Definitions refused: a macro nested in the frequency or mode data, a zero FreqMultiplier, and
// frequency data the value cannot fill.
INSTANTIATE_TEST_SUITE_P(
    Definitions, BadMacros,
    ::testing::Values(
        // A frequency template holding its own macro would expand without end.
        BadMacroCase{"FreqDataInsideFreqData", [](RadioDef &r) { r.FreqSetData = QStringLiteral("RF#FreqData#"); }, "#FreqData#sss"},
        BadMacroCase{"ModeDataInsideFreqData", [](RadioDef &r) { r.FreqSetData = QStringLiteral("ff#ModeData#"); }, "#FreqData#sss"},
        BadMacroCase{"MacroInsideModeData", [](RadioDef &r) { r.ModeVal[0].SetData = QStringLiteral("#FreqData#"); }, "#ModeData#sss"},
        BadMacroCase{"NoFrequencyUnit", [](RadioDef &r) { r.FreqMultiplier = 0; }, "#FreqData#sss"},
        BadMacroCase{"FrequencyDataUnusable", [](RadioDef &r) { r.FreqSetData = QStringLiteral("fff"); }, "#FreqData#sss"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
