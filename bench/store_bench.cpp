// Cost of settings-file reads: the start-up load reads some 150 keys, each
// call looking at its file again.
#include "platform/ProgramFolder.h"
#include "settings/Store.h"
#include "settings/VbRules.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kLines = 200;

// A folder with a ~200-line settings file. `aged` makes it a file that has
// not changed for a while, as one shipped with the program: its time stamp
// is put a day back and the change time (which cannot be set) is let age
// past the store's two-second window.
struct Folder {
    QTemporaryDir dir;
    QStringList keys;

    explicit Folder(bool aged)
    {
        platform::setProgramFolder(dir.path());
        QByteArray text;
        for (int i = 0; i < kLines; ++i) {
            const QByteArray key = "Setting" + QByteArray::number(i * 7919 % 1000) + "_" + QByteArray::number(i);
            text += key + "=value number " + QByteArray::number(i) + " &h41\r\n";
            keys << QString::fromLatin1(key);
        }
        for (const char *name : {"Tarvix2.ini", "Tarvix2.bak"}) {
            QFile f(platform::programFile(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
            f.write(text);
            f.flush();
            if (aged)
                f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
        }
        if (aged)
            std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        // Of the 200 keys, 150 are read, spread over the whole file.
        QStringList picked;
        for (int i = 0; i < kLines && picked.size() < 150; i += (i % 4 == 3) ? 2 : 1)
            picked << keys[i];
        keys = picked;
    }
    ~Folder() { platform::setProgramFolder(QString()); }
};

// One start-up load's worth of reads (150 keys) per iteration.
void readAllKeys(benchmark::State &state, bool aged)
{
    Folder f(aged);
    const QString file = QStringLiteral("Tarvix2.ini");
    for (auto _ : state) {
        for (const QString &k : f.keys)
            benchmark::DoNotOptimize(Store::ReadINI(file, k, true));
    }
    state.SetItemsProcessed(state.iterations() * f.keys.size());
}

void BM_ReadINI_ShippedFile(benchmark::State &state) { readAllKeys(state, true); }
BENCHMARK(BM_ReadINI_ShippedFile)->Unit(benchmark::kMicrosecond);

// A file written moments ago: its bytes are compared before the cached
// lines are used.
void BM_ReadINI_JustWrittenFile(benchmark::State &state) { readAllKeys(state, false); }
BENCHMARK(BM_ReadINI_JustWrittenFile)->Unit(benchmark::kMicrosecond);

// For comparison: what each call costs when it reads and splits the whole
// file again, as the store did without its cache.
void BM_ReadWholeFileEachCall(benchmark::State &state)
{
    Folder f(true);
    const QString path = platform::programFile(QStringLiteral("Tarvix2.ini"));
    for (auto _ : state) {
        for (const QString &k : f.keys) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QStringList lines = vb::fromBytes(file.readAll()).split(QStringLiteral("\r\n"));
            const QString upper = k.toUpper();
            QString value;
            for (const QString &line : lines) {
                if (line.toUpper().startsWith(upper)) {
                    value = Store::ExpandHexEscapes(line.mid(line.indexOf(u'=') + 1));
                    break;
                }
            }
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * f.keys.size());
}
BENCHMARK(BM_ReadWholeFileEachCall)->Unit(benchmark::kMicrosecond);

// One key written: shadow and file each replaced whole and flushed to disk.
void BM_WriteINI(benchmark::State &state)
{
    Folder f(true);
    const QString file = QStringLiteral("Tarvix2.ini");
    int n = 0;
    for (auto _ : state)
        Store::WriteINI(file, f.keys[75], QString::number(++n));
}
BENCHMARK(BM_WriteINI)->Unit(benchmark::kMicrosecond);

} // namespace
