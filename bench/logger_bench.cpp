// Cost of one sample of the bearing logger: the line of six fields alone,
// and a whole tick (thresholds, the displayed values, the line appended and
// on disk before the tick ends). The logger ticks once a second by default;
// a tick runs on the user-interface thread between bearing lines.
#include "BenchApplication.h"
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/ProgramFolder.h"
#include "settings/Globals.h"
#include "ui/main/Logger.h"
#include "ui/main/frmLogger.h"
#include "ui/main/frmZelvane.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LoggerLine(benchmark::State &state)
{
    const QDateTime at(QDate(2024, 1, 1), QTime(18, 0, 0));
    double bearing = 0;
    for (auto _ : state) {
        bearing = bearing >= 359 ? 0 : bearing + 1.3;
        benchmark::DoNotOptimize(frmLogger::LogLine(at, bearing, 0.5, 7, true, QStringLiteral("145.5000")));
    }
}
BENCHMARK(BM_LoggerLine);

void BM_LoggerTick(benchmark::State &state)
{
    ensureApplication();
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("Log"));
    QFile ini(dir.filePath(QStringLiteral("Logger.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("LoggerFeaturesEnabled=1\r\nLogFileHeaderLine00=Date,Time,Bearing,Magnitude,SMeter,Frequency,\r\n");
    ini.close();
    {
        frmZelvane main;
        frmLogger logger(main);
        logger.InitializeLogger();
        logger.StartLogging();
        if (!logger.m_Logging)
            state.SkipWithError("the log file could not be opened");
        main.anggBrgDisplay->setMagnitude(0.5);
        main.RXFreq->setText(QStringLiteral("145.5000"));
        RadioOn = true;
        Logger::SMeterValue = 7;
        double bearing = 0;
        for (auto _ : state) {
            bearing = bearing >= 359 ? 0 : bearing + 1.3;
            main.anggBrgDisplay->setValue(bearing);
            logger.NewDataPool_Timer();
        }
        logger.StopLogging();
    }
    RadioOn = false;
    Logger::SMeterValue = 0;
    platform::setProgramFolder(QString());
}
BENCHMARK(BM_LoggerTick);

} // namespace
