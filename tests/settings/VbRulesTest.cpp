/*
 * Checks the vb helpers against fixed tables: number and date formatting, the rounding conversions
 * CInt, CLng and CByte, Val and CBool text parsing, Split and the string helpers, and the
 * Utilities key test and hex dump. Parameterised suites pair each input with its expected text or
 * number. Failures raised as vb::VbError are checked by their number field: 6 for overflow and 13
 * for type mismatch. The CommaLocale fixture switches the default QLocale so that locale-bound
 * formatting and reading can be checked, then restores it after each test.
 */
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <QLocale>
#include <limits>
#include <gtest/gtest.h>

namespace {

struct FormatCase {
    double value;
    const char *pattern;
    const char *expected;
    // Lets gtest name a failing case by its value and pattern instead of dumping the struct's raw
    // bytes.
    friend std::ostream &operator<<(std::ostream &o, const FormatCase &c) { return o << c.value << " \"" << c.pattern << '"'; }
};

// Empty fixture; each FormatCase in the instantiation below becomes one test.
class FormatTable : public ::testing::TestWithParam<FormatCase> {};

// Traced cases: 2.5 with "00" gives "03", where CInt gives 2. 9.99996 with "###0.0000" carries
// into the integer part as "10.0000". A pattern with two sections uses its first section for zero,
// so 0 gives "+0.0". "#.##" keeps a bare point, so 5 gives "5.".
TEST_P(FormatTable, FormatsAsTheClassicRuntime)
{
    const auto &c = GetParam();
    EXPECT_EQ(vb::Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
        << c.value << " with " << c.pattern;
}

// Halves round away from zero in Format (unlike CInt), on the decimal value.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatTable,
    ::testing::Values(
        FormatCase{1.5, "0.0", "1.5"}, FormatCase{0.25, "0.0", "0.3"}, FormatCase{-0.25, "0.0", "-0.3"},
        FormatCase{2.675, "0.00", "2.68"}, FormatCase{7, "00", "07"}, FormatCase{123, "00", "123"},
        FormatCase{2.5, "00", "03"}, FormatCase{3.5, "000", "004"}, FormatCase{7, "000", "007"},
        FormatCase{95, "0000", "0095"}, FormatCase{-5, "0000", "-0005"}, FormatCase{0, "##0", "0"},
        FormatCase{359.5, "##0", "360"}, FormatCase{144, "###0.0000", "144.0000"},
        FormatCase{1234.56785, "###0.0000", "1234.5679"}, FormatCase{0.5, "#0.0", "0.5"},
        FormatCase{145.125, "0000.0000000", "0145.1250000"}, FormatCase{12.25, "+##0.0;-##0.0", "+12.3"},
        FormatCase{-12.25, "+##0.0;-##0.0", "-12.3"}, FormatCase{0, "+##0.0;-##0.0;0.0", "0.0"},
        FormatCase{0, "+##0.0;-##0.0", "+0.0"}, FormatCase{42, "000000", "000042"},
        FormatCase{9.99996, "###0.0000", "10.0000"}, FormatCase{5, "#.##", "5."},
        FormatCase{0.00004, "0.0000", "0.0000"}, FormatCase{0.00005, "0.0000", "0.0001"}));

// Each non-finite value is refused with VbError under every pattern form, including a
// three-section pattern with its own zero part.
TEST(Format, NoTextForNaNOrInfinity)
{
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()})
        for (const char *pattern : {"000.0", "+##0.0;-##0.0;0.0", "0"})
            EXPECT_THROW(vb::Format(v, QString::fromLatin1(pattern)), vb::VbError) << v << " " << pattern;
}

struct RoundCase {
    double value;
    int expected;
    friend std::ostream &operator<<(std::ostream &o, const RoundCase &c) { return o << c.value; }
};
class CIntTable : public ::testing::TestWithParam<RoundCase> {};
// Both 0.5 and -0.5 go to 0, and -32768.5 goes to its even neighbour -32768, so the lower bound
// still fits.
TEST_P(CIntTable, HalvesGoToTheEvenNeighbour) { EXPECT_EQ(vb::CInt(GetParam().value), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Halves, CIntTable,
    ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-0.5, 0},
                      RoundCase{-1.5, -2}, RoundCase{-2.5, -2}, RoundCase{2.4999, 2}, RoundCase{2.5001, 3},
                      RoundCase{32767.4, 32767}, RoundCase{-32768.5, -32768}));

