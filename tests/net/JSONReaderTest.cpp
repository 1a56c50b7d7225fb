#include "net/JSON.h"
#include "settings/VbRules.h"

#include <gtest/gtest.h>

namespace {

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QString u16(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The parse result in the writer's compact form (a faithful picture of the
// tree: kinds show as 1 against 1.5, order and nesting as read).
QString parsed(const char *latin1)
{
    return JSON::ToJSONString(JSON::Parse(text(latin1)));
}

struct LenientCase {
    const char *input;
    const char *tree;
    friend std::ostream &operator<<(std::ostream &o, const LenientCase &c) { return o << c.input; }
};
class LenientForms : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientForms, ReadWithoutFault)
{
    EXPECT_EQ(parsed(GetParam().input), text(GetParam().tree));
    EXPECT_EQ(JSON::ParseErrorText(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LenientForms,
    ::testing::Values(
        LenientCase{"  {}", "{}"}, LenientCase{"[]", "[]"},
        LenientCase{"{a:1, 'b':'x', 'c':[1, 2.5 true null]}", R"({"a":1,"b":"x","c":[1,2.5,true,null]})"},
        // Comments, parentheses and stray "/" "*" before and between values.
        LenientCase{"// note\r\n{a:1}", R"({"a":1})"}, LenientCase{"/* note */{a:1}", R"({"a":1})"},
        LenientCase{"({a:1})", R"({"a":1})"}, LenientCase{"[(1)(2)]", "[1,2]"}, LenientCase{"[1 / 2 * 3]", "[1,2,3]"},
        LenientCase{"[1 /* 2 */ 3]", "[1,3]"}, LenientCase{"[1 ** 2 */ 3]", "[1,3]"},
        LenientCase{"[1 // 2\n 3]", "[1,3]"}, LenientCase{"[1 /* 2 \n 3 */ 4]", "[1,4]"},
        // A "/" inside a line comment ends it.
        LenientCase{"[1 // x / 2]", "[1,2]"},
        // Commas optional, one allowed before the first entry.
        LenientCase{"[1 2 3]", "[1,2,3]"}, LenientCase{"[,1]", "[1]"}, LenientCase{"{,a:1 b:2}", R"({"a":1,"b":2})"},
        // Keys: bare or quoted with either quote, white space dropped even
        // inside quotes, ":" inside quotes kept, no escapes, "}" and ","
        // part of a bare key.
        LenientCase{"{'my key':1}", R"({"mykey":1})"}, LenientCase{"{\" a\tb \":1}", R"({"ab":1})"},
        LenientCase{"{\"a:b\":1}", R"({"a:b":1})"}, LenientCase{"{\"a\\n\":1}", R"({"a\n":1})"},
        LenientCase{"{a,b}c:1}", R"({"a,b}c":1})"}, LenientCase{"{\"\":1}", R"({"":1})"},
        // Strings in either quote; the other quote is an ordinary character.
        LenientCase{"['say \"hi\"']", R"(["say \"hi\""])"}, LenientCase{"[\"it's\"]", R"(["it's"])"},
        // Numbers: a leading plus, leading zeros, and the point forms.
        LenientCase{"[+1, 007, -0, -01]", "[1,7,0,-1]"}, LenientCase{"[1., .5, -.5, 0.e1, 2E2]", "[1,0.5,-0.5,0,200]"},
        LenientCase{"[-2147483648, 2147483647]", "[-2147483648,2147483647]"}, LenientCase{"[1e-400]", "[0]"},
        // A "\u" escape with fewer than four hexadecimal digits is no fault.
        LenientCase{R"({"a":"\u00zzB"})", R"({"a":"\u0000B"})"}, LenientCase{R"(["\uZZZZ"])", R"(["\u0000"])"},
        // Text after the top container is not looked at.
        LenientCase{"{} garbage", "{}"}, LenientCase{"[1]]", "[1]"}, LenientCase{"[1]x[", "[1]"}));

struct FaultCase {
    const char *input;
    const char *errors;
    const char *tree; // what the top container holds
    friend std::ostream &operator<<(std::ostream &o, const FaultCase &c) { return o << c.input; }
};
class FaultLines : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultLines, GiveTheirLinesAndKeepWhatWasRead)
{
    const FaultCase &c = GetParam();
    EXPECT_EQ(parsed(c.input), text(c.tree));
    EXPECT_EQ(JSON::ParseErrorText(), text(c.errors));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FaultLines,
    ::testing::Values(
        // Not a container at the top.
        FaultCase{"5", "Invalid JSON", ""}, FaultCase{"'x'", "Invalid JSON", ""}, FaultCase{"", "Invalid JSON", ""},
        FaultCase{" \r\n ", "Invalid JSON", ""}, FaultCase{"true", "Invalid JSON", ""},
        FaultCase{"// only a comment", "Invalid JSON", ""},
        // Stopping faults: one line per open container, innermost first.
        FaultCase{"{'a':1,'a':2}", "This key is already associated with an element of this collection: a\r\n", R"({"a":1})"},
        FaultCase{"{x:{y:-}}", "Type mismatch: y\r\nType mismatch: x\r\n", R"({"x":{}})"},
        FaultCase{"[1,,2]", "Type mismatch: ,2]\r\n", "[1]"}, FaultCase{"[1,]", "Type mismatch: ]\r\n", "[1]"},
        FaultCase{"[[1,]]", "Type mismatch: ]]\r\nType mismatch: ]]\r\n", "[[1]]"},
        FaultCase{"{\"a\":1,}", "Type mismatch: }\r\n", R"({"a":1})"}, FaultCase{"[1", "Type mismatch: \r\n", "[1]"},
        FaultCase{"{a:[1,{b:2,c:}]}", "Type mismatch: c\r\nType mismatch: }]}\r\nType mismatch: a\r\n",
                  R"({"a":[1,{"b":2}]})"},
        FaultCase{"[2147483648]", "Overflow: ]\r\n", "[]"}, FaultCase{"[-2147483649]", "Overflow: ]\r\n", "[]"},
        FaultCase{"[1e400]", "Overflow: ]\r\n", "[]"}, FaultCase{"[-1e400]", "Overflow: ]\r\n", "[]"},
        FaultCase{"[1.2.3]", "Type mismatch: ]\r\n", "[]"}, FaultCase{"[-]", "Type mismatch: ]\r\n", "[]"},
        FaultCase{"[1e]", "Type mismatch: ]\r\n", "[]"}, FaultCase{"[1-2]", "Type mismatch: ]\r\n", "[]"},
        FaultCase{"[.]", "Type mismatch: ]\r\n", "[]"}, FaultCase{"[e5]", "Type mismatch: ]\r\n", "[]"},
        FaultCase{"[Infinity]", "Type mismatch: Infinity]\r\n", "[]"},
        // Non-stopping faults: the line, then reading goes on.
        FaultCase{"{a:tru}", "Invalid Boolean at position 4 : tru}\r\nType mismatch: tru}\r\n", R"({"a":false})"},
        FaultCase{"{a:nul b:1}", "Invalid null value at position 4 : nul b:1}\r\n", R"({"a":,"nulb":1})"},
        FaultCase{"{\"a\" 1}", "Invalid Key at position 6 : a\r\n", R"({"a":1})"},
        FaultCase{"{'a'}", "Invalid Key at position 5 : a\r\nType mismatch: a\r\n", "{}"},
        // A bad literal in a list reads nothing: it stops the list instead
        // of being read again for ever.
        FaultCase{"[tru]", "Invalid Boolean at position 2 : tru]\r\nInvalid list item: tru]\r\n", "[]"},
        FaultCase{"[1,nul,2]", "Invalid null value at position 4 : nul,2]\r\nInvalid list item: nul,2]\r\n", "[1]"},
        FaultCase{"{a:[true fals]}",
                  "Invalid Boolean at position 10 : fals]}\r\nInvalid list item: fals]}\r\nInvalid list item: a\r\n",
                  R"({"a":[true]})"},
        // A "\u" escape passes the four characters after it whatever they
        // are: a closing quote among them belongs to the escape, the string
        // runs on to the end of the text, and the container is left open.
        FaultCase{"[\"\\u12\"]", "Type mismatch: \r\n", R"(["\u0012"])"},
        FaultCase{"{a:'x\\u00e'}", "Type mismatch: \r\n", R"({"a":"x\u000E}"})"},
        FaultCase{"[\"\\u", "Type mismatch: \r\n", R"(["\u0000"])"}));

