#include "platform/AngularGauge.h"
#include "platform/Clock.h"
#include "platform/FramePacer.h"
#include "platform/StatusLight.h"
#include "support/EventPump.h"
#include "support/ShownPixels.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtMath>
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

// A window on the screen keeps what earlier paints left in it and gets
// repainted only where a widget asked for it. After any sequence of needle
// moves, what the screen holds of a gauge must be what drawing the gauge
// whole gives.
class ShownGauges : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 340);
        polar.setGeometry(10, 10, 300, 300);
        meter.setGeometry(330, 20, 240, 140);
        meter.setScaleEnds(-10, 10);
        meter.setCaption(QStringLiteral("Tuning"));
        for (AngularGauge *g : {&polar, &meter})
            g->installEventFilter(&painted);
        window.show();
        settle();
    }

    // Paints what is due, as the event loop does between two lines, the
    // frame that the repaints wait for included.
    void settle()
    {
        painted.counting = true;
        ASSERT_TRUE(pumpUntil([] { return !platform::FramePacer::instance().pending(); }));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        painted.counting = false;
    }

    static std::string differs(AngularGauge &g) { return differsFromWholeRepaint(g); }

    // Paints on the screen and their area per gauge since the last reset
    // (drawing a gauge whole for the comparison is no paint on the screen).
    struct PaintedArea : QObject {
        QMap<QObject *, qint64> area;
        QMap<QObject *, int> paints;
        bool counting = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (counting && e->type() == QEvent::Paint && ++paints[o])
                for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                    area[o] += qint64(r.width()) * r.height();
            return false;
        }
    };

    // Frames end when the test moves the clock.
    void nextFrame() { clock.advanceMs(platform::FramePacer::frameMs(&polar)); }

    platform::FakeClock clock;
    const platform::ScopedClock useClock{&clock};
    QWidget window;
    AngularGauge polar{AngularGauge::Kind::Polar360, &window};
    AngularGauge meter{AngularGauge::Kind::Meter180, &window};
    PaintedArea painted;
};

// A circling target, three degrees a line, with the magnitude rising and
// falling through zero (no needle) and past full scale, the overload colour
// coming and going, and sometimes several lines before the screen is
// painted; the meter swings over its scale and turns red at both ends.
TEST_F(ShownGauges, NeedleMovesLeaveTheScreenAsAWholeRepaintDraws)
{
    polar.setNeedleColor(0xFFFF);
    polar.setMagnitude(0.7);
    meter.setValue(5);
    settle();
    ASSERT_EQ(differs(polar), "");
    ASSERT_EQ(differs(meter), "");
    painted.area.clear();
    painted.paints.clear();

    int paints = 0;
    for (int line = 0; line < 240; ++line) {
        nextFrame();
        polar.setValue(std::fmod(line * 3.0 + 0.4, 360.0));
        const double m = 0.55 + 0.6 * std::sin(line / 9.0);
        polar.setMagnitude(qMax(0.0, m));
        polar.setNeedleColor(m > 1 ? 0x40FF00 : 0xFFFF);
        const double v = 5 + 5.2 * std::sin(line / 5.0);
        meter.setNeedleColor(v <= 0 || v >= 10 ? 0xFF : 0xFFFF);
        meter.setValue(qBound(0.0, v, 9.99));
        if (line % 5 == 3)
            continue; // the next line comes before the screen is painted
        settle();
        ++paints;
        ASSERT_EQ(differs(polar), "") << "after line " << line << ", bearing " << polar.value() << ", magnitude " << polar.magnitude();
        ASSERT_EQ(differs(meter), "") << "after line " << line << ", needle " << meter.value();
    }
    // Only where the needles were and are was painted: a small part of
    // painting both gauges whole every time.
    EXPECT_LT(painted.area[&polar], qint64(paints) * 300 * 300 / 4);
    EXPECT_LT(painted.area[&meter], qint64(paints) * 240 * 140 / 3);

    // Settings of the dial as a whole still repaint it right.
    nextFrame();
    polar.setCaption(QStringLiteral("No Signal"));
    polar.setMagnitude(0);
    meter.setCaption(QStringLiteral("Signal Strength"));
    meter.setScaleEnds(0, 10);
    settle();
    EXPECT_EQ(differs(polar), "");
    EXPECT_EQ(differs(meter), "");
    nextFrame();
    polar.setCaption(QString());
    polar.setMagnitude(1);
    polar.setValue(180);
    polar.setDialFace(AngularGauge::DialFace::Relative180);
    settle();
    EXPECT_EQ(differs(polar), "");
}

// The screen shows no more frames than it can. A move a frame's time after
// the last frame is painted at once; moves sooner than that are held, and
// painted together with the next move that may start a frame or, when none
// comes, a frame later. Until then the screen shows the last frame whole,
// and the last move is never left unpainted.
TEST_F(ShownGauges, MovesWithinAFrameWaitForTheNextFrame)
{
    polar.setMagnitude(0.8);
    polar.setValue(10);
    settle();
    const QImage first = onScreen(polar);
    painted.paints.clear();
    const auto waitReally = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    // A frame's time later: the move is shown at once, the meter's with it.
    nextFrame();
    polar.setValue(40);
    meter.setValue(2);
    settle();
    EXPECT_EQ(painted.paints[&polar], 1);
    EXPECT_EQ(painted.paints[&meter], 1);
    EXPECT_NE(onScreen(polar), first);
    ASSERT_EQ(differs(polar), "");
    const QImage shown = onScreen(polar);

    // Within that frame nothing is painted, however long the program waits
    // by real time: its clock has not moved.
    polar.setValue(70);
    polar.setMagnitude(0.5);
    meter.setValue(7);
    waitReally();
    polar.setValue(100);
    waitReally();
    EXPECT_EQ(painted.paints[&polar], 1);
    EXPECT_EQ(painted.paints[&meter], 1);
    EXPECT_EQ(onScreen(polar), shown);

    // A frame's time later the next move paints them all at once, with the
    // newest of each.
    nextFrame();
    polar.setMagnitude(0.6);
    settle();
    EXPECT_EQ(painted.paints[&polar], 2);
    EXPECT_EQ(painted.paints[&meter], 2);
    EXPECT_EQ(differs(polar), "");
    EXPECT_EQ(differs(meter), "");

    // A move that no other follows waits for one a frame longer, then shows.
    polar.setValue(130);
    nextFrame();
    waitReally();
    EXPECT_EQ(painted.paints[&polar], 2);
    nextFrame();
    settle();
    EXPECT_EQ(painted.paints[&polar], 3);
    EXPECT_EQ(differs(polar), "");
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
