#include "net/Net.h"

namespace Net {

int NetDecimationFactor = 1;
int NetForwardCounter = 0;

namespace {
PacketSink g_sink;
}

void FowardVYRpacketToNet(const QString &packet)
{
    if (g_sink)
        g_sink(packet);
}

void SetPacketSink(PacketSink sink) { g_sink = std::move(sink); }

} // namespace Net
