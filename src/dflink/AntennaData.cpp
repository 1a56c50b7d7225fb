/*
 * Keeps the list of DF antenna models and which model and band are selected. The constructor
 * builds the list through InitData, then restores both indices from the registry; the destructor
 * writes them back. InitData puts a 15-band "Unknown" entry first, then appends one record per
 * usable line of the antenna file, or the built-in catalogue when the file cannot be read.
 * SetKnownData replaces the whole list with the one antenna the processor reported, and ResetData
 * rebuilds the list while keeping the selected model by name. Band offsets from both sources go
 * through offsetOfBand.
 */
#include "dflink/AntennaData.h"

#include "platform/PlainFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextLines.h"
#include "settings/Store.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

const QString kFileName = QStringLiteral("DFAntenna.txt");
const QString kAntType = QStringLiteral("Ant Type");
const QString kAntBand = QStringLiteral("Ant Band");
// The file's lines are split into at most this many bands plus the name.
constexpr int kMaxFileBands = 8;
// In tenths of a degree, so 359.9 degrees.
constexpr int kMaxOffset = 3599;
// Passed to readPlainFile as the largest file it will read.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// One catalogue entry; no entry lists more bands than AntennaRecord::MaxBands.
struct BuiltInModel {
    const char *name;
    std::initializer_list<const char *> bands;
};

// The catalogue used when no antenna data file is present.
const BuiltInModel kBuiltIn[AntennaData::BuiltInModelCount] = {
    {"DFA-2501", {"80 - 250 MHz"}},
    {"DFA-5202", {"80 - 250 MHz", "240 - 520 MHz"}},
    {"DFA-5201", {"174 - 520 MHz"}},
    {"DFA-5203", {"470 - 520 MHz"}},
    {"DFA-2202", {"27 - 88 MHz", "80 - 220 MHz"}},
    {"DFA-2702", {"27 - 88 MHz", "80 - 270 MHz"}},
    {"DFA-5213", {"27 - 88 MHz", "80 - 250 MHz", "250 - 520 MHz"}},
    {"DFA-2201", {"80 - 220 MHz"}},
    {"DFA-2701", {"80 - 270 MHz"}},
    {"DFA-1741", {"136 - 174 MHz"}},
    {"DFA-1742", {"118 - 174 MHz"}},
    {"DFA-2502", {"174 - 250 MHz"}},
    {"DFA-2512", {"118 - 174 MHz", "174 - 250 MHz"}},
    {"DFA-5222", {"80 - 250 MHz", "220 - 520 MHz"}},
    {"DFA-4702", {"136 - 174 MHz", "400 - 470 MHz"}},
    {"DFA-5232", {"80 - 270 MHz", "220 - 520 MHz"}},
    {"DFA-4712", {"118 - 174 MHz", "400 - 470 MHz"}},
    {"DFA-5242", {"136 - 174 MHz", "220 - 520 MHz"}},
    {"DFA-4252", {"136 - 174 MHz", "360 - 425 MHz"}},
    {"DFA-3102", {"118 - 174 MHz", "240 - 310 MHz"}},
    {"DFA-5204", {"220 - 520 MHz"}},
    {"DFA-4701", {"400 - 470 MHz"}},
    {"DFA-4251", {"360 - 425 MHz"}},
    {"DFA-5205", {"470 - 520 MHz"}},
    {"DFA-5206", {"270 - 520 MHz"}},
    {"DFA-3101", {"240 - 310 MHz"}},
    {"DFA-1001", {"370 - 1000 MHz"}},
};

// Logs error 9, naming the member that was given a bad index.
void reportIndex(const char *member)
{
    Store::LogError(9, QStringLiteral("Subscript out of range"), QStringLiteral("AntennaData.") + QLatin1String(member));
}

