// The current receiver frequency: storing and showing it, stepping it by the
// tuning step, fitting the step list to a frequency, a typed frequency, the
// receiver's bands, the DF fine tune and the DF antenna band that covers it.
#include "receiver/RXControl.h"

#include "settings/Globals.h"
#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <cmath>

namespace {

const QString DisplayPattern = QStringLiteral("###0.0000");
constexpr double HighestShown = 9999.9999;

// The frequency lies on the grid of the step (to the seven decimals a
// channel holds), whichever side of the grid point rounding put it.
bool onGrid(double mhz, double step)
{
    const double n = mhz / step;
    return std::fabs(std::nearbyint(n) - n) < 0.5e-7;
}

double snapped(double mhz, double step) { return std::nearbyint(mhz / step) * step; }

// A step of the definition in MHz; 0 for a cleared or unreadable row.
double stepOf(const QString &text)
{
    if (!text.contains(u'.'))
        return 0;
    const double v = vb::Val(text);
    return std::isfinite(v) && v > 0 ? v : 0;
}

// Seven decimals (a tenth of a hertz), the resolution of the settings files:
// a grid point computed in binary fractions, such as 300000000 x 0.00001, is
// the 3000.0000000 it stands for, and meets a band edge there.
double sevenDecimals(double mhz) { return std::fabs(mhz) < 1e8 ? std::nearbyint(mhz * 1e7) / 1e7 : mhz; }

bool inRange(const FreqRangeRow &row, double mhz)
{
    const double f = sevenDecimals(mhz);
    return sevenDecimals(row.LowEdge) <= f && f <= sevenDecimals(row.HighEdge);
}

// One of the first `count` rows covers the frequency (edges included).
template <std::size_t N>
bool inRows(const std::array<FreqRangeRow, N> &rows, int count, double mhz)
{
    for (int i = 0; i < count && i < int(N); ++i)
        if (inRange(rows[std::size_t(i)], mhz))
            return true;
    return false;
}

} // namespace

bool RXControl::TypedFrequency(const QString &text, double &mhz)
{
    const QString t = text.trimmed();
    int digits = 0, dots = 0;
    for (QChar c : t) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++dots;
        else
            return false;
    }
    if (digits == 0 || dots > 1)
        return false;
    mhz = vb::Val(t);
    return true;
}

// ---------------------------------------------------------------- the current frequency

void RXControl::SetCurrentFreq(double mhz)
{
    CurF = mhz;
    FreqChanged = true;
    emit hzShown(Utilities::FormatDot(mhz * 1000000.0, QStringLiteral("0000000000")));
    FreqChanged = false;
}

void RXControl::ShowFrequency() { ShowFrequency(Utilities::FormatDot(CurF, DisplayPattern)); }

void RXControl::ShowFrequency(const QString &text)
{
    Values.FrequencyDisplay = text;
    emit frequencyShown(text);
}

bool RXControl::FreqOutOfRXRange(double mhz) const
{
    const RadioDef *r = radio();
    return !r || !inRows(r->Band, r->BandCount, mhz);
}

bool RXControl::FreqOutOfFTInvBands(double mhz) const
{
    const RadioDef *r = radio();
    return !r || !inRows(r->FTInvBand, r->FTInvBandCount, CoarseFreq(mhz));
}

// ---------------------------------------------------------------- DF fine tune

double RXControl::CoarseFreq(double mhz) const
{
    const RadioDef *r = radio();
    if (!r || !r->VYRFTOn)
        return mhz;
    // The 10 kHz part of the frequency rounded to 100 Hz; the rest goes up
    // to the next 10 kHz from 5.1 kHz on.
    const QString text = Utilities::FormatDot(mhz, QStringLiteral("0000.0000"));
    double coarse = vb::Val(vb::Left(text, 7));
    if (vb::Val(vb::Right(text, 2)) > 50)
        coarse += 0.01;
    return vb::Val(vb::Left(Utilities::FormatDot(coarse, QStringLiteral("0000.0000")), 7));
}

