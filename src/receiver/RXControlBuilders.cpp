// The set and query commands of the receiver settings, the coupling of the
// receiver mode with the DF processor's operating mode and IF bandwidth, and
// the spectrum request.
#include "receiver/RXControl.h"

#include "settings/DebugTrace.h"
#include "settings/ErrorTrap.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <cmath>

namespace {

// An acknowledgement is awaited unless the definition marks it absent (its
// first character is the character of code 0). A missing key leaves the
// text empty and so still awaits one.
bool awaitsAcknowledgement(const QString &autoResponse) { return autoResponse.isEmpty() || autoResponse[0].unicode() != 0; }

// Receiver value of a 0..100 slider position, in single precision as the
// receiver tables were worked out.
QString levelText(int position, qint16 minValue, qint16 maxValue, const QString &format)
{
    const float value = float(minValue) + float(maxValue - minValue) * float(position) / 100.0f;
    return Utilities::FormatDot(double(value), format);
}

QString entryText(const QStringList &entries, int index) { return index >= 0 && index < entries.size() ? entries[index] : QString(); }

// The first of the list's first 41 entries with the text, or -1.
int firstEntry(const QStringList &entries, const QString &text)
{
    for (int i = 0; i < entries.size() && i <= 40; ++i)
        if (entries[i] == text)
            return i;
    return -1;
}

} // namespace

bool RXControl::queueTemplate(const QString &text, const QString &respType)
{
    const RadioDef *r = radio();
    if (!r || !RadioDef::IsConfigured(text))
        return false;
    const std::optional<QString> command = expandedWithDelimiter(text);
    if (!command)
        return false; // reported there
    QueueRXCmd(*command, respType);
    return true;
}

// ---------------------------------------------------------------- squelch and volume

struct RXControl::LevelCommands {
    const QString &setString, &autoResponse, &queryString, &queryResponse, &format;
    qint16 minValue, maxValue;
    const char *marker, *type, *ackType;
};

void RXControl::levelCmd(const LevelCommands &c, int value, bool doSet)
{
    if (!RadioDef::IsConfigured(c.setString))
        return; // the receiver has no such control
    const QString type = QString::fromLatin1(c.type);
    if (!doSet) {
        if (!RadioDef::IsConfigured(c.queryResponse))
            return;
        if (!queueTemplate(c.queryString, type) && !RadioDef::IsConfigured(c.queryString))
            queueListenOnly(type);
        return;
    }
    const std::optional<QString> command = FormatCmdData(c.setString, levelText(value, c.minValue, c.maxValue, c.format), QString::fromLatin1(c.marker));
    if (!command)
        return; // status 4: a set that cannot be built is not sent at all
    QueueRXCmd(*command + radio()->Delimiter, awaitsAcknowledgement(c.autoResponse) ? QString::fromLatin1(c.ackType) : QString());
}

void RXControl::SQLCmd(int value, bool doSet)
{
    if (const RadioDef *r = radio())
        levelCmd({r->SQLSetString, r->SQLSetAutoResponseString, r->SQLQueryString, r->SQLQueryResponse, r->SQLFormat, r->SQLMinValue, r->SQLMaxValue, "s",
                  "SQL", "SQLAR"},
                 value, doSet);
}

void RXControl::VolCmd(int value, bool doSet)
{
    if (const RadioDef *r = radio())
        levelCmd({r->VolSetString, r->VolSetAutoResponseString, r->VolQueryString, r->VolQueryResponse, r->VolFormat, r->VolMinValue, r->VolMaxValue, "v",
                  "Vol", "VolAR"},
                 value, doSet);
}

// ---------------------------------------------------------------- frequency

void RXControl::FreqCmd(double mhz, bool doSet)
{
    const RadioDef *r = radio();
    if (!r)
        return;
    if (!doSet) {
        queueTemplate(r->FreqQueryString, QStringLiteral("Freq"));
        return;
    }
    if (FreqOutOfRXRange(mhz)) {
        report(20);
        AntRangeCheckHold = true;
        return;
    }
    AntRangeCheckHold = false;
    // Without a multiplier every frequency would go out as 0.
    if (r->FreqMultiplier <= 0) {
        report(4);
        return;
    }
    const std::optional<QString> command = FormatCmdData(r->FreqSetString, ReceiverFreqText(mhz), QStringLiteral("f"));
    if (!command)
        return;
    const bool acknowledged = awaitsAcknowledgement(r->FreqSetAutoResponseString);
    QueueRXCmd(*command + r->Delimiter, acknowledged ? QStringLiteral("FreqAR") : QString());
    if (!acknowledged)
        TXCmdBufferHandler();
}

