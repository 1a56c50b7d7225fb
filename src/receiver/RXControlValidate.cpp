// Reply validation: the head slot's reply found in RXdataIN, decoded,
// consumed, and the slot freed.
#include "receiver/RXControl.h"

#include "receiver/RXControlTemplates.h"
#include "settings/DebugTrace.h"
#include "settings/ErrorTrap.h"
#include "settings/Globals.h"
#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/StatusLine.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <QMetaObject>
#include <QTimer>

#include <cmath>

namespace {

const QString Place = QStringLiteral("'ValidateResponse' of Module 'RXControl'");
const QString SpectrumTag = QStringLiteral("FD ");
constexpr int SpectrumReplyLength = 166; // "FD ", 2, 160 bins, 1
constexpr int SpectrumBins = 160;

// Run-time error numbers for the error hook, numbered as vb::VbError's.
constexpr long InvalidProcedureCall = 5;
constexpr long DivisionByZero = 11;

bool allDecimalDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The first row of a reply table whose pattern was received, and where it
// is; row -1 when none was. Only the first: one reply frees one slot.
template <class Rows, class Find>
std::pair<int, int> firstRowFound(const Rows &rows, const Find &find)
{
    for (int i = 0; i < int(rows.size()); ++i)
        if (const int pos = find(rows[i].QueryResponse))
            return {i, pos};
    return {-1, 0};
}

// Slider position 0..100 of a reply value, halves to the even neighbour.
int sliderPosition(double value, int minValue, int maxValue)
{
    const double v = (value - minValue) * 100.0 / double(maxValue - minValue);
    if (std::isnan(v))
        return 0;
    return vb::CInt(qBound(0.0, v, 100.0));
}

} // namespace

// ---------------------------------------------------------------- steps

int RXControl::findReply(const QString &pattern) const
{
    if (RXdataIN.size() < pattern.size())
        return 0;
    return CorrectSyntax(RXdataIN, pattern);
}

void RXControl::consume(int pos, const QString &pattern) { RXdataIN.remove(0, pos - 1 + MatchedLength(pattern)); }

void RXControl::finishHead(int pos, const QString &pattern, bool green)
{
    stopTimer(m_timers.SerialTimeOut);
    TXRetryCount = 0;
    consume(pos, pattern);
    if (green)
        Utilities::DrawRXStatusLight(StatusLine::LightGreen);
    CmdDone();
}

// A reply the definition cannot decode (a zero range, a filter outside the
// reply). The reply was given, so it is consumed with its slot and the
// failure reported once; transmission goes on.
void RXControl::definitionError(int pos, const QString &pattern, long number, const QString &what)
{
    finishHead(pos, pattern, false);
    Store::LogError(number, what, Place);
    report(5);
    TXCmdBufferHandler();
}

bool RXControl::filterText(int pos, const QString &pattern, int start, int length, QString &text) const
{
    if (start < 1 || length < 0 || start - 1 + length > MatchedLength(pattern))
        return false;
    text = RXdataIN.mid(pos - 1 + start - 1, length);
    return true;
}

int RXControl::modeRowCount() const
{
    const RadioDef &r = *radio();
    int n = 0;
    while (n < int(r.RadioMode.size()) && !r.RadioMode[n].Name.isEmpty())
        ++n;
    return n;
}

// ---------------------------------------------------------------- entry

// A failure while a reply is handled is reported as a failed exchange with
// the receiver, and the ring goes on: the commands behind the head must not
// wait for a reply that was already taken.
void RXControl::ValidateResponse()
{
    if (!ErrorTrap::Logged(Place, [this] { validateHead(); })) {
        report(5);
        TXCmdBufferHandler();
    }
}

