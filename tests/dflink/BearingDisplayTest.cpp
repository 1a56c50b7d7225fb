#include "dflink/BearingDisplay.h"
#include "dflink/frmDFComm.h"
#include "dfsim/DfSimulator.h"

#include "net/Net.h"
#include "platform/AngularGauge.h"
#include "settings/Globals.h"
#include "settings/VbRules.h"
#include "settings/StatusLine.h"
#include "support/EventPump.h"
#include "support/Pty.h"
#include "support/RegistryValues.h"
#include "support/SimulatedProcessor.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <deque>
#include <numeric>

namespace {

using platform::AngularGauge;

// "B", the two components, kind, level, heading and a last character.
QString bearingLine(int c1, int c2, char kind = 'S', int level = 50, int heading = 999)
{
    return QStringLiteral("B%1%2%3%4%5Z")
        .arg(c1, 4, 10, QLatin1Char('0'))
        .arg(c2, 4, 10, QLatin1Char('0'))
        .arg(QLatin1Char(kind))
        .arg(level, 2, 10, QLatin1Char('0'))
        .arg(heading, 3, 10, QLatin1Char('0'));
}

QString lineFor(double degrees, double length) { return dfsim::DfSimulator::BearingLine(degrees, length); }

struct Windows {
    QLabel bearing, magnitude, voltage, atcBearing, atcMagnitude, atcVoltage, compassHead;
    QWidget compassOn;
    AngularGauge polar{AngularGauge::Kind::Polar360}, meter{AngularGauge::Kind::Meter180};
    AngularGauge atcPolar{AngularGauge::Kind::Polar360}, atcMeter{AngularGauge::Kind::Meter180};
    QWidget compassGroup, meterGroup;
    QRadioButton rel{&compassGroup}, absNum{&compassGroup}, absAll{&compassGroup};
    QRadioButton sMeter{&meterGroup}, tune{&meterGroup};
    bool normSpeed = false;
    QList<float> atcText, atcGauge;
    QList<int> sMeterValues;
    QList<double> loggedBearings;

    BearingDisplayView view()
    {
        BearingDisplayView v;
        v.main = {&bearing, &magnitude, &voltage, &polar, &meter};
        v.atc = {&atcBearing, &atcMagnitude, &atcVoltage, &atcPolar, &atcMeter};
        v.CompassHead = &compassHead;
        v.CompassOn = &compassOn;
        v.optCompass = {&rel, &absNum, &absAll};
        v.optMeterType = {&sMeter, &tune};
        v.m_blnNormBearingSpeed = &normSpeed;
        v.ShowATCBearingText = [this](float b) { atcText << b; };
        v.ShowATCBearingGauge = [this](float b) { atcGauge << b; };
        v.SMeterValue = [this](int s) { sMeterValues << s; };
        v.BearingValue = [this](double b) { loggedBearings << b; };
        return v;
    }
};

class BearingDisplayTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        Net::SetPacketSink([this](const QString &p) { packets << p; });
        Net::NetDecimationFactor = 1;
        Net::NetForwardCounter = 0;
        MainState().m_lngVYR_Revision = 0x420307;
        display = std::make_unique<BearingDisplay>(&link);
        display->setView(w.view());
        w.rel.setChecked(true);
        w.sMeter.setChecked(true);
    }
    void TearDown() override
    {
        display.reset();
        Net::SetPacketSink(nullptr);
        Net::NetDecimationFactor = 1;
        Net::NetForwardCounter = 0;
        TestEnv::TearDown();
    }
    void feed(const QString &line) { link.ReceiveBytes(line.toLatin1() + "\r"); }
    BearingResult result(float bearing, float magnitude, int kind = 0, int level = 0, int heading = 999)
    {
        BearingResult r;
        r.bearing = bearing;
        r.magnitude = magnitude;
        r.kind = kind;
        r.level = level;
        r.heading = heading;
        return r;
    }

    frmDFComm link;
    Windows w;
    std::unique_ptr<BearingDisplay> display;
    QStringList packets;
};

// ---------------------------------------------------------------- decoding

TEST(BearingDecodingTest, ComponentsGiveBearingAndMagnitude)
{
    struct Case {
        int c1, c2;
        float bearing, magnitude;
    };
    const Case cases[] = {
        {2048, 2048, 0, 0},        {2253, 2253, 45, 141.42f},  {2253, 1843, 135, 141.42f}, {1843, 1843, 225, 141.42f},
        {1843, 2253, 315, 141.42f}, {2458, 2048, 90, 200},     {1638, 2048, 270, 200},     {2048, 2458, 0, 200},
        {2048, 1638, 180, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(bearingLine(c.c1, c.c2).toStdString());
        DecodedBearing d;
        ASSERT_TRUE(BearingDisplay::DecodeBearingLine(bearingLine(c.c1, c.c2), 0x420307, d));
        EXPECT_NEAR(d.bearing, c.bearing, 1e-3);
        EXPECT_NEAR(d.magnitude, c.magnitude, 0.01);
    }
}

TEST(BearingDecodingTest, FieldsOfTheLine)
{
    DecodedBearing d;
    ASSERT_TRUE(BearingDisplay::DecodeBearingLine(bearingLine(2048, 2048, 'S', 7, 45), 0x420308, d));
    EXPECT_EQ(d.kind, 0);
    EXPECT_EQ(d.level, 7);
    EXPECT_EQ(d.heading, 45);
    ASSERT_TRUE(BearingDisplay::DecodeBearingLine(bearingLine(2048, 2048, 'T', 99, 999), 0x420308, d));
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.level, 99);
    EXPECT_EQ(d.heading, 999);
    // A heading off the compass rose is no heading: the line counts as one
    // without a compass.
    for (const auto &[field, heading] : {std::pair{"000", 0}, {"359", 359}, {"360", 999}, {"700", 999}, {"998", 999}}) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringLiteral("B20482048S50%1Z").arg(QLatin1String(field)), 0x420308, d));
        EXPECT_EQ(d.heading, heading);
    }
    // A field that is not all decimal digits is no field, whatever a general
    // number conversion would make of it.
    for (const char *bad : {"B12a42048S50999Z", "B2048 x  S50999Z", "B20482048S504x5Z", "B9e99204800S5099", "B20482048S50-01Z",
                            "B2458204.S55999n", "B+0482048S50999Z", "B2048&HFFS50999Z", "B1e032048S50999Z", "B20482048S50 45Z",
                            "B2048204", "B20482048S5099"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BearingDisplay::DecodeBearingLine(QString::fromLatin1(bad), 0x420308, d));
    }
    // A level that is not a number reads as its leading number.
    ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringLiteral("B20482048S5x999Z"), 0x420308, d));
    EXPECT_EQ(d.level, 5);
}