// ---------------------------------------------------------------- attenuator and mode

void RXControl::AttCmd(int index, bool doSet)
{
    ErrorTrap::Logged(QStringLiteral("'AttCmd' of Module 'RXControl'"), [&] {
        const RadioDef *r = radio();
        if (!r || index < 0 || index >= int(r->AttVal.size()))
            return;
        const AttValRow &row = r->AttVal[std::size_t(index)];
        if (!doSet) {
            if (!queueTemplate(row.QueryString, QStringLiteral("Att")) && !RadioDef::IsConfigured(row.QueryString) && !row.QueryResponse.isEmpty())
                queueListenOnly(QStringLiteral("Att"));
            return;
        }
        queueTemplate(row.SetString, awaitsAcknowledgement(r->AttSetAutoResponseString) ? QStringLiteral("AttAR") : QString());
    });
}

void RXControl::OpModeCmd(int index, bool doSet)
{
    ErrorTrap::Logged(QStringLiteral("'OpModeCmd' of Module 'RXControl'"), [&] { opModeCmd(index, doSet); });
}

void RXControl::opModeCmd(int index, bool doSet)
{
    const RadioDef *r = radio();
    // Mode commands serve only receivers that describe their IF bandwidths.
    if (!r || !RadioDef::IsConfigured(r->BWVal[0].SetString))
        return;
    if (index < 0 || index >= int(r->RadioMode.size()))
        return;
    const RadioModeRow &mode = r->RadioMode[std::size_t(index)];
    // A mode row naming a mode or bandwidth row beyond the tables is no mode.
    if (mode.Mode >= r->ModeVal.size() || mode.BW >= r->BWVal.size())
        return;
    const ModeValRow &m = r->ModeVal[mode.Mode];
    const BWValRow &b = r->BWVal[mode.BW];
    if (!doSet) {
        if (!queueTemplate(m.QueryString, QStringLiteral("Mode")) && !RadioDef::IsConfigured(m.QueryString) && !m.QueryResponse.isEmpty())
            queueListenOnly(QStringLiteral("Mode"));
        if (!b.SetString.isEmpty() && !queueTemplate(b.QueryString, QStringLiteral("BW")) && !RadioDef::IsConfigured(b.QueryString))
            queueListenOnly(QStringLiteral("BW"));
        return;
    }
    queueTemplate(m.SetString, awaitsAcknowledgement(r->ModeValSetAutoResponseString) ? QStringLiteral("ModeAR") : QString());
    if (!b.SetString.isEmpty())
        queueTemplate(b.SetString, QString());
}

// ---------------------------------------------------------------- mode coupling

int RXControl::SelectedVYRBandwidth() const
{
    const int k = BandwidthIndex();
    const QStringList captions = BandwidthCaptions();
    if (k < 0 || k >= captions.size())
        return 0;
    return int(std::nearbyint(vb::Val(captions[k])));
}

// The coupling runs on its own timer, unseen by the operator: an error is
// worth a box only to someone tracing the program.
void RXControl::SetVYRModefromRadioMode(int index)
{
    ErrorTrap::Run([&] { dfModeFromRadioMode(index); },
                   [](long number, const QString &description) { DebugTrace::ModeCouplingError(QStringLiteral("SetVYRModefromRadioMode"), number, description); });
}

void RXControl::SetRadioModefromVYRMode()
{
    ErrorTrap::Run([&] { radioModeFromDfMode(); },
                   [](long number, const QString &description) { DebugTrace::ModeCouplingError(QStringLiteral("SetRadioModefromVYRMode"), number, description); });
}

