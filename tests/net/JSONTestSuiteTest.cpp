// The public JSON parsing test suite (tests/net/jsontestsuite), read as the
// wire delivers it: every byte one character. Files named y_ are valid JSON,
// n_ invalid, i_ left open by the JSON standard.
#include "net/JSON.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <iostream>

namespace {

struct SuiteFile {
    QString name;
    QByteArray bytes;
};

const std::vector<SuiteFile> &suite()
{
    static const std::vector<SuiteFile> files = [] {
        std::vector<SuiteFile> out;
        const QDir dir(QStringLiteral(JSON_TEST_SUITE_DIR));
        for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out.push_back({name, f.readAll()});
        }
        return out;
    }();
    return files;
}

struct Outcome {
    JSON::Value tree;
    QString errors;
};

Outcome parse(const QByteArray &bytes)
{
    Outcome o;
    o.tree = JSON::Parse(QString::fromLatin1(bytes));
    o.errors = JSON::ParseErrorText();
    return o;
}

// Valid files that the reader's own rules turn down: a top level that is no
// object or list, and a repeated key.
const QMap<QString, QString> &validButRefused()
{
    static const QMap<QString, QString> files = {
        {"y_string_space.json", "Invalid JSON"},
        {"y_structure_lonely_false.json", "Invalid JSON"},
        {"y_structure_lonely_int.json", "Invalid JSON"},
        {"y_structure_lonely_negative_real.json", "Invalid JSON"},
        {"y_structure_lonely_null.json", "Invalid JSON"},
        {"y_structure_lonely_string.json", "Invalid JSON"},
        {"y_structure_lonely_true.json", "Invalid JSON"},
        {"y_structure_string_empty.json", "Invalid JSON"},
        {"y_object_duplicated_key.json", QString::fromLatin1(JSON::DuplicateKey) + QStringLiteral(": a\r\n")},
        {"y_object_duplicated_key_and_value.json", QString::fromLatin1(JSON::DuplicateKey) + QStringLiteral(": a\r\n")},
    };
    return files;
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 128; });
}

// Same tree as a strict reader gives: numbers by value, strings as 16-bit
// units, map keys as a set (the strict reader does not keep their order).
bool sameAsStrict(const JSON::Value &ours, const QJsonValue &strict)
{
    switch (ours.kind()) {
    case JSON::Kind::Null:
        return strict.isNull();
    case JSON::Kind::Boolean:
        return strict.isBool() && strict.toBool() == ours.boolean();
    case JSON::Kind::Integer:
    case JSON::Kind::Floating:
        return strict.isDouble() && strict.toDouble() == ours.number();
    case JSON::Kind::String:
        return strict.isString() && strict.toString() == ours.string();
    case JSON::Kind::Object: {
        const QJsonObject o = strict.toObject();
        const JSON::ObjectPtr map = ours.object();
        if (!strict.isObject() || o.size() != map->Count())
            return false;
        return std::all_of(map->entries().begin(), map->entries().end(),
                           [&o](const JSON::Object::Entry &e) { return o.contains(e.first) && sameAsStrict(e.second, o[e.first]); });
    }
    case JSON::Kind::List: {
        const QJsonArray a = strict.toArray();
        const JSON::ListPtr list = ours.list();
        if (!strict.isArray() || a.size() != list->Count())
            return false;
        for (int i = 1; i <= list->Count(); ++i)
            if (!sameAsStrict(list->Item(i), a[i - 1]))
                return false;
        return true;
    }
    default:
        return false;
    }
}

// Numbers compare by value: the writer gives 2.0 as 2, which reads back as
// an integer.
bool sameByValue(const JSON::Value &a, const JSON::Value &b)
{
    if (a.isNumber() && b.isNumber())
        return a.number() == b.number();
    if (a.kind() != b.kind())
        return false;
    if (const JSON::ObjectPtr m = a.object()) {
        const JSON::ObjectPtr n = b.object();
        if (m->Count() != n->Count())
            return false;
        for (int i = 0; i < m->Count(); ++i)
            if (m->entries()[size_t(i)].first != n->entries()[size_t(i)].first
                || !sameByValue(m->entries()[size_t(i)].second, n->entries()[size_t(i)].second))
                return false;
        return true;
    }
    if (const JSON::ListPtr l = a.list()) {
        const JSON::ListPtr k = b.list();
        if (l->Count() != k->Count())
            return false;
        for (int i = 1; i <= l->Count(); ++i)
            if (!sameByValue(l->Item(i), k->Item(i)))
                return false;
        return true;
    }
    return a == b;
}

TEST(JsonTestSuite, HoldsEveryFile)
{
    int y = 0, n = 0, i = 0;
    for (const SuiteFile &f : suite()) {
        y += f.name.startsWith(QLatin1String("y_"));
        n += f.name.startsWith(QLatin1String("n_"));
        i += f.name.startsWith(QLatin1String("i_"));
    }
    EXPECT_EQ(y, 95);
    EXPECT_EQ(n, 188);
    EXPECT_EQ(i, 35);
}

