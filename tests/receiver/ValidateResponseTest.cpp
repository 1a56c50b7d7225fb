// Reply validation, one table per reply type: the definition, the head's
// reply type, what was received; then what was decoded (and reported), what
// is left of the received text, how many commands remain, and what went to
// the receiver next. Every row that queues no further reply-expecting command
// is also replayed cut at every byte position and one byte per tick: the
// outcome must not depend on how the bytes arrive.
#include "ReceiverFixture.h"

#include "support/EventPump.h"
#include "support/Pty.h"

namespace {

QString bytes(const char *s, int n) { return QString::fromLatin1(s, n); }
#define B(lit) bytes(lit, int(sizeof(lit) - 1))

const QString Next = QStringLiteral("NEXT\r\n");
using Queued = QList<QPair<QString, QString>>; // text, reply type

// 160 bins of a spectrum reply.
QString bins() { return QString(160, QLatin1Char('A')).replace(0, 4, B("\0\x7F\x80\xFF")); }

struct Case {
    const char *name;
    int receiver;
    std::function<void(RadioDef &)> edit;
    int selectedMode;
    QString headType;
    Queued queued; // behind the head
    QString received;
    QStringList events;
    QString left;
    int countAfter;
    QString written;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

struct Outcome {
    QStringList events;
    QString left;
    int count;
    QString written;
    bool operator==(const Outcome &) const = default;
};

void PrintTo(const Outcome &o, std::ostream *os)
{
    *os << "{events " << o.events.join(QLatin1Char('|')).toStdString() << ", left " << o.left.toLatin1().toHex(' ').toStdString() << ", count " << o.count
        << ", written " << o.written.toLatin1().toHex(' ').toStdString() << "}";
}

class Validate : public ReceiverFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        ASSERT_TRUE(pty.isValid());
        const Case &c = GetParam();
        useReceiver(c.receiver, pty.slavePath());
        if (c.edit)
            c.edit(def());
        rx->RXComm().setCommPort(RxPort);
        ASSERT_TRUE(rx->RXComm().open());
    }

    // One run from a fresh ring: feed() delivers the received text.
    Outcome run(const std::function<void(const QString &)> &feed)
    {
        const Case &c = GetParam();
        CurF = 145.5;
        rx->setRadioOpModeIndex(c.selectedMode);
        rx->RXdataIN.clear();
        rx->CmdBufPtr = 0;
        rx->CmdsinBuf = 0;
        const auto put = [this](const QString &text, const QString &type, bool sent) {
            const int slot = rx->CmdsinBuf++;
            rx->CmdBuf[slot] = text;
            rx->CmdRespType[slot] = type;
            rx->CmdSent[slot] = sent;
        };
        put(QStringLiteral("Q\r\n"), c.headType, true);
        for (const auto &[text, type] : c.queued)
            put(text, type, false);
        takeEvents();
        pty.takeReceived();

        feed(c.received);
        rx->ValidateResponse(); // the next tick: nothing more may happen

        Outcome o{takeEvents(), rx->RXdataIN, rx->CmdsinBuf, {}};
        o.written = QString::fromLatin1(pty.takeAtLeast(c.written.size()));
        return o;
    }

    void tick(const QString &more)
    {
        rx->RXdataIN += more;
        rx->ValidateResponse();
    }

    Pty pty;
};

TEST_P(Validate, DecodesConsumesAndGoesOn)
{
    const Case &c = GetParam();
    const Outcome expected{c.events, c.left, c.countAfter, c.written};
    EXPECT_EQ(run([this](const QString &in) { tick(in); }), expected);

    bool replay = true;
    for (const auto &q : c.queued)
        replay = replay && q.second.isEmpty();
    if (!replay)
        return; // a command sent meanwhile would rightly change what follows
    for (int cut = 0; cut <= c.received.size(); ++cut)
        ASSERT_EQ(run([&](const QString &in) {
                      tick(in.left(cut));
                      tick(in.mid(cut));
                  }),
                  expected)
            << "cut at " << cut;
    EXPECT_EQ(run([&](const QString &in) {
                  for (QChar ch : in)
                      tick(ch);
              }),
              expected)
        << "one byte per tick";
}

const auto name = [](const auto &info) { return std::string(info.param.name); };
const Queued next{{Next, QString()}};