TEST(BearingDecodingTest, LogarithmicScaleFromFirmwareB0308)
{
    struct Case {
        qint32 revision;
        float in, out;
    };
    const Case cases[] = {
        {0x420308, 50, 150}, {0x420308, 84, 252},     {0x420308, 85, 262.22f}, {0x420308, 800, 798.98f},
        {0x420308, 2000, 2000}, {0x420307, 50, 50}, {0x5A0000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(BearingDisplay::ApplyBearingVectorLogScale(c.in, c.revision), c.out, 0.01);
    }
    // Decoded, the magnitude stops at 999.
    DecodedBearing d;
    ASSERT_TRUE(BearingDisplay::DecodeBearingLine(bearingLine(6148, 2048), 0x420308, d));
    EXPECT_EQ(d.magnitude, 999.f);
}

// The relayed line keeps the received line's layout at the ends of the
// components' range: four digits each, leading zeros included, and the
// received line's level and heading after them.
TEST(BearingDecodingTest, EncodedComponentsFillFourDigitsAcrossTheirRange)
{
    struct Case {
        float bearing, magnitude;
        const char *packet;
    };
    const Case cases[] = {
        {0, 999, "B20484095T07123Z\r\n"},  {90, 999, "B40952048T07123Z\r\n"}, {180, 999, "B20480001T07123Z\r\n"},
        {270, 999, "B00012048T07123Z\r\n"}, {0, 0, "B20482048T07123Z\r\n"},     {45, 10, "B20622062T07123Z\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bearing);
        const QString packet = BearingDisplay::EncodeBearingPacket(c.bearing, c.magnitude, u"B12345678T07123Z");
        EXPECT_EQ(packet, QString::fromLatin1(c.packet));
        DecodedBearing d;
        ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringView(packet).left(16), 0x420307, d));
        EXPECT_NEAR(d.magnitude, c.magnitude, 1);
        if (c.magnitude > 0) {
            EXPECT_NEAR(std::remainder(double(d.bearing) - c.bearing, 360.0), 0, 0.1);
        }
    }
}

TEST_F(BearingDisplayTest, CorrectionsOrientationAndAveraging)
{
    QList<float> script;
    BearingDisplayView v = w.view();
    v.CorrectUserBearingOffset = [&](float b) { return script.isEmpty() ? b : script.takeFirst(); };
    display->setView(v);
    BearingResult r;

    // Orientation bit: mirrored, but a bearing of 0 stays 0.
    display->setAntOrient(3);
    ASSERT_TRUE(display->ComputeBearing(bearingLine(2458, 2048), r));
    EXPECT_NEAR(r.bearing, 270, 1e-3);
    ASSERT_TRUE(display->ComputeBearing(bearingLine(2048, 2458), r));
    EXPECT_EQ(r.bearing, 0.f);
    display->setAntOrient(2);

    // The band offset comes first, the user offset after the mirror.
    v.CorrectBearingOffset = [](float b) { return b + 10; };
    display->setView(v);
    ASSERT_TRUE(display->ComputeBearing(bearingLine(2458, 2048), r));
    EXPECT_NEAR(r.bearing, 100, 1e-3);

    // Averaging across north: 350 then 5 averages near 0, not near 180.
    display->setInterval(1); // five lines
    EXPECT_TRUE(display->AveragingOn());
    const QList<float> expected = {350, 357.5f, 0, 1.25f};
    for (int i = 0; i < expected.size(); ++i) {
        script = {i == 0 ? 350.f : 5.f};
        ASSERT_TRUE(display->ComputeBearing(bearingLine(2458, 2048), r));
        EXPECT_NEAR(r.bearing, expected[i], 1e-3) << i;
    }
    EXPECT_NEAR(r.magnitude, 200, 0.01);
    display->setInterval(0);
    EXPECT_FALSE(display->AveragingOn());
}

// The magnitude is averaged over the same window as the bearing, for the
// readouts and for the relayed line.
TEST_F(BearingDisplayTest, MagnitudeIsAveragedOverTheWindow)
{
    display->setInterval(1); // five lines
    const struct {
        double length, averaged;
    } lines[] = {{100, 100}, {300, 200}, {200, 200}, {600, 300}, {800, 400}, {50, 390}, {50, 340}, {999, 499.8}};
    for (const auto &l : lines) {
        SCOPED_TRACE(l.length);
        BearingResult r;
        ASSERT_TRUE(display->ComputeBearing(lineFor(40, l.length), r));
        EXPECT_NEAR(r.magnitude, l.averaged, 0.5);
        DecodedBearing relayed;
        ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringView(packets.last()).left(16), 0x420307, relayed));
        EXPECT_NEAR(relayed.magnitude, l.averaged, 1.5);
        EXPECT_NEAR(relayed.bearing, 40, 0.5);
    }
}