TEST(JsonTestSuite, ValidFilesReadAsAStrictReaderReadsThem)
{
    int compared = 0;
    for (const SuiteFile &f : suite()) {
        if (!f.name.startsWith(QLatin1String("y_")))
            continue;
        const Outcome o = parse(f.bytes);
        const auto refused = validButRefused().constFind(f.name);
        if (refused != validButRefused().constEnd()) {
            EXPECT_EQ(o.errors, *refused) << f.name.toStdString();
            continue;
        }
        EXPECT_EQ(o.errors, QString()) << f.name.toStdString();
        // Keys are read without escapes: "\u0000" stays six characters.
        if (f.name == QLatin1String("y_object_escaped_null_in_key.json")) {
            EXPECT_TRUE(o.tree.object()->Exists(QStringLiteral("foo\\u0000bar")));
            continue;
        }
        // Text beyond ASCII is single bytes here and UTF-8 to a strict reader.
        if (!isAscii(f.bytes))
            continue;
        const QJsonDocument strict = QJsonDocument::fromJson(f.bytes);
        EXPECT_TRUE(sameAsStrict(o.tree, strict.isArray() ? QJsonValue(strict.array()) : QJsonValue(strict.object())))
            << f.name.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 70);
}

TEST(JsonTestSuite, EveryFileEndsAndWritesBackReadably)
{
    // Under the sanitizers this is the check that no file reads past the
    // text, loops or overflows the stack.
    QMap<QString, std::pair<int, int>> accepted; // prefix -> accepted, total
    for (const SuiteFile &f : suite()) {
        const Outcome first = parse(f.bytes);
        auto &count = accepted[f.name.left(2)];
        ++count.second;
        if (!first.errors.isEmpty())
            continue;
        ++count.first;
        // A tree read without fault is written so that it reads back the same.
        const QString written = JSON::ToJSONString(first.tree);
        const JSON::Value again = JSON::Parse(written);
        EXPECT_EQ(JSON::ParseErrorText(), QString()) << f.name.toStdString();
        EXPECT_TRUE(sameByValue(first.tree, again)) << f.name.toStdString();
        EXPECT_EQ(JSON::ToJSONString(again), written) << f.name.toStdString();
    }
    for (auto it = accepted.cbegin(); it != accepted.cend(); ++it)
        std::cout << it.key().toStdString() << ": " << it->first << " of " << it->second << " read without fault\n";
}

// Invalid files whose "\u" escapes have fewer than four hexadecimal digits.
// The reader takes the digits among the four characters after "\u" (none is
// 0) and passes all four: with a closing quote among them the string runs on
// to the end of the text and the list is left open, which is a fault; with
// four characters before the quote the string is read without one.
TEST(JsonTestSuite, ShortUnicodeEscapesReadByTheReadersRule)
{
    struct Expected {
        const char *tree;
        const char *errors;
    };
    const QMap<QString, Expected> files = {
        {"n_string_1_surrogate_then_escape_u.json", {R"(["\uD800\u0000"])", "Type mismatch: \r\n"}},
        {"n_string_1_surrogate_then_escape_u1.json", {R"(["\uD800\u0001"])", "Type mismatch: \r\n"}},
        {"n_string_1_surrogate_then_escape_u1x.json", {R"(["\uD800\u0001"])", "Type mismatch: \r\n"}},
        {"n_string_incomplete_escaped_character.json", {R"(["\n]"])", "Type mismatch: \r\n"}},
        {"n_string_incomplete_surrogate.json", {R"(["\uD834\u00DD"])", "Type mismatch: \r\n"}},
        {"n_string_invalid-utf-8-in-escape.json", {R"(["\u0000"])", "Type mismatch: \r\n"}},
        {"n_string_invalid_unicode_escape.json", {R"(["\u0000"])", ""}},
    };
    const QRegularExpression shortEscape(QStringLiteral(R"(\\u(?![0-9A-Fa-f]{4}))"));
    int seen = 0;
    for (const SuiteFile &f : suite()) {
        if (!QString::fromLatin1(f.bytes).contains(shortEscape))
            continue;
        ++seen;
        const auto expected = files.constFind(f.name);
        ASSERT_NE(expected, files.constEnd()) << f.name.toStdString();
        const Outcome o = parse(f.bytes);
        EXPECT_EQ(JSON::ToJSONString(o.tree), QLatin1String(expected->tree)) << f.name.toStdString();
        EXPECT_EQ(o.errors, QLatin1String(expected->errors)) << f.name.toStdString();
    }
    EXPECT_EQ(seen, files.size());
}

TEST(JsonTestSuite, HostileNestingEndsAtTheDepthLimit)
{
    for (const char *name : {"n_structure_100000_opening_arrays.json", "n_structure_open_array_object.json"}) {
        const auto f = std::find_if(suite().begin(), suite().end(),
                                    [name](const SuiteFile &s) { return s.name == QLatin1String(name); });
        ASSERT_NE(f, suite().end()) << name;
        const Outcome o = parse(f->bytes);
        EXPECT_TRUE(o.errors.startsWith(QLatin1String(JSON::TooDeep))) << name;
        EXPECT_EQ(o.errors.count(QLatin1String("\r\n")), JSON::MaxDepth) << name;
    }
}

} // namespace