INSTANTIATE_TEST_SUITE_P(
    Levels, Validate,
    ::testing::Values(
        // 128 of 0..255 is 50.196: slider 50.
        Case{"SquelchValue", AsciiReceiver, {}, 0, "SQL", next, B("\0\xFFSQ128\r\n"), {"squelch:50"}, "\r\n", 0, Next},
        Case{"SquelchWithoutFilter", AsciiReceiver, [](RadioDef &r) { r.SQLQueryFilterLen = 0; }, 0, "SQL", next, "SQ128\r\n", {}, "\r\n", 0, Next},
        Case{"SquelchIncomplete", AsciiReceiver, {}, 0, "SQL", next, "SQ12", {}, "SQ12", 2, ""},
        Case{"SquelchBeyondRangeClamped", AsciiReceiver, {}, 0, "SQL", next, "SQ300", {"squelch:100"}, "", 0, Next},
        // A definition the reply cannot be read with: the reply goes once,
        // reported, and the next command still goes out.
        Case{"SquelchRangeEmpty", AsciiReceiver, [](RadioDef &r) { r.SQLMaxValue = r.SQLMinValue; }, 0, "SQL", next, "SQ128", {"status:5"}, "", 0, Next},
        Case{"SquelchFilterOutsideReply", AsciiReceiver, [](RadioDef &r) { r.SQLQueryFilterLen = 4; }, 0, "SQL", next, "SQ1280", {"status:5"}, "0", 0,
             Next},
        Case{"VolumeValue", AsciiReceiver, {}, 0, "Vol", next, "AG064", {"volume:25"}, "", 0, Next},
        Case{"SquelchAcknowledged", AsciiReceiver, [](RadioDef &r) { r.SQLSetAutoResponseString = QStringLiteral("OK"); }, 0, "SQLAR", next, "xxOKyy", {},
             "yy", 0, Next}),
    name);

INSTANTIATE_TEST_SUITE_P(
    Attenuator, Validate,
    ::testing::Values(
        Case{"Step", AsciiReceiver, {}, 0, "Att", next, "AT2\r\n", {"attenuator:2"}, "\r\n", 0, Next},
        // Two steps answer alike: the reply is taken, the list left alone.
        Case{"SharedReply", AsciiReceiver, [](RadioDef &r) { r.AttVal[2].QueryResponse = QStringLiteral("AT1"); }, 0, "Att", next, "AT1", {}, "", 0, Next},
        // One reply frees one slot: the second query waits for its own.
        Case{"OneReplyOneSlot", AsciiReceiver, {}, 0, "Att", {{"AT\r\n", "Att"}}, "AT0AT1", {"attenuator:0"}, "", 1, "AT\r\n"},
        Case{"BinaryStep", BinaryReceiver, {}, 0, "Att", next, B("\xFE\xFE\xE0\xA4\x11\x20\xFD"), {"attenuator:2"}, "", 0, Next}),
    name);

INSTANTIATE_TEST_SUITE_P(
    Frequency, Validate,
    ::testing::Values(
        Case{"Decimal", AsciiReceiver, {}, 0, "Freq", next, "RF0145500000\r\n", {"freq:145.5"}, "\r\n", 0, Next},
        // Two characters of a garbled reply go; the slot keeps waiting.
        Case{"Garbled", AsciiReceiver, {}, 0, "Freq", next, "RF01455X0000\r\n", {}, "01455X0000\r\n", 2, ""},
        Case{"AfterFragment", AsciiReceiver, {}, 0, "Freq", next, "RF0014\r\nRF0145500000\r\n", {"freq:145.5"}, "\r\n", 0, Next},
        Case{"WithDot", AsciiReceiver,
             [](RadioDef &r) {
                 r.FreqQueryResponse = QStringLiteral("RFxxxxxxxxxxx");
                 r.FreqQueryFilterLen = 11;
                 r.FreqQueryFilterHexDecode = QStringLiteral("REMOVE_DOT");
                 r.FreqMultiplier = 1;
             },
             0, "Freq", next, "RF0145.500000", {"freq:145.5"}, "", 0, Next},
        // A newer frequency waits in the ring: the read-back is stale.
        Case{"SetWaiting", AsciiReceiver, {}, 0, "Freq", {{"RF0150000000\r\n", ""}}, "RF0145500000", {}, "", 0, "RF0150000000\r\n"},
        Case{"NoUnit", AsciiReceiver, [](RadioDef &r) { r.FreqMultiplier = 0; }, 0, "Freq", next, "RF0145500000", {"status:5"}, "", 0, Next},
        Case{"FilterStartZero", AsciiReceiver, [](RadioDef &r) { r.FreqQueryFilterStartChar = 0; }, 0, "Freq", next, "RF0145500000", {"status:5"}, "", 0,
             Next},
        Case{"PackedBcd", BinaryReceiver, {}, 0, "Freq", next, B("\xFE\xFE\xE0\xA4\x03\0\0\x50\x45\x01\xFD"), {"freq:145.5"}, "", 0, Next},
        Case{"PackedBcdAfterExtraFramingByte", BinaryReceiver, {}, 0, "Freq", next, B("\xFE\xFE\xFE\xE0\xA4\x03\0\0\x50\x45\x01\xFD"), {"freq:145.5"},
             "", 0, Next},
        // Nibbles that are no decimal digit: never 0 MHz, never shifted digits.
        Case{"PackedBcdAllOnes", BinaryReceiver, {}, 0, "Freq", next, B("\xFE\xFE\xE0\xA4\x03\xFF\xFF\xFF\xFF\xFF\xFD"), {},
             B("\xE0\xA4\x03\xFF\xFF\xFF\xFF\xFF\xFD"), 2, ""},
        Case{"PackedBcdByteAA", BinaryReceiver, {}, 0, "Freq", next, B("\xFE\xFE\xE0\xA4\x03\0\xAA\x50\x45\x01\xFD"), {},
             B("\xE0\xA4\x03\0\xAA\x50\x45\x01\xFD"), 2, ""},
        Case{"PackedBcdSetWaiting", BinaryReceiver, {}, 0, "Freq", {{B("\xFE\xFE\xA4\xE0\0\0\0\0\x50\x01\xFD"), ""}},
             B("\xFE\xFE\xE0\xA4\x03\0\0\x50\x45\x01\xFD"), {}, "", 0, B("\xFE\xFE\xA4\xE0\0\0\0\0\x50\x01\xFD")},
        Case{"AcknowledgedSetWaiting", BinaryReceiver, {}, 0, "Freq", {{B("\xFE\xFE\xA4\xE0\0\0\0\0\x50\x01\xFD"), "FreqAR"}},
             B("\xFE\xFE\xE0\xA4\x03\0\0\x50\x45\x01\xFD"), {}, "", 1, B("\xFE\xFE\xA4\xE0\0\0\0\0\x50\x01\xFD")}),
    name);

