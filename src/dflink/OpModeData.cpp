/*
 * Holds the fifteen DF operating modes. Each mode starts from the built-in table, and the
 * operator's stored name and settings are laid over it; then the selected mode is read. The
 * constructor is the only reader of the registry, and SaveModes and the destructor write the same
 * keys back. Settings are stored as five space-separated numbers in the order Bandwidth,
 * RecepMode, AxisTones, IntegTime, AGCDecayTime, the order the constructor parses. Every per-mode
 * accessor goes through one bounds check, while the Default accessors check against the built-in
 * table instead.
 */
#include "dflink/OpModeData.h"

#include "settings/Store.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"

#include <QStringList>

#include <iterator>

namespace {

// One built-in mode, whose number fields follow the order of the stored settings text: the row
// {"FM/Medium", 1, 0, 0, 5, 0} matches a saved "1 0 0 5 0".
struct DefaultMode {
    const char *name;
    int bandwidth, recepMode, axisTones, integTime, agcDecayTime;
};

// The modes the program ships with, in list order.
constexpr DefaultMode kDefaults[] = {
    {"SSB/Medium", 0, 3, 1, 6, 0},
    {"SSB/Slow", 0, 3, 1, 7, 0},
    {"CW/FAST3", 0, 2, 3, 0, 3},
    {"CW/FAST2", 0, 2, 2, 1, 2},
    {"CW/FAST1", 0, 2, 1, 2, 1},
    {"S2", 0, 2, 0, 4, 0},
    {"S1", 0, 2, 2, 2, 0},
    {"CW/Medium", 0, 2, 0, 4, 0},
    {"CW/Slow", 0, 2, 0, 7, 0},
    {"AM/Medium", 1, 1, 0, 5, 0},
    {"AM/Slow", 1, 1, 0, 7, 0},
    {"FM/Medium", 1, 0, 0, 5, 0},
    {"FM/Slow", 1, 0, 0, 7, 0},
    {"S3", 1, 1, 1, 1, 1},
    {"S4", 1, 1, 1, 1, 1},
};
constexpr int kDefaultCount = int(std::size(kDefaults));

const QString kOperMode = QStringLiteral("Oper Mode");

QString nameKey(int n) { return QStringLiteral("Name") + QString::number(n); }
QString settingsKey(int n) { return QStringLiteral("Settings") + QString::number(n); }

// Sends error 9 to the error hook, naming the member that was called with the bad index.
void reportIndex(const char *member)
{
    Store::LogError(9, QStringLiteral("Subscript out of range"), QStringLiteral("OpModeData.") + QLatin1String(member));
}

const DefaultMode *defaultMode(int index, const char *member)
{
    if (index < 0 || index >= kDefaultCount) {
        reportIndex(member);
        return nullptr;
    }
    return &kDefaults[index];
}

// Takes the stored number when it is a whole number within 0..max.
void takeIfInRange(const QStringList &parts, int i, int max, int &field)
{
    // Missing trailing fields keep their built-in values: a settings text of "2 1" sets only
    // Bandwidth and RecepMode.
    if (i >= parts.size())
        return;
    bool ok = false;
    const int v = parts[i].toInt(&ok);
    // A text that is not a whole number, or a number outside 0..max, leaves the built-in value.
    // The setters store values without a range check, so one saved outside this range is dropped
    // at the next start.
    if (ok && v >= 0 && v <= max)
        field = v;
}

} // namespace

OpModeData::OpModeData()
{
    m_modes.resize(size_t(kDefaultCount));
    for (int i = 0; i < kDefaultCount; ++i) {
        const DefaultMode &d = kDefaults[i];
        OpModeRecord &r = m_modes[size_t(i)];
        r.Name = QString::fromLatin1(d.name);
        r.Bandwidth = d.bandwidth;
        r.RecepMode = d.recepMode;
        r.AxisTones = d.axisTones;
        r.IntegTime = d.integTime;
        r.AGCDecayTime = d.agcDecayTime;
    }

    // Registry keys count from 1 while the list counts from 0, so Name1 and Settings1 belong to
    // index 0.
    for (int n = 1; n <= OpModeCount(); ++n) {
        OpModeRecord &r = m_modes[size_t(n - 1)];
        QString text;
        // A missing or empty name leaves the whole mode at its defaults, and its Settings entry is
        // then not read even when present.
        if (modUtility::GetRegString(modUtility::HKEY_CURRENT_USER, modUtility::OperatingModesKey, nameKey(n), text)
                != modUtility::ERROR_SUCCESS
            || text.isEmpty())
            continue;
        r.Name = text;
        // A missing or empty settings text keeps the stored name with the built-in numbers.
        if (modUtility::GetRegString(modUtility::HKEY_CURRENT_USER, modUtility::OperatingModesKey, settingsKey(n), text)
                != modUtility::ERROR_SUCCESS
            || text.isEmpty())
            continue;
        const QStringList parts = vb::Split(text, QStringLiteral(" "));
        takeIfInRange(parts, 0, 3, r.Bandwidth);
        takeIfInRange(parts, 1, 3, r.RecepMode);
        takeIfInRange(parts, 2, 3, r.AxisTones);
        takeIfInRange(parts, 3, 7, r.IntegTime);
        takeIfInRange(parts, 4, 3, r.AGCDecayTime);
    }

    qint32 sel = 0;
    // A missing selection, or one outside the mode list, falls back to the first mode.
    if (modUtility::GetRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, kOperMode, sel) != modUtility::ERROR_SUCCESS
        || sel < 0 || sel >= OpModeCount())
        sel = 0;
    m_selOpMode = int(sel);
}