// 32767.5 rounds to the even 32768, one above the largest accepted result, so it overflows with
// number 6. CLng accepts exactly 2147483647, and 3e9 overflows.
TEST(CInt, OutOfRangeIsOverflow)
{
    try {
        vb::CInt(32767.5);
        FAIL() << "no overflow";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number, 6);
    }
    EXPECT_THROW(vb::CLng(3e9), vb::VbError);
    EXPECT_EQ(vb::CLng(2147483647.0), 2147483647);
}

struct ValCase {
    const char *text;
    double expected;
    friend std::ostream &operator<<(std::ostream &o, const ValCase &c) { return o << '"' << c.text << '"'; }
};
class ValTable : public ::testing::TestWithParam<ValCase> {};
TEST_P(ValTable, ReadsTheLeadingNumber) { EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(GetParam().text)), GetParam().expected); }
// Blanks anywhere are skipped, so "1 2 3" gives 123. Any other stray character ends the number, so
// "1,5" gives 1 and "--1" gives 0. D marks an exponent just as E does, and a bare "1e" keeps 1.
// Hex of up to four digits reads as a signed 16-bit value: "&HFFFF" is -1 and "&H8000" is -32768,
// while "&H10000" stays 65536.
INSTANTIATE_TEST_SUITE_P(Texts, ValTable,
    ::testing::Values(ValCase{"", 0}, ValCase{"abc", 0}, ValCase{"  12abc", 12}, ValCase{"1 2 3", 123},
                      ValCase{"\t-3.5x", -3.5}, ValCase{"144.0000", 144}, ValCase{"1,5", 1}, ValCase{".5", 0.5},
                      ValCase{"1e3", 1000}, ValCase{"2D2", 200}, ValCase{"1e", 1}, ValCase{"&HFF", 255},
                      ValCase{"&hff", 255}, ValCase{"&HFFFF", -1}, ValCase{"&H8000", -32768},
                      ValCase{"&H10000", 65536}, ValCase{"&H420301", 4326145}, ValCase{"&O17", 15},
                      ValCase{"&H", 0}, ValCase{"+7", 7}, ValCase{"--1", 0}));

// Without a delimiter the text splits at each single space, so two blanks make an empty item and a
// trailing blank makes an empty last item. A null string gives an empty list rather than a list
// holding one empty item.
TEST(Split, SingleBlanksMakeEmptyItems)
{
    EXPECT_TRUE(vb::Split(QString()).isEmpty());
    EXPECT_EQ(vb::Split(QStringLiteral("A B")), (QStringList{"A", "B"}));
    EXPECT_EQ(vb::Split(QStringLiteral("A  B ")), (QStringList{"A", "", "B", ""}));
    EXPECT_EQ(vb::Split(QStringLiteral("a,b"), QStringLiteral(",")), (QStringList{"a", "b"}));
}

// The limit counts items. With 3, the third item holds the rest unsplit. A limit above the item
// count changes nothing, 1 returns the whole line, -1 means no limit and 0 gives an empty list.
TEST(Split, LimitKeepsTheRestInTheLastItem)
{
    const QString line = QStringLiteral("A,1-2,3-4,,5-6");
    EXPECT_EQ(vb::Split(line, QStringLiteral(","), 3), (QStringList{"A", "1-2", "3-4,,5-6"}));
    EXPECT_EQ(vb::Split(line, QStringLiteral(","), 9), (QStringList{"A", "1-2", "3-4", "", "5-6"}));
    EXPECT_EQ(vb::Split(line, QStringLiteral(","), 1), (QStringList{line}));
    EXPECT_EQ(vb::Split(line, QStringLiteral(","), -1), vb::Split(line, QStringLiteral(",")));
    EXPECT_TRUE(vb::Split(line, QStringLiteral(","), 0).isEmpty());
    EXPECT_TRUE(vb::Split(QString(), QStringLiteral(","), 9).isEmpty());
    EXPECT_EQ(vb::Split(QStringLiteral("a,"), QStringLiteral(","), 9), (QStringList{"a", ""}));
}

// Trim removes only spaces, so the tab before the final space stays. Mid and InStr count from 1,
// and InStr returns 0 when nothing is found. The form of InStr with a start position searches from
// there, so starting at 4 it finds the second c at 6. Asc of empty text throws, and Hex writes
// negatives as 32-bit two's complement.
TEST(TextHelpers, TrimMidInStrAsc)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  OK \t ")), QStringLiteral("OK \t"));
    EXPECT_EQ(vb::Mid(QStringLiteral("SBAND=05"), 2), QStringLiteral("BAND=05"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 5), QString());
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(vb::InStr(QStringLiteral("abcabc"), QStringLiteral("c")), 3);
    EXPECT_EQ(vb::InStr(4, QStringLiteral("abcabc"), QStringLiteral("c")), 6);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(vb::Asc(QString(QChar(0xE9))), 0xE9);
    EXPECT_THROW(vb::Asc(QString()), vb::VbError);
    EXPECT_EQ(vb::Hex(0x420301), QStringLiteral("420301"));
    EXPECT_EQ(vb::Hex(-1), QStringLiteral("FFFFFFFF"));
}