void RXControl::validateHead()
{
    if (CmdsinBuf == 0) {
        if (PassThruActive)
            endRadioCommand();
        return;
    }
    const QString type = CmdRespType[CmdBufPtr];
    DebugTrace::ValRespCmdBufInfo(CmdBufPtr, CmdsinBuf, type);
    const RadioDef *r = radio();
    if (!r)
        return;

    if (type == QLatin1String("SQL"))
        validateLevel(r->SQLQueryResponse, r->SQLQueryFilterStartChar, r->SQLQueryFilterLen, r->SQLMinValue, r->SQLMaxValue, true);
    else if (type == QLatin1String("SQLAR"))
        validateAcknowledge(r->SQLSetAutoResponseString);
    else if (type == QLatin1String("Vol"))
        validateLevel(r->VolQueryResponse, r->VolQueryFilterStartChar, r->VolQueryFilterLen, r->VolMinValue, r->VolMaxValue, false);
    else if (type == QLatin1String("VolAR"))
        validateAcknowledge(r->VolSetAutoResponseString);
    else if (type == QLatin1String("Att"))
        validateAttenuator();
    else if (type == QLatin1String("AttAR"))
        validateAcknowledge(r->AttSetAutoResponseString);
    else if (type == QLatin1String("Freq"))
        validateFrequency();
    else if (type == QLatin1String("FreqAR"))
        validateAcknowledge(r->FreqSetAutoResponseString);
    else if (type == QLatin1String("Status"))
        validateStatus();
    else if (type == QLatin1String("Mode"))
        validateMode();
    else if (type == QLatin1String("ModeAR"))
        validateAcknowledge(r->ModeValSetAutoResponseString);
    else if (type == QLatin1String("BW"))
        validateBandwidth();
    else if (type == QLatin1String(SpectrumDecoder))
        validateSpectrum();
    // Any other type is never answered here: the retry tick drops it.
}

// ---------------------------------------------------------------- handlers

void RXControl::validateLevel(const QString &pattern, int start, int length, int minValue, int maxValue, bool squelch)
{
    const int pos = findReply(pattern);
    if (pos == 0)
        return;
    int position = -1;
    if (start != 0 && length != 0) {
        QString text;
        if (!filterText(pos, pattern, start, length, text))
            return definitionError(pos, pattern, InvalidProcedureCall, QStringLiteral("Level filter outside the reply"));
        if (maxValue == minValue)
            return definitionError(pos, pattern, DivisionByZero, QStringLiteral("Division by zero"));
        position = sliderPosition(vb::Val(text), minValue, maxValue);
    }
    finishHead(pos, pattern, true);
    if (position >= 0) {
        if (squelch)
            emit squelchDecoded(position);
        else
            emit volumeDecoded(position);
    }
    TXCmdBufferHandler();
}

void RXControl::validateAcknowledge(const QString &pattern)
{
    const int pos = findReply(pattern);
    if (pos == 0)
        return;
    finishHead(pos, pattern, true);
    TXCmdBufferHandler();
}

void RXControl::validateAttenuator()
{
    const RadioDef &r = *radio();
    const auto [row, pos] = firstRowFound(r.AttVal, [this](const QString &p) { return findReply(p); });
    if (row < 0)
        return;
    // Two steps with one reply: the reply cannot name the step.
    bool unique = true;
    for (std::size_t a = 0; a < r.AttVal.size() && unique; ++a)
        for (std::size_t b = a + 1; b < r.AttVal.size() && unique; ++b)
            unique = r.AttVal[a].QueryResponse.isEmpty() || r.AttVal[a].QueryResponse != r.AttVal[b].QueryResponse;
    finishHead(pos, r.AttVal[row].QueryResponse, true);
    if (unique)
        emit attenuatorDecoded(row);
    TXCmdBufferHandler();
}

