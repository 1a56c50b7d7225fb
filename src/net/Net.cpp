#include "net/Net.h"

#include "net/IPremoteSlave.h"
#include "platform/ProgramExit.h"
#include "settings/Globals.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"

namespace Net {

int NetDecimationFactor = 1;
int NetForwardCounter = 0;

namespace {
PacketSink g_sink;
}

QString StationLine(const QString &packet, int stationID)
{
    return packet.left(1) + QChar(char16_t(stationID & 0xFF)) + packet.mid(1);
}

void FowardVYRpacketToNet(const QString &packet)
{
    if (g_sink) {
        g_sink(packet);
        return;
    }
    try {
        if (NetEnabled == 1 && !packet.isEmpty())
            IPremoteSlave::Send_VoskNet_Packet(StationLine(packet, MyStationID));
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        Store::LogError(0, QString::fromLatin1(e.what()), QStringLiteral("'FowardVYRpacketToNet' of Module 'Net'"));
    }
}

void SetPacketSink(PacketSink sink) { g_sink = std::move(sink); }

} // namespace Net
