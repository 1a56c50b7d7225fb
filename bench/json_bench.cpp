// Reading and writing the station's own packets, against QJsonDocument on
// the same texts: the bytes of one packet (without "R" and CR LF) to a tree,
// and a tree back to bytes. The link reads at most one packet per master and
// 100 ms tick and writes a keep-alive every 1.2 s, a spectrum every 200 ms
// and a control report per change; these figures show the headroom. The
// bulk case, a list of many escaped strings of about 1 MB, shows that the
// reader's cost follows the length of its text.
#include "net/JSON.h"
#include "simcommon/JsonBulkText.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// One spectrum bin per character, levels 35..110 as the receiver reports
// them, with the three characters the packet replaces already replaced.
QByteArray spectrumBins(int bins)
{
    QByteArray out;
    for (int i = 0; i < bins; ++i) {
        char c = char(35 + (i * 7 + (i / 13) * 11) % 76);
        if (c == '"')
            c = '#';
        else if (c == '\\')
            c = ']';
        else if (c == '/')
            c = '0';
        out += c;
    }
    return out;
}

struct Packet {
    const char *name;
    QByteArray text;
};

const std::vector<Packet> &packets()
{
    static const std::vector<Packet> all = {
        {"keep-alive",
         R"({"Rev":2,"FromID":7,"ToID":[999],"Cmd":"CRC32","MasterPairedStationID":1,"Priority":5,)"
         R"("CRC":"C63AE6DD4FC9F9DDA66970E827D13F7C73FE841C"})"},
        {"bearing",
         R"({"Rev":2,"FromID":7,"ToID":[1],"Cmd":"CTRL","Form":"frmZelvane","CtrlName":"anggBrgDisplay","CtrlItem":-1,)"
         R"("SyncToMaster":true,"LockedByMaster":false,"Enabled":true,"Visible":true,"Caption":"247.5"})"},
        {"control-state",
         R"({"Rev":2,"FromID":7,"ToID":[1],"Cmd":"CTRL","Form":"frmZelvane","CtrlName":"cboAntBand","CtrlItem":-1,)"
         R"("SyncToMaster":true,"LockedByMaster":true,"Enabled":true,"Visible":true,"List":["Band 1: 20 - 80 MHz",)"
         R"("Band 2: 80 - 200 MHz","Band 3: 200 - 500 MHz","Band 4: 500 - 1000 MHz","Band 5: 1000 - 1300 MHz",)"
         R"("Band 6: 1300 - 2000 MHz","Band 7: 2000 - 3000 MHz","Band 8: 3000 - 3600 MHz"],"ListIndex":2})"},
        {"spectrum-160", R"({"Rev":1,"FromID":7,"ToID":[1],"Cmd":"FFT","SF":"0144875000","EF":"0145125000",)"
                         R"("DtaBins":160,"Dta":")" + spectrumBins(160) + R"("})"},
        {"spectrum-480", R"({"Rev":1,"FromID":7,"ToID":[1],"Cmd":"FFT","SF":"0144625000","EF":"0145375000",)"
                         R"("DtaBins":480,"Dta":")" + spectrumBins(480) + R"("})"},
    };
    return all;
}

const Packet &packetOf(benchmark::State &state)
{
    const Packet &p = packets()[size_t(state.range(0))];
    state.SetLabel(p.name);
    return p;
}

void bytesCounter(benchmark::State &state, const Packet &p)
{
    state.SetBytesProcessed(qint64(state.iterations()) * p.text.size());
}

void BM_JsonParse(benchmark::State &state)
{
    const Packet &p = packetOf(state);
    for (auto _ : state) {
        JSON::Value tree = JSON::Parse(QString::fromLatin1(p.text));
        benchmark::DoNotOptimize(tree);
    }
    if (!JSON::ParseErrorText().isEmpty())
        state.SkipWithError("packet did not read");
    bytesCounter(state, p);
}

void BM_QJsonDocumentParse(benchmark::State &state)
{
    const Packet &p = packetOf(state);
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(p.text);
        benchmark::DoNotOptimize(doc);
    }
    bytesCounter(state, p);
}

void BM_JsonWrite(benchmark::State &state)
{
    const Packet &p = packetOf(state);
    const JSON::Value tree = JSON::Parse(QString::fromLatin1(p.text));
    for (auto _ : state) {
        QByteArray wire = JSON::ToJSONString(tree).toLatin1();
        benchmark::DoNotOptimize(wire);
    }
    if (JSON::ToJSONString(tree).toLatin1() != p.text)
        state.SkipWithError("packet did not write back unchanged");
    bytesCounter(state, p);
}

void BM_QJsonDocumentWrite(benchmark::State &state)
{
    const Packet &p = packetOf(state);
    const QJsonDocument doc = QJsonDocument::fromJson(p.text);
    for (auto _ : state) {
        QByteArray wire = doc.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(wire);
    }
    bytesCounter(state, p);
}

void AllPackets(benchmark::internal::Benchmark *b)
{
    for (size_t i = 0; i < packets().size(); ++i)
        b->Arg(int64_t(i));
}

const QByteArray &bulkText()
{
    static const QByteArray text = simcommon::escapedStringList(1 << 20);
    return text;
}

void BM_JsonParseBulk(benchmark::State &state)
{
    const QByteArray &text = bulkText();
    for (auto _ : state) {
        JSON::Value tree = JSON::Parse(QString::fromLatin1(text));
        benchmark::DoNotOptimize(tree);
    }
    if (!JSON::ParseErrorText().isEmpty())
        state.SkipWithError("bulk text did not read");
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}

void BM_QJsonDocumentParseBulk(benchmark::State &state)
{
    const QByteArray &text = bulkText();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(doc);
    }
    if (!QJsonDocument::fromJson(text).isArray())
        state.SkipWithError("bulk text did not read");
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}

BENCHMARK(BM_JsonParse)->Apply(AllPackets);
BENCHMARK(BM_QJsonDocumentParse)->Apply(AllPackets);
BENCHMARK(BM_JsonWrite)->Apply(AllPackets);
BENCHMARK(BM_QJsonDocumentWrite)->Apply(AllPackets);
BENCHMARK(BM_JsonParseBulk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonDocumentParseBulk)->Unit(benchmark::kMillisecond);

} // namespace
