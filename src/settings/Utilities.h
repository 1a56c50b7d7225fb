#pragma once
#include <QDateTime>
#include <QString>

class QWidget;

namespace Utilities {

// Formats with "." as decimal separator whatever the locale: for files,
// packets and labels that are read back.
QString FormatDot(double value, const QString &pattern);
QString FormatDot(const QDateTime &value, const QString &pattern);
// Turns "." into the locale's decimal separator, to prepare file text for the
// locale's own conversion.
QString DotToLocal(const QString &text);
// A number as the settings files write it, with ".", under any locale;
// otherwise CDbl's rules (error 13 for a text that is no number).
double FileNumber(const QString &text);
// True for digits, Backspace (8) and "." (46).
bool IsNumKey(int keyCode);
// Shows a coded message on the status lines of the main and ATC windows
// (time, "> ", the text), with its colour and side effects.
void ShowStatusMsg(int code);
// The same for the error traps that pass a run-time error (codes 100 and
// up): the error's description goes to the debug trace.
void ShowStatusMsg(int code, const QString &errorDescription);
// Draws the receiver status light of both windows in a Windows BGR colour.
void DrawRXStatusLight(qint32 bgr);
// Writes a text straight to both status lines, without a code.
void SetStatusText(const QString &text);

// Two upper-case hex digits per character.
QString StrToHex(const QString &text);
// Window height minus client height, in pixels.
int GetNonClientHeight(const QWidget *window);

} // namespace Utilities
