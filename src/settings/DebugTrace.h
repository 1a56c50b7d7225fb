#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// The diagnostic trace of the serial traffic of both devices and of the
// status messages. While it is on, every record goes to one trace file in the
// program folder, byte for byte as written (one byte per character, nothing
// added: a record ends with CR LF only where its format has one).
//
// The writers call the record functions below unconditionally; each one
// writes only while the trace is on. All record formats live here, so a
// trace file reads the same whichever part of the program wrote it.
namespace DebugTrace {

// Captions of the main window's switch; the trace is on exactly while the
// switch reads OnCaption.
inline const QString OffCaption = QStringLiteral("Debug Off");
inline const QString OnCaption = QStringLiteral("Debuging...");

// "Debug VYR dd MMM hh_mm_ss.txt" for a trace started at that moment.
QString FileName(const QDateTime &started);

// Opens the trace file named for the present moment in the program folder
// and sends every record to it. The file is appended to, so a second start
// within the same second keeps the records of the first. Every record
// reaches the file before its writer goes on.
// Only a plain file of one name is taken (see platform::openForAppending):
// a link, a hard link or a pipe at the trace's name is refused, at once.
// When the file cannot be opened the trace stays off and `error` names the
// file and the reason. When a later write fails the file is closed, the
// trace goes off and `writeFailed` is called with the file and the reason
// (from the event loop, never from inside a writer).
bool SwitchOn(QString &error, std::function<void(const QString &error)> writeFailed = {});
// Closes the file; the trace is off.
void SwitchOff();
bool IsOn();
// The open trace file (empty while off).
QString FilePath();

// ---- records of the DF processor link
// A completed reply line: "VYR_RX-" time ":" line CR LF.
void VyrRx(const QString &line);
// Any other port event: the event code, then the bytes waiting to be sent.
void VyrCommEvent(int eventCode, qint64 outBufferCount);

// ---- records of the status line (every code but 6)
// Date and time, "----ERROR----", the code and the text.
void StatusMessage(int code, const QString &text);

// ---- records of the receiver link
// A receive tick that brought new bytes: the whole kept receive buffer; no
// line end added.
void RadioRx(const QString &RXdataIN);
// A resend of the head command; no line end added.
void TxRetry(int TXRetryCount, const QString &headCommand);
// A command written to the receiver port, with the command ring's state.
void RadioTx(const QString &command, int CmdBufPtr, int CmdsinBuf, const QString &CmdRespType);
// Each reply validation while commands are queued.
void ValRespCmdBufInfo(int CmdBufPtr, int CmdsinBuf, const QString &CmdRespType);
// A frequency reply: the receive buffer before and after the reply is cut
// out, then the decoded and the current frequency (MHz).
void ValRespFreqRXdataIN(const QString &RXdataIN);
void ValRespFreqRXdataSTRIPPED(const QString &RXdataIN);
void ValRespFreq(double decodedMHz, double CurF, int CmdBufPtr, int CmdsinBuf);
// A decoded spectrum reply: the bin text.
void FftSpectrum(const QString &bins);

// While the trace is on, a run-time error of a receiver/DF mode coupling
// routine is shown in a box titled "Debug Error"; while it is off nothing
// is shown. `routine` is "SetVYRModefromRadioMode" or
// "SetRadioModefromVYRMode".
void ModeCouplingError(const QString &routine, long number, const QString &description);

} // namespace DebugTrace
