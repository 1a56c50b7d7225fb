// Fuzzes what a master can send to the network station: arbitrary bytes
// arriving on a station's connection in pieces, framed and dispatched tick
// by tick through one station link (kept between inputs, as the program
// keeps its one link), paired or not. Whatever arrives, the link must
// progress, keep its buffers bounded, never let a control take a value it
// cannot hold, and keep its status text short.
//
// The first input byte chooses the state: bit 0 paired with the master,
// bit 1 every control following it, bits 2-3 where the rest is cut into
// pieces.
#include "FuzzCheck.h"
#include "net/IPremoteSlave.h"
#include "net/MemoryHost.h"
#include "settings/Globals.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

using namespace IPremoteSlave;

struct Station {
    Station()
    {
        static int argc = 1;
        static char name[] = "station_fuzz";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    // Back to a station just started (the link object and its sockets stay).
    void reset(bool paired, bool following)
    {
        host.startPairedStation(link);
        if (!paired)
            link.SLAVEunpairNow();
        for (int row = 0; row < 33; ++row)
            link.ControlsDB[size_t(row)].SyncToMaster = following;
        host.statusHistory.clear();
    }

    // No control holds what it cannot.
    void checkControls()
    {
        for (const ControlRow &r : link.ControlsList) {
            if (r.CtrlName.isEmpty())
                break;
            const MemoryHost::Control *c = host.find(r.CtrlName, r.CtrlItem);
            check(c != nullptr);
            const LiveControl &s = c->state;
            if (r.CtrlType == ComboBox)
                check(s.listIndex >= 0 && s.listIndex < s.items.size());
            if (r.CtrlType == Slider || r.CtrlType == ScrollBar) {
                const int v = s.value.toInt();
                check(QString::number(v) == s.value && v >= s.minimum && v <= s.maximum);
            }
            if (r.CtrlType == CheckBox)
                check(s.value == QLatin1String("0") || s.value == QLatin1String("1"));
            if (r.CtrlType == PictureBox)
                check(s.fillColor >= 0 && s.fillColor <= 0xFFFFFF);
        }
    }

    Link link;
    MemoryHost host;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Station station;
    if (size == 0)
        return 0;
    station.reset(data[0] & 1, data[0] & 2);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const int pieces = 1 + ((data[0] >> 2) & 3);
    const qsizetype step = text.size() / pieces + 1;
    Link &link = station.link;
    for (qsizetype at = 0; at < text.size(); at += step) {
        link.ReceiveText(0, text.mid(at, step));
        check(link.RXBuffers[0].size() <= OverrunLength);
        // A tick's share of the work: one packet framed, the controls
        // compared, the keep-alive made.
        link.CheckIP_REMOTE_RXStream(0);
        link.ProcessSLAVEtimeOutTick();
        if (link.NoPendingPacketsForUsToDecode())
            link.UpdateControlsDB_SLAVE(1);
        check(link.CreatePkt_SLAVE_CRC32().size() < 400);
    }
    // The rest of the buffer goes tick by tick; each step takes something
    // away or leaves a packet still arriving.
    for (int tick = 0; tick < 4096 && !link.RXBuffers[0].isEmpty(); ++tick) {
        const qsizetype before = link.RXBuffers[0].size();
        link.CheckIP_REMOTE_RXStream(0);
        const qsizetype after = link.RXBuffers[0].size();
        if (after >= before) {
            check(after == before && !link.RXBuffers[0].contains(QLatin1String("\r\n")));
            break;
        }
    }
    station.checkControls();
    check(link.MasterPairedStationID == Unpaired || (link.MasterPairedStationID >= 0 && link.MasterPairedStationID <= 255));
    for (const QString &s : station.host.statusHistory)
        check(s.size() <= 21 + MaxStatusText);
    return 0;
}