// A line whose two components are both zero has no direction. It does not
// pull the averaged bearing (shown and relayed) towards 0, while its zero
// length still counts in the averaged magnitude.
TEST_F(BearingDisplayTest, ALineWithoutDirectionStaysOutOfTheBearingAverage)
{
    const QString noDirection = bearingLine(2048, 2048);
    w.normSpeed = true;
    display->setInterval(20);
    BearingResult r;
    ASSERT_TRUE(display->ComputeBearing(noDirection, r)); // nothing held yet
    EXPECT_EQ(r.bearing, 0.f);
    EXPECT_EQ(r.magnitude, 0.f);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        feed(i % 2 ? noDirection : lineFor(180, 600));
        EXPECT_NEAR(w.polar.value(), 180, 0.1);
        DecodedBearing relayed;
        ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringView(packets.last()).left(16), 0x420307, relayed));
        EXPECT_NEAR(relayed.bearing, 180, 0.2);
    }
    EXPECT_EQ(w.bearing.text(), QStringLiteral("+180.0"));
    EXPECT_EQ(w.magnitude.text(), QStringLiteral("30"));

    // Without averaging such a line is shown as it decodes.
    display->setInterval(0);
    feed(noDirection);
    EXPECT_EQ(w.polar.value(), 0);
    EXPECT_EQ(w.polar.magnitude(), 0);
}

// A target going round and round: each averaged bearing, shown and relayed,
// is the mean of the bearings in its window, however many turns the target
// has made in either direction.
TEST_F(BearingDisplayTest, AveragedBearingFollowsATargetGoingRoundManyTimes)
{
    struct Leg {
        double degreesPerLine;
        int lines;
    };
    struct Case {
        const char *name;
        int interval; // tenths of a second; five lines each
        double start;
        QList<Leg> legs;
    };
    // At 50 lines a second, 0.36 degrees a line is a turn in 20 s.
    const QList<Case> cases = {
        {"2.0 s, a turn in 20 s, six turns clockwise", 20, 0, {{0.36, 6000}}},
        {"2.0 s, six turns counter-clockwise", 20, 200, {{-0.36, 6000}}},
        {"0.5 s, a turn in 3 s", 5, 350, {{2.4, 1050}}},
        {"10 s, a turn in 24 s", 100, 90, {{0.3, 6000}}},
        {"0.1 s, a fast target", 1, 10, {{13.0, 200}}},
        {"2.0 s, three turns one way, then six back", 20, 300, {{0.36, 3000}, {-0.36, 6000}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display = std::make_unique<BearingDisplay>(&link);
        display->setInterval(c.interval);
        const int window = c.interval * 5;
        packets.clear();

        std::deque<double> held; // the window, turns counted
        double unwrapped = 0, previousRaw = 0, worst = 0, worstRelayed = 0;
        int lines = 0, outsideDial = 0;
        double target = c.start;
        for (const Leg &leg : c.legs) {
            for (int i = 0; i < leg.lines; ++i, ++lines, target += leg.degreesPerLine) {
                const QString line = lineFor(target, 900);
                DecodedBearing raw;
                ASSERT_TRUE(BearingDisplay::DecodeBearingLine(line, 0x420307, raw));
                unwrapped = lines == 0 ? raw.bearing : unwrapped + std::remainder(double(raw.bearing) - previousRaw, 360.0);
                previousRaw = raw.bearing;
                held.push_back(unwrapped);
                if (int(held.size()) > window)
                    held.pop_front();
                const double mean = std::accumulate(held.begin(), held.end(), 0.0) / double(held.size());

                BearingResult r;
                ASSERT_TRUE(display->ComputeBearing(line, r));
                if (!(r.bearing >= 0 && r.bearing < 360))
                    ++outsideDial;
                worst = std::max(worst, std::fabs(std::remainder(double(r.bearing) - mean, 360.0)));
                DecodedBearing relayed;
                ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringView(packets.last()).left(16), 0x420307, relayed));
                worstRelayed = std::max(worstRelayed, std::fabs(std::remainder(double(relayed.bearing) - mean, 360.0)));
            }
        }
        EXPECT_EQ(packets.size(), lines);
        EXPECT_EQ(outsideDial, 0);
        EXPECT_LT(worst, 0.01);
        EXPECT_LT(worstRelayed, 0.1);
    }
}

// Three days of a target going round once a minute, averaged over 10 s:
// the averaged bearing is still the mean of its window at the end. The first
// turn goes through the whole bearing path; the rest hands the bearings those
// lines decode to straight to the averaging, as the path does (none of them
// is corrected): decoding 13 million lines would only repeat the first
// turn's work.
TEST_F(BearingDisplayTest, AveragedBearingStaysTheMeanOverThreeDays)
{
    constexpr int LinesPerTurn = 3000; // a turn a minute at 50 lines a second
    constexpr qint64 Lines = qint64(72) * 3600 * 50;
    constexpr int Window = 500;
    display->setInterval(100);
    Net::NetDecimationFactor = LinesPerTurn; // one relayed line a minute

    // One turn of lines and what each decodes to; the run repeats them.
    QList<QString> turn;
    std::vector<float> raw;
    for (int i = 0; i < LinesPerTurn; ++i) {
        turn << lineFor(i * 360.0 / LinesPerTurn, 900);
        DecodedBearing d;
        ASSERT_TRUE(BearingDisplay::DecodeBearingLine(turn.last(), 0x420307, d));
        ASSERT_TRUE(d.hasDirection());
        raw.push_back(d.bearing);
    }
    for (int i = 1; i < LinesPerTurn; ++i)
        ASSERT_GT(raw[size_t(i)], raw[size_t(i - 1)]); // so whole turns unwrap them
    // The i-th bearing with the turns before it counted.
    const auto unwrapped = [&](qint64 i) { return double(raw[size_t(i % LinesPerTurn)]) + 360.0 * double(i / LinesPerTurn); };

    long double sum = 0; // of the window, turns counted
    double worst = 0, last = 0;
    for (qint64 i = 0; i < Lines; ++i) {
        sum += unwrapped(i);
        if (i >= Window)
            sum -= unwrapped(i - Window);
        const double mean = double(sum / (long double)std::min<qint64>(i + 1, Window));
        float averaged = 0;
        if (i < LinesPerTurn) {
            BearingResult r;
            ASSERT_TRUE(display->ComputeBearing(turn[qsizetype(i)], r));
            averaged = r.bearing;
        } else {
            averaged = display->AverageBearing(raw[size_t(i % LinesPerTurn)]);
        }
        last = std::fabs(std::remainder(double(averaged) - mean, 360.0));
        worst = std::max(worst, last);
    }
    EXPECT_LT(worst, 0.05) << "at the end " << last;
}

