// The receiver engine's work per receive tick (every 50 ms): reply
// validation over a full buffer, and the template fill of a set command. Both
// must cost a negligible share of a tick. And the tuning work of one repeat
// of a held step button (every 200 ms): the step with its set command, and
// the step list fitted to a channel's frequency.
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"

#include <benchmark/benchmark.h>

namespace {

// The shipped ASCII receiver's patterns, as far as the benchmarks use them.
void describeReceiver()
{
    CurRX = 0;
    RadioDef &r = Radio()[0];
    r = RadioDef();
    r.Name = QStringLiteral("WBR-100");
    r.Delimiter = QStringLiteral("\r\n");
    r.FreqMultiplier = 1000000;
    r.FreqFormat = QStringLiteral("0000000000");
    r.FreqSetData = QStringLiteral("ffffffffff");
    r.FreqSetString = QStringLiteral("RFffffffffff");
    r.FreqQueryResponse = QStringLiteral("RFxxxxxxxxxx");
    r.FreqQueryFilterStartChar = 3;
    r.FreqQueryFilterLen = 10;
    for (int k = 0; k < 10; ++k) {
        r.ModeVal[k].QueryResponse = QStringLiteral("MD%1").arg(k);
        r.RadioMode[k].Name = QStringLiteral("M%1").arg(k);
        r.RadioMode[k].Mode = quint8(k);
    }
}

// 1000 characters of chatter (every byte value but the patterns' first
// letters) with the reply at the very end.
QString fullBuffer(const QString &reply)
{
    QString chatter;
    quint32 x = 12345;
    while (chatter.size() < RXControl::MaxRXdataIN - reply.size()) {
        x = x * 1103515245u + 12345u;
        const char16_t c = char16_t((x >> 16) & 0xFF);
        if (c != u'R' && c != u'M')
            chatter += QChar(c);
    }
    return chatter + reply;
}

void validate(benchmark::State &state, const QString &type, const QString &reply)
{
    describeReceiver();
    RadioOn = true;
    RXControl rx;
    rx.setStatusSink([](int) {});
    const QString buffer = fullBuffer(reply);
    for (auto _ : state) {
        rx.CmdBufPtr = 0;
        rx.CmdsinBuf = 1;
        rx.CmdRespType[0] = type;
        rx.CmdSent[0] = true;
        rx.RXdataIN = buffer;
        rx.ValidateResponse();
        if (rx.CmdsinBuf != 0)
            state.SkipWithError("reply not found");
    }
    state.SetItemsProcessed(state.iterations());
    RadioOn = false;
}

// A frequency reply at the end of a full buffer: one pattern search.
void BM_ValidateFrequencyFullBuffer(benchmark::State &state) { validate(state, QStringLiteral("Freq"), QStringLiteral("RF0145500000\r\n")); }
BENCHMARK(BM_ValidateFrequencyFullBuffer);

// A mode reply of the last row: ten pattern searches over the buffer.
void BM_ValidateModeLastRowFullBuffer(benchmark::State &state) { validate(state, QStringLiteral("Mode"), QStringLiteral("MD9\r\n")); }
BENCHMARK(BM_ValidateModeLastRowFullBuffer);

// A set command's template filled with its value, per second.
void fill(benchmark::State &state, const QString &cmdTemplate, const QString &value, const QString &marker)
{
    describeReceiver();
    CurF = 145.5;
    RXControl rx;
    for (auto _ : state)
        benchmark::DoNotOptimize(rx.FormatCmdData(cmdTemplate, value, marker));
    state.SetItemsProcessed(state.iterations());
}

void BM_FillFrequencyMarker(benchmark::State &state) { fill(state, QStringLiteral("RFffffffffff"), QStringLiteral("0145500000"), QStringLiteral("f")); }
BENCHMARK(BM_FillFrequencyMarker);

void BM_FillFrequencyPackedBcd(benchmark::State &state)
{
    fill(state, QString::fromLatin1("\xFE\xFE\xA4\xE0\0&bcdIJGHEFCDAB&", 20), QStringLiteral("0145500000"), QStringLiteral("f"));
}
BENCHMARK(BM_FillFrequencyPackedBcd);

// A template with the frequency macro: the macro's own fill, then the value.
void BM_FillWithFrequencyMacro(benchmark::State &state) { fill(state, QStringLiteral("RF#FreqData#SQsss"), QStringLiteral("128"), QStringLiteral("s")); }
BENCHMARK(BM_FillWithFrequencyMacro);

// The shipped ASCII receiver's bands and tuning steps, with DF fine tuning.
void describeTuning()
{
    describeReceiver();
    RadioDef &r = Radio()[0];
    r.BandCount = 3;
    r.Band[0] = {0.01, 29.9999999};
    r.Band[1] = {30.0, 999.9999999};
    r.Band[2] = {1000.0, 3000.0};
    r.VYRFTOn = true;
    const char *steps[] = {"0.0000100", "0.0001000", "0.0010000", "0.0050000", "0.0062500",
                           "0.0100000", "0.0125000", "0.0250000", "0.1000000", "1.0000000"};
    for (int k = 0; k < 10; ++k)
        r.TuneInc[k] = FixedText::Assign(QString::fromLatin1(steps[k]), RadioDef::TuneIncWidth);
}

// One step up and one down, each with its frequency set (queued on a closed
// port and dropped again).
void BM_StepUpAndDownWithFineTune(benchmark::State &state)
{
    describeTuning();
    RadioOn = true;
    CurF = 145.5;
    RXControl rx;
    rx.setStatusSink([](int) {});
    rx.Values.TuneIncIndex = 2; // 1 kHz: every tenth step moves the receiver
    for (auto _ : state) {
        rx.VFOStep(true);
        rx.VFOStep(false);
        rx.FlushRing();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    RadioOn = false;
}
BENCHMARK(BM_StepUpAndDownWithFineTune);

// A channel frequency on no grid but the finest: every step row tried.
void BM_AlignTuneIncOffGrid(benchmark::State &state)
{
    describeTuning();
    RXControl rx;
    for (auto _ : state) {
        rx.Values.TuneIncIndex = 6;
        benchmark::DoNotOptimize(rx.AlignTuneInc(145.12346));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AlignTuneIncOffGrid);

} // namespace