INSTANTIATE_TEST_SUITE_P(
    Status, Validate,
    ::testing::Values(
        // Each answered status query initialises the receiver again.
        Case{"Text", AsciiReceiver, {}, 0, "Status", next, "ID000100\r\n", {"info:WBR-100 / 000100"}, "\r\n", 0, "LC1\r\nAI0\r\n" + Next},
        Case{"Hex", BinaryReceiver, {}, 0, "Status", next, B("\xFE\xFE\xE0\xA4\x19\0\xA4\x26\xFD"), {"info:BRX-2 /  &&hA4 &&h26"}, "", 0,
             B("\xFE\xFE\xA4\xE0\x7F\x01\xFD\xFE\xFE\xA4\xE0\x1A\x05\0\xFD") + Next}),
    name);

INSTANTIATE_TEST_SUITE_P(
    Mode, Validate,
    ::testing::Values(
        Case{"AsSelected", AsciiReceiver, {}, 0, "Mode", next, "MD0", {}, "", 0, Next},
        // FM 15k selected, AM reported: AM with the same bandwidth (AM 15k).
        Case{"KeepsBandwidth", AsciiReceiver, {}, 0, "Mode", next, "MD1", {"mode:3"}, "", 0, Next},
        // USB selected, AM reported: no AM of that bandwidth, the last AM.
        Case{"LastOfThatMode", AsciiReceiver, {}, 4, "Mode", next, "MD1", {"mode:3"}, "", 0, Next},
        Case{"NoSelection", AsciiReceiver, {}, -1, "Mode", next, "MD2", {"mode:4"}, "", 0, Next},
        Case{"Unknown", AsciiReceiver, [](RadioDef &r) { r.RadioMode[7].Name.clear(); }, 0, "Mode", next, "MD5", {"status:17", "mode:-1"}, "", 0, Next},
        Case{"NotDescribed", AsciiReceiver, [](RadioDef &r) { r.ModeVal[0].QueryResponse.clear(); }, 0, "Mode", next, "MD0", {}, "MD0", 0, Next},
        Case{"OneReplyOneSlot", AsciiReceiver, {}, 0, "Mode", {{"MD\r\n", "Mode"}}, "MD0MD1", {}, "", 1, "MD\r\n"},
        Case{"Binary", BinaryReceiver, {}, 0, "Mode", next, B("\xFE\xFE\xE0\xA4\x04\x02\xFD"), {"mode:4"}, "", 0, Next}),
    name);

