// The current frequency: the DF fine tune, steps across band edges and
// gaps, the step list fitted to a frequency, typed frequencies and the DF
// antenna band. The receiver's port stays closed: what would be sent waits
// in the ring.
#include "ReceiverFixture.h"

#include "settings/VbRules.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {

class Tuning : public ReceiverFixture {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        RadioOn = true;
        CurRX = AsciiReceiver;
        recorder.record(rx.get(), &RXControl::frequencyShown, QStringLiteral("shown"));
        recorder.record(rx.get(), &RXControl::tuneIncSelected, QStringLiteral("step"));
        recorder.record(rx.get(), &RXControl::antennaBandSelected, QStringLiteral("antenna"));
    }

    // The row of the shipped WBR-100 step list with this step.
    static int row(const char *step)
    {
        for (int r = 0; r < 20; ++r)
            if (vb::Val(Radio()[AsciiReceiver].TuneInc[r]) == vb::Val(QString::fromLatin1(step)))
                return r;
        return -1;
    }

    void tuneTo(double mhz, const char *step)
    {
        CurF = mhz;
        rx->Values.TuneIncIndex = row(step);
    }

    void fineTuneOn()
    {
        def().VYRFTOn = true;
        def().FTInvBandCount = 1;
        def().FTInvBand[0] = {400.0, 470.0};
    }
};

// ---------------------------------------------------------------- fine tune

TEST_F(Tuning, FineTuneSplitsTheFrequencyAtTenKilohertz)
{
    fineTuneOn();
    const struct {
        double mhz, coarse;
        int ft;
    } cases[] = {
        {145.1249, 145.12, 149}, {145.1250, 145.12, 150}, {145.1251, 145.13, 51},
        {145.1234, 145.12, 134}, {433.1234, 433.12, 66}, // inside the mirrored band
        {145.12, 145.12, 100},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(rx->CoarseFreq(c.mhz), c.coarse) << c.mhz;
        EXPECT_EQ(rx->FTValue(c.mhz), c.ft) << c.mhz;
    }
    // The DF processor's offset of 134 read back onto a coarse frequency.
    rx->Values.FineTuneNow = 134;
    EXPECT_NEAR(rx->FineTunedFreq(145.12), 145.1234, 1e-9);
    EXPECT_NEAR(rx->FineTunedFreq(433.13), 433.1266, 1e-9);
    // A step within the 10 kHz changes nothing on the receiver.
    CurF = 145.1210;
    EXPECT_FALSE(rx->CoarseFreqChanged(145.1230));
    EXPECT_TRUE(rx->CoarseFreqChanged(145.1260));
}

TEST_F(Tuning, WithoutFineTuneTheReceiverTakesTheWholeFrequency)
{
    EXPECT_EQ(rx->CoarseFreq(145.1234), 145.1234);
    EXPECT_TRUE(rx->CoarseFreqChanged(CurF));
    EXPECT_EQ(rx->FTValue(145.1234), 100);
    fineTuneOn();
    RadioOn = false;
    EXPECT_EQ(rx->FTValue(145.1234), 100);
}

// ---------------------------------------------------------------- steps

struct StepCase {
    const char *name;
    double from;
    const char *step;
    bool up;
    double to;
    QStringList queued;
    QStringList status;
};

void PrintTo(const StepCase &c, std::ostream *os) { *os << c.name; }

class Steps : public Tuning, public ::testing::WithParamInterface<StepCase> {
protected:
    void SetUp() override
    {
        Tuning::SetUp();
        // Two bands with a gap between them.
        def().BandCount = 2;
        def().Band[0] = {100.0, 200.0};
        def().Band[1] = {300.0, 400.0};
    }
};

