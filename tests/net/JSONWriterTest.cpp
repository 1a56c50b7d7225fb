/*
 * Checks the exact text the JSON writer produces for strings, numbers, maps, lists, dates and
 * value arrays, and the chunked growth of cStringBuilder. The parameterised suites pair one input
 * with the exact text expected. The string cases also run the escaped text back through
 * JSON::Parse, wrapped as a one-item list. The number cases build each JSON::Value from a
 * different C++ type, so every implicit constructor is exercised. The locale test changes the
 * process-wide default QLocale and puts the old one back before it returns, so later tests see the
 * usual default.
 */
#include "net/JSON.h"
#include "net/cStringBuilder.h"
#include "settings/VbRules.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

// One string to encode and its exact expected text; operator<< lets gtest print the expected text
// of a failing case instead of raw bytes.
struct EncodeCase {
    QString input;
    const char *written;
    friend std::ostream &operator<<(std::ostream &o, const EncodeCase &c) { return o << c.written; }
};
class StringEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(StringEncoding, EscapesAllButPrintableAscii)
{
    EXPECT_EQ(JSON::EncodeString(GetParam().input), QString::fromLatin1(GetParam().written));
    // And the reader gives the same code units back.
    const JSON::ListPtr back = JSON::Parse(QStringLiteral("[\"%1\"]").arg(JSON::EncodeString(GetParam().input))).list();
    // The list pointer is null when the text did not parse, so the assertion stops the test before
    // Item(1) dereferences it; items are counted from 1.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Item(1).string(), GetParam().input);
}

// Builds a QString from exact UTF-16 code units, one QChar each, so cases can hold 0, control
// codes and a lone surrogate such as 0xDC00.
QString units(std::initializer_list<char16_t> codes)
{
    QString s;
    for (char16_t c : codes)
        s.append(QChar(c));
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, StringEncoding,
    ::testing::Values(EncodeCase{QStringLiteral("a\"b/c\n"), R"(a\"b\/c\n)"},
                      EncodeCase{QStringLiteral("\\\b\f\r\t"), R"(\\\b\f\r\t)"},
                      EncodeCase{QStringLiteral(" ~'Az09{}[]:,"), " ~'Az09{}[]:,"}, EncodeCase{QString(), ""},
                      EncodeCase{units({0, 1, 11, 31}), R"(\u0000\u0001\u000B\u001F)"},
                      EncodeCase{units({127, 128, 0xE9, 0xFF}), R"(\u007F\u0080\u00E9\u00FF)"},
                      EncodeCase{units({0x20AC, 0xFFFF}), R"(\u20AC\uFFFF)"},
                      // Outside the basic plane: one escape per code unit.
                      EncodeCase{QString::fromUtf16(u"x\U0001F600y"), R"(x\uD83D\uDE00y)"},
                      EncodeCase{units({0xDC00}), R"(\uDC00)"}));

