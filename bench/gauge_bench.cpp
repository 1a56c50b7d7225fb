#include "platform/AngularGauge.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Widgets need an application object; the benchmarks draw off screen.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "gauge_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// One bearing update on the main window's gauge: the cached dial plus the
// needle, as every bearing line at full speed costs.
void BM_PolarNeedleRepaint(benchmark::State &state)
{
    ensureApplication();
    platform::AngularGauge g(platform::AngularGauge::Kind::Polar360);
    g.resize(364, 364);
    g.setMagnitude(0.8);
    QImage target(364, 364, QImage::Format_ARGB32_Premultiplied);
    g.render(&target);
    double bearing = 0;
    for (auto _ : state) {
        bearing = bearing >= 359 ? 0 : bearing + 1.3;
        g.setValue(bearing);
        g.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PolarNeedleRepaint);

void BM_MeterNeedleRepaint(benchmark::State &state)
{
    ensureApplication();
    platform::AngularGauge g(platform::AngularGauge::Kind::Meter180);
    g.resize(236, 138);
    QImage target(236, 138, QImage::Format_ARGB32_Premultiplied);
    g.render(&target);
    double v = 0;
    for (auto _ : state) {
        v = v >= 9.9 ? 0 : v + 0.07;
        g.setValue(v);
        g.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_MeterNeedleRepaint);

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