// Upper case stays single-byte: y with diaeresis and micro have upper-case
// forms outside the byte range and are kept.
TEST(TextHelpers, UCaseKeepsSingleByteText)
{
    EXPECT_EQ(vb::UCase(QStringLiteral("ant-2 rem")), QStringLiteral("ANT-2 REM"));
    EXPECT_EQ(vb::UCase(QString::fromLatin1("\xE9\xFF\xB5\xDF")), QString::fromLatin1("\xC9\xFF\xB5\xDF"));
}

// Upper-case DD, YYYY and HH are read as day, year and 24-hour hour, the same as their lower-case
// forms. mm after a colon gives minutes, while MM before a slash gives the month.
TEST(DateFormat, PatternsOfTheProgram)
{
    const QDateTime t(QDate(2026, 3, 7), QTime(23, 5, 9));
    EXPECT_EQ(vb::Format(t, QStringLiteral("hh:mm:ss")), QStringLiteral("23:05:09"));
    EXPECT_EQ(vb::Format(t, QStringLiteral("dd MMM hh_mm_ss")), QStringLiteral("07 Mar 23_05_09"));
    EXPECT_EQ(vb::Format(t, QStringLiteral("MM/DD/YYYY HH:mm:ss")), QStringLiteral("03/07/2026 23:05:09"));
}

// Sets the default QLocale to German, whose decimal separator is a comma, for each test that uses
// this fixture.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(m_localeBefore); }

private:
    // Built before SetUp runs, so TearDown can put it back; later tests are then unaffected even
    // when a test sets yet another locale itself.
    const QLocale m_localeBefore; // the default when the test began
};