// The value goes through JSON::Value's constructor for the literal's own type (qint32, quint8,
// qint16, double, float or Currency), so each case also tests that conversion.
struct NumberCase {
    JSON::Value value;
    const char *written;
    friend std::ostream &operator<<(std::ostream &o, const NumberCase &c) { return o << c.written; }
};
class NumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, IsDecimalWithAPoint)
{
    EXPECT_EQ(JSON::ToJSONString(GetParam().value), QString::fromLatin1(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberText,
    ::testing::Values(NumberCase{qint32(0), "0"}, NumberCase{qint32(-2147483647 - 1), "-2147483648"},
                      NumberCase{quint8(255), "255"}, NumberCase{qint16(-32768), "-32768"}, NumberCase{2.5, "2.5"},
                      NumberCase{0.1, "0.1"}, NumberCase{-0.5, "-0.5"}, NumberCase{2.0, "2"}, NumberCase{-0.0, "0"}, NumberCase{-0.0f, "0"}, NumberCase{1e-7, "1e-07"},
                      NumberCase{1e300, "1e+300"}, NumberCase{0.1f, "0.1"}, NumberCase{144.125f, "144.125"},
                      // A whole number too large for 32 bits keeps an exponent, so
                      // that it reads back as a floating value, not an overflow.
                      NumberCase{123456789012.0, "1.23456789012e+11"}, NumberCase{-3e9, "-3e+09"},
                      NumberCase{2147483647.0, "2147483647"},
                      NumberCase{JSON::Currency{15000}, "1.5"}, NumberCase{JSON::Currency{-5}, "-0.0005"},
                      NumberCase{JSON::Currency{1230000}, "123"}, NumberCase{JSON::Currency{-922337203685477580}, "-92233720368547.758"},
                      // Not a number: no JSON text exists, null stands in.
                      NumberCase{std::numeric_limits<double>::quiet_NaN(), "null"},
                      NumberCase{-std::numeric_limits<double>::infinity(), "null"}));

// German formats 1234.5 with a decimal comma. Setting it as the default shows that both the writer
// and the reader use '.' whatever the locale.
TEST(JsonWriter, NumbersIgnoreTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(JSON::ToJSONString(JSON::Value(1234.5)), QStringLiteral("1234.5"));
    EXPECT_EQ(JSON::Parse(QStringLiteral("[1234.5]")).list()->Item(1), JSON::Value(1234.5));
    QLocale::setDefault(before);
}

// Members come out in the order they were added, not sorted ("z" before "a"), with no spaces.
// Empty maps and lists give {} and [].
TEST(JsonWriter, MapsKeepOrderAndAreCompact)
{
    // Rev 1, Cmd "CTRL", ToID [999], in that order.
    auto map = std::make_shared<JSON::Object>();
    map->Add(QStringLiteral("Rev"), 1);
    map->Add(QStringLiteral("Cmd"), "CTRL");
    auto to = std::make_shared<JSON::List>();
    to->Add(999);
    map->Add(QStringLiteral("ToID"), to);
    EXPECT_EQ(JSON::ToJSONString(map), QStringLiteral(R"({"Rev":1,"Cmd":"CTRL","ToID":[999]})"));

    auto inner = std::make_shared<JSON::Object>();
    auto nested = std::make_shared<JSON::Object>();
    nested->Add(QStringLiteral("z"), JSON::Value::null());
    nested->Add(QStringLiteral("a"), false);
    nested->Add(QStringLiteral("m"), inner);
    nested->Add(QStringLiteral("l"), std::make_shared<JSON::List>());
    nested->Add(QStringLiteral("t"), true);
    EXPECT_EQ(JSON::ToJSONString(nested), QStringLiteral(R"({"z":null,"a":false,"m":{},"l":[],"t":true})"));
}

// Keys are written verbatim, so the backslash and slash stay unescaped. A default-constructed
// Value writes nothing, which leaves a member with no text after the colon. A null ObjectPtr also
// writes empty text.
TEST(JsonWriter, KeysAsTheyAreAndEmptyAsNothing)
{
    auto map = std::make_shared<JSON::Object>();
    map->Add(QStringLiteral("a/b\\c"), JSON::Value());
    map->Add(QStringLiteral("x"), 1);
    EXPECT_EQ(JSON::ToJSONString(map), QStringLiteral(R"({"a/b\c":,"x":1})"));
    EXPECT_EQ(JSON::ToJSONString(JSON::Value()), QString());
    EXPECT_EQ(JSON::ToJSONString(JSON::ObjectPtr()), QString());
}

// The expected text is built from QLocale::system() when the test runs, because the short date
// format depends on the machine's settings.
TEST(JsonWriter, DatesAsTheSystemShowsThem)
{
    const QDateTime t(QDate(2024, 3, 9), QTime(14, 5, 6));
    EXPECT_EQ(JSON::ToJSONString(t), QLatin1Char('"') + QLocale::system().toString(t, QLocale::ShortFormat) + QLatin1Char('"'));
}

// Bounds are given as {lower, upper} for each dimension, so {{0,1},{1,3}} is 2 rows of 3. Rows are
// written as nested lists. The fill value i*10+j gives 1,2,3 and 11,12,13 before (1,2) becomes
// "x".
TEST(JsonWriter, ArraysOfValuesAsNestedLists)
{
    JSON::ValueArray grid({{0, 1}, {1, 3}});
    for (int i = 0; i <= 1; ++i)
        for (int j = 1; j <= 3; ++j)
            grid.at({i, j}) = JSON::Value(i * 10 + j);
    grid.at({1, 2}) = JSON::Value("x");
    EXPECT_EQ(JSON::ArrayToJSON(grid), QStringLiteral(R"([[1,2,3],[11,"x",13]])"));
    EXPECT_EQ(JSON::ToJSONString(std::make_shared<JSON::ValueArray>(grid)), JSON::ArrayToJSON(grid));

    JSON::ValueArray row({{-1, 0}});
    // The row spans -1 to 0, which is two cells. Cell 0 is left default and writes nothing, which
    // gives "[true,]". Bounds {1,0} hold no cells and give "[]". An index past a bound, or the
    // wrong number of indices, throws vb::VbError.
    row.at({-1}) = JSON::Value(true);
    EXPECT_EQ(JSON::ArrayToJSON(row), QStringLiteral("[true,]"));
    EXPECT_EQ(JSON::ArrayToJSON(JSON::ValueArray({{1, 0}})), QStringLiteral("[]"));
    EXPECT_THROW(grid.at({2, 1}), vb::VbError);
    EXPECT_THROW(grid.at({1}), vb::VbError);
}

TEST(JsonWriter, WrittenPacketsReadBackUnchanged)
{
    const QString packet = QStringLiteral(
        R"({"Rev":2,"FromID":7,"ToID":[999],"Cmd":"CTRL","Form":"frmZelvane","CtrlName":"cboAntBand","CtrlItem":-1,)"
        R"("Enabled":true,"List":["20 - 200 MHz","200 - 500 MHz","A\"B\/C\\"],"ListIndex":0,"Gain":-2.75})");
    const JSON::Value tree = JSON::Parse(packet);
    ASSERT_EQ(JSON::ParseErrorText(), QString());
    EXPECT_EQ(JSON::ToJSONString(tree), packet);
}

