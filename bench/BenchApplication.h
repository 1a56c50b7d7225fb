#pragma once
#include <QApplication>

// Widgets need an application object, one for the whole benchmark program;
// the benchmarks draw off screen.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "tarvix_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}
