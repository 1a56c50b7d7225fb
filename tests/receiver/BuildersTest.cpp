// The set and query commands of the receiver settings, the coupling of the
// receiver mode with the DF processor's mode, and the spectrum request. The
// receiver's port stays closed, so every command waits in the ring where the
// test reads it.
#include "ReceiverFixture.h"

#include <functional>

namespace {

// Builds commands with receiver control on and the ASCII receiver selected. The port is never
// opened here, so every command stays in the ring and queued() reads it back.
class Builders : public ReceiverFixture {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        // Queueing is refused while RadioOn is false, as the Ring tests show, so it is set on. The
        // ASCII receiver is only the default: a table row or test may set CurRX to another.
        RadioOn = true;
        CurRX = AsciiReceiver;
    }
};

// One table row. change edits the receiver definition before call runs. queued lists the expected
// ring slots as text|reply type: an empty type marks a set that awaits no reply, and an empty text
// marks a slot that only listens. events lists the expected signals as name:value.
struct BuilderCase {
    const char *name;
    int receiver;
    std::function<void(RadioDef &)> change; // of the definition, first
    std::function<void(RXControl &)> call;
    QStringList queued;
    QStringList events;
};

// Lets gtest name a failing row by its name instead of printing the row's fields.
void PrintTo(const BuilderCase &c, std::ostream *os) { *os << c.name; }

class BuilderTable : public Builders, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(BuilderTable, QueuesTheReceiversCommand)
{
    // The order is receiver first, definition change next, builder call last, so the change is
    // already in place when the builder reads the definition.
    const BuilderCase &c = GetParam();
    CurRX = c.receiver;
    if (c.change)
        c.change(def());
    c.call(*rx);
    EXPECT_EQ(queued(), c.queued);
    EXPECT_EQ(takeEvents(), c.events);
}

// A definition field holding this single NUL character counts as not configured. Each row that
// sets a field to it expects the matching command to be left out of the ring.
const auto absent = QString(QChar(u'\0'));