bool RXControl::CoarseFreqChanged(double mhz) const
{
    const RadioDef *r = radio();
    if (!r || !r->VYRFTOn)
        return true;
    return CoarseFreq(CurF) != CoarseFreq(mhz);
}

double RXControl::FineTunedFreq(double mhz) const
{
    const RadioDef *r = radio();
    if (!r || !r->VYRFTOn)
        return mhz;
    double offset = FineTuneNow() - 100;
    if (!FreqOutOfFTInvBands(mhz))
        offset = -offset; // the receiver's IF spectrum is mirrored there
    return mhz + offset / 10000.0;
}

int RXControl::FTValue(double mhz) const
{
    const RadioDef *r = radio();
    if (!RadioOn || !r || !r->VYRFTOn)
        return 100;
    int offset = int(std::nearbyint((mhz - CoarseFreq(mhz)) * 10000.0));
    if (!FreqOutOfFTInvBands(mhz))
        offset = -offset;
    return 100 + offset;
}

QString RXControl::ReceiverFreqText(double mhz) const
{
    const RadioDef *r = radio();
    if (!r)
        return QString();
    return Utilities::FormatDot(CoarseFreq(mhz) * r->FreqMultiplier, r->FreqFormat);
}

bool RXControl::SameTuning(double a, double b) const
{
    const RadioDef *r = radio();
    // Without a unit the receiver is never told a frequency: the seven
    // decimals of a channel are all there is to compare.
    if (!r || r->FreqMultiplier <= 0)
        return std::fabs(a - b) < 0.5e-7;
    return ReceiverFreqText(a) == ReceiverFreqText(b) && FTValue(a) == FTValue(b);
}

// ---------------------------------------------------------------- steps

double RXControl::selectedTuneInc() const
{
    const RadioDef *r = radio();
    const int row = TuneIncIndex();
    if (!r || row < 0 || row >= int(r->TuneInc.size()))
        return 0;
    return stepOf(r->TuneInc[std::size_t(row)]);
}

void RXControl::selectTuneInc(int row)
{
    Values.TuneIncIndex = row;
    emit tuneIncSelected(row);
}

void RXControl::VFOStep(bool up)
{
    if (takeStep(up))
        emit frequencyRequested(CurF);
}

bool RXControl::takeStep(bool up)
{
    const RadioDef *r = radio();
    if (!r)
        return false;
    // No step selected, or one that reads as nothing: there is no step to
    // take (and nothing to divide by).
    const double step = selectedTuneInc();
    if (step <= 0)
        return false;
    // A refused step leaves the frequency where it was, and its range
    // error on show: the periodic antenna check does not replace it (as
    // with a frequency set out of range).
    const auto refuse = [this] {
        report(20);
        AntRangeCheckHold = true;
    };
    const int bands = qMin<int>(r->BandCount, int(r->Band.size()));
    if (bands == 0) {
        refuse();
        return false;
    }

    // The grid point above or below the nearest one.
    const double n = std::nearbyint(CurF / step);
    const double g = sevenDecimals((up ? n + 1 : n - 1) * step);
    if (up ? g > sevenDecimals(r->Band[std::size_t(bands - 1)].HighEdge) : g < sevenDecimals(r->Band[0].LowEdge)) {
        refuse();
        return false;
    }

    const bool inBand = inRows(r->Band, bands, g);
    double target = g;
    if (inBand) {
        const double shown = vb::Val(Utilities::FormatDot(g, DisplayPattern));
        if (up ? shown > HighestShown : shown < 0)
            return false;
    } else {
        // A gap between bands: on to the edge of the next band that way.
        bool found = false;
        if (up) {
            for (int i = 0; i < bands && !found; ++i)
                if (sevenDecimals(r->Band[std::size_t(i)].LowEdge) > g) {
                    target = sevenDecimals(r->Band[std::size_t(i)].LowEdge);
                    found = true;
                }
        } else {
            for (int i = bands - 1; i >= 0 && !found; --i)
                if (sevenDecimals(r->Band[std::size_t(i)].HighEdge) < g) {
                    target = sevenDecimals(r->Band[std::size_t(i)].HighEdge);
                    found = true;
                }
        }
        if (!found) {
            refuse(); // bands not in ascending order: no edge to go to
            return false;
        }
    }
    // The receiver is told only when its own (coarse) frequency moves; a
    // step within the DF fine tune is the DF processor's business. A step
    // to a band edge tunes the receiver as well, or the next read-back
    // would take the display back to where the receiver still is.
    const bool coarseChanged = CoarseFreqChanged(target);
    SetCurrentFreq(target);
    ShowFrequency();
    if (!ChannelMode() && coarseChanged)
        FreqCmd(CurF, true);
    return true;
}

