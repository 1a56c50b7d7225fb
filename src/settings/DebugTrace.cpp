#include "settings/DebugTrace.h"

#include "platform/AppendFile.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "settings/Globals.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <memory>

#include <unistd.h>

namespace DebugTrace {

namespace {

const QString CrLf = QStringLiteral("\r\n");

struct TraceFile {
    QString path;
    QFile file; // opened on its descriptor, so without a name of its own
    std::function<void(const QString &)> writeFailed;
    bool failed = false;
};

// The open trace. The installed sink owns it, so whatever removes the sink
// (switching off, or another sink taking its place) also closes the file.
std::weak_ptr<TraceFile> g_open;

QString now(const char *pattern) { return vb::Format(platform::clock().now(), QString::fromLatin1(pattern)); }
QString time() { return now("hh:mm:ss"); }
QString twoDigits(int n) { return vb::Format(double(n), QStringLiteral("00")); }

QString ringState(int CmdBufPtr, int CmdsinBuf)
{
    return QStringLiteral(" CmdBufPtr:") + twoDigits(CmdBufPtr) + QStringLiteral(" CmdsinBuf:") + twoDigits(CmdsinBuf);
}

void write(std::shared_ptr<TraceFile> trace, const QString &record)
{
    if (trace->failed)
        return;
    const QByteArray bytes = vb::toBytes(record);
    // The file is unbuffered: a record is on disk (or has failed) when the
    // write returns, so nothing is lost when the program ends abruptly.
    if (trace->file.write(bytes) == bytes.size())
        return;
    // The disk is full or the file went away. The writer is in the middle of
    // its own work (a receive handler, a status message), so the trace is
    // switched off and reported from the event loop.
    trace->failed = true;
    const QString reason = trace->path + QStringLiteral(": ") + trace->file.errorString();
    trace->file.close();
    const auto stop = [trace, reason] {
        if (g_open.lock() != trace)
            return; // switched off (or on anew) in the meantime
        SwitchOff();
        if (trace->writeFailed)
            trace->writeFailed(reason);
    };
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), stop, Qt::QueuedConnection);
    else
        stop();
}

} // namespace

QString FileName(const QDateTime &started)
{
    return QStringLiteral("Debug VYR ") + vb::Format(started, QStringLiteral("dd MMM hh_mm_ss")) + QStringLiteral(".txt");
}

bool SwitchOn(QString &error, std::function<void(const QString &)> writeFailed)
{
    SwitchOff();
    auto trace = std::make_shared<TraceFile>();
    trace->writeFailed = std::move(writeFailed);
    const QString path = platform::programFile(FileName(platform::clock().now()));
    trace->path = path;
    // The name is known to the second: only a plain file of its own is
    // taken, never a link or a pipe someone put there.
    const platform::AppendFile opened = platform::openForAppending(path);
    if (!opened.ok()) {
        error = path + QStringLiteral(": ") + opened.error;
        return false;
    }
    if (!trace->file.open(opened.fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        error = path + QStringLiteral(": ") + trace->file.errorString();
        return false;
    }
    error.clear();
    g_open = trace;
    SetTraceSink([trace](const QString &record) { write(trace, record); });
    return true;
}

void SwitchOff()
{
    if (g_open.expired())
        return;
    g_open.reset();
    SetTraceSink(nullptr);
}

bool IsOn() { return !g_open.expired(); }

QString FilePath()
{
    const auto trace = g_open.lock();
    return trace ? trace->path : QString();
}

// ---------------------------------------------------------------- records

void VyrRx(const QString &line)
{
    if (TraceOn())
        Trace(QStringLiteral("VYR_RX-") + time() + QStringLiteral(":") + line + CrLf);
}

void VyrCommEvent(int eventCode, qint64 outBufferCount)
{
    if (!TraceOn())
        return;
    Trace(QStringLiteral("VYR_CommEvent-") + time() + QStringLiteral(":") + QString::number(eventCode) + CrLf);
    Trace(QStringLiteral("VYR_OutBufferCount-") + time() + QStringLiteral(":") + QString::number(outBufferCount) + CrLf);
}

void StatusMessage(int code, const QString &text)
{
    if (TraceOn())
        Trace(Utilities::FormatDot(platform::clock().now(), QStringLiteral("MM/DD/YYYY HH:mm:ss"))
              + QStringLiteral("----ERROR----,") + QString::number(code) + QLatin1Char(',') + text + CrLf);
}

void RadioRx(const QString &RXdataIN)
{
    if (TraceOn())
        Trace(QStringLiteral("Radio-RX: ") + time() + QStringLiteral(":") + RXdataIN);
}

void TxRetry(int TXRetryCount, const QString &headCommand)
{
    if (TraceOn())
        Trace(QStringLiteral("TXretry") + QString::number(TXRetryCount) + QStringLiteral("-") + time() + QStringLiteral(":")
              + headCommand);
}

void RadioTx(const QString &command, int CmdBufPtr, int CmdsinBuf, const QString &CmdRespType)
{
    if (TraceOn())
        Trace(QStringLiteral("Radio-TX:") + time() + QStringLiteral(":") + command + QStringLiteral("TXCmdBufInfo-") + time()
              + ringState(CmdBufPtr, CmdsinBuf) + QStringLiteral(" CmdRespType:") + CmdRespType + CrLf);
}

void ValRespCmdBufInfo(int CmdBufPtr, int CmdsinBuf, const QString &CmdRespType)
{
    if (TraceOn())
        Trace(QStringLiteral("ValRespCmdBufInfo-") + time() + ringState(CmdBufPtr, CmdsinBuf) + QStringLiteral(" CmdRespType:")
              + CmdRespType + CrLf);
}

void ValRespFreqRXdataIN(const QString &RXdataIN)
{
    if (TraceOn())
        Trace(QStringLiteral("ValRespFreqRXdataIN-") + RXdataIN + CrLf);
}

void ValRespFreqRXdataSTRIPPED(const QString &RXdataIN)
{
    if (TraceOn())
        Trace(QStringLiteral("ValRespFreqRXdataSTRIPPED-") + RXdataIN + CrLf);
}

void ValRespFreq(double decodedMHz, double CurF, int CmdBufPtr, int CmdsinBuf)
{
    if (!TraceOn())
        return;
    const QString mhz = QStringLiteral("###0.000000");
    Trace(QStringLiteral("ValRespFreq-") + time() + QStringLiteral(": BackF:") + vb::Format(decodedMHz, mhz) + QStringLiteral(": CurF:")
          + vb::Format(CurF, mhz) + ringState(CmdBufPtr, CmdsinBuf) + CrLf);
}

void FftSpectrum(const QString &bins)
{
    if (TraceOn())
        Trace(QStringLiteral("FFT Spectrum-") + time() + QStringLiteral(" Data:") + bins + CrLf);
}

void ModeCouplingError(const QString &routine, long number, const QString &description)
{
    if (TraceOn())
        platform::MsgBox(routine + QStringLiteral(" - Error no.") + QString::number(number) + QStringLiteral(" Desc: ") + description,
                         platform::vbOKOnly, QStringLiteral("Debug Error"));
}

} // namespace DebugTrace