TEST(StringBuilder, GrowsInWholeChunks)
{
    // Capacity starts at 0 and grows in whole chunks of ChunkSize. 8193 characters need two
    // 8192-character chunks, which is 16384. Exactly 8192 characters fit one chunk, and one more
    // character takes a second chunk.
    cStringBuilder b;
    EXPECT_EQ(b.ChunkSize(), 8192);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.toString(), QString());

    const QString big(8193, QLatin1Char('x'));
    b.Append(big);
    EXPECT_EQ(b.Capacity(), 16384);
    EXPECT_EQ(b.toString(), big);

    cStringBuilder exact;
    exact.Append(QString(8192, QLatin1Char('y')));
    EXPECT_EQ(exact.Capacity(), 8192);
    exact.Append(QLatin1Char('z'));
    EXPECT_EQ(exact.Capacity(), 16384);
    EXPECT_EQ(exact.Length(), 8193);
}

TEST(StringBuilder, PiecesInOrderAndAChunkOfAtLeastOne)
{
    cStringBuilder b;
    // A chunk size of 0 is raised to 1. With chunks of 3, the six characters "abcde" plus é fill
    // exactly two chunks, so capacity is 6. An empty append adds nothing.
    b.setChunkSize(0);
    EXPECT_EQ(b.ChunkSize(), 1);
    b.setChunkSize(3);
    b.Append(QStringLiteral("ab"));
    b.Append(QLatin1String("cde"));
    b.Append(QChar(0xE9));
    b.Append(QString());
    EXPECT_EQ(b.toString(), QString::fromUtf16(u"abcde\u00e9"));
    EXPECT_EQ(b.Capacity(), 6);
}

} // namespace
