// Fuzzes the DF link's line assembly and classification: arbitrary bytes in
// arbitrary reads, under every firmware class, with tracing on or off and
// with handlers that feed more bytes while they run.
//
// One link serves every input (set up once, its receive state reset around
// each input): building a link with its serial port for each input cost
// most of the time of a run. Whatever an input allocates is given back
// before it ends, so the fuzzer's leak check does not run after every
// input; the trace's time comes from a clock that does not ask the system.
#include "FuzzCheck.h"
#include "dflink/frmDFComm.h"
#include "net/Net.h"
#include "platform/Clock.h"
#include "settings/Globals.h"

#include <cstdint>

namespace {

// A completed line as the link hands it on: printable, trimmed, bounded.
void checkText(const QString &s, bool mayBeEmpty)
{
    check(mayBeEmpty || !s.isEmpty());
    check(s.size() <= frmDFComm::MaxLineLength);
    for (QChar c : s)
        check(c.unicode() >= 32 && c.unicode() <= 127);
}

struct Harness {
    platform::FakeClock clock;
    frmDFComm link;
    int bearing = 0;
    int bearingOk = 0;
    int nested = 0;

    Harness()
    {
        QObject::connect(&link, &frmDFComm::RcvdBearingMsg, [this](const QString &m) {
            checkText(m, false);
            check(m.size() == 16 && m.startsWith(QLatin1Char('B')));
            check(bearing == bearingOk);
            ++bearing;
        });
        QObject::connect(&link, &frmDFComm::RcvdBearingMsgOK, [this](const QString &m) {
            check(m.size() == 16);
            ++bearingOk;
        });
        QObject::connect(&link, &frmDFComm::RcvdStatusMsg, [](const QString &m) {
            checkText(m, false);
            check(m.size() >= 95);
        });
        QObject::connect(&link, &frmDFComm::RcvdModelMsg, [](const QString &m) {
            checkText(m, false);
            check(m.startsWith(QLatin1String("VYR-")));
        });
        QObject::connect(&link, &frmDFComm::RcvdAntBandMsg, [](const QString &m) { checkText(m, true); });
        QObject::connect(&link, &frmDFComm::RcvdOK, [](const QString &m) { check(m.startsWith(QLatin1String("OK"))); });
        QObject::connect(&link, &frmDFComm::RcvdAMsgOk, [this](const QString &m) {
            checkText(m, false);
            // Bytes that arrive while a handler runs.
            if (nested++ < 4)
                link.ReceiveBytes(QByteArray("A\rB", 3));
        });
        Net::SetPacketSink([](const QString &p) {
            check(p.startsWith(QLatin1Char('D')) && p.endsWith(QLatin1String("\r\n")));
            checkText(p.chopped(2), false);
        });
        clock.setRealYieldUs(0);
        platform::setClock(&clock);
    }

    void reset()
    {
        link.ResetReceive();
        bearing = bearingOk = nested = 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static Harness h;
    h.reset();

    static const qint32 revisions[] = {0x410203, 0x420000, 0x420100, 0x420300, 0x420301, 0x420308, 0x5A0000};
    MainState().m_lngVYR_Revision = revisions[data[0] % 7];
    const bool trace = data[0] & 0x80;
    const int chunk = 1 + data[1] % 64;
    data += 2;
    size -= 2;

    if (trace)
        SetTraceSink([](const QString &t) { check(t.endsWith(QLatin1String("\r\n"))); });
    else
        SetTraceSink(nullptr);

    for (size_t i = 0; i < size; i += size_t(chunk))
        h.link.ReceiveBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data) + i, qsizetype(std::min(size - i, size_t(chunk)))));
    check(h.link.LineBuffer().size() <= frmDFComm::MaxLineLength);
    check(h.bearing == h.bearingOk);
    h.reset();
    return 0;
}