OpModeData::~OpModeData()
{
    // Edits are saved even if the caller never calls SaveModes. The selection is written as held,
    // and an out-of-range one becomes 0 when the next constructor reads it.
    SaveModes();
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, kOperMode, m_selOpMode);
}

void OpModeData::SaveModes() const
{
    for (int n = 1; n <= OpModeCount(); ++n) {
        const OpModeRecord &r = m_modes[size_t(n - 1)];
        modUtility::SaveRegString(modUtility::HKEY_CURRENT_USER, modUtility::OperatingModesKey, nameKey(n), r.Name);
        modUtility::SaveRegString(modUtility::HKEY_CURRENT_USER, modUtility::OperatingModesKey, settingsKey(n),
            QStringLiteral("%1 %2 %3 %4 %5")
                .arg(r.Bandwidth)
                .arg(r.RecepMode)
                .arg(r.AxisTones)
                .arg(r.IntegTime)
                .arg(r.AGCDecayTime));
    }
}

// The single bounds check behind every getter and setter of a mode; a null result means the bad
// index has already been reported.
OpModeRecord *OpModeData::record(int index, const char *member)
{
    if (index < 0 || index >= OpModeCount()) {
        reportIndex(member);
        return nullptr;
    }
    return &m_modes[size_t(index)];
}

const OpModeRecord *OpModeData::record(int index, const char *member) const
{
    // Reuses the non-const lookup, which only reads the list, so the check and its report live in
    // one place.
    return const_cast<OpModeData *>(this)->record(index, member);
}

int OpModeData::AGCDecayTime(int index) const
{
    const auto *r = record(index, "AGCDecayTime");
    return r ? r->AGCDecayTime : 0;
}
void OpModeData::setAGCDecayTime(int index, int value)
{
    if (auto *r = record(index, "AGCDecayTime"))
        r->AGCDecayTime = value;
}

int OpModeData::AxisTones(int index) const
{
    const auto *r = record(index, "AxisTones");
    return r ? r->AxisTones : 0;
}
void OpModeData::setAxisTones(int index, int value)
{
    if (auto *r = record(index, "AxisTones"))
        r->AxisTones = value;
}

int OpModeData::Bandwidth(int index) const
{
    const auto *r = record(index, "Bandwidth");
    return r ? r->Bandwidth : 0;
}
void OpModeData::setBandwidth(int index, int value)
{
    if (auto *r = record(index, "Bandwidth"))
        r->Bandwidth = value;
}

int OpModeData::IntegTime(int index) const
{
    const auto *r = record(index, "IntegTime");
    return r ? r->IntegTime : 0;
}
void OpModeData::setIntegTime(int index, int value)
{
    if (auto *r = record(index, "IntegTime"))
        r->IntegTime = value;
}

int OpModeData::RecepMode(int index) const
{
    const auto *r = record(index, "RecepMode");
    return r ? r->RecepMode : 0;
}
void OpModeData::setRecepMode(int index, int value)
{
    if (auto *r = record(index, "RecepMode"))
        r->RecepMode = value;
}

QString OpModeData::OpModeName(int index) const
{
    const auto *r = record(index, "OpModeName");
    return r ? r->Name : QString();
}
void OpModeData::setOpModeName(int index, const QString &name)
{
    if (auto *r = record(index, "OpModeName"))
        r->Name = vb::Left(name, MaxNameLength);
}

int OpModeData::DefaultAGCDecayTime(int index) const
{
    // Reads the built-in table, not the current list, so it gives the shipped value even after the
    // operator's edits have replaced it.
    const auto *d = defaultMode(index, "DefaultAGCDecayTime");
    return d ? d->agcDecayTime : 0;
}
int OpModeData::DefaultAxisTones(int index) const
{
    const auto *d = defaultMode(index, "DefaultAxisTones");
    return d ? d->axisTones : 0;
}
int OpModeData::DefaultBandwidth(int index) const
{
    const auto *d = defaultMode(index, "DefaultBandwidth");
    return d ? d->bandwidth : 0;
}
int OpModeData::DefaultIntegTime(int index) const
{
    const auto *d = defaultMode(index, "DefaultIntegTime");
    return d ? d->integTime : 0;
}
int OpModeData::DefaultRecepMode(int index) const
{
    const auto *d = defaultMode(index, "DefaultRecepMode");
    return d ? d->recepMode : 0;
}
QString OpModeData::DefaultOpModeName(int index) const
{
    const auto *d = defaultMode(index, "DefaultOpModeName");
    return d ? QString::fromLatin1(d->name) : QString();
}
