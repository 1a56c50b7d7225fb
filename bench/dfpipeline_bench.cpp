// Throughput of the whole bearing path, in lines per second: raw bytes into
// the DF link, line assembly and classification, decoding, both offset
// corrections, averaging, and the re-encoded line handed to the network.
// The processor's serial line carries at most 19200 / 10 / 17 = 112.9
// bearing lines per second.
#include "dflink/BearingDisplay.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "net/Net.h"
#include "platform/RegistryStore.h"
#include "settings/Globals.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Bearing lines of slowly turning direction and varying strength.
QByteArray bearingStream(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        const double r = (i * 7 % 360) * M_PI / 180.0;
        const double length = 40 + (i * 13) % 400;
        const int c1 = int(std::lround(length * std::sin(r) * 2.05 + 2048));
        const int c2 = int(std::lround(length * std::cos(r) * 2.05 + 2048));
        out += QStringLiteral("B%1%2S%3%4Z\r")
                   .arg(c1, 4, 10, QLatin1Char('0'))
                   .arg(c2, 4, 10, QLatin1Char('0'))
                   .arg(i % 100, 2, 10, QLatin1Char('0'))
                   .arg(i % 360, 3, 10, QLatin1Char('0'))
                   .toLatin1();
    }
    return out;
}

// Offsets in the form the main window applies them (band and user offset,
// wrapped into 0..360).
float wrapped(float b)
{
    if (b > 359.9f)
        b -= 360;
    if (b < 0)
        b += 360;
    return b;
}

void runPipeline(benchmark::State &state, int decimation)
{
    // The display and device state keep their settings in the registry;
    // keep the benchmark's out of the user's.
    QTemporaryDir dir;
    platform::RegistryStore::setFilePath(dir.path() + QStringLiteral("/registry.ini"));
    MainState().m_lngVYR_Revision = 0x420308;
    Net::NetDecimationFactor = decimation;
    Net::NetForwardCounter = 0;
    qint64 relayed = 0;
    qint64 bytes = 0;
    Net::SetPacketSink([&](const QString &p) {
        ++relayed;
        bytes += p.size();
    });

    const int lines = 1000;
    const QByteArray stream = bearingStream(lines);
    {
        frmDFComm link;
        VYR7070State device(&link); // listens to the same lines, as in the program
        BearingDisplay display(&link);
        BearingDisplayView view;
        view.CorrectBearingOffset = [](float b) { return wrapped(b + 1.5f); };
        view.CorrectUserBearingOffset = [](float b) { return wrapped(b - 12.0f); };
        display.setView(view);
        display.setInterval(10); // one second of averaging: 50 lines
        for (auto _ : state) {
            link.ReceiveBytes(stream);
            benchmark::DoNotOptimize(relayed);
        }
        state.counters["lines"] = benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["relayed"] = benchmark::Counter(double(relayed), benchmark::Counter::kIsRate);
        state.counters["x112.9"] = benchmark::Counter(double(lines) * double(state.iterations()) / 112.9, benchmark::Counter::kIsRate);
    }
    Net::SetPacketSink(nullptr);
    Net::NetDecimationFactor = 1;
    platform::RegistryStore::setFilePath(QString());
}

// Every line relayed (the shipped decimation factor 0 relays every line).
void BM_DfPipeline_EveryLineRelayed(benchmark::State &state) { runPipeline(state, 0); }
BENCHMARK(BM_DfPipeline_EveryLineRelayed);

// Every tenth line relayed.
void BM_DfPipeline_TenthLineRelayed(benchmark::State &state) { runPipeline(state, 10); }
BENCHMARK(BM_DfPipeline_TenthLineRelayed);

} // namespace