TEST(JsonReader, ExcerptsInErrorLinesAreCut)
{
    // Every bad literal quotes the text after it; uncut, a packet of bad
    // literals would give an error text growing with the square of its size.
    const QString tail(100, QLatin1Char('x'));
    JSON::Parse(QStringLiteral("{a:t") + tail + QLatin1Char('}'));
    const QStringList lines = JSON::ParseErrorText().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Invalid Boolean at position 4 : t") + tail.left(JSON::ExcerptLength - 1));

    QString many = QStringLiteral("{");
    for (int i = 0; i < 2000; ++i)
        many += QStringLiteral("k%1:t ").arg(i);
    many += QLatin1Char('}');
    JSON::Parse(many);
    EXPECT_LT(JSON::ParseErrorText().size(), 2000 * 90);
}

TEST(JsonReader, NestingIsBounded)
{
    const int limit = JSON::MaxDepth;
    const QString deepest = QString(limit, QLatin1Char('[')) + QString(limit, QLatin1Char(']'));
    EXPECT_EQ(JSON::ToJSONString(JSON::Parse(deepest)), deepest);
    EXPECT_EQ(JSON::ParseErrorText(), QString());

    // One level more, and a hostile packet of 100000 "[": a stopping fault
    // that every open level reports.
    for (const QString &tooDeep : {QString(limit + 1, QLatin1Char('[')) + QString(limit + 1, QLatin1Char(']')),
                                   QString(100000, QLatin1Char('['))}) {
        const JSON::Value top = JSON::Parse(tooDeep);
        ASSERT_EQ(top.kind(), JSON::Kind::List);
        const QStringList lines = JSON::ParseErrorText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), limit);
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Nesting too deep: ["))) << lines.first().toStdString();
    }
    const QString objects = QString(limit, QLatin1Char('{')).replace(QLatin1String("{"), QLatin1String("{a:")) + QLatin1Char('{');
    JSON::Parse(objects);
    EXPECT_TRUE(JSON::ParseErrorText().startsWith(QStringLiteral("Nesting too deep: a\r\n")));
}

