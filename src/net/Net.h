#pragma once
#include <QString>

#include <functional>

namespace Net {

// Every n-th corrected bearing goes to the network (main settings).
extern int NetDecimationFactor;
// Bearings counted since the last one relayed.
extern int NetForwardCounter;

// Relays a DF processor line (ending CR LF) to the connected master stations,
// with this station's number inserted after the first character.
void FowardVYRpacketToNet(const QString &packet);

// The station link installs where relayed lines go; without it they go
// nowhere.
using PacketSink = std::function<void(const QString &)>;
void SetPacketSink(PacketSink sink);

} // namespace Net
