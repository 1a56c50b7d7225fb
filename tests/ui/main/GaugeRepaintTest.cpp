// The gauges repaint only where their needles were and are, and no more
// often than the screen shows frames. Whatever the lines and frames, each
// shown gauge of both windows must look on the screen as drawing it whole
// does: the main window's compass and meter and the ATC window's twins,
// fed by the bearing path as the processor's lines come.
#include "MainWindowFixture.h"

#include "platform/FramePacer.h"
#include "support/ShownPixels.h"

#include <QCoreApplication>

#include <cmath>

namespace {

class GaugeRepaintTest : public MainWindowFixture {};

TEST_F(GaugeRepaintTest, CirclingTargetLeavesEveryShownGaugeAsAWholeRepaint)
{
    frmZelvane &w = start();
    frmATC_Zelvane &atc = *w.atc();
    atc.show();
    ASSERT_TRUE(pumpUntil([&] { return atc.isVisible() && !atc.anggBrgDisplay->visibleRegion().isEmpty(); }));
    struct Shown {
        const char *name;
        platform::AngularGauge *gauge;
    };
    const Shown gauges[] = {
        {"main compass", w.anggBrgDisplay},
        {"main meter", w.anggMeter},
        {"ATC compass", atc.anggBrgDisplay},
        {"ATC meter", atc.anggMeter},
    };

    int lines = 0;
    QObject counter;
    QObject::connect(&frmDFComm::instance(), &frmDFComm::RcvdBearingMsg, &counter, [&lines] { ++lines; });
    // Long enough for every held change to be shown.
    const auto framesPass = [&] {
        clock.advanceMs(2 * platform::FramePacer::frameMs(w.anggBrgDisplay));
        ASSERT_TRUE(pumpUntil([] { return !platform::FramePacer::instance().pending(); }));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };

    // A target circling 3 degrees a line, its strength and level rising and
    // falling (no needle at all at times, the meter over its whole scale);
    // one to three lines at a time, the first of them a frame's time or more
    // after the last frame.
    sim.setBearingTurn(3.0);
    double bearing = 10.4;
    for (int step = 0; step < 36; ++step) {
        const int n = 1 + step % 3;
        sim.setBearing(bearing, 320 + 300 * std::sin(step / 4.0));
        sim.setLevel(QLatin1Char('S'), (step * 37) % 100);
        bearing = std::fmod(bearing + 3.0 * n, 360.0);
        const int before = lines;
        sim.emitBearingLines(n);
        ASSERT_TRUE(pumpUntil([&] { return lines >= before + n; })) << "step " << step;
        framesPass();
        for (const Shown &g : gauges)
            ASSERT_EQ(differsFromWholeRepaint(*g.gauge), "")
                << g.name << " after step " << step << ": needle " << g.gauge->value() << ", magnitude " << g.gauge->magnitude();
    }
}

} // namespace