struct KindCase {
    const char *literal;
    JSON::Kind kind;
    double value;
    friend std::ostream &operator<<(std::ostream &o, const KindCase &c) { return o << c.literal; }
};
class NumberKinds : public ::testing::TestWithParam<KindCase> {};

// Integer unless the literal holds ".", "e" or "E".
TEST_P(NumberKinds, FollowTheLiteral)
{
    const JSON::Value top = JSON::Parse(QStringLiteral("[%1]").arg(QLatin1String(GetParam().literal)));
    ASSERT_EQ(JSON::ParseErrorText(), QString());
    const JSON::Value &v = top.list()->Item(1);
    EXPECT_EQ(v.kind(), GetParam().kind);
    EXPECT_EQ(v.number(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Literals, NumberKinds,
                         ::testing::Values(KindCase{"1", JSON::Kind::Integer, 1}, KindCase{"-7", JSON::Kind::Integer, -7},
                                           KindCase{"+5", JSON::Kind::Integer, 5}, KindCase{"1.0", JSON::Kind::Floating, 1},
                                           KindCase{"1e2", JSON::Kind::Floating, 100}, KindCase{"1E+2", JSON::Kind::Floating, 100},
                                           KindCase{"25e-1", JSON::Kind::Floating, 2.5},
                                           KindCase{"3000000000.0", JSON::Kind::Floating, 3e9},
                                           KindCase{"0.1", JSON::Kind::Floating, 0.1}));

TEST(JsonReader, ValuesOfTheNamedKinds)
{
    const JSON::Value top = JSON::Parse(text("{a:1, 'b':'x', 'c':[1, 2.5 true null]}"));
    const JSON::ObjectPtr map = top.object();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Item(QStringLiteral("a")).kind(), JSON::Kind::Integer);
    EXPECT_EQ(map->Item(QStringLiteral("b")).string(), QStringLiteral("x"));
    const JSON::ListPtr c = map->Item(QStringLiteral("c")).list();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->Count(), 4);
    EXPECT_EQ(c->Item(1), JSON::Value(1));
    EXPECT_EQ(c->Item(2), JSON::Value(2.5));
    EXPECT_EQ(c->Item(3), JSON::Value(true));
    EXPECT_TRUE(c->Item(4).isNull());
}

