// The bearing offset correction computes numerically what the text round
// trip that defines it gives: the sum formatted "000.0" (halves away from
// zero) and read back, wrapped into 0..359.9, formatted and read back again.
// Every result must be the same float, bit for bit, as the round trip's.
#include "dflink/AntennaData.h"
#include "settings/Utilities.h"
#include "support/TestEnv.h"
#include "settings/VbRules.h"
#include "ui/main/BearingCorrection.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The correction by its definition, with the text round trip.
float textOffset(double offsetTenths, float bearing)
{
    const auto oneDecimal = [](float v) { return float(vb::Val(Utilities::FormatDot(v, QStringLiteral("000.0")))); };
    float b = float(offsetTenths / 10.0 + bearing);
    b = oneDecimal(b);
    if (b > 359.9f)
        b -= 360;
    if (b < 0)
        b += 360;
    return oneDecimal(b);
}

// A result as its bits, or the failure (a value no formatter can write).
template <class F>
std::string outcome(F f, double offset, float bearing)
{
    try {
        const float r = f(offset, bearing);
        quint32 bits = 0;
        std::memcpy(&bits, &r, sizeof bits);
        return std::to_string(bits) + " (" + std::to_string(r) + ")";
    } catch (const std::exception &e) {
        return std::string("failed: ") + typeid(e).name();
    }
}

// Bearings around every place where the rounding or the wrap decides.
std::vector<float> sweepBearings()
{
    std::vector<float> v;
    for (int k = -200; k <= 36200; ++k) // every hundredth, halves of tenths included
        v.push_back(float(k / 100.0));
    for (int k = -8; k <= 1448; ++k) // quarters: halves of tenths that are exact in binary
        v.push_back(k / 4.0f);
    for (int k = 0; k <= 1000; ++k) // 359.90 .. 360.00 in steps of 0.0001
        v.push_back(float(359.9 + k / 10000.0));
    const float edges[] = {0.0f, 0.05f, -0.05f, 0.25f, -0.25f, 359.9f, 359.95f, 360.0f, 360.05f, 999.95f};
    for (float e : edges) {
        float up = e, down = e;
        for (int i = 0; i < 4; ++i) {
            v.push_back(up);
            v.push_back(down);
            up = std::nextafter(up, std::numeric_limits<float>::infinity());
            down = std::nextafter(down, -std::numeric_limits<float>::infinity());
        }
    }
    const float odd[] = {-0.0f, 1e-30f, -1e-30f, std::numeric_limits<float>::denorm_min(), -0.04999f,
                         123456.75f, 999999.9f, -999999.9f, 1e6f, -1e6f, 1.5e7f, 3e38f, -3e38f,
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    v.insert(v.end(), std::begin(odd), std::end(odd));
    return v;
}

// Offsets in tenths of a degree: none, small ones of both signs, the ends of
// the operator's range (-1799..1800) and of an antenna file's (+-3599), the
// ends of what a processor-reported band can carry, and a fraction no
// caller gives.
class BearingCorrectionSweep : public ::testing::TestWithParam<double> {};

TEST_P(BearingCorrectionSweep, SameFloatAsTheTextRoundTrip)
{
    static const std::vector<float> bearings = sweepBearings();
    const double offset = GetParam();
    int differences = 0;
    for (float b : bearings) {
        const std::string expected = outcome(textOffset, offset, b);
        const std::string actual = outcome(BearingCorrection::Offset, offset, b);
        if (actual != expected && ++differences <= 10)
            ADD_FAILURE() << "offset " << offset << ", bearing " << b << " (" << std::hexfloat << b << std::defaultfloat
                          << "): " << actual << ", the text gives " << expected;
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, BearingCorrectionSweep,
                         ::testing::Values(0.0, 1.0, -1.0, 5.0, -5.0, 15.0, -1799.0, 1800.0, 3599.0, -3599.0, 32767.0,
                                           -32768.0, 2.5));

// The band offset is defined as the catalogue's text read with Val; the
// bearing path takes the catalogue's number, which must give the same
// correction for every band, including no band (-1) and a band past the end.
class BandOffsetNumber : public TestEnv {};

TEST_F(BandOffsetNumber, AgreesWithItsText)
{
    AntennaData antennas;
    QStringList bands = {QStringLiteral("20-80/15"), QStringLiteral("80-200/-15"), QStringLiteral("200-500/3599"),
                         QStringLiteral("500-1000/-3599"), QStringLiteral("1000-1300")};
    antennas.SetKnownData(QStringLiteral("XY1"), int(bands.size()), bands);
    for (int band = -1; band <= int(bands.size()); ++band) {
        for (float b : {0.0f, 359.95f, 180.04f, 0.25f})
            EXPECT_EQ(outcome(BearingCorrection::Offset, antennas.BandOffsetTenths(band), b),
                      outcome(textOffset, vb::Val(antennas.BandOffset(band)), b))
                << band << " " << b;
    }
}

// The round trip is the same whatever the decimal point of the locale.
TEST(BearingCorrection, CommaLocaleChangesNothing)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const float cases[][2] = {{0, 359.96f}, {-1799, 0.25f}, {1800, 179.95f}, {0, 2e6f}, {-5, -1e7f}};
    for (const auto &c : cases)
        EXPECT_EQ(outcome(BearingCorrection::Offset, c[0], c[1]), outcome(textOffset, c[0], c[1])) << c[0] << " " << c[1];
    QLocale::setDefault(before);
}

// An offset any number of turns either way lands in -1799..1800 and gives
// the bearing the offset as typed gives.
TEST(BearingCorrection, OffsetBroughtIntoOneTurn)
{
    const struct {
        qint64 typed;
        int oneTurn;
    } rows[] = {{1800, 1800},  {1801, -1799}, {-1799, -1799}, {-1800, 1800},   {2700, -900},  {-5000, -1400},
                {7200, 0},     {7300, 100},   {-3601, -1},     {32767, 367},    {-32768, -368}, {0, 0}};
    for (const auto &r : rows) {
        EXPECT_EQ(BearingCorrection::OneTurn(r.typed), r.oneTurn) << r.typed;
        double bearing = std::fmod(double(r.typed) / 10.0 + 10.0, 360.0);
        if (bearing < 0)
            bearing += 360.0;
        EXPECT_NEAR(BearingCorrection::Offset(r.oneTurn, 10.0f), bearing, 1e-4) << r.typed;
    }
}

} // namespace