// The offset after a band's "/", in tenths of a degree, from the antenna
// file and from the processor alike. Less than a full turn either way: a
// larger one, or a number that is no Integer, gives the band no offset, so
// that a corrected bearing stays on the dial.
int offsetOfBand(const QString &text)
{
    try {
        // Example: "125" gives 125 and "-3600" gives 0; a number too large for CInt throws and
        // also gives 0.
        const int offset = vb::CInt(vb::Val(text));
        return std::abs(offset) <= kMaxOffset ? offset : 0;
    } catch (const vb::VbError &) {
        return 0;
    }
}

} // namespace

AntennaData::AntennaData()
{
    InitData();
    qint32 v = 0;
    // A missing value or one outside the list falls back to model 0; for example, a stored 30 with
    // 28 models gives 0.
    if (modUtility::GetRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, kAntType, v) != modUtility::ERROR_SUCCESS
        || v < 0 || v >= ModelCount())
        v = 0;
    m_selAntIndex = int(v);
    // Read only after the model index is set, because the valid band range depends on that model.
    const int bands = selected().BandCount;
    if (modUtility::GetRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, kAntBand, v) != modUtility::ERROR_SUCCESS
        || v < 0 || v >= bands)
        v = (bands - 1) / 2;
    m_selBandIndex = int(v);
}

AntennaData::~AntennaData()
{
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, kAntType, m_selAntIndex);
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, kAntBand, m_selBandIndex);
}

int AntennaData::BandCount() const { return selected().BandCount; }

QString AntennaData::BandDescr(int index) const
{
    // Checked against MaxBands, not the model's BandCount: an index past its bands returns that
    // slot's text without a report.
    if (index < 0 || index >= AntennaRecord::MaxBands) {
        reportIndex("BandDescr");
        return {};
    }
    return selected().BandDescr[size_t(index)];
}

QString AntennaData::BandOffset(int index) const { return QString::number(BandOffsetTenths(index)); }

int AntennaData::BandOffsetTenths(int index) const
{
    // -1 stands for no band and is not reported.
    if (index == -1)
        return 0;
    if (index < 0 || index >= AntennaRecord::MaxBands) {
        reportIndex("BandOffset");
        return 0;
    }
    return selected().BandOffset[size_t(index)];
}

QString AntennaData::ModelName(int index) const
{
    if (index < 0 || index >= ModelCount()) {
        reportIndex("ModelName");
        return {};
    }
    return m_antennas[size_t(index)].Name;
}

// The list always holds at least one record, so the upper bound is never below 0.
void AntennaData::setSelAntIndex(int index) { m_selAntIndex = std::clamp(index, 0, ModelCount() - 1); }

// Written without clamp because BandCount() - 1 is -1 for a model with no bands, where this gives
// 0.
void AntennaData::setSelBandIndex(int index) { m_selBandIndex = std::max(0, std::min(index, BandCount() - 1)); }

void AntennaData::SetKnownData(const QString &ModelName, int BandCount, QStringList &BandDescr)
{
    AntennaRecord rec;
    rec.Name = ModelName;
    // Example: BandCount 20 with 5 texts is first limited to 16, then to 5.
    rec.BandCount = std::clamp(BandCount, 0, AntennaRecord::MaxBands);
    rec.BandCount = std::min(rec.BandCount, int(BandDescr.size()));
    for (int i = 0; i < rec.BandCount; ++i) {
        QString &text = BandDescr[i];
        const qsizetype slash = text.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            rec.BandOffset[size_t(i)] = offsetOfBand(text.mid(slash + 1));
            // This edits the caller's list in place.
            text = text.left(slash);
        }
        rec.BandDescr[size_t(i)] = text;
    }
    // This drops the "Unknown" entry too, leaving a single model.
    m_antennas.assign(1, rec);
    m_selAntIndex = 0;
    // An out-of-range band moves to the middle one; with 4 bands, index 6 becomes 1.
    if (m_selBandIndex > rec.BandCount - 1)
        m_selBandIndex = (rec.BandCount - 1) / 2;
    m_knownData = true;
}

