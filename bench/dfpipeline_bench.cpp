// Throughput of the whole bearing path, in lines per second: raw bytes into
// the DF link, line assembly and classification, decoding, both offset
// corrections, averaging, and the re-encoded line handed to the network.
// The processor's serial line carries at most 19200 / 10 / 17 = 112.9
// bearing lines per second.
#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "dfsim/DfSimulator.h"
#include "net/Net.h"
#include "platform/RegistryStore.h"
#include "settings/Globals.h"
#include "ui/main/BearingCorrection.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Bearing lines of slowly turning direction and varying strength.
QByteArray bearingStream(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += dfsim::DfSimulator::BearingLine(i * 7 % 360, 40 + (i * 13) % 400, QLatin1Char('S'), i % 100, i % 360).toLatin1() + '\r';
    return out;
}

// Plain offsets wrapped into 0..360: the cost of the link, decoding,
// averaging and relay alone.
float wrapped(float b)
{
    if (b > 359.9f)
        b -= 360;
    if (b < 0)
        b += 360;
    return b;
}

enum class Corrections { Plain, MainWindow };

void runPipeline(benchmark::State &state, int decimation, Corrections corrections)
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
        // The main window's corrections as its CorrectBearingOffset and
        // CorrectUserBearingOffset make them, with the band list's selection
        // (band 0) in place of reading the list box: a band offset of 1.5
        // degrees as the processor reports it, and a user offset of -12.0.
        AntennaData antennas;
        QStringList bands = {QStringLiteral("118 - 174 MHz/15")};
        antennas.SetKnownData(QStringLiteral("XY1"), 1, bands);
        device.setBrgOffset(-120);
        BearingDisplayView view;
        if (corrections == Corrections::MainWindow) {
            view.CorrectBearingOffset = [&](float b) { return BearingCorrection::Offset(antennas.BandOffsetTenths(0), b); };
            view.CorrectUserBearingOffset = [&](float b) { return BearingCorrection::Offset(device.BrgOffset(), b); };
        } else {
            view.CorrectBearingOffset = [](float b) { return wrapped(b + 1.5f); };
            view.CorrectUserBearingOffset = [](float b) { return wrapped(b - 12.0f); };
        }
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

// Every line relayed (the shipped decimation factor 0 relays every line),
// with the main window's corrections.
void BM_DfPipeline_EveryLineRelayed(benchmark::State &state) { runPipeline(state, 0, Corrections::MainWindow); }
BENCHMARK(BM_DfPipeline_EveryLineRelayed);

// Every tenth line relayed, with the main window's corrections.
void BM_DfPipeline_TenthLineRelayed(benchmark::State &state) { runPipeline(state, 10, Corrections::MainWindow); }
BENCHMARK(BM_DfPipeline_TenthLineRelayed);

// The main window's two corrections alone, per bearing line.
void BM_MainWindowCorrections(benchmark::State &state)
{
    QTemporaryDir dir;
    platform::RegistryStore::setFilePath(dir.path() + QStringLiteral("/registry.ini"));
    {
        AntennaData antennas;
        QStringList bands = {QStringLiteral("118 - 174 MHz/15")};
        antennas.SetKnownData(QStringLiteral("XY1"), 1, bands);
        const int userOffset = -120;
        float bearing = 0;
        for (auto _ : state) {
            bearing = bearing >= 359.0f ? 0.0f : bearing + 0.37f;
            const float corrected = BearingCorrection::Offset(antennas.BandOffsetTenths(0), bearing);
            benchmark::DoNotOptimize(BearingCorrection::Offset(userOffset, corrected));
        }
        state.counters["lines"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    platform::RegistryStore::setFilePath(QString());
}
BENCHMARK(BM_MainWindowCorrections);

// The relayed line made from a corrected bearing, as for every line the
// processor sends at its full rate (about 50 a second). "cpu@50/s" is the
// processor time that one second of them takes.
void BM_BearingPacketEncoding(benchmark::State &state)
{
    const QString line = QStringLiteral("B20482048S50123Z");
    float bearing = 0;
    float magnitude = 0;
    for (auto _ : state) {
        bearing = bearing >= 359.0f ? 0.0f : bearing + 0.37f;
        magnitude = magnitude >= 998.0f ? 0.0f : magnitude + 1.3f;
        benchmark::DoNotOptimize(BearingDisplay::EncodeBearingPacket(bearing, magnitude, line));
    }
    const double lines = double(state.iterations());
    state.counters["lines"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
    state.counters["cpu@50/s"] = benchmark::Counter(lines / 50.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BearingPacketEncoding);

// The same two with plain offsets, for the share of the corrections.
void BM_DfPipeline_EveryLineRelayed_PlainOffsets(benchmark::State &state) { runPipeline(state, 0, Corrections::Plain); }
BENCHMARK(BM_DfPipeline_EveryLineRelayed_PlainOffsets);

void BM_DfPipeline_TenthLineRelayed_PlainOffsets(benchmark::State &state) { runPipeline(state, 10, Corrections::Plain); }
BENCHMARK(BM_DfPipeline_TenthLineRelayed_PlainOffsets);

} // namespace