TEST_F(BearingDisplayTest, NetworkRelayEveryNthLineReencoded)
{
    for (int factor : {0, 1, 10}) {
        SCOPED_TRACE(factor);
        packets.clear();
        Net::NetDecimationFactor = factor;
        Net::NetForwardCounter = 0;
        for (int i = 0; i < 30; ++i)
            feed(bearingLine(2458, 2048));
        EXPECT_EQ(packets.size(), factor == 10 ? 3 : 30);
        EXPECT_GE(Net::NetForwardCounter, 0);
        EXPECT_LE(Net::NetForwardCounter, qMax(factor, 1));
    }
    // The line's own format, components re-encoded, the rest kept.
    EXPECT_EQ(packets.last(), QStringLiteral("B24582048S50999Z\r\n"));

    // A corrected bearing decodes back from the relayed line.
    BearingDisplayView v = w.view();
    v.CorrectBearingOffset = [](float b) { return b + 30; };
    display->setView(v);
    Net::NetDecimationFactor = 1;
    feed(lineFor(90, 300));
    DecodedBearing d;
    ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringView(packets.last()).left(16), 0x420307, d));
    EXPECT_NEAR(d.bearing, 120, 0.2);
    EXPECT_NEAR(d.magnitude, 300, 1);

    // Nothing goes out while DF is off.
    packets.clear();
    display->setDFOff(true);
    feed(bearingLine(2458, 2048));
    EXPECT_TRUE(packets.isEmpty());
}

TEST_F(BearingDisplayTest, ALineThatIsNotNumbersOnlyCounts)
{
    w.normSpeed = true;
    feed(QStringLiteral("B12a42048S50999Z"));
    EXPECT_EQ(display->MsgCount(), 1);
    EXPECT_TRUE(packets.isEmpty());
    EXPECT_TRUE(w.atcGauge.isEmpty());
    EXPECT_TRUE(w.compassHead.text().isEmpty());
    EXPECT_EQ(MainState().s_intProcesses, 0);
    feed(bearingLine(2458, 2048));
    EXPECT_EQ(display->MsgCount(), 2);
    EXPECT_EQ(packets.size(), 1);
    ASSERT_EQ(w.atcGauge.size(), 1);
    EXPECT_NEAR(w.atcGauge[0], 90, 1e-3);
}

// Each component field is four decimal digits and the heading three: a line
// damaged on the way is not read as some other bearing. A target steady at 90
// with no compass; every damaged line arrives ten times, so that one of them
// falls on the readout pace, between good lines.
TEST_F(BearingDisplayTest, ADamagedFieldChangesNothingButTheCount)
{
    display->setUpdateRate(5); // every tenth line due
    display->setThreshold(0);
    const QString good = bearingLine(2458, 2048);
    const QString relayed = good + QStringLiteral("\r\n");
    for (int i = 0; i < 10; ++i)
        feed(good);
    ASSERT_EQ(w.bearing.text(), QStringLiteral("+90.0"));
    const QString magnitude = w.magnitude.text();

    const char *damaged[] = {
        "B2458204.S55999n", // one character damaged
        "B 4582048S50999Z", "B2458204 S50999Z", "B    2048S50999Z",                     // blanks
        "B+4582048S50999Z", "B2458-048S50999Z", "B-2452048S50999Z",                   // signs
        "B24.82048S50999Z", "B2458.048S50999Z",                                       // decimal points
        "B24582e03S50999Z", "B1E032048S50999Z", "B2458204eS50999Z",                   // exponents
        "B&HFF2048S50999Z", "B2458&O77S50999Z", "B2458&H80S50999Z",                   // hexadecimal, octal
        "B24582048S50 45Z", "B24582048S5045 Z", "B24582048S50+45Z", "B24582048S50-01Z", // heading
        "B24582048S504.5Z", "B24582048S501e2Z", "B24582048S50&H2Z",
    };
    for (const char *line : damaged) {
        SCOPED_TRACE(line);
        packets.clear();
        w.atcGauge.clear();
        w.atcText.clear();
        const int count = display->MsgCount();
        feed(QString::fromLatin1(line));
        EXPECT_EQ(display->MsgCount(), count + 1);
        for (int i = 1; i < 10; ++i)
            feed(QString::fromLatin1(line));
        EXPECT_TRUE(packets.isEmpty()) << packets.value(0).toStdString();
        EXPECT_TRUE(w.atcGauge.isEmpty());
        EXPECT_TRUE(w.atcText.isEmpty());
        EXPECT_EQ(w.polar.value(), 90);
        EXPECT_EQ(w.bearing.text(), QStringLiteral("+90.0"));
        EXPECT_EQ(w.magnitude.text(), magnitude);
        EXPECT_EQ(w.compassHead.text(), QStringLiteral("999"));
        EXPECT_FALSE(w.compassOn.isHidden());

        packets.clear();
        for (int i = 0; i < 20; ++i)
            feed(good);
        EXPECT_EQ(packets.size(), 20);
        for (const QString &p : std::as_const(packets))
            EXPECT_EQ(p, relayed);
        ASSERT_FALSE(w.atcGauge.isEmpty());
        EXPECT_EQ(w.atcGauge.last(), 90.f);
        EXPECT_EQ(w.polar.value(), 90);
        EXPECT_EQ(w.bearing.text(), QStringLiteral("+90.0"));
    }
    EXPECT_EQ(MainState().s_intProcesses, 0);
}

