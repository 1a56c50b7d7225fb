// Fuzzes the reading of RTP audio packets that come back from the stream
// server: arbitrary datagrams. Whatever is taken as audio must be whole
// samples from inside the datagram, and must build back into a packet that
// reads the same.
#include "FuzzCheck.h"
#include "platform/RtpPacket.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto packet = rtp::ParseL16(datagram);
    if (!packet)
        return 0;
    check(packet->pcm.size() % 2 == 0);
    check(packet->pcm.size() + rtp::HeaderSize <= datagram.size());

    const int count = int(packet->pcm.size() / 2);
    const QByteArray rebuilt =
        rtp::BuildL16(packet->header, reinterpret_cast<const qint16 *>(packet->pcm.constData()), count);
    const auto again = rtp::ParseL16(rebuilt);
    check(again && again->pcm == packet->pcm && again->header.sequence == packet->header.sequence &&
          again->header.timestamp == packet->header.timestamp && again->header.ssrc == packet->header.ssrc &&
          again->header.payloadType == packet->header.payloadType && again->header.marker == packet->header.marker);
    return 0;
}