void AntennaData::ResetData()
{
    // Captured before InitData replaces the list; if no model has this name, the old index is used
    // and then clamped.
    const QString name = selected().Name;
    const int oldAnt = m_selAntIndex;
    const int oldBand = m_selBandIndex;
    InitData();
    int found = oldAnt;
    for (int i = 0; i < ModelCount(); ++i) {
        if (m_antennas[size_t(i)].Name == name) {
            found = i;
            break;
        }
    }
    setSelAntIndex(found);
    setSelBandIndex(oldBand);
}

void AntennaData::InitData()
{
    AntennaRecord generic;
    generic.Name = QStringLiteral("Unknown");
    // Labelled "Band #1" to "Band #15".
    generic.BandCount = 15;
    for (int i = 0; i < 15; ++i)
        generic.BandDescr[size_t(i)] = QStringLiteral("Band #") + QString::number(i + 1);
    m_antennas.assign(1, generic);

    // Only a plain file of sensible size is read; anything else counts as a
    // file that cannot be opened.
    const platform::PlainFileRead file = platform::readPlainFile(platform::programFile(kFileName), kMaxFileBytes);
    // On failure the 27 catalogue models follow "Unknown", so the list holds 28.
    if (!file.ok()) {
        loadBuiltIn();
    } else {
        for (const QString &line : platform::splitLines(vb::fromBytes(file.bytes)))
            readFileLine(line);
    }
    // Whoever rebuilds the list sets the selection next; until then it must
    // still point into the list.
    m_selAntIndex = std::clamp(m_selAntIndex, 0, ModelCount() - 1);
}

void AntennaData::loadBuiltIn()
{
    for (const BuiltInModel &m : kBuiltIn) {
        AntennaRecord rec;
        rec.Name = QString::fromLatin1(m.name);
        for (const char *band : m.bands)
            rec.BandDescr[size_t(rec.BandCount++)] = QString::fromLatin1(band);
        m_antennas.push_back(rec);
    }
}

// name,lo-hi[/offset],lo-hi[/offset],... with at most 8 bands; a line that
// contains "REM" is a comment.
void AntennaData::readFileLine(const QString &line)
{
    // "REM" is matched anywhere in the line and only in capitals.
    if (vb::Trim(line).isEmpty() || line.contains(QStringLiteral("REM")))
        return;
    // With the limit, the last part keeps the rest of a line that has more than 8 bands.
    const QStringList parts = vb::Split(line, QStringLiteral(","), kMaxFileBands + 1);
    AntennaRecord rec;
    rec.Name = vb::Trim(parts.value(0));
    // Example: "DFA-X,80-250/15,240-520" has 3 parts and so 2 bands, the first with offset 15; a
    // line with only a name gets 0 bands.
    rec.BandCount = int(parts.size()) - 1;
    for (int b = 0; b < rec.BandCount; ++b) {
        // The last part still holds any further bands of an over-long line;
        // only its first band counts, so its offset cannot come from a later one.
        QString band = parts[b + 1];
        if (const qsizetype comma = band.indexOf(QLatin1Char(',')); comma >= 0)
            band.truncate(comma);

        // Without a dash the band text stays empty, but an offset after "/" is still read.
        const qsizetype dash = band.indexOf(QLatin1Char('-'));
        if (dash >= 0) {
            try {
                const int lo = vb::CInt(vb::Val(band.left(dash)));
                const int hi = vb::CInt(vb::Val(band.mid(dash + 1)));
                rec.BandDescr[size_t(b)] = QString::number(lo) + QStringLiteral(" - ") + QString::number(hi) + QStringLiteral(" MHz");
            } catch (const vb::VbError &) {
                // a number too large leaves the band text empty
            }
        }
        const qsizetype slash = band.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            rec.BandOffset[size_t(b)] = offsetOfBand(band.mid(slash + 1));
    }
    // Appended even when the name is empty.
    m_antennas.push_back(rec);
}