void RXControl::dfModeFromRadioMode(int index)
{
    const RadioDef *r = radio();
    if (!r || index < 0 || index >= int(r->RadioMode.size()))
        return;
    const RadioModeRow &mode = r->RadioMode[std::size_t(index)];

    // The DF operating mode of the receiver mode.
    const QStringList opModes = OpModeEntries();
    if (entryText(opModes, OpModeIndex()) != mode.VYRName) {
        const int found = firstEntry(opModes, mode.VYRName);
        if (found >= 0) {
            Values.OpModeIndex = found;
            emit dfOpModeSelected(found);
            BWAdvisoryShown = false;
        } else if (!BWAdvisoryShown) {
            report(18);
            BWAdvisoryShown = true;
        }
    }

    // Its DF IF bandwidth: the first enabled option showing it. A mode that
    // names no bandwidth leaves the option as it is (no disabled option is
    // chosen for it).
    const int width = mode.VYRIF;
    if (width == 0 || SelectedVYRBandwidth() == width)
        return;
    const QStringList captions = BandwidthCaptions();
    for (int k = 0; k < 4 && k < captions.size(); ++k) {
        const double enabled = vb::Val(Store::ReadINI(Store::MainSettingsFile, QStringLiteral("VYRIF%1Enabled").arg(k), true));
        if (vb::Val(captions[k]) * enabled == width) {
            Values.BandwidthIndex = k;
            emit dfBandwidthSelected(k);
            BWAdvisoryShown = false;
            return;
        }
    }
    if (!BWAdvisoryShown) {
        report(18);
        BWAdvisoryShown = true;
    }
}

void RXControl::radioModeFromDfMode()
{
    // Without receiver control, or with the DF processor fed with audio
    // rather than the receiver's IF, there is nothing to keep in step.
    if ((!RadioOn && !DemoMode) || IFSignalInterface == 0)
        return;
    const RadioDef *r = radio();
    if (!r)
        return;
    const QString op = entryText(OpModeEntries(), OpModeIndex());
    const int bw = SelectedVYRBandwidth();
    const QStringList receiverModes = RadioOpModeEntries();
    const QString rm = entryText(receiverModes, RadioOpModeIndex());

    const auto fits = [&](const DFModeRow &d) { return !d.VYRName.isEmpty() && d.VYRName == op && d.VYRIF == bw; };
    for (const DFModeRow &d : r->DFMode)
        if (fits(d) && d.RadioName == rm)
            return; // consistent
    for (const DFModeRow &d : r->DFMode) {
        if (!fits(d))
            continue;
        const int found = firstEntry(receiverModes, d.RadioName);
        if (found >= 0) {
            Values.RadioOpModeIndex = found;
            emit receiverModeSelected(found);
            BWAdvisoryShown = false;
            return;
        }
        break;
    }
    if (!BWAdvisoryShown) {
        report(18);
        BWAdvisoryShown = true;
    }
}

// ---------------------------------------------------------------- spectrum

void RXControl::QuerySpectrum()
{
    const RadioDef *r = radio();
    if (!r || !r->FFTautoQueryEnabled || !RadioOn || DemoMode || PassThruMode || CmdsinBuf > 0 || m_spectrumRefused)
        return;
    // A reply type no decoder reads would only be dropped by the retry tick
    // with "cannot find receiver", every time: refused once instead.
    if (r->FFTQueryResponseDecodeHandler != QLatin1String(SpectrumDecoder)) {
        m_spectrumRefused = true;
        report(4);
        return;
    }
    if (RadioDef::IsConfigured(r->FFTSpanFreqSetString)) {
        std::optional<QString> command;
        if (r->FreqMultiplier > 0) {
            const QString text = Utilities::FormatDot(FFTspanFrequencyInMHZ() * r->FreqMultiplier, r->FreqFormat);
            command = FormatCmdData(r->FFTSpanFreqSetString, text, QStringLiteral("f"));
        } else {
            report(4);
        }
        if (!command) {
            m_spectrumRefused = true; // a span command that cannot be built fails the same way each time
            return;
        }
        QueueRXCmd(*command + r->Delimiter, QString());
    }
    queueTemplate(r->FFTQueryString, r->FFTQueryResponseDecodeHandler);
}
