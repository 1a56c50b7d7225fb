// Cost of the debug trace: every record reaches the file before its writer
// goes on (one write per record). With the trace on, the DF link must still
// keep far above the 112.9 bearing lines per second a 19200-baud line
// carries, and the receiver's receive record (the whole kept buffer of up to
// 1000 characters, every 50 ms tick) must stay well below a tick.
#include "dflink/frmDFComm.h"
#include "platform/ProgramFolder.h"
#include "settings/DebugTrace.h"
#include "settings/Globals.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The trace switched on into a file of a private program folder.
class TraceOn {
public:
    TraceOn()
    {
        platform::setProgramFolder(m_dir.path());
        QString error;
        m_on = DebugTrace::SwitchOn(error);
    }
    ~TraceOn()
    {
        DebugTrace::SwitchOff();
        platform::setProgramFolder(QString());
    }
    bool on() const { return m_on; }

private:
    QTemporaryDir m_dir;
    bool m_on = false;
};

void BM_TracedDfLinkLines(benchmark::State &state)
{
    TraceOn trace;
    if (!trace.on()) {
        state.SkipWithError("trace file not made");
        return;
    }
    MainState().m_lngVYR_Revision = 0x420308;
    QByteArray stream;
    const int lines = 1000;
    for (int i = 0; i < lines; ++i)
        stream += "B" + QByteArray::number(2048 + i % 800) + QByteArray::number(2048 - i % 700) + "S50" + QByteArray::number(100 + i % 260) + "0\r";
    frmDFComm link;
    qint64 n = 0;
    QObject::connect(&link, &frmDFComm::RcvdBearingMsgOK, [&n](const QString &) { ++n; });
    for (auto _ : state) {
        link.ReceiveBytes(stream);
        benchmark::DoNotOptimize(n);
    }
    state.counters["lines"] = benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TracedDfLinkLines);

void BM_TracedReceiverBuffer(benchmark::State &state)
{
    TraceOn trace;
    if (!trace.on()) {
        state.SkipWithError("trace file not made");
        return;
    }
    const QString kept(1000, QLatin1Char('x'));
    for (auto _ : state)
        DebugTrace::RadioRx(kept);
    state.counters["records"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TracedReceiverBuffer);

} // namespace
