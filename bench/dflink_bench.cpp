// Throughput of the DF link's line assembly and classification, in lines per
// second. The processor's serial line carries at most 19200 / 10 / 17 = 112.9
// seventeen-byte bearing lines per second; the link must stay far above it.
#include "dflink/frmDFComm.h"
#include "settings/Globals.h"

#include <benchmark/benchmark.h>

namespace {

// A realistic stream: bearing lines (16 characters and CR), with a status
// line (105 characters and CR) after every 49 of them.
QByteArray realisticStream(int lines, int *statusLines)
{
    const QByteArray status =
        "S:MODE=00 IFBW=00 BAND=01 GAIN=16 THLD=00 MUTE=00 DOFF=00 TONE=00 BINT=00 DCV=123 SIG=050 FT=0100 VATN=00\r";
    QByteArray out;
    *statusLines = 0;
    for (int i = 0; i < lines; ++i) {
        if (i % 50 == 49) {
            out += status;
            ++*statusLines;
        } else {
            const int c1 = 2048 + (i * 37) % 800;
            const int c2 = 2048 - (i * 53) % 700;
            out += "B" + QByteArray::number(c1) + QByteArray::number(c2) + "S50" + QByteArray::number(100 + i % 260) + "0\r";
        }
    }
    return out;
}

struct Counters {
    qint64 bearings = 0;
    qint64 statuses = 0;
};

void attach(frmDFComm &link, Counters &n)
{
    QObject::connect(&link, &frmDFComm::RcvdBearingMsg, [&n](const QString &m) { n.bearings += m.size(); });
    QObject::connect(&link, &frmDFComm::RcvdBearingMsgOK, [&n](const QString &) { ++n.bearings; });
    QObject::connect(&link, &frmDFComm::RcvdStatusMsg, [&n](const QString &m) { n.statuses += m.size(); });
}

// How the port hands the stream over: in reads of many bytes at once (a busy
// event loop), one byte per read (a port that notifies every received
// character), or one read per line (the processor's lines as they come at
// its full rate, about 50 a second).
enum class Reads { Bulk, Bytes, Lines };

QList<QByteArray> cutIntoReads(const QByteArray &stream, Reads reads)
{
    QList<QByteArray> out;
    switch (reads) {
    case Reads::Bulk:
        out << stream;
        break;
    case Reads::Bytes:
        for (char c : stream)
            out << QByteArray(1, c);
        break;
    case Reads::Lines:
        for (qsizetype from = 0; from < stream.size();) {
            const qsizetype end = stream.indexOf('\r', from) + 1;
            out << stream.mid(from, end - from);
            from = end;
        }
        break;
    }
    return out;
}

// "cpu@50/s" is the processor time that one second of lines at the
// processor's full rate takes.
void linesByReads(benchmark::State &state, Reads reads)
{
    MainState().m_lngVYR_Revision = 0x420308;
    int statusLines = 0;
    const int lines = 1000;
    const QByteArray stream = realisticStream(lines, &statusLines);
    const QList<QByteArray> chunks = cutIntoReads(stream, reads);
    frmDFComm link;
    Counters n;
    attach(link, n);
    for (auto _ : state) {
        for (const QByteArray &c : chunks)
            link.ReceiveBytes(c);
        benchmark::DoNotOptimize(n.bearings);
    }
    const double taken = double(lines) * double(state.iterations());
    state.counters["lines"] = benchmark::Counter(taken, benchmark::Counter::kIsRate);
    state.counters["bytes"] = benchmark::Counter(double(stream.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu@50/s"] = benchmark::Counter(taken / 50.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DfLinkLines_BulkReads(benchmark::State &state) { linesByReads(state, Reads::Bulk); }
BENCHMARK(BM_DfLinkLines_BulkReads);
void BM_DfLinkLines_ByteReads(benchmark::State &state) { linesByReads(state, Reads::Bytes); }
BENCHMARK(BM_DfLinkLines_ByteReads);
void BM_DfLinkLines_LineReads(benchmark::State &state) { linesByReads(state, Reads::Lines); }
BENCHMARK(BM_DfLinkLines_LineReads);

} // namespace