double RXControl::AlignTuneInc(double mhz)
{
    const RadioDef *r = radio();
    if (!r)
        return mhz;
    // No step selected counts as off the grid: the frequency picks its step.
    const double selected = selectedTuneInc();
    if (selected > 0 && onGrid(mhz, selected))
        return mhz;
    for (int row = int(r->TuneInc.size()) - 1; row >= 0; --row) {
        const double step = stepOf(r->TuneInc[std::size_t(row)]);
        if (step > 0 && onGrid(mhz, step)) {
            selectTuneInc(row);
            return snapped(mhz, step);
        }
    }
    selectTuneInc(0);
    const double first = stepOf(r->TuneInc[0]);
    return first > 0 ? snapped(mhz, first) : mhz;
}

void RXControl::SetFreqFromEntry(const QString &text)
{
    double f = 0;
    if (TypedFrequency(text, f) && !FreqOutOfRXRange(f) && f <= HighestShown && f > 0) {
        SetCurrentFreq(AlignTuneInc(f));
        ShowFrequency();
        if (CurF >= 10000)
            takeStep(false);
        if (!ChannelMode()) {
            FreqCmd(CurF, true);
            FreqCmd(0, false);
        }
        emit frequencyRequested(CurF);
        if (RadioOn)
            CheckAntennaRange();
        return;
    }
    report(8);
    // The Hz display shows the frequency in use again.
    SetCurrentFreq(CurF);
}

// ---------------------------------------------------------------- DF antenna bands

bool RXControl::FreqInAntBand(int index, double mhz) const
{
    const QStringList entries = AntBandEntries();
    if (index < 0 || index >= entries.size())
        return false;
    // "low-high" with anything after the high edge (a unit); the "-" of a
    // negative low edge does not count.
    const QString &text = entries[index];
    const qsizetype dash = text.indexOf(u'-', 1);
    if (dash < 0)
        return false;
    return vb::Val(text.left(dash)) <= mhz && mhz <= vb::Val(text.mid(dash + 1));
}

void RXControl::CheckAntennaRange()
{
    double mhz = CurF;
    if (ChannelMode()) {
        const int bank = MemBankIndex(), number = MemChannel();
        if (bank >= 0 && bank < MemBankCount && number >= 0 && number < MemBankRec::ChannelCount) {
            const QString &channel = MemBank()[std::size_t(bank)].Channel[std::size_t(number)];
            if (!channel.contains(u'.'))
                return; // a blank channel has no frequency to check
            mhz = vb::Val(channel);
        }
    }
    if (FreqInAntBand(AntBandIndex(), mhz))
        return;
    const qsizetype count = AntBandEntries().size();
    for (int i = 0; i < count; ++i) {
        if (FreqInAntBand(i, mhz)) {
            Values.AntBandIndex = i;
            emit antennaBandSelected(i);
            return;
        }
    }
    report(19);
    AntRangeCheckHold = true;
}