TEST(JsonReader, MapKeepsOrderAndExactKeys)
{
    const JSON::ObjectPtr map = JSON::Parse(text("{z:1,a:2,M:3,m:4}")).object();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->keys(), (QStringList{"z", "a", "M", "m"}));
    EXPECT_EQ(map->Count(), 4);
    EXPECT_TRUE(map->Exists(QStringLiteral("M")));
    EXPECT_FALSE(map->Exists(QStringLiteral("A")));
    EXPECT_EQ(map->Item(QStringLiteral("m")), JSON::Value(4));
    // A missing key reads as no value and is not added.
    EXPECT_TRUE(map->Item(QStringLiteral("Z")).isEmpty());
    EXPECT_EQ(map->Count(), 4);

    JSON::Object own;
    own.Add(QStringLiteral("Rev"), 1);
    try {
        own.Add(QStringLiteral("Rev"), 2);
        FAIL() << "duplicate key added";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number, 457);
        EXPECT_STREQ(e.what(), JSON::DuplicateKey);
    }
    own.Add(QStringLiteral("rev"), 3);
    EXPECT_EQ(own.Item(QStringLiteral("Rev")), JSON::Value(1));
    EXPECT_EQ(own.Count(), 2);
}

TEST(JsonReader, LargeMapsFindEveryKey)
{
    // Past a handful of keys the map is indexed; order and uniqueness stay.
    QString packet = QStringLiteral("{");
    for (int i = 0; i < 100; ++i)
        packet += QStringLiteral("k%1:%1,").arg(99 - i);
    const JSON::ObjectPtr map = JSON::Parse(packet + QStringLiteral("k42:0}")).object();
    EXPECT_EQ(JSON::ParseErrorText(), QStringLiteral("This key is already associated with an element of this collection: k42\r\n"));
    ASSERT_EQ(map->Count(), 100);
    EXPECT_EQ(map->keys().first(), QStringLiteral("k99"));
    EXPECT_EQ(map->keys().last(), QStringLiteral("k0"));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(map->Item(QStringLiteral("k%1").arg(i)), JSON::Value(i));
}

TEST(JsonReader, ListsCountFromOne)
{
    const JSON::ListPtr list = JSON::Parse(text("[10,20,30]")).list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(1), JSON::Value(10));
    EXPECT_EQ(list->Item(3), JSON::Value(30));
    for (int outside : {0, 4, -1})
        EXPECT_THROW(list->Item(outside), vb::VbError) << outside;
    int sum = 0;
    for (const JSON::Value &v : *list)
        sum += v.integer();
    EXPECT_EQ(sum, 60);
}

struct EscapeCase {
    const char *literal; // a quoted string as it stands in the text
    QString value;
    friend std::ostream &operator<<(std::ostream &o, const EscapeCase &c) { return o << c.literal; }
};
class StringEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(StringEscapes, ReadAsTheirCharacters)
{
    int position = 1;
    EXPECT_EQ(JSON::ParseString(text(GetParam().literal), position), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, StringEscapes,
    ::testing::Values(EscapeCase{R"("\"\\\/\'")", QStringLiteral("\"\\/'")},
                      EscapeCase{R"("\b\f\n\r\t")", QStringLiteral("\b\f\n\r\t")},
                      EscapeCase{R"("\u00e9\u00E9")", u16(u"\u00e9\u00e9")},
                      EscapeCase{R"("\u0000")", QString(QChar(0))}, EscapeCase{R"("\uFFFF")", QString(QChar(0xFFFF))},
                      // A surrogate pair arrives as two escapes, each one code unit.
                      EscapeCase{R"("\uD83D\uDE00")", u16(u"\U0001F600")},
                      EscapeCase{R"("\uDE00")", QString(QChar(0xDE00))},
                      // The hexadecimal digits up to the first other character
                      // give the code unit, none gives 0; all four characters
                      // are passed.
                      EscapeCase{R"("\u00zzB")", QString(QChar(0)) + QLatin1Char('B')},
                      EscapeCase{R"("\u4x1yA")", QString(QChar(4)) + QLatin1Char('A')},
                      EscapeCase{R"("\u-001")", QString(QChar(0))}, EscapeCase{R"("\u 1234")", QString(QChar(0)) + QLatin1Char('4')},
                      // Fewer than four characters before the end: the escape
                      // ends there, and so does the string.
                      EscapeCase{R"("\uA)", QString(QChar(0xA))}, EscapeCase{R"("a\u)", QStringLiteral("a") + QChar(0)},
                      EscapeCase{R"("\u12")", QString(QChar(0x12))},
                      // An unknown escape drops the backslash; the character may
                      // still close the string.
                      EscapeCase{R"("a\qb")", QStringLiteral("aqb")}, EscapeCase{R"('a\"b')", QStringLiteral("a\"b")},
                      EscapeCase{R"('a\xb')", QStringLiteral("axb")},
                      // Unterminated strings read to the end without a fault.
                      EscapeCase{R"("abc)", QStringLiteral("abc")}, EscapeCase{R"("ab\)", QStringLiteral("ab")},
                      // Bytes above 127 are single characters.
                      EscapeCase{"'\xe9\xff'", u16(u"\u00e9\u00ff")}));

