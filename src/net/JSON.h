#pragma once
#include "net/JSONValue.h"

#include <QString>

// Reader and writer of the JSON text of network packets.
//
// The reader is lenient: besides strict JSON it takes single-quoted strings,
// bare keys, missing commas, "//" and "/* */" comments and parentheses. It
// never throws; every fault becomes a line of the error text (ending CR LF),
// which the caller tests against "". Two kinds of fault stop reading (a
// "stopping fault"): every open container then returns what it holds so far
// and adds one line, innermost first. Other faults (a bad key end, a bad
// true, false or null) add their line and reading goes on.
//
// Positions count characters from 1. The reading routines take the text and
// the position and leave the position behind what they consumed. Text is the
// packet's single-byte characters, one code unit each.
namespace JSON {

// Objects and lists nest at most this deep; deeper input is a stopping fault,
// so that no packet can exhaust the stack.
constexpr int MaxDepth = 512;
// Excerpts of the text in error lines are cut to this many characters.
constexpr int ExcerptLength = 40;

// Descriptions of the stopping faults.
inline constexpr const char *TypeMismatch = "Type mismatch";
inline constexpr const char *Overflow = "Overflow";
inline constexpr const char *DuplicateKey = "This key is already associated with an element of this collection";
inline constexpr const char *InvalidListItem = "Invalid list item";
inline constexpr const char *TooDeep = "Nesting too deep";

// The top container (an object map or a list) of the text, or Empty when the
// text does not begin with "{" or "[" after white space and comments; the
// error text is then exactly "Invalid JSON". Text after the top container is
// not looked at. Empties the error text first.
Value Parse(const QString &text);
// Faults of the last parse; "" when there were none.
QString ParseErrorText();

// Compact text without any white space; map entries in order of addition.
// Empty gives "".
QString ToJSONString(const Value &value);
// The escaped body of a string (without its quotation marks).
QString EncodeString(const QString &text);
// Nested lists over the dimensions of the array, the first outermost.
QString ArrayToJSON(const ValueArray &array);

// Reading routines. ParseValue, ParseNumber and ParseKey skip white space
// and comments first; the others expect the position at their first
// character (the opening bracket or quote, or the literal). A stopping fault
// met in one call lasts to the end of that call.
Value ParseValue(const QString &text, int &position);
ObjectPtr ParseObject(const QString &text, int &position);
ListPtr ParseArray(const QString &text, int &position);
QString ParseString(const QString &text, int &position);
Value ParseNumber(const QString &text, int &position);
Value ParseBoolean(const QString &text, int &position);
Value ParseNull(const QString &text, int &position);
QString ParseKey(const QString &text, int &position);
void SkipWhitespace(const QString &text, int &position);

} // namespace JSON
