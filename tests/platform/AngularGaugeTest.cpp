#include "platform/AngularGauge.h"
#include "platform/StatusLight.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using platform::AngularGauge;

// Each setter with a value that differs from its start value, applied twice:
// only the first call may ask for a repaint.
TEST(AngularGauge, AnUnchangedSettingAsksForNoRepaint)
{
    for (AngularGauge::Kind kind : {AngularGauge::Kind::Polar360, AngularGauge::Kind::Meter180}) {
        AngularGauge g(kind);
        const std::function<void()> setters[] = {
            [&] { g.setValue(237.5); },
            [&] { g.setMagnitude(0.8); },
            [&] { g.setCaption(QStringLiteral("No Signal")); },
            [&] { g.setNeedleColor(0x40FF00); },
            [&] { g.setScaleEnds(-10, 10); },
            [&] { g.setDialFace(AngularGauge::DialFace::Relative180); },
            [&] { g.setBezelColor(255); },
        };
        for (const auto &set : setters) {
            const int before = g.updateRequests();
            set();
            EXPECT_EQ(g.updateRequests(), before + 1);
            set();
            EXPECT_EQ(g.updateRequests(), before + 1);
        }
    }
}

// The dial face is drawn once per size or scale; needle and caption changes
// only redraw on top of it.
TEST(AngularGauge, TheDialFaceIsKeptBetweenNeedleRepaints)
{
    AngularGauge g(AngularGauge::Kind::Polar360);
    g.resize(300, 300);
    g.grab();
    EXPECT_EQ(g.faceBuilds(), 1);
    g.setValue(90);
    g.setMagnitude(1);
    g.setCaption(QStringLiteral("DF Off"));
    g.grab();
    EXPECT_EQ(g.faceBuilds(), 1);
    g.setDialFace(AngularGauge::DialFace::Relative180);
    g.grab();
    EXPECT_EQ(g.faceBuilds(), 2);
    g.resize(200, 200);
    g.grab();
    EXPECT_EQ(g.faceBuilds(), 3);

    AngularGauge m(AngularGauge::Kind::Meter180);
    m.resize(240, 140);
    m.grab();
    m.setValue(9.99);
    m.grab();
    EXPECT_EQ(m.faceBuilds(), 1);
    m.setScaleEnds(-10, 10);
    m.grab();
    EXPECT_EQ(m.faceBuilds(), 2);
}

// The needle is drawn in its colour, from the centre, as long as the
// magnitude says: at bearing 90 and full magnitude the needle colour lies
// right of the centre, at magnitude 0 it is nowhere.
TEST(AngularGauge, NeedleFollowsBearingMagnitudeAndColour)
{
    AngularGauge g(AngularGauge::Kind::Polar360);
    g.resize(300, 300);
    g.setNeedleColor(0x0000FF); // red
    g.setValue(90);
    g.setMagnitude(1);
    auto redAt = [&](int x, int y) {
        const QColor c = g.grab().toImage().pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    EXPECT_TRUE(redAt(150 + 80, 150));
    EXPECT_FALSE(redAt(150 - 80, 150));
    g.setValue(270);
    EXPECT_TRUE(redAt(150 - 80, 150));
    g.setMagnitude(0.2);
    EXPECT_FALSE(redAt(150 - 80, 150));
    g.setMagnitude(0);
    EXPECT_FALSE(redAt(150 - 20, 150));
}

TEST(StatusLight, DrawsOnlyWhenTheColourChanges)
{
    platform::StatusLight l;
    l.resize(21, 21);
    EXPECT_FALSE(l.isDrawn());
    l.setFillColor(0xFF00);
    const int after = l.updateRequests();
    l.setFillColor(0xFF00);
    EXPECT_EQ(l.updateRequests(), after);
    EXPECT_EQ(l.grab().toImage().pixelColor(10, 10), QColor(0, 255, 0));
    l.setFillColor(0xFF);
    EXPECT_EQ(l.grab().toImage().pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(l.fillColor(), 0xFF);
}

} // namespace
