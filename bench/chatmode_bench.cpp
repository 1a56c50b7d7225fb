// The terminal's receive box at its limit: the cost of one poll tick's bytes
// added to a box that already holds 20000 characters (the oldest dropped).
// The poll runs every 2 ms; at 115200 baud a tick brings about 23 bytes, so
// a tick must cost far less than 2 ms for the window to keep up. And the cost
// of drawing the full box, with nothing or everything selected: only the
// rows in sight are drawn, so neither depends on how much the box holds.
#include "BenchApplication.h"

#include "dflink/frmChatMode.h"
#include "platform/TextLog.h"

#include <QCheckBox>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

// Status-like lines of 50 characters, or one endless line.
QByteArray traffic(int n, bool lineEnds)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += (lineEnds && i % 50 == 48) ? '\r' : (lineEnds && i % 50 == 49) ? '\n' : char('A' + i % 26);
    return out;
}

void BM_ChatModeReceiveTick(benchmark::State &state)
{
    ensureApplication();
    const bool lineEnds = state.range(0) != 0;
    const bool hex = state.range(1) != 0;
    frmChatMode t;
    t.RXHexDecode->setChecked(hex);
    t.ReceiveBytes(traffic(frmChatMode::MaxReceiveChars, lineEnds)); // a full box
    const QByteArray tick = traffic(24, lineEnds);
    for (auto _ : state)
        t.ReceiveBytes(tick);
    state.counters["bytes"] = benchmark::Counter(double(tick.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChatModeReceiveTick)->ArgsProduct({{1, 0}, {0, 1}})->ArgNames({"lineEnds", "hex"})->Unit(benchmark::kMicrosecond);

void BM_ChatModePaintReceiveBox(benchmark::State &state)
{
    ensureApplication();
    const bool lineEnds = state.range(0) != 0;
    const bool selected = state.range(1) != 0;
    frmChatMode t;
    t.resize(560, 420);
    t.show();
    t.ReceiveBytes(traffic(frmChatMode::MaxReceiveChars, lineEnds));
    if (selected)
        t.RXText->selectAll();
    QPixmap target(t.RXText->viewport()->size());
    for (auto _ : state)
        t.RXText->viewport()->render(&target);
}
BENCHMARK(BM_ChatModePaintReceiveBox)->ArgsProduct({{1, 0}, {0, 1}})->ArgNames({"lineEnds", "selected"})->Unit(benchmark::kMicrosecond);

} // namespace