TEST_P(Steps, StepsOnTheGridAndAcrossEdgesAndGaps)
{
    const StepCase &c = GetParam();
    tuneTo(c.from, c.step);
    rx->VFOStep(c.up);
    EXPECT_DOUBLE_EQ(CurF, c.to);
    EXPECT_EQ(queued(), c.queued);
    EXPECT_EQ(takeStatus(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Receiver, Steps,
    ::testing::Values(StepCase{"Up", 145.5, "0.025", true, 145.525, {"RF0145525000|"}, {}},
                      StepCase{"OffGridUpFromTheNearestPoint", 145.51, "0.025", true, 145.525, {"RF0145525000|"}, {}},
                      StepCase{"Down", 145.5, "0.0125", false, 145.4875, {"RF0145487500|"}, {}},
                      StepCase{"UpToTheTopEdge", 399.9, "0.1", true, 400.0, {"RF0400000000|"}, {}},
                      StepCase{"BeyondTheTopRefused", 400.0, "0.1", true, 400.0, {}, {"status:20"}},
                      StepCase{"BelowTheBottomRefused", 100.0, "1", false, 100.0, {}, {"status:20"}},
                      StepCase{"UpIntoTheGapLandsOnTheNextBand", 199.9, "1", true, 300.0, {"RF0300000000|"}, {}},
                      StepCase{"DownIntoTheGapLandsOnTheBandBelow", 300.0, "1", false, 200.0, {"RF0200000000|"}, {}},
                      StepCase{"NoStepSelected", 145.5, "7", true, 145.5, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Every step size of the shipped receivers at every band edge: a step onto
// an edge on the step's grid lands on it exactly, and the step beyond it is
// refused at the outermost edges and crosses into the next band at the inner
// ones. What to expect is worked out in whole tenths of a hertz (the
// resolution of the settings files), where 300000000 x 10 Hz is 3000 MHz.
TEST_F(Tuning, StepsAtEveryBandEdgeOfTheShippedReceivers)
{
    const auto units = [](double mhz) { return qint64(std::llround(mhz * 1e7)); };
    int cases = 0;
    for (int n = 0; n < RadioCount && !Radio()[size_t(n)].Name.isEmpty(); ++n) {
        CurRX = n;
        const RadioDef &r = def();
        const int bands = r.BandCount;
        ASSERT_GT(bands, 0);
        const auto low = [&](int i) { return units(r.Band[size_t(i)].LowEdge); };
        const auto high = [&](int i) { return units(r.Band[size_t(i)].HighEdge); };
        for (int row = 0; row < int(r.TuneInc.size()); ++row) {
            if (!r.TuneInc[size_t(row)].contains(u'.'))
                continue;
            const qint64 step = units(vb::Val(r.TuneInc[size_t(row)]));
            // From `from` one step up or down: where it lands, or refused.
            const auto check = [&](const char *what, int band, qint64 from, bool up, std::optional<qint64> to) {
                SCOPED_TRACE(QStringLiteral("%1, step %2, band %3, %4 from %5")
                                 .arg(r.Name, r.TuneInc[size_t(row)].trimmed())
                                 .arg(band)
                                 .arg(QLatin1String(what))
                                 .arg(double(from) / 1e7, 0, 'f', 7)
                                 .toStdString());
                ++cases;
                rx->FlushRing();
                takeEvents();
                CurF = double(from) / 1e7;
                rx->Values.TuneIncIndex = row;
                rx->VFOStep(up);
                EXPECT_EQ(units(CurF), to.value_or(from));
                EXPECT_EQ(takeStatus(), to ? QStringList() : QStringList{"status:20"});
                EXPECT_EQ(queued().size(), to ? 1 : 0); // the receiver told, in range
            };
            for (int i = 0; i < bands; ++i) {
                // The top edge, and beyond it.
                const qint64 top = high(i), below = top / step * step;
                if (top % step == 0 && top - step >= low(i))
                    check("onto the top edge", i, top - step, true, top);
                if (below >= low(i)) {
                    std::optional<qint64> next;
                    if (i + 1 < bands)
                        next = std::max(below + step, low(i + 1));
                    check("beyond the top edge", i, below, true, next);
                }
                // The bottom edge, and beyond it.
                const qint64 bottom = low(i), above = (bottom + step - 1) / step * step;
                if (bottom % step == 0 && bottom + step <= high(i))
                    check("onto the bottom edge", i, bottom + step, false, bottom);
                if (above <= high(i)) {
                    std::optional<qint64> next;
                    if (i > 0)
                        next = std::min(above - step, high(i - 1));
                    check("beyond the bottom edge", i, above, false, next);
                }
            }
        }
    }
    EXPECT_GT(cases, 100);
}

TEST_F(Tuning, AStepOfNothingOrAReceiverWithoutBandsTakesNoStep)
{
    tuneTo(145.5, "0.025");
    def().TuneInc[size_t(row("0.025"))] = FixedText::Assign(QStringLiteral("0.0000000"), RadioDef::TuneIncWidth);
    rx->VFOStep(true);
    def().TuneInc[size_t(row("0.1"))] = FixedText::Cleared(RadioDef::TuneIncWidth);
    rx->Values.TuneIncIndex = row("1") - 1; // the cleared row
    rx->VFOStep(false);
    EXPECT_EQ(CurF, 145.5);
    EXPECT_EQ(takeEvents(), QStringList());

    rx->Values.TuneIncIndex = row("1");
    def().BandCount = 0;
    rx->VFOStep(true);
    EXPECT_EQ(CurF, 145.5);
    EXPECT_EQ(takeEvents(), QStringList{"status:20"});
    EXPECT_EQ(queued(), QStringList());
}

TEST_F(Tuning, ChannelOperationStepsTheDisplayButTellsTheReceiverNothing)
{
    tuneTo(145.5, "0.025");
    rx->setChannelMode(true);
    rx->VFOStep(true);
    EXPECT_DOUBLE_EQ(CurF, 145.525);
    EXPECT_EQ(takeEvents(), QStringList{"shown:145.5250"});
    EXPECT_EQ(queued(), QStringList());
}

TEST_F(Tuning, StepsWithinTheFineTuneLeaveTheReceiverAlone)
{
    fineTuneOn();
    tuneTo(145.121, "0.001");
    rx->VFOStep(true); // 145.122: the same 10 kHz
    EXPECT_EQ(queued(), QStringList());
    tuneTo(145.125, "0.001");
    rx->VFOStep(true); // 145.126 goes to 145.13
    EXPECT_EQ(queued(), QStringList{"RF0145130000|"});
}

// ---------------------------------------------------------------- step list

TEST_F(Tuning, TheStepListFollowsAFrequency)
{
    rx->Values.TuneIncIndex = row("0.0125");
    EXPECT_EQ(rx->AlignTuneInc(145.5), 145.5); // on the grid: kept
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_DOUBLE_EQ(rx->AlignTuneInc(145.51), 145.51); // off: the coarsest step that holds it
    EXPECT_EQ(takeEvents(), QStringList{QStringLiteral("step:%1").arg(row("0.01"))});
    // Nothing selected counts as off the grid: the frequency picks its step.
    rx->Values.TuneIncIndex = -1;
    EXPECT_EQ(rx->AlignTuneInc(144.0), 144.0);
    EXPECT_EQ(takeEvents(), QStringList{QStringLiteral("step:%1").arg(row("1"))});
    // Finer than every step: the first step's grid.
    EXPECT_NEAR(rx->AlignTuneInc(145.123456), 145.12346, 1e-9);
    EXPECT_EQ(takeEvents(), QStringList{"step:0"});
}

// ---------------------------------------------------------------- typed frequencies

TEST_F(Tuning, ATypedFrequencyInABandTunesAndIsReadBack)
{
    tuneTo(145.5, "0.0125");
    rx->SetFreqFromEntry(QStringLiteral(" 433.925 "));
    EXPECT_DOUBLE_EQ(CurF, 433.925);
    EXPECT_EQ(queued(), (QStringList{"RF0433925000|", "RF|Freq"}));
}

TEST_F(Tuning, BadTypedFrequenciesChangeNothing)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    tuneTo(145.5, "0.0125");
    for (const char *typed : {"", "abc", "145.5.5", "-145.5", "3000.5", "0", "145,5", "145.5MHz", "1e2"}) {
        rx->SetFreqFromEntry(QString::fromLatin1(typed));
        EXPECT_EQ(takeEvents(), QStringList{"status:8"}) << typed;
    }
    QLocale::setDefault(before);
    EXPECT_EQ(CurF, 145.5);
    EXPECT_EQ(queued(), QStringList());
}

TEST_F(Tuning, TheHzDisplayShowsTheFrequencyInUse)
{
    QStringList hz;
    bool ownTuning = false;
    QObject::connect(rx.get(), &RXControl::hzShown, [&](const QString &t) {
        hz << t;
        ownTuning = rx->FreqChanged;
    });
    rx->SetCurrentFreq(145.5);
    EXPECT_TRUE(ownTuning);
    EXPECT_FALSE(rx->FreqChanged);
    rx->SetFreqFromEntry(QStringLiteral("x"));
    EXPECT_EQ(hz, (QStringList{"0145500000", "0145500000"}));
}

// ---------------------------------------------------------------- DF antenna bands

TEST_F(Tuning, AntennaBandTexts)
{
    rx->Values.AntBandEntries = {"30.0-88.0 MHz", "-5-10", "145.5", "118-137", "1000-2000"};
    const struct {
        int index;
        double mhz;
        bool covered;
    } cases[] = {{0, 30.0, true}, {0, 88.0, true}, {0, 88.1, false}, {1, -2, true}, {2, 145.5, false}, {3, 120, true}, {-1, 50, false}, {9, 50, false}};
    for (const auto &c : cases)
        EXPECT_EQ(rx->FreqInAntBand(c.index, c.mhz), c.covered) << c.index << " " << c.mhz;
}

TEST_F(Tuning, TheAntennaBandFollowsTheFrequency)
{
    rx->Values.AntBandEntries = {"20-80", "80-200", "200-500"};
    rx->Values.AntBandIndex = 1;
    CurF = 145.5;
    rx->CheckAntennaRange();
    EXPECT_EQ(takeEvents(), QStringList());
    CurF = 433.92;
    rx->CheckAntennaRange();
    EXPECT_EQ(takeEvents(), QStringList{"antenna:2"});
    EXPECT_FALSE(rx->AntRangeCheckHold);
    CurF = 1296.0;
    rx->CheckAntennaRange();
    EXPECT_EQ(takeEvents(), QStringList{"status:19"});
    EXPECT_TRUE(rx->AntRangeCheckHold);
}

TEST_F(Tuning, InChannelOperationTheChannelsFrequencyIsChecked)
{
    rx->Values.AntBandEntries = {"20-80", "80-200"};
    rx->Values.AntBandIndex = 1;
    rx->setChannelMode(true);
    rx->setMemoryChannel(0, 5);
    CurF = 145.5;
    MemBank()[0].Channel[5] = QStringLiteral("0050.0000000");
    rx->CheckAntennaRange();
    EXPECT_EQ(takeEvents(), QStringList{"antenna:0"});
    // A blank channel has nothing to check.
    MemBank()[0].Channel[5] = FixedText::Assign(QString(), MemBankRec::ChannelWidth);
    rx->CheckAntennaRange();
    EXPECT_EQ(takeEvents(), QStringList());
}

} // namespace
