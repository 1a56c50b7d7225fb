#pragma once
#include <QString>

#include <functional>

namespace Net {

// Every n-th corrected bearing goes to the network (main settings).
extern int NetDecimationFactor;
// Bearings counted since the last one relayed.
extern int NetForwardCounter;

// Relays a DF processor line (with its own line end) to every connected
// master station when "NetEnabled" is 1: its first character, then the
// character whose code is this station's ID, then the rest. No "R" framing,
// whatever the pairing.
void FowardVYRpacketToNet(const QString &packet);
// Whether a line handed to FowardVYRpacketToNet goes anywhere now; a line
// that costs work to build need not be built to be dropped.
bool Forwarding();
// The line as it goes out for a station ID.
QString StationLine(const QString &packet, int stationID);

// Tests of the lines' producers take the lines here, as the producers give
// them, instead of the network; empty: the network.
using PacketSink = std::function<void(const QString &)>;
void SetPacketSink(PacketSink sink);

} // namespace Net