TEST_F(BearingDisplayTest, ALineArrivingWhileOneIsHandledIsDropped)
{
    w.normSpeed = true;
    BearingDisplayView v = w.view();
    int nested = 0;
    v.ShowATCBearingGauge = [&](float b) {
        w.atcGauge << b;
        if (nested++ == 0)
            feed(bearingLine(1638, 2048)); // as if it came in while the gauge drew
    };
    display->setView(v);
    feed(bearingLine(2458, 2048));
    EXPECT_EQ(display->MsgCount(), 1);
    EXPECT_EQ(packets.size(), 1);
    EXPECT_EQ(w.atcGauge.size(), 1);
    EXPECT_EQ(MainState().s_intProcesses, 0);
    feed(bearingLine(1638, 2048));
    EXPECT_EQ(display->MsgCount(), 2);
    EXPECT_NEAR(w.atcGauge.last(), 270, 1e-3);
}

// ---------------------------------------------------------------- display

TEST_F(BearingDisplayTest, UpdateDivisorFromTheUpdateRate)
{
    const QList<QPair<int, int>> cases = {{1, 50}, {2, 25}, {3, 17}, {4, 12}, {5, 10}, {0, 50}, {9, 10}};
    for (const auto &[rate, divisor] : cases) {
        display->setUpdateRate(rate);
        EXPECT_EQ(display->UpdateDivisor(), divisor) << rate;
    }
}

