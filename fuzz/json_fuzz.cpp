// Fuzzes the JSON reader and writer on packet text: arbitrary bytes, each one
// character as on the wire. The reader must end on every input with a
// bounded error text, and whatever it read without fault must write out as
// text that reads back to the same tree.
#include "FuzzCheck.h"
#include "net/JSON.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const JSON::Value tree = JSON::Parse(text);
    const QString errors = JSON::ParseErrorText();

    // Only a container, or nothing with exactly "Invalid JSON".
    const JSON::Kind top = tree.kind();
    check(top == JSON::Kind::Object || top == JSON::Kind::List || (top == JSON::Kind::Empty && errors == QLatin1String("Invalid JSON")));
    // Linear in the text: cut excerpts, one line per open level at most.
    check(errors.size() <= 160 * (text.size() + 1) + 100 * JSON::MaxDepth);

    const QString written = JSON::ToJSONString(tree);
    const JSON::Value again = JSON::Parse(written);
    if (errors.isEmpty()) {
        check(JSON::ParseErrorText().isEmpty());
        check(JSON::ToJSONString(again) == written);
    }
    return 0;
}
