// Cost of the start-up settings load over the settings files the program
// ships with (copied beside the executable by the build): the receiver
// definitions, ten memory banks, the main settings and the placement.
#include "platform/ProgramFolder.h"
#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

// The folder of this executable, where the build puts the shipped files.
QString shippedFolder() { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath(); }

// A program folder holding a copy of the shipped files. `aged` lets the
// copies grow older than the settings store's two-second window, as files
// that have not just been written are at start-up.
struct Folder {
    QTemporaryDir dir;
    bool ok = false;

    explicit Folder(bool aged)
    {
        const QDir from(shippedFolder());
        const QStringList files = from.entryList({"*.ini", "*.INI", "*.bak", "*.txt"}, QDir::Files);
        ok = files.contains(QStringLiteral("Tarvix2.ini")) && files.contains(QStringLiteral("Receiver.ini"));
        for (const QString &f : files) {
            QFile::copy(from.filePath(f), dir.filePath(f));
            if (aged) {
                QFile c(dir.filePath(f));
                c.open(QIODevice::ReadWrite);
                c.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
            }
        }
        if (aged)
            std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        platform::setProgramFolder(dir.path());
    }
    ~Folder() { platform::setProgramFolder(QString()); }
};

void loadSettings(benchmark::State &state, bool aged)
{
    Folder f(aged);
    if (!f.ok) {
        state.SkipWithError("shipped settings files not found beside the executable");
        return;
    }
    for (auto _ : state) {
        Store::LoadIFSignalInterface();
        modUtility::LoadIFBandwidthOptions();
        Store::LoadSettings();
        benchmark::DoNotOptimize(Radio()[0].Name);
    }
    state.SetLabel(Radio()[0].Name.toStdString());
}

// The two largest parts on their own: the receiver definitions (settings
// store reads) and the memory banks (mostly channel lines).
void BM_LoadReceiverConfig(benchmark::State &state)
{
    Folder f(true);
    for (auto _ : state)
        Store::LoadReceiverConfig();
}
void BM_LoadMemBanks(benchmark::State &state)
{
    Folder f(true);
    for (auto _ : state)
        Store::LoadMemBanks();
}

void BM_LoadSettings_ShippedFiles(benchmark::State &state) { loadSettings(state, true); }
void BM_LoadSettings_JustWrittenFiles(benchmark::State &state) { loadSettings(state, false); }

BENCHMARK(BM_LoadSettings_ShippedFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettings_JustWrittenFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadReceiverConfig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMemBanks)->Unit(benchmark::kMillisecond);

} // namespace
