// The network station link: framing and dispatch of received packets (one
// packet arrives and one is framed and handled, as a tick does per master),
// the keep-alive (state texts, JSON writing and SHA-1 of the check value,
// every 1.2 s), and a whole 100 ms tick of the main window's link with its
// 33 controls read from their widgets. The link frames at most 100 packets a
// second from ten masters; these figures show the headroom.
#include "BenchApplication.h"

#include "net/IPremoteSlave.h"
#include "net/MemoryHost.h"
#include "ui/main/frmZelvane.h"

#include <benchmark/benchmark.h>

namespace {

using namespace IPremoteSlave;

// A station paired with master 1, its controls in memory.
struct Station {
    Station(bool following)
    {
        ensureApplication();
        host.startPairedStation(link);
        for (ControlState &c : link.ControlsDB)
            c.SyncToMaster = following;
    }
    Link link;
    MemoryHost host;
};

struct Received {
    const char *name;
    const char *text;
};

const Received packets[] = {
    {"pairing", R"(R{"Rev":1,"FromID":1,"ToID":[7],"Cmd":"PAIRING","Priority":5})"},
    {"request",
     R"(R{"Rev":2,"FromID":1,"ToID":[7],"Cmd":"CTRL","Form":"frmZelvane","CtrlName":"lblAvg","CtrlItem":-1,"Caption":null,"Value":null})"},
    {"write",
     R"(R{"Rev":2,"FromID":1,"ToID":[7],"Cmd":"CTRL","Form":"frmZelvane","CtrlName":"cboAntBand","CtrlItem":-1,"SyncToMaster":true,"LockedByMaster":true,"ListIndex":1})"},
    {"not-for-us", R"(R{"Rev":1,"FromID":2,"ToID":[8],"Cmd":"PAIRING","Priority":5})"},
    {"garbage", "R{\"Rev\":1,\"FromID\":2,\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
};

// Packets per second framed and handled.
void BM_FrameAndDispatch(benchmark::State &state)
{
    Station s(true);
    const Received &r = packets[state.range(0)];
    state.SetLabel(r.name);
    const QString packet = QString::fromLatin1(r.text) + QStringLiteral("\r\n");
    for (auto _ : state) {
        s.link.ReceiveText(0, packet);
        s.link.CheckIP_REMOTE_RXStream(0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameAndDispatch)->DenseRange(0, 4);

// One keep-alive: no control following the master, and all 33 following.
void BM_KeepAlive(benchmark::State &state)
{
    Station s(state.range(0) != 0);
    state.SetLabel(state.range(0) ? "33 following" : "none following");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.link.CreatePkt_SLAVE_CRC32());
}
BENCHMARK(BM_KeepAlive)->Arg(0)->Arg(1);

// One tick of the main window's link (not a network station: no master
// connects), its 33 controls read from the window's widgets; every twelfth
// tick makes a keep-alive.
void BM_WindowTick(benchmark::State &state)
{
    ensureApplication();
    ResetLink();
    frmZelvane window;
    Link &link = IPremoteSlave::link();
    link.InitControlsList_SLAVE();
    link.InitializeIP_Remote();
    window.IPremoteTmr->stop();
    for (auto _ : state)
        link.TimerIP_Remote();
    ResetLink();
}
BENCHMARK(BM_WindowTick);

} // namespace
