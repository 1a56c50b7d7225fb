#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace Store {

// Settings files are key=value lines in the program folder, read and written
// as single-byte text. A file whose name contains ".ini" (case-sensitive)
// has a shadow copy beside it with every ".ini" replaced by ".bak"; each
// write refreshes it and the reader falls back to it.

// Value of the first line of the settings file that begins with the key
// (case-insensitive prefix match, so a key that is the beginning of another
// key must stand first), untrimmed, escapes expanded; "" when absent.
// With showError set, an absent key shows status code 2 and the ".bak"
// shadow is tried. When the value comes from the shadow, the shadow is copied
// back over the file and a "Fatal Error" box says so. Where the file may not
// be written (made read-only, or a link to where the program may not write)
// it stays as it was, and the box and "Err saving " with the file's name
// on the status line say so once in the run, not at every read. A file that cannot be
// read (or holds a malformed escape) falls back to the shadow whatever
// showError says; a name without ".ini" then ends the program after its
// "Fatal Error" box, and so does a failure to read the shadow after an absent
// key.
// Throws vb::VbError when the file failed and then its shadow failed too:
// 53 (File not found) when the shadow does not exist, 75 (Path/File access
// error) when it cannot be read or is no plain file, 7 (Out of memory) when it
// is larger than 64 MB, 13 (Type mismatch) for a malformed escape in the
// shadow's line. The caller's error handling decides.
QString ReadINI(const QString &fileName, const QString &key, bool showError);

// Replaces every line of exactly that key (its first "=" right after the
// key, case-insensitive) by key + "=" + value; every other line is kept as it
// was. A key the file lacks is not added: "Err saving " and the file name go
// to the status line and nothing changes; so it is with a missing, empty or
// unreadable file, and with a file or shadow whose mode bits give this user
// no write permission (one made read-only to lock the settings, also when
// root runs the program). Never throws.
// Both new texts are flushed to disk as temporary files first; then the
// shadow and then the file are each replaced in one step (a rename over the
// old one), so a crash at any moment leaves each of them whole, old or new;
// a file kept as a symbolic link stays one, and the file it points to is
// written. Lines are written with
// CR LF; line breaks inside the value are written as "&h0D" / "&h0A" so that
// they read back as they were and cannot start a line of their own.
void WriteINI(const QString &fileName, const QString &key, const QString &value);

// "&h" + two hex digits -> the character of that code, searching again from
// the start after each replacement (a produced "&" can start a new escape).
// "&H" is ordinary text. Anything but two hex digits after "&h" throws
// vb::VbError 13 (Type mismatch).
QString ExpandHexEscapes(const QString &text);

// The shadow copy's name: every ".ini" of the name replaced by ".bak"; ""
// for a name without ".ini", which has no shadow.
QString ShadowName(const QString &fileName);

// Removes from the program folder what killed writes of settings files left
// behind: the temporaries "<name>.<process id>.tmp" of settings files, their
// shadows and the memory banks (names ending in ".ini", any case, or
// ".bak") whose writer is gone. Every other file is the operator's.
void RemoveStaleTemporaries();

// The lines of the file at the full path, read as ReadINI reads a settings
// file: only a plain file, never waiting for a pipe in its place. Throws
// vb::VbError 53 when it does not exist, 75 when it is no plain file or
// cannot be read, 7 when it is larger than 64 MB. With `lastLineEnded`, it
// is told whether the file's last line has its line end: a file that a
// crash or a full disk cut short may end inside a line.
QStringList ReadFileLines(const QString &path, bool *lastLineEnded = nullptr);

// Where the store's status reports go: a message code (default
// Utilities::ShowStatusMsg) and a text written straight to the status lines
// (default Utilities::SetStatusText). Tests record them; an empty function
// restores its default.
void SetStatusSinks(std::function<void(int)> showCode, std::function<void(const QString &)> setText);
// Reports a settings problem by its message code through that sink.
void ShowStatusCode(int code);

// Tells the operator that a settings file could not be saved: the time,
// "> Err saving " and the file name, straight on the status lines.
void ReportSaveError(const QString &fileName);

// The start-up settings load (receiver port, receiver definitions and
// lists, memory banks, receiver start, main, network and ATC settings,
// window placement); see settings/SettingsLoad.h.
void LoadSettings();

// Closes every top-level window whose object name differs from the given
// name (case-sensitive).
void UnloadForms(const QString &nameToKeep);

// The common error hook of the error traps. Records nothing.
void LogError(long number, const QString &description, const QString &place);
// For tests: every error the hook is handed is passed on to the watcher (an
// empty function: to none).
void SetErrorWatcher(std::function<void(long number, const QString &description, const QString &place)> watcher);

} // namespace Store