// What the operator's boxes and labels show comes back as it was; "." typed
// reads as the decimal point as well.
TEST_F(CommaLocale, ValShownReadsEitherSeparator)
{
    // Either separator reads as the decimal point, but only the first one counts, so "1,5,3" and
    // "1,5.3" both give 1.5. Blanks are skipped as in Val, so "12 , 5" gives 12.5.
    const struct {
        const char *text;
        double expected;
    } rows[] = {
        {"1,5", 1.5},   {"1.5", 1.5}, {"+2,5", 2.5}, {"-179,9", -179.9}, {"10,0", 10},  {",5", 0.5},
        {"7,25", 7.25}, {"", 0},      {"abc", 0},    {"1,5,3", 1.5},     {"1,5.3", 1.5}, {"12 , 5", 12.5},
    };
    for (const auto &r : rows)
        EXPECT_DOUBLE_EQ(vb::ValShown(QString::fromLatin1(r.text)), r.expected) << r.text;
    // Round trip: whatever Format shows in this locale reads back as the same value through
    // ValShown, for each pattern shape.
    for (double v : {0.0, 0.7, 1.5, 10.0, -179.9, 180.0, 2.5})
        for (const char *pattern : {"#0.0", "+##0.0;-##0.0;0.0", "0.0000000"})
            EXPECT_DOUBLE_EQ(vb::ValShown(vb::Format(v, QString::fromLatin1(pattern))), v) << v << " " << pattern;

    // Where "." is the decimal separator a comma ends the number, as for Val.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Under a locale whose decimal separator is a full stop, a comma ends the number, so "1,5"
    // reads as 1.
    EXPECT_DOUBLE_EQ(vb::ValShown(QStringLiteral("1,5")), 1);
    EXPECT_DOUBLE_EQ(vb::ValShown(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(vb::DecimalSeparator(), ".");
}

// Format follows the default locale and writes a comma here, while FormatDot writes "."
// regardless. DotToLocal turns text written with "." into the locale's form, so CDbl reads it back
// as 145.125.
TEST_F(CommaLocale, FormatDotAlwaysWritesAFullStop)
{
    EXPECT_EQ(vb::Format(1.5, QStringLiteral("0.0")), QStringLiteral("1,5"));
    EXPECT_EQ(Utilities::FormatDot(1.5, QStringLiteral("0.0")), QStringLiteral("1.5"));
    EXPECT_EQ(Utilities::FormatDot(145.125, QStringLiteral("0000.0000000")), QStringLiteral("0145.1250000"));
    EXPECT_EQ(Utilities::FormatDot(7, QStringLiteral("000")), QStringLiteral("007"));
    EXPECT_EQ(Utilities::DotToLocal(QStringLiteral("0145.1250000")), QStringLiteral("0145,1250000"));
    EXPECT_DOUBLE_EQ(vb::CDbl(Utilities::DotToLocal(QStringLiteral("145.125"))), 145.125);
}

// Files get "." and give their numbers back, and the operator's boxes give
// back what they show, whatever the locale's decimal separator is.
TEST_F(CommaLocale, NumbersComeBackInEveryLocale)
{
    // SCOPED_TRACE tags any failure inside the loop with the locale name, since the same
    // expectations run under each locale.
    for (const char *name : {"de_DE", "fr_FR", "ar_EG", "fa_IR", "de_CH", "en_US"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(Utilities::FormatDot(145.125, QStringLiteral("0000.0000000")), QStringLiteral("0145.1250000"));
        EXPECT_EQ(Utilities::FormatDot(-3.25, QStringLiteral("000.0000000")), QStringLiteral("-003.2500000"));
        EXPECT_DOUBLE_EQ(vb::CDbl(Utilities::DotToLocal(QStringLiteral("145.125"))), 145.125);
        EXPECT_DOUBLE_EQ(vb::ValShown(vb::Format(-179.9, QStringLiteral("+##0.0;-##0.0;0.0"))), -179.9);
        EXPECT_DOUBLE_EQ(vb::ValShown(QStringLiteral("2.5")), 2.5);
    }
}

// IsNumKey must accept the first list and refuse the second; 47 and 58 sit just outside the
// accepted run from 48 to 57. StrToHex writes each character as two upper-case hex digits with no
// separators, and gives empty text for empty input.
TEST(Utilities, KeyTestAndHexDump)
{
    for (int k : {8, 46, 48, 53, 57})
        EXPECT_TRUE(Utilities::IsNumKey(k)) << k;
    for (int k : {43, 45, 44, 47, 58, 65, 13})
        EXPECT_FALSE(Utilities::IsNumKey(k)) << k;
    EXPECT_EQ(Utilities::StrToHex(QString(QChar(10))), QStringLiteral("0A"));
    EXPECT_EQ(Utilities::StrToHex(QStringLiteral("A") + QChar(0xFF)), QStringLiteral("41FF"));
    EXPECT_EQ(Utilities::StrToHex(QString()), QString());
}

} // namespace

struct ByteCase {
    double value;
    int expected; // -1: overflow
    friend std::ostream &operator<<(std::ostream &o, const ByteCase &c) { return o << c.value; }
};
class CByteTable : public ::testing::TestWithParam<ByteCase> {};
TEST_P(CByteTable, RoundsToEvenWithinAByte)
{
    const auto c = GetParam();
    if (c.expected < 0) {
        try {
            vb::CByte(c.value);
            FAIL() << "no overflow";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number, 6);
        }
    } else {
        EXPECT_EQ(int(vb::CByte(c.value)), c.expected);
    }
}
INSTANTIATE_TEST_SUITE_P(Values, CByteTable,
    ::testing::Values(ByteCase{0, 0}, ByteCase{2.5, 2}, ByteCase{3.5, 4}, ByteCase{255.4, 255}, ByteCase{-0.5, 0},
                      ByteCase{255.5, -1}, ByteCase{-0.6, -1}, ByteCase{256, -1}));

struct BoolCase {
    const char *text;
    int expected; // -1: type mismatch
    friend std::ostream &operator<<(std::ostream &o, const BoolCase &c) { return o << '"' << c.text << '"'; }
};
class CBoolTable : public ::testing::TestWithParam<BoolCase> {};
// Any nonzero number is true, including -1 and 2.5. The words true and false match regardless of
// case and surrounding blanks. Anything else, such as empty text or "1x", raises number 13.
TEST_P(CBoolTable, NumbersAndTheTwoWords)
{
    const auto c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    // An expected value of -1 marks a required type mismatch; 0 and 1 stand for false and true.
    if (c.expected < 0) {
        try {
            vb::CBool(text);
            FAIL() << "no type mismatch";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number, 13);
        }
    } else {
        EXPECT_EQ(vb::CBool(text), c.expected == 1);
    }
}
INSTANTIATE_TEST_SUITE_P(Texts, CBoolTable,
    ::testing::Values(BoolCase{"0", 0}, BoolCase{"1", 1}, BoolCase{"-1", 1}, BoolCase{"2.5", 1}, BoolCase{"true", 1},
                      BoolCase{" FALSE ", 0}, BoolCase{"True", 1}, BoolCase{"yes", -1}, BoolCase{"", -1},
                      BoolCase{"1x", -1}));