TEST_F(BearingDisplayTest, NumericBearingLabel)
{
    struct Case {
        const char *name;
        int resolution, relMode, compass;
        QRadioButton *compassOption;
        float bearing, magnitude;
        int heading;
        QString label, magnitudeLabel;
    };
    const QList<Case> cases = {
        {"threshold reached", 10, 1, 4, &w.rel, 123, 249.75f, 999, "+123.0", "25"},
        {"below the threshold", 10, 1, 4, &w.rel, 123, 249, 999, "- - -", "25"},
        {"resolution 0.5", 5, 0, 4, &w.rel, 123.37f, 500, 999, "123.5", "50"},
        {"resolution 0.1", 1, 0, 4, &w.rel, 123.37f, 500, 999, "123.4", "50"},
        {"resolution 1 rounds 359.6 to 0", 10, 0, 4, &w.rel, 359.6f, 999, 999, "0.0", "100"},
        {"relative: 270 is -90", 10, 1, 4, &w.rel, 270, 500, 999, "-90.0", "50"},
        {"relative: 90 is +90", 10, 1, 4, &w.rel, 90, 500, 999, "+90.0", "50"},
        {"relative only while the compass is off", 10, 1, 5, &w.absNum, 270, 500, 999, "270.0", "50"},
        {"compass heading added", 10, 0, 5, &w.absNum, 350, 500, 30, "20.0", "50"},
        {"no compass: heading 999 not added", 10, 0, 5, &w.absNum, 350, 500, 999, "350.0", "50"},
        {"heading 700 is no compass", 10, 0, 5, &w.absNum, 200, 500, 700, "200.0", "50"},
        {"heading 998 is no compass", 10, 0, 5, &w.absNum, 200, 500, 998, "200.0", "50"},
        {"heading 360 is no compass", 10, 0, 5, &w.absNum, 200, 500, 360, "200.0", "50"},
        {"heading 359 added", 10, 0, 5, &w.absNum, 200, 500, 359, "199.0", "50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display->setResolution(c.resolution);
        display->setRelMode(c.relMode);
        display->setCompass(c.compass);
        c.compassOption->setChecked(true);
        w.atcBearing.setText(QStringLiteral("x"));
        display->ShowBearing(result(c.bearing, c.magnitude, 0, 0, c.heading));
        EXPECT_EQ(w.bearing.text(), c.label);
        EXPECT_EQ(w.magnitude.text(), c.magnitudeLabel);
        EXPECT_EQ(w.atcMagnitude.text(), c.magnitudeLabel);
        if (c.label == QLatin1String("- - -")) {
            EXPECT_EQ(w.atcBearing.text(), QStringLiteral("- - -"));
        }
    }
    // The ATC window gets the absolute, rounded bearing.
    EXPECT_EQ(w.atcText.last(), 199.f);
    EXPECT_EQ(w.atcText[w.atcText.size() - 2], 200.f);
}

TEST_F(BearingDisplayTest, MeterNeedleAndColour)
{
    struct Case {
        const char *name;
        int meterType;
        QRadioButton *option;
        int kind, level;
        double needle;
        qint32 colour;
        QList<int> sMeter;
    };
    const QList<Case> cases = {
        {"level 99 overflows: 999, red", 0, &w.sMeter, 0, 99, 9.99, 0xFF, {100}},
        {"level 98: 990, yellow", 0, &w.sMeter, 0, 98, 9.9, 0xFFFF, {99}},
        {"tuning level 0: red at 0", 1, &w.tune, 1, 0, 0, 0xFF, {}},
        {"tuning level 50", 1, &w.tune, 1, 50, 5.05, 0xFFFF, {}},
        {"signal line while the tuning meter shows: meter at rest", 1, &w.tune, 0, 70, 5, 0xFFFF, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display->setMeterType(c.meterType);
        c.option->setChecked(true);
        w.sMeterValues.clear();
        display->ShowBearing(result(10, 500, c.kind, c.level));
        for (AngularGauge *m : {&w.meter, &w.atcMeter}) {
            EXPECT_NEAR(m->value(), c.needle, 1e-9);
            EXPECT_EQ(m->needleColor(), c.colour);
        }
        // (Compared as std::vector: comparing two empty QLists trips the
        // sanitizer inside Qt.)
        EXPECT_EQ(std::vector<int>(w.sMeterValues.begin(), w.sMeterValues.end()), std::vector<int>(c.sMeter.begin(), c.sMeter.end()));
    }
    display->setMeterType(1);
    EXPECT_EQ(w.meter.caption(), QStringLiteral("Tuning"));
    EXPECT_EQ(w.atcMeter.scaleStart(), -10);
    display->setMeterType(0);
    EXPECT_EQ(w.atcMeter.caption(), QStringLiteral("Signal Strength"));
    EXPECT_EQ(w.meter.scaleStart(), 0);
    EXPECT_EQ(w.meter.value(), 0);
}

TEST_F(BearingDisplayTest, PolarNeedleAndOverloadColourOnChangeOnly)
{
    w.normSpeed = true;
    display->ShowBearing(result(100, 999));
    for (AngularGauge *g : {&w.polar, &w.atcPolar}) {
        EXPECT_EQ(g->magnitude(), 1.0);
        EXPECT_EQ(g->needleColor(), 0x40FF00);
    }
    EXPECT_EQ(w.polar.value(), 100);
    EXPECT_EQ(w.atcGauge.last(), 100.f);
    w.polar.setNeedleColor(0x123456);
    display->ShowBearing(result(110, 999)); // still overloaded: colour left alone
    EXPECT_EQ(w.polar.needleColor(), 0x123456);
    display->ShowBearing(result(120, 499));
    EXPECT_EQ(w.polar.needleColor(), 0xFFFF);
    EXPECT_EQ(w.atcPolar.needleColor(), 0xFFFF);
    EXPECT_NEAR(w.polar.magnitude(), 0.5, 1e-3);

    // At the readout pace only: a line that is not due leaves the needle.
    w.normSpeed = false;
    feed(bearingLine(2458, 2048)); // line 1 of 17: not due
    EXPECT_EQ(w.polar.value(), 120);
}

TEST_F(BearingDisplayTest, CompassHeadingShown)
{
    feed(bearingLine(2458, 2048, 'S', 50, 45));
    EXPECT_EQ(w.compassHead.text(), QStringLiteral("45"));
    EXPECT_TRUE(w.compassOn.isHidden());
    feed(bearingLine(2458, 2048, 'S', 50, 999));
    EXPECT_EQ(w.compassHead.text(), QStringLiteral("999"));
    EXPECT_FALSE(w.compassOn.isHidden());
}

// A damaged heading field or a failing compass: the line is shown as one
// without a compass, on the numbers and the needles of both windows.
TEST_F(BearingDisplayTest, AHeadingOffTheRoseCountsAsNoCompass)
{
    display->setCompass(6);
    display->setRelMode(0);
    w.absAll.setChecked(true);
    w.normSpeed = true;
    display->setUpdateRate(5); // every tenth line due
    const struct {
        int heading;
        float shown;
        bool compass;
    } cases[] = {{30, 210, true}, {700, 180, false}, {998, 180, false}, {360, 180, false}, {359, 179, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        for (int i = 0; i < 10; ++i)
            feed(bearingLine(2048, 1228, 'S', 50, c.heading)); // 180
        EXPECT_EQ(w.polar.value(), c.shown);
        EXPECT_EQ(w.atcGauge.last(), c.shown);
        EXPECT_EQ(w.atcText.last(), c.shown);
        EXPECT_EQ(w.bearing.text(), vb::Format(c.shown, QStringLiteral("##0.0")));
        EXPECT_EQ(w.compassOn.isHidden(), c.compass);
    }
}

TEST_F(BearingDisplayTest, SilenceShowsNoSignalAndMakesAStatusReadDue)
{
    display->setMeterType(1);
    w.tune.setChecked(true);
    display->RcvdStatusMsg(QStringLiteral("MODE=00 DCV=123 X"));
    EXPECT_FALSE(display->TimeForStatusUpdate());
    w.bearing.setText(QStringLiteral("1"));
    w.atcMagnitude.setText(QStringLiteral("2"));
    w.polar.setMagnitude(0.5);
    w.meter.setValue(3);

    display->CheckDataRate(); // under a quarter second: nothing yet
    EXPECT_EQ(w.polar.caption(), QString());
    clock.advanceMs(300);
    display->CheckDataRate();
    for (AngularGauge *g : {&w.polar, &w.atcPolar}) {
        EXPECT_EQ(g->caption(), QStringLiteral("No Signal"));
        EXPECT_EQ(g->magnitude(), 0);
    }
    EXPECT_EQ(w.meter.value(), 5);
    EXPECT_TRUE(w.bearing.text().isEmpty());
    EXPECT_TRUE(w.atcMagnitude.text().isEmpty());
    EXPECT_TRUE(w.voltage.text().isEmpty());
    EXPECT_TRUE(display->TimeForStatusUpdate());

    // Lines again: the first good one clears the caption of both gauges at
    // once, not at the next check; a damaged one is no sign of the signal.
    feed(QStringLiteral("B12a42048S50999Z"));
    EXPECT_EQ(w.polar.caption(), QStringLiteral("No Signal"));
    feed(bearingLine(2458, 2048));
    EXPECT_EQ(w.polar.caption(), QString());
    EXPECT_EQ(w.atcPolar.caption(), QString());
    for (int i = 0; i < 4; ++i)
        feed(bearingLine(2458, 2048));
    clock.advanceMs(1000);
    display->CheckDataRate();
    EXPECT_EQ(w.atcPolar.caption(), QString());
    display->setDFOff(true);
    EXPECT_EQ(w.atcPolar.caption(), QStringLiteral("DF Off"));
    feed(bearingLine(2458, 2048));
    clock.advanceMs(1000);
    display->CheckDataRate();
    EXPECT_EQ(w.polar.caption(), QStringLiteral("DF Off"));
    clock.advanceMs(1000);
    display->CheckDataRate();
    EXPECT_EQ(w.polar.caption(), QStringLiteral("No Signal"));
    // With DF off the first line says so.
    feed(bearingLine(2458, 2048));
    EXPECT_EQ(w.polar.caption(), QStringLiteral("DF Off"));
    EXPECT_EQ(w.atcPolar.caption(), QStringLiteral("DF Off"));
    clock.advanceMs(1000);
    display->CheckDataRate();
    clock.advanceMs(1000);
    display->CheckDataRate();
    ASSERT_EQ(w.polar.caption(), QStringLiteral("No Signal"));
    display->setDFOff(false); // "No Signal" stays until lines come
    EXPECT_EQ(w.polar.caption(), QStringLiteral("No Signal"));
    feed(bearingLine(2458, 2048));
    EXPECT_EQ(w.polar.caption(), QString());
}

// A silent spell ends what the averages held: a target heard after it is
// shown and relayed from its first line on, not swept towards from the
// bearing heard before it.
TEST_F(BearingDisplayTest, SilenceClearsTheAverages)
{
    w.normSpeed = true;
    display->setInterval(20); // 2 s
    for (int i = 0; i < 300; ++i) { // 6 s at 90
        feed(lineFor(90, 600));
        clock.advanceMs(20);
    }
    clock.advanceMs(3000);
    display->CheckDataRate();
    ASSERT_EQ(w.polar.caption(), QStringLiteral("No Signal"));

    const struct {
        double line, averaged;
    } after[] = {{250, 250}, {252, 251}};
    for (const auto &a : after) {
        SCOPED_TRACE(a.line);
        feed(lineFor(a.line, 600));
        EXPECT_NEAR(w.polar.value(), a.averaged, 0.2);
        EXPECT_NEAR(w.atcGauge.last(), a.averaged, 0.2);
        DecodedBearing relayed;
        ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringView(packets.last()).left(16), 0x420307, relayed));
        EXPECT_NEAR(relayed.bearing, a.averaged, 0.2);
        EXPECT_NEAR(relayed.magnitude, 600, 2);
        clock.advanceMs(20);
    }
}

// The watch as the main window runs it, every half second, beside the
// check of every 50th line: at the processor's rate of 50 lines a second
// the display stays live at the pace the operator chose, and "No Signal"
// follows the last line within a second, whatever the phases of the watch
// and of the last line.
TEST_F(BearingDisplayTest, HalfSecondWatchShowsNoSignalWithinASecond)
{
    for (int rate : {1, 3, 5}) {
        for (qint64 watchAt = 0; watchAt < 500; watchAt += 100) {
            for (qint64 lastLineAt = 3000; lastLineAt < 3500; lastLineAt += 100) {
                SCOPED_TRACE(QStringLiteral("update rate %1, watch at %2 ms, last line at %3 ms").arg(rate).arg(watchAt).arg(lastLineAt).toStdString());
                display = std::make_unique<BearingDisplay>(&link);
                display->setView(w.view());
                display->setUpdateRate(rate);
                w.atcText.clear();
                w.polar.setCaption(QString());
                qint64 noSignalAt = -1;
                for (qint64 t = 0; t <= lastLineAt + 1500 && noSignalAt < 0; t += 10) {
                    if (t <= lastLineAt && t % 20 == 0)
                        feed(lineFor(123, 600));
                    if (t % 500 == watchAt)
                        display->CheckDataRate();
                    if (w.polar.caption() == QLatin1String("No Signal"))
                        noSignalAt = t;
                    clock.advanceMs(10);
                }
                EXPECT_GT(noSignalAt, lastLineAt);
                EXPECT_LE(noSignalAt, lastLineAt + 1000);
                // While the lines came, the readouts at the chosen pace.
                const int lines = int(lastLineAt / 20) + 1;
                EXPECT_GE(w.atcText.size(), lines / 50 * (50 / display->UpdateDivisor()));
            }
        }
    }
}

// The processor's cable pulled: the link closes the port, and the display
// says so at once, without waiting for the data-rate watch, and the status
// line says why. Reopened, the port brings the bearings back.
TEST_F(BearingDisplayTest, ALostPortShowsNoSignalAndAPortErrorAtOnce)
{
    auto pty = std::make_unique<Pty>();
    mapSerialPorts({{1, pty->slavePath()}});
    link.setSerialPort(1);
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());
    w.normSpeed = true;
    display->setInterval(20);
    display->RcvdStatusMsg(QStringLiteral("MODE=00 DCV=123 X"));
    for (int i = 0; i < 17; ++i) // one readout
        feed(lineFor(123, 600));
    ASSERT_FALSE(w.bearing.text().isEmpty());

    pty.reset(); // the cable is pulled: the device reports a read error
    ASSERT_TRUE(pumpUntil([&] { return !link.PortOpen(); }));
    for (AngularGauge *g : {&w.polar, &w.atcPolar}) {
        EXPECT_EQ(g->caption(), QStringLiteral("No Signal"));
        EXPECT_EQ(g->magnitude(), 0);
    }
    for (QLabel *l : {&w.bearing, &w.atcBearing, &w.magnitude, &w.atcMagnitude, &w.voltage, &w.atcVoltage})
        EXPECT_TRUE(l->text().isEmpty()) << l->text().toStdString();
    EXPECT_TRUE(StatusLine::Text().endsWith(QLatin1String("> COM port error."))) << StatusLine::Text().toStdString();
    EXPECT_TRUE(display->TimeForStatusUpdate());

    // No flicker from the lines counted before the loss: the watch finds the
    // same silence.
    clock.advanceMs(500);
    display->CheckDataRate();
    EXPECT_EQ(w.polar.caption(), QStringLiteral("No Signal"));

    // The operator reopens the port: the next bearing starts afresh.
    Pty again;
    mapSerialPorts({{1, again.slavePath()}});
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());
    again.write(lineFor(250, 600).toLatin1() + "\r");
    ASSERT_TRUE(pumpUntil([&] { return !w.atcGauge.isEmpty() && std::fabs(w.atcGauge.last() - 250) < 0.2; }));
    clock.advanceMs(500);
    display->CheckDataRate();
    EXPECT_EQ(w.polar.caption(), QString());
}