// A string keeps what it holds: the captions and values the station keeps
// from packets hold no room beyond their characters, however much text
// followed them in the packet.
TEST(JsonReader, StringsKeepNoMoreRoomThanTheyHold)
{
    QString doc = QStringLiteral("{list:[");
    for (int i = 0; i < 300; ++i)
        doc += QStringLiteral(" \"line %1\\r\\nnext \\u00e9\", 'it\\'s', \"plain %1\"").arg(i);
    // A caption as long as the station keeps, escapes throughout.
    QString caption;
    for (int i = 0; i < 3000; ++i)
        caption += QStringLiteral("\\\"quoted\\\" ");
    doc += QStringLiteral("], caption:\"") + caption + QStringLiteral("\", first:\"\\tlead\", open:'runs \\n to the end");

    const JSON::ObjectPtr map = JSON::Parse(doc).object();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->Count(), 4);
    QList<QString> strings;
    for (const JSON::Value &v : *map->Item(QStringLiteral("list")).list())
        strings << v.string();
    for (const char *key : {"caption", "first", "open"})
        strings << map->Item(QLatin1String(key)).string();
    ASSERT_EQ(strings.size(), 903);
    EXPECT_EQ(strings[0], u16(u"line 0\r\nnext \u00e9"));
    EXPECT_TRUE(strings[900] == QStringLiteral("\"quoted\" ").repeated(3000));
    EXPECT_EQ(strings[902], QStringLiteral("runs \n to the end"));
    for (const QString &s : strings)
        ASSERT_EQ(s.capacity(), s.size()) << s.left(20).toStdString();
}

TEST(JsonReader, RoutinesMoveThePositionPastWhatTheyRead)
{
    const QString t = QStringLiteral("  'ab' x");
    int position = 3;
    EXPECT_EQ(JSON::ParseString(t, position), QStringLiteral("ab"));
    EXPECT_EQ(position, 7);
    JSON::SkipWhitespace(t, position);
    EXPECT_EQ(position, 8);

    position = 1;
    EXPECT_EQ(JSON::ParseKey(QStringLiteral(" \"a\" : 1"), position), QStringLiteral("a"));
    EXPECT_EQ(position, 7);

    position = 1;
    EXPECT_EQ(JSON::ParseNumber(QStringLiteral(" -12,"), position), JSON::Value(-12));
    EXPECT_EQ(position, 5);

    // A bad literal leaves the position where it was.
    JSON::Parse(QStringLiteral("{}"));
    position = 2;
    EXPECT_EQ(JSON::ParseBoolean(QStringLiteral("[trux]"), position), JSON::Value(false));
    EXPECT_EQ(position, 2);
    position = 1;
    EXPECT_TRUE(JSON::ParseNull(QStringLiteral("nul"), position).isEmpty());
    EXPECT_EQ(position, 1);
    EXPECT_EQ(JSON::ParseErrorText(),
              QStringLiteral("Invalid Boolean at position 2 : trux]\r\nInvalid null value at position 1 : nul\r\n"));

    position = 1;
    EXPECT_EQ(JSON::ParseValue(QStringLiteral("/**/ [1]x"), position), JSON::Parse(QStringLiteral("[1]")));
    EXPECT_EQ(position, 9);

    // A "\u" escape passes four characters, but never the end of the text.
    position = 1;
    EXPECT_EQ(JSON::ParseString(QStringLiteral("'\\u1'xyz"), position), QString(QChar(1)) + QLatin1Char('z'));
    EXPECT_EQ(position, 9);
    position = 1;
    EXPECT_EQ(JSON::ParseString(QStringLiteral("'\\u1'"), position), QString(QChar(1)));
    EXPECT_EQ(position, 6);
}

TEST(JsonReader, EveryParseStartsWithAnEmptyErrorText)
{
    JSON::Parse(QStringLiteral("[tru]"));
    EXPECT_NE(JSON::ParseErrorText(), QString());
    JSON::Parse(QStringLiteral("[true]"));
    EXPECT_EQ(JSON::ParseErrorText(), QString());
}

} // namespace