INSTANTIATE_TEST_SUITE_P(
    Bandwidth, Validate,
    ::testing::Values(
        Case{"AsSelected", AsciiReceiver, {}, 0, "BW", next, "BW2", {}, "", 0, Next},
        // FM 15k selected, 30 kHz reported: FM 30k.
        Case{"FollowsMode", AsciiReceiver, {}, 0, "BW", next, "BW3", {"mode:1"}, "", 0, Next},
        Case{"NoSuchMode", AsciiReceiver, {}, 4, "BW", next, "BW4", {"status:17"}, "", 0, Next}),
    name);

const auto spectrum = [](RadioDef &r) { r.FFTQueryResponseDecodeHandler = QStringLiteral("FFT_AR2300"); };

INSTANTIATE_TEST_SUITE_P(
    Spectrum, Validate,
    ::testing::Values(
        Case{"Whole", AsciiReceiver, spectrum, 0, "FFT_AR2300", next, "FD 00" + bins() + "\r", {"spectrum:145,146,160," + bins()}, "", 0, Next},
        Case{"FollowedByMore", AsciiReceiver, spectrum, 0, "FFT_AR2300", next, "zzFD 00" + bins() + "\rAB", {"spectrum:145,146,160," + bins()}, "AB", 0,
             Next},
        // Found late in a full buffer: the rest has not come yet.
        Case{"StartedLate", AsciiReceiver, spectrum, 0, "FFT_AR2300", next, QString(40, u'z') + "FD 00" + bins().left(150), {},
             QString(40, u'z') + "FD 00" + bins().left(150), 2, ""},
        Case{"UnknownDecoder", AsciiReceiver, spectrum, 0, "FFT_OTHER", next, "FD 00" + bins() + "\r", {}, "FD 00" + bins() + "\r", 2, ""}),
    name);

// ---------------------------------------------------------------- the channel in channel operation

// A frequency read back in channel operation, against the shown channel:
// the channel is sent again (status 12) only when its own commands would
// tune the receiver and the DF fine tune elsewhere. The receiver's port is
// closed: what would be sent waits in the ring.
struct ChannelCase {
    const char *name;
    const char *channel;
    bool fineTune;
    int fineTuneNow;
    const char *reply;
    QStringList queued;
    QStringList status;
    double tunedTo; // CurF after the reply
};

void PrintTo(const ChannelCase &c, std::ostream *os) { *os << c.name; }

class ChannelReadBack : public ReceiverFixture, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelReadBack, SendsTheChannelAgainOnlyWhenItCanComeCloser)
{
    const ChannelCase &c = GetParam();
    RadioOn = true;
    CurRX = AsciiReceiver;
    def().VYRFTOn = c.fineTune;
    rx->Values.FineTuneNow = c.fineTuneNow;
    rx->setChannelMode(true);
    rx->setMemoryChannel(0, 5);
    MemBank()[0].Channel[5] = QString::fromLatin1(c.channel);
    rx->CmdBuf[0] = QStringLiteral("RF\r\n");
    rx->CmdRespType[0] = QStringLiteral("Freq");
    rx->CmdSent[0] = true;
    rx->CmdsinBuf = 1;
    rx->RXdataIN = QString::fromLatin1(c.reply) + QStringLiteral("\r\n");
    rx->ValidateResponse();
    EXPECT_EQ(queued(), c.queued);
    EXPECT_EQ(takeStatus(), c.status);
    EXPECT_NEAR(CurF, c.tunedTo, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Receiver, ChannelReadBack,
    ::testing::Values(
        ChannelCase{"AsStored", "0145.5000000", false, 100, "RF0145500000", {}, {}, 145.5},
        ChannelCase{"ElsewhereSentAgain", "0145.5000000", false, 100, "RF0145600000", {"RF0145500000|"}, {"status:12"}, 145.5},
        // Typed by hand with fewer decimals: the same frequency.
        ChannelCase{"ShortText", "145.5       ", false, 100, "RF0145500000", {}, {}, 145.5},
        // 0.3 Hz beyond the receiver's 1 Hz: as near as it comes.
        ChannelCase{"BeyondTheReceiversHertz", "0145.5123457", false, 100, "RF0145512346", {}, {}, 145.512346},
        // With fine tune 446.00625 is 446.01 and -3.7 kHz: 446.0063.
        ChannelCase{"BeyondTheFineTunes100Hz", "0446.0062500", true, 63, "RF0446010000", {}, {}, 446.0063},
        ChannelCase{"FineTuneNotYetFollowed", "0446.0062500", true, 100, "RF0446010000", {"RF0446010000|"}, {"status:12"}, 446.00625},
        ChannelCase{"OnTheFineTunesGrid", "0145.5125000", true, 125, "RF0145510000", {}, {}, 145.5125}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