TEST_F(BearingDisplayTest, HourlyStatusReadAlsoAcrossMidnight)
{
    clock.setTime(QDateTime(QDate(2026, 1, 1), QTime(23, 30, 0)));
    EXPECT_TRUE(display->TimeForStatusUpdate()); // none read yet
    display->RcvdStatusMsg(QStringLiteral("MODE=00"));
    clock.advanceMs(3599 * 1000);
    EXPECT_FALSE(display->TimeForStatusUpdate());
    clock.advanceMs(2000);
    EXPECT_TRUE(display->TimeForStatusUpdate());
    // Not while strong bearings come in, until 30 s after the last.
    feed(lineFor(90, 200));
    EXPECT_FALSE(display->TimeForStatusUpdate());
    clock.advanceMs(30 * 1000);
    EXPECT_TRUE(display->TimeForStatusUpdate());
    display->setLastStatus(0);
    EXPECT_TRUE(display->TimeForStatusUpdate());
}

TEST_F(BearingDisplayTest, SupplyVoltageFromTheStatusLine)
{
    display->RcvdStatusMsg(QStringLiteral("MODE=00 IFBW=00 DCV=123 SIG=00"));
    EXPECT_EQ(w.voltage.text(), QStringLiteral("12.3 V"));
    EXPECT_EQ(w.atcVoltage.text(), QStringLiteral("12.3 V"));
    display->RcvdStatusMsg(QStringLiteral("MODE=00"));
    EXPECT_EQ(w.voltage.text(), QStringLiteral("12.3 V"));
    display->RcvdStatusMsg(QStringLiteral("DCV=1")); // what is there
    EXPECT_EQ(w.voltage.text(), QStringLiteral("1. V"));
    display->setEnabled(false);
    display->RcvdStatusMsg(QStringLiteral("DCV=140"));
    EXPECT_EQ(w.voltage.text(), QStringLiteral("1. V"));
}

