#include "BenchApplication.h"
#include "platform/AngularGauge.h"
#include "platform/Clock.h"
#include "platform/FramePacer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// One needle update with the dial face cached, as every bearing line at full
// speed costs: the main window's compass (bearing in degrees) and its meter
// (needle 0 .. 9.99).
void BM_NeedleRepaint(benchmark::State &state, platform::AngularGauge::Kind kind, QSize size, double step, double top)
{
    ensureApplication();
    platform::AngularGauge g(kind);
    g.resize(size);
    g.setMagnitude(0.8);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    g.render(&target);
    double v = 0;
    for (auto _ : state) {
        v = v >= top ? 0 : v + step;
        g.setValue(v);
        g.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK_CAPTURE(BM_NeedleRepaint, Polar, platform::AngularGauge::Kind::Polar360, QSize(364, 364), 1.3, 359.0);
BENCHMARK_CAPTURE(BM_NeedleRepaint, Meter, platform::AngularGauge::Kind::Meter180, QSize(236, 138), 0.07, 9.9);

// One needle move as a shown window paints it: each move in a frame of its
// own, repainted where the needle was and is, through the window's backing
// store (off screen here, so without the cost of the X server).
void BM_NeedleMoveShown(benchmark::State &state, platform::AngularGauge::Kind kind, QSize size, double step, double top)
{
    ensureApplication();
    platform::FakeClock clock;
    const platform::ScopedClock useClock(&clock);
    QWidget window;
    platform::AngularGauge g(kind, &window);
    window.resize(size + QSize(20, 20));
    g.setGeometry(QRect(QPoint(10, 10), size));
    g.setMagnitude(0.8);
    window.show();
    QCoreApplication::processEvents();
    const int frame = platform::FramePacer::frameMs(&g);
    double v = 0;
    for (auto _ : state) {
        v = v >= top ? 0 : v + step;
        clock.advanceMs(frame);
        g.setValue(v);
        // The frame's timer runs when the event loop has nothing else to do.
        while (platform::FramePacer::instance().pending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_NeedleMoveShown, Polar, platform::AngularGauge::Kind::Polar360, QSize(364, 364), 3.0, 357.0);
BENCHMARK_CAPTURE(BM_NeedleMoveShown, Meter, platform::AngularGauge::Kind::Meter180, QSize(236, 138), 0.07, 9.9);

// Drawing the dial face anew (a resize or a change of numbering).
void BM_PolarFaceRebuild(benchmark::State &state)
{
    ensureApplication();
    platform::AngularGauge g(platform::AngularGauge::Kind::Polar360);
    g.resize(364, 364);
    QImage target(364, 364, QImage::Format_ARGB32_Premultiplied);
    bool relative = false;
    for (auto _ : state) {
        relative = !relative;
        g.setDialFace(relative ? platform::AngularGauge::DialFace::Relative180
                               : platform::AngularGauge::DialFace::Absolute360);
        g.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PolarFaceRebuild);

} // namespace