void RXControl::validateFrequency()
{
    const RadioDef &r = *radio();
    const QString &pattern = r.FreqQueryResponse;
    const int pos = findReply(pattern);
    if (pos == 0)
        return;
    QString raw;
    if (!filterText(pos, pattern, r.FreqQueryFilterStartChar, r.FreqQueryFilterLen, raw) || raw.isEmpty())
        return definitionError(pos, pattern, InvalidProcedureCall, QStringLiteral("Frequency filter outside the reply"));
    if (r.FreqMultiplier == 0)
        return definitionError(pos, pattern, DivisionByZero, QStringLiteral("Division by zero"));

    double value = 0;
    bool good = false;
    if (r.FreqQueryFilterHexDecode.contains(RXTemplates::BcdTag)) {
        // Packed BCD: the bytes' hex digits, reordered by the definition's
        // group, are the decimal digits of the value. Every nibble must be a
        // decimal digit.
        const std::optional<QString> reordered = FormatCmdData(r.FreqQueryFilterHexDecode, Utilities::StrToHex(raw), QString());
        if (!reordered) {
            // Reported as status 4; the reply is not this definition's to read.
            finishHead(pos, pattern, false);
            Store::LogError(InvalidProcedureCall, QStringLiteral("Frequency decoding group unusable"), Place);
            TXCmdBufferHandler();
            return;
        }
        const QString digits = Utilities::StrToHex(*reordered);
        good = allDecimalDigits(digits);
        if (good)
            value = vb::Val(digits);
    } else {
        QString cleaned = raw;
        cleaned.remove(u'.').remove(u',').remove(u' ');
        const int expected = r.FreqQueryFilterLen - (r.FreqQueryFilterHexDecode == QLatin1String("REMOVE_DOT") ? 1 : 0);
        good = cleaned.size() == expected && allDecimalDigits(cleaned);
        if (good)
            value = vb::Val(raw);
    }
    if (!good) {
        // A garbled reply: its first two characters go so it is not found
        // again; the slot keeps waiting for a good one.
        RXdataIN.remove(0, pos + 1);
        return;
    }

    DebugTrace::ValRespFreqRXdataIN(RXdataIN);
    finishHead(pos, pattern, true);
    DebugTrace::ValRespFreqRXdataSTRIPPED(RXdataIN);

    if (NoFreqCmdQueued()) {
        const double mhz = value / r.FreqMultiplier;
        DebugTrace::ValRespFreq(mhz, CurF, CmdBufPtr, CmdsinBuf);
        SetCurrentFreq(FineTunedFreq(mhz));
        // A read-back that arrives once the operator has stepped onto a
        // blank channel leaves the display showing the blank channel.
        if (!onBlankChannel())
            ShowFrequency();
        emit frequencyChanged(CurF);
    }

    const int bank = MemBankIndex(), number = MemChannel();
    if (ChannelMode() && bank >= 0 && bank < MemBankCount && number >= 0 && number < MemBankRec::ChannelCount) {
        // The receiver must show the selected channel, as near as it and
        // the DF fine tune come to it: a frequency read back that the
        // channel's own commands would change sends the channel again. A
        // channel finer than they tune (446.00625 with fine tune, a tenth of
        // a hertz) is as near as it comes.
        const QString channel = MemBank()[bank].Channel[number];
        const double f = vb::Val(channel);
        if (channel.contains(u'.') && !FreqOutOfRXRange(f) && !SameTuning(f, CurF) && NoFreqCmdQueued()) {
            // Asked for anew, the DF fine tune's share with it: a fine tune
            // left at another frequency (one typed in channel operation) is
            // not mended by telling the receiver its part again.
            SetCurrentFreq(f);
            ShowFrequency();
            FreqCmd(f, true);
            // The fine tune waits for the processor's acknowledgement,
            // pumping events: it goes once this reply's handling is done,
            // not from inside it while the receive tick runs again.
            QMetaObject::invokeMethod(this, [this, f] { emit frequencyRequested(f); }, Qt::QueuedConnection);
            report(12);
        }
    }
    TXCmdBufferHandler();
}

void RXControl::validateStatus()
{
    const RadioDef &r = *radio();
    const QString &pattern = r.StatusCheckQueryResponse;
    const int pos = findReply(pattern);
    if (pos == 0)
        return;
    QString text;
    if (r.StatusInfoLen > 0 && !filterText(pos, pattern, r.StatusInfoStartChar, r.StatusInfoLen, text))
        return definitionError(pos, pattern, InvalidProcedureCall, QStringLiteral("Status filter outside the reply"));
    stopTimer(m_timers.SerialTimeOut);
    TXRetryCount = 0;
    // Every answered status query initialises the receiver again.
    if (!writeInitializationStrings())
        report(1);
    if (r.StatusInfoType.toUpper().contains(QStringLiteral("HEX")))
        text = ASCIItoHexText(text).replace(QStringLiteral("&"), QStringLiteral("&&"));
    const QString caption = r.Name + QStringLiteral(" / ") + text;
    finishHead(pos, pattern, true);
    emit statusInfoDecoded(caption);
    TXCmdBufferHandler();
}

