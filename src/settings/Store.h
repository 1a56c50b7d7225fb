#pragma once
#include <QString>

namespace Store {

// Value of the first line of the settings file that begins with the key
// (case-insensitive prefix match), escapes expanded; "" when absent. With
// showError set, an absent key is reported and the ".bak" shadow is tried.
QString ReadINI(const QString &fileName, const QString &key, bool showError);
// Replaces every line of exactly that key; a key the file lacks is not added.
void WriteINI(const QString &fileName, const QString &key, const QString &value);
// "&h" + two hex digits -> that character, repeatedly from the start.
QString ExpandHexEscapes(const QString &text);

// Closes every top-level window whose object name differs from the given
// name (case-sensitive).
void UnloadForms(const QString &nameToKeep);

// The common error hook of the error traps. Records nothing.
void LogError(long number, const QString &description, const QString &place);

} // namespace Store