TEST_F(BearingDisplayTest, FrozenDisplayStillCountsAndRelays)
{
    display->setEnabled(false);
    w.normSpeed = true;
    feed(bearingLine(2458, 2048));
    EXPECT_EQ(display->MsgCount(), 1);
    EXPECT_EQ(packets.size(), 1);
    EXPECT_TRUE(w.atcGauge.isEmpty());
    EXPECT_TRUE(w.bearing.text().isEmpty());
}

// The logger takes the bearing at the readouts' pace while the display is
// frozen, after a quarter of an hour of lines as in the first second.
TEST_F(BearingDisplayTest, AFrozenDisplayGivesTheLoggerTheBearingAtThePaceForAsLongAsItLasts)
{
    display->setEnabled(false);
    for (int i = 0; i < 45000; ++i)
        display->RcvdBearingMsg(lineFor(90, 600));
    w.loggedBearings.clear();
    for (int i = 0; i < 50; ++i)
        display->RcvdBearingMsg(lineFor(200, 600));
    EXPECT_EQ(w.loggedBearings.size(), 50 / display->UpdateDivisor());
    ASSERT_FALSE(w.loggedBearings.isEmpty());
    EXPECT_NEAR(w.loggedBearings.last(), 200, 0.1);
}

TEST_F(BearingDisplayTest, AveragingTimeSetsTheWindow)
{
    const QList<QPair<int, int>> cases = {{0, 0}, {1, 1}, {20, 20}, {100, 100}, {150, 100}, {-3, 0}};
    for (const auto &[in, stored] : cases) {
        display->setInterval(in);
        EXPECT_EQ(display->Interval(), stored);
        EXPECT_EQ(display->AveragingOn(), stored > 0);
    }
}

TEST_F(BearingDisplayTest, RegistryValuesWithDefaults)
{
    // Empty registry: the defaults.
    EXPECT_EQ(display->AntOrient(), 2);
    EXPECT_EQ(display->Compass(), 4);
    EXPECT_EQ(display->RelMode(), 1);
    EXPECT_EQ(display->Interval(), 0);
    EXPECT_EQ(display->UpdateRate(), 3);
    EXPECT_EQ(display->Resolution(), 10);
    EXPECT_EQ(display->Threshold(), 25);

    struct Case {
        const char *name;
        int value, expected;
    };
    const Case cases[] = {{"Ant Orient", 1, 1}, {"Compass", 3, 4}, {"RelMode", 0, 0}, {"Avg Time", 101, 0},
                          {"Update Rate", 0, 3}, {"Resolution", 5, 5}, {"Mag Thrshld", 60, 25}};
    for (const Case &c : cases)
        putRegLong(c.name, c.value);
    display = std::make_unique<BearingDisplay>(&link);
    EXPECT_EQ(display->AntOrient(), 1);
    EXPECT_EQ(display->Compass(), 4);
    EXPECT_EQ(display->RelMode(), 0);
    EXPECT_EQ(display->Interval(), 0);
    EXPECT_EQ(display->UpdateRate(), 3);
    EXPECT_EQ(display->Resolution(), 5);
    EXPECT_EQ(display->Threshold(), 25);
    display->setThreshold(40);
    display->setInterval(30);
    display.reset();
    for (const Case &c : cases)
        EXPECT_EQ(regLong(c.name), QString::fromLatin1(c.name) == QLatin1String("Mag Thrshld") ? 40 : QString::fromLatin1(c.name) == QLatin1String("Avg Time") ? 30 : c.expected) << c.name;
}

} // namespace
