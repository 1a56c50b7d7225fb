/*
 * Hands DF processor lines either to a sink set for tests or to the network link. Going to the
 * network, each line gets this station's ID as a character after its first character.
 */
#include "net/Net.h"

#include "net/IPremoteSlave.h"
#include "settings/ErrorTrap.h"
#include "settings/Globals.h"
#include "settings/SettingsLoad.h"

namespace Net {

int NetDecimationFactor = 1;
int NetForwardCounter = 0;

namespace {
PacketSink g_sink;
}

QString StationLine(const QString &packet, int stationID)
{
    // For "B123" and ID 7 the result is "B", the character with code 7, then "123"; IDs above 255
    // keep only the low byte.
    return packet.left(1) + QChar(char16_t(stationID & 0xFF)) + packet.mid(1);
}

void FowardVYRpacketToNet(const QString &packet)
{
    // When a sink is set, it takes every line, even an empty one, whatever NetEnabled says.
    if (g_sink) {
        g_sink(packet);
        return;
    }
    ErrorTrap::Logged(QStringLiteral("'FowardVYRpacketToNet' of Module 'Net'"), [&] {
        if (NetEnabled == 1 && !packet.isEmpty())
            IPremoteSlave::Send_VoskNet_Packet(StationLine(packet, MyStationID));
    });
}

bool Forwarding() { return g_sink || NetEnabled == 1; }

void SetPacketSink(PacketSink sink) { g_sink = std::move(sink); }

} // namespace Net