void RXControl::validateMode()
{
    const RadioDef &r = *radio();
    if (r.ModeVal[0].QueryResponse.isEmpty()) {
        CmdDone();
        TXCmdBufferHandler();
        return;
    }
    const auto [m, pos] = firstRowFound(r.ModeVal, [this](const QString &p) { return findReply(p); });
    if (m < 0)
        return;
    const int rows = modeRowCount();
    const int c = RadioOpModeIndex();
    const bool known = c >= 0 && c < rows;
    const bool changed = !known || r.RadioMode[c].Mode != m;
    if (changed) {
        // The receiver mode with this demodulation: the one with the selected
        // bandwidth, else the last one listed.
        int pick = -1;
        for (int row = 0; row < rows; ++row) {
            if (r.RadioMode[row].Mode != m)
                continue;
            pick = row;
            if (known && r.RadioMode[row].BW == r.RadioMode[c].BW)
                break;
        }
        if (pick < 0)
            report(17);
        Values.RadioOpModeIndex = pick;
    }
    finishHead(pos, r.ModeVal[m].QueryResponse, r.BWVal[m].QueryResponse.isEmpty());
    if (changed)
        emit receiverModeDecoded(Values.RadioOpModeIndex);
    TXCmdBufferHandler();
}

void RXControl::validateBandwidth()
{
    const RadioDef &r = *radio();
    if (r.BWVal[0].QueryResponse.isEmpty()) {
        CmdDone();
        TXCmdBufferHandler();
        return;
    }
    const auto [b, pos] = firstRowFound(r.BWVal, [this](const QString &p) { return findReply(p); });
    if (b < 0)
        return;
    const int rows = modeRowCount();
    const int c = RadioOpModeIndex();
    const bool known = c >= 0 && c < rows;
    bool changed = false;
    if (!known || r.RadioMode[c].BW != b) {
        // The receiver mode of this bandwidth with the selected demodulation.
        int pick = -1;
        for (int row = 0; known && row < rows && pick < 0; ++row)
            if (r.RadioMode[row].BW == b && r.RadioMode[row].Mode == r.RadioMode[c].Mode)
                pick = row;
        if (pick < 0) {
            report(17);
        } else {
            Values.RadioOpModeIndex = pick;
            changed = true;
        }
    }
    finishHead(pos, r.BWVal[b].QueryResponse, true);
    if (changed)
        emit receiverModeDecoded(Values.RadioOpModeIndex);
    TXCmdBufferHandler();
}

void RXControl::validateSpectrum()
{
    const int pos = CorrectSyntax(RXdataIN, SpectrumTag);
    // The whole reply from its start, or a truncated spectrum would go out.
    if (pos == 0 || RXdataIN.size() - (pos - 1) < SpectrumReplyLength)
        return;
    const QString bins = RXdataIN.mid(pos - 1 + 5, SpectrumBins);
    DebugTrace::FftSpectrum(bins);
    const double span = FFTspanFrequencyInMHZ();
    stopTimer(m_timers.SerialTimeOut);
    TXRetryCount = 0;
    RXdataIN.remove(0, pos - 1 + SpectrumReplyLength);
    CmdDone();
    emit spectrumDecoded(CurF - span / 2, CurF + span / 2, SpectrumBins, bins);
    TXCmdBufferHandler();
}

double RXControl::FFTspanFrequencyInMHZ() const
{
    const RadioDef *r = radio();
    if (!r)
        return 0;
    const double t = FFTspanSlider() / 100.0;
    return (1 - t) * r->FFTSpanFreqMin + t * r->FFTSpanFreqMax;
}
