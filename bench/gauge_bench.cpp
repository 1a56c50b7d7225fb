#include "BenchApplication.h"
#include "platform/AngularGauge.h"

#include <QImage>
#include <QPainter>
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