// Each row's name becomes its test name, so names must stay unique and valid as identifiers.
// Worked numbers in the expected texts: squelch 40 gives 102 and volume 100 gives 255, which fits
// a 0..255 range. Frequency 145.5 becomes the ten digits 0145500000.
INSTANTIATE_TEST_SUITE_P(
    Receiver, BuilderTable,
    ::testing::Values(
        // Squelch and volume: 0..100 scaled to the receiver's range.
        BuilderCase{"SquelchSet", AsciiReceiver, {}, [](RXControl &r) { r.SQLCmd(40, true); }, {"SQ102|"}, {}},
        BuilderCase{"SquelchQuery", AsciiReceiver, {}, [](RXControl &r) { r.SQLCmd(40, false); }, {"SQ|SQL"}, {}},
        BuilderCase{"VolumeSetFull", AsciiReceiver, {}, [](RXControl &r) { r.VolCmd(100, true); }, {"AG255|"}, {}},
        BuilderCase{"VolumeQuery", AsciiReceiver, {}, [](RXControl &r) { r.VolCmd(0, false); }, {"AG|Vol"}, {}},
        BuilderCase{"SquelchSetPackedBcdAcknowledged", BinaryReceiver, {}, [](RXControl &r) { r.SQLCmd(40, true); },
                    {"FEFEA4E014030102|SQLAR"}, {}},
        BuilderCase{"SquelchQueryWithoutQueryListens", AsciiReceiver, [](RadioDef &d) { d.SQLQueryString = absent; },
                    [](RXControl &r) { r.SQLCmd(0, false); }, {"|SQL"}, {}},
        BuilderCase{"SquelchWithoutQueryReplyAsksNothing", AsciiReceiver, [](RadioDef &d) { d.SQLQueryResponse = absent; },
                    [](RXControl &r) { r.SQLCmd(0, false); }, {}, {}},
        BuilderCase{"NoSquelchControlNoCommands", AsciiReceiver, [](RadioDef &d) { d.SQLSetString = absent; },
                    [](RXControl &r) {
                        // With the set string absent, neither the set nor the query queues
                        // anything.
                        r.SQLCmd(50, true);
                        r.SQLCmd(50, false);
                    },
                    {}, {}},
        // Frequency.
        BuilderCase{"FrequencySet", AsciiReceiver, {}, [](RXControl &r) { r.FreqCmd(145.5, true); }, {"RF0145500000|"}, {}},
        BuilderCase{"FrequencySetPackedBcdAcknowledged", BinaryReceiver, {}, [](RXControl &r) { r.FreqCmd(145.5, true); },
                    {"FEFEA4E0000000504501|FreqAR"}, {}},
        BuilderCase{"FrequencyQuery", AsciiReceiver, {}, [](RXControl &r) { r.FreqCmd(0, false); }, {"RF|Freq"}, {}},
        BuilderCase{"FrequencyOutsideTheBandsRefused", AsciiReceiver, {}, [](RXControl &r) { r.FreqCmd(3000.5, true); }, {},
                    {"status:20"}},
        BuilderCase{"FrequencyWithoutMultiplierRefused", AsciiReceiver, [](RadioDef &d) { d.FreqMultiplier = 0; },
                    [](RXControl &r) { r.FreqCmd(145.5, true); }, {}, {"status:4"}},
        BuilderCase{"FrequencyTemplateWithoutPlaceRefused", AsciiReceiver, [](RadioDef &d) { d.FreqSetString = QStringLiteral("RFfff"); },
                    [](RXControl &r) { r.FreqCmd(145.5, true); }, {}, {"status:4"}},
        // Attenuator.
        BuilderCase{"AttenuatorSetAndQuery", AsciiReceiver, {},
                    [](RXControl &r) {
                        // The set gives AT2 with no reply type; the query gives AT, awaiting an
                        // Att reply.
                        r.AttCmd(2, true);
                        r.AttCmd(2, false);
                    },
                    {"AT2|", "AT|Att"}, {}},
        BuilderCase{"AttenuatorPackedAcknowledged", BinaryReceiver, {}, [](RXControl &r) { r.AttCmd(1, true); }, {"FEFEA4E01110|AttAR"}, {}},
        BuilderCase{"AttenuatorWithoutQueryListens", AsciiReceiver, [](RadioDef &d) { d.AttVal[1].QueryString = absent; },
                    [](RXControl &r) { r.AttCmd(1, false); }, {"|Att"}, {}},
        BuilderCase{"AttenuatorBeyondTheTable", AsciiReceiver, {}, [](RXControl &r) { r.AttCmd(10, true); }, {}, {}},
        // Receiver mode: mode row 2 "AM 6k" = ModeVal 1, BWVal 1.
        BuilderCase{"ModeSetAndQuery", AsciiReceiver, {},
                    [](RXControl &r) {
                        // Mode row 2 maps to both a mode value and a bandwidth value. So a set
                        // queues MD1 and BW1, and a query queues both queries.
                        r.OpModeCmd(2, true);
                        r.OpModeCmd(2, false);
                    },
                    {"MD1|", "BW1|", "MD|Mode", "BW|BW"}, {}},
        BuilderCase{"ModeWithFrequencyMacro", AsciiReceiver, [](RadioDef &d) { d.ModeVal[1].SetString = QStringLiteral("MD1#FreqData#"); },
                    [](RXControl &r) {
                        // #FreqData# is replaced by the current frequency in the same ten-digit
                        // form as FrequencySet: 7.1 gives 0007100000.
                        CurF = 7.1;
                        r.OpModeCmd(2, true);
                    },
                    {"MD10007100000|", "BW1|"}, {}},
        BuilderCase{"ModeWithoutBandwidthsSendsNothing", AsciiReceiver, [](RadioDef &d) { d.BWVal[0].SetString = absent; },
                    [](RXControl &r) {
                        // With BWVal 0's set string absent, neither the set nor the query for row
                        // 2 queues anything.
                        r.OpModeCmd(2, true);
                        r.OpModeCmd(2, false);
                    },
                    {}, {}},
        BuilderCase{"ModeRowNamingNoModeRow", AsciiReceiver, [](RadioDef &d) { d.RadioMode[2].Mode = 12; },
                    [](RXControl &r) { r.OpModeCmd(2, true); }, {}, {}},
        BuilderCase{"NoModeSelected", AsciiReceiver, {}, [](RXControl &r) { r.OpModeCmd(-1, true); }, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A refused frequency sets AntRangeCheckHold, and the next accepted one clears it. 5000 lies
// outside the bands, like the 3000.5 row that is refused with status 20.
TEST_F(Builders, AFrequencyRefusedHoldsTheAntennaCheckUntilOneIsTaken)
{
    rx->FreqCmd(5000, true);
    EXPECT_TRUE(rx->AntRangeCheckHold);
    rx->FreqCmd(145.5, true);
    EXPECT_FALSE(rx->AntRangeCheckHold);
}

// ---------------------------------------------------------------- mode coupling

class Coupling : public Builders {
protected:
    void SetUp() override
    {
        Builders::SetUp();
        // These are five DF modes, indexed 0..4, and the coupling signals carry these indices. So
        // dfmode:1 is FM/Medium and dfmode:2 is AM/Medium.
        rx->Values.OpModeEntries = {"FM/Fast", "FM/Medium", "AM/Medium", "SSB/Medium", "SSB/Slow"};
        rx->Values.OpModeIndex = 0;
        rx->Values.BandwidthIndex = 2; // 30 kHz
        // The three coupling signals go into the same event list as the status events, as dfmode:,
        // bandwidth: and rxmode: entries.
        recorder.record(rx.get(), &RXControl::dfOpModeSelected, QStringLiteral("dfmode"));
        recorder.record(rx.get(), &RXControl::dfBandwidthSelected, QStringLiteral("bandwidth"));
        recorder.record(rx.get(), &RXControl::receiverModeSelected, QStringLiteral("rxmode"));
        // A nonzero IF signal interface is needed for the receiver mode to follow the DF mode, as
        // NoReceiverModeFollowsWithoutReceiverControlOrIfInterface shows.
        IFSignalInterface = 1;
    }
};

TEST_F(Coupling, TheDfProcessorFollowsTheReceiverMode)
{
    rx->SetVYRModefromRadioMode(0); // "FM 15k": FM/Medium, 15 kHz
    // FM/Medium is entry 1 and 15 kHz is bandwidth index 1, which replaces the 30 kHz set in
    // SetUp.
    EXPECT_EQ(takeEvents(), (QStringList{"dfmode:1", "bandwidth:1"}));
    // In step now: nothing more.
    rx->SetVYRModefromRadioMode(0);
    EXPECT_EQ(takeEvents(), QStringList());
}

TEST_F(Coupling, AModeWithoutCounterpartIsAdvisedOnce)
{
    def().RadioMode[0].VYRName = QStringLiteral("FM/Unknown");
    def().RadioMode[0].VYRIF = 200; // option 3 is disabled in the main settings
    // Two calls with a mode that has no DF counterpart give a single status 18. BWAdvisoryShown is
    // what keeps the second call silent.
    rx->SetVYRModefromRadioMode(0);
    rx->SetVYRModefromRadioMode(0);
    EXPECT_EQ(takeEvents(), QStringList{"status:18"});
    EXPECT_TRUE(rx->BWAdvisoryShown);
    // A match clears it: the next miss is advised again.
    rx->SetVYRModefromRadioMode(2); // "AM 6k": AM/Medium, 15 kHz
    EXPECT_EQ(takeEvents(), (QStringList{"dfmode:2", "bandwidth:1"}));
    EXPECT_FALSE(rx->BWAdvisoryShown);
    rx->SetVYRModefromRadioMode(0);
    EXPECT_EQ(takeEvents(), QStringList{"status:18"});
}

TEST_F(Coupling, TheReceiverModeFollowsTheDfProcessor)
{
    rx->Values.OpModeIndex = 4;     // SSB/Slow
    rx->Values.BandwidthIndex = 1;  // 15 kHz
    rx->Values.RadioOpModeIndex = 0; // FM 15k
    // SSB/Slow at 15 kHz selects receiver mode row 5. A second call in the same state emits
    // nothing.
    rx->SetRadioModefromVYRMode();
    EXPECT_EQ(takeEvents(), QStringList{"rxmode:5"}); // LSB
    rx->SetRadioModefromVYRMode();
    EXPECT_EQ(takeEvents(), QStringList());

    rx->Values.OpModeIndex = 0; // FM/Fast: no receiver mode goes with it
    rx->SetRadioModefromVYRMode();
    rx->SetRadioModefromVYRMode();
    // Two calls with no matching receiver mode give one advice.
    EXPECT_EQ(takeEvents(), QStringList{"status:18"});
}

TEST_F(Coupling, NoReceiverModeFollowsWithoutReceiverControlOrIfInterface)
{
    rx->Values.OpModeIndex = 4;
    rx->Values.BandwidthIndex = 1;
    // Each guard is tried alone: first receiver control off, then IF interface 0 with control back
    // on. Neither call emits anything.
    RadioOn = false;
    rx->SetRadioModefromVYRMode();
    RadioOn = true;
    IFSignalInterface = 0;
    rx->SetRadioModefromVYRMode();
    EXPECT_EQ(takeEvents(), QStringList());
}

TEST_F(Coupling, SelectedBandwidthIsTheNumberOnTheSelectedOption)
{
    // The number is read from the selected caption. Index 2 gives 30, no selection (-1) gives 0,
    // and the caption 12.5 gives 12, with the fraction dropped.
    EXPECT_EQ(rx->SelectedVYRBandwidth(), 30);
    rx->Values.BandwidthIndex = -1;
    EXPECT_EQ(rx->SelectedVYRBandwidth(), 0);
    rx->Values.BandwidthCaptions = {"6", "12.5", "30", "200"};
    rx->Values.BandwidthIndex = 1;
    EXPECT_EQ(rx->SelectedVYRBandwidth(), 12);
}

// ---------------------------------------------------------------- spectrum

class Spectrum : public Builders {
protected:
    void SetUp() override
    {
        Builders::SetUp();
        // In the expected span text, slider 50 with span limits 1 and 10 gives 5.5. It is written
        // into the ten f places as 0005500000.
        def().FFTautoQueryEnabled = true;
        def().FFTQueryResponseDecodeHandler = QString::fromLatin1(RXControl::SpectrumDecoder);
        def().FFTQueryString = QStringLiteral("FQ");
        def().FFTSpanFreqSetString = QStringLiteral("SPffffffffff");
        def().FFTSpanFreqMin = 1;
        def().FFTSpanFreqMax = 10;
        rx->setFFTspanSlider(50);
    }
};

TEST_F(Spectrum, SpanThenQueryWhenNothingElseWaits)
{
    // The span set goes first, then the query awaiting the decoder's reply type.
    rx->QuerySpectrum();
    EXPECT_EQ(queued(), (QStringList{"SP0005500000|", "FQ|FFT_AR2300"}));
    rx->QuerySpectrum(); // the ring is not empty
    EXPECT_EQ(queued().size(), 2);
}

TEST_F(Spectrum, UnconfiguredCommandsAreSkipped)
{
    // With no span string, only the query is queued. FlushRing then empties the ring so the next
    // call is not held back by that waiting query.
    def().FFTSpanFreqSetString = QString(QChar(u'\0'));
    rx->QuerySpectrum();
    EXPECT_EQ(queued(), QStringList{"FQ|FFT_AR2300"});
    rx->FlushRing();
    // With the query string absent as well, nothing is queued and no status is raised.
    def().FFTQueryString = QString(QChar(u'\0'));
    rx->QuerySpectrum();
    EXPECT_EQ(queued(), QStringList());
    EXPECT_EQ(takeEvents(), QStringList());
}

TEST_F(Spectrum, AnUnknownDecoderIsRefusedOnce)
{
    // Five calls give a single status 4: the unknown decoder is reported once and nothing is
    // queued.
    def().FFTQueryResponseDecodeHandler = QStringLiteral("NONE");
    for (int tick = 0; tick < 5; ++tick)
        rx->QuerySpectrum();
    EXPECT_EQ(queued(), QStringList());
    EXPECT_EQ(takeEvents(), QStringList{"status:4"});
}

TEST_F(Spectrum, NotInPassThroughNorWithoutTheQueryEnabled)
{
    // Pass-through mode is set only around the first call. The second call has the auto-query
    // disabled. Neither call queues anything.
    PassThruMode = true;
    rx->QuerySpectrum();
    PassThruMode = false;
    def().FFTautoQueryEnabled = false;
    rx->QuerySpectrum();
    EXPECT_EQ(queued(), QStringList());
}

} // namespace
