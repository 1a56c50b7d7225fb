/*
 * Loads the receiver definitions from the receiver settings file, and each receiver's
 * operating-mode file, into the shared Radio() array, then builds the attenuator, tuning-step and
 * mode list entries from them. LoadReceiverConfig clears the array, then for each receiver in turn
 * runs loadReceiver, names the receiver in the receiver list and runs loadOperatingModes. That
 * last step depends on the name just read, because FindOpModeFile builds the file name from it.
 * Rows of each repeated key family are read from index 0 up to the first missing key. Fixed-width
 * texts use the FixedText helpers, where NUL characters mark a field never read and blanks mark
 * one read as empty.
 */
#include "settings/ReceiverConfig.h"

#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsLoadTarget.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <QDir>

#include <algorithm>

namespace FixedText {

// Cuts the text to width or pads it with blanks: "12.5" at width 6 gives "12.5  ", and "ABCDEFGH"
// at width 4 gives "ABCD". An empty text becomes all blanks, never the cleared NUL form.
QString Assign(const QString &text, int width)
{
    QString t = text.left(width);
    if (t.size() < width)
        t += QString(width - t.size(), QLatin1Char(' '));
    return t;
}

// A field of NUL characters marks one never filled from a file; IsCleared tells it apart from a
// blank one.
QString Cleared(int width) { return QString(width, QChar(0)); }

bool IsCleared(const QString &text)
{
    // An empty text also counts as cleared, since all_of holds when there are no characters.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() == 0; });
}

} // namespace FixedText

// These fields start as NUL characters so that an entry never read can be told from one read as
// blank; TuneIncEntries stops at the first cleared name.
RadioDef::RadioDef()
{
    SerialParity = FixedText::Cleared(1);
    TuneInc.fill(FixedText::Cleared(TuneIncWidth));
    TuneIncName.fill(FixedText::Cleared(TuneIncNameWidth));
}

int CurRX = 0;
double CurF = 0;

namespace {
std::array<RadioDef, RadioCount> g_radio;
} // namespace

std::array<RadioDef, RadioCount> &Radio() { return g_radio; }

void ResetReceiverConfig()
{
    // Assigning {} default-constructs each RadioDef again, so the cleared fields come back as
    // well.
    g_radio = {};
    CurRX = 0;
    CurF = 0;
}

namespace {

// Two digits with a leading zero, as key names such as Band00..Band39 and TuneInc00 need: 7 gives
// "07".
QString twoDigits(int n) { return vb::Format(n, QStringLiteral("00")); }

// Val, then brought to the nearest 7th decimal through its text.
double edgeValue(const QString &text)
{
    // The rounding goes through the text: "145.12345678" gives 145.1234568, and a text with no
    // leading number gives 0.
    return vb::CDbl(vb::Format(vb::Val(text), QStringLiteral("###0.0000000")));
}

// Reads the keys of one receiver. A scalar key is read with the error
// report on and converted only when it holds a value, so a missing key keeps
// the cleared field.
class RadioReader {
public:
    RadioReader(const QString &file, const QString &prefix) : m_file(file), m_prefix(prefix) {}

    // probe reads with the error report off and only tests whether a key holds anything before a
    // row is read; read has the report on.
    QString probe(const QString &key) const { return Store::ReadINI(m_file, m_prefix + key, false); }
    QString read(const QString &key) const { return Store::ReadINI(m_file, m_prefix + key, true); }

    void text(const char *key, QString &field) const
    {
        const QString v = read(QLatin1String(key));
        if (!v.isEmpty())
            field = v;
    }
    // Each typed reader leaves the field as it was when the key is empty; the Val readers take
    // only the leading number, so "12abc" gives 12.
    void int16Val(const char *key, qint16 &field) const
    {
        const QString v = read(QLatin1String(key));
        if (!v.isEmpty())
            field = qint16(vb::CInt(vb::Val(v)));
    }
    void int32Val(const char *key, qint32 &field) const
    {
        const QString v = read(QLatin1String(key));
        if (!v.isEmpty())
            field = vb::CLng(vb::Val(v));
    }
    void byteVal(const char *key, quint8 &field) const
    {
        const QString v = read(QLatin1String(key));
        if (!v.isEmpty())
            field = vb::CByte(vb::Val(v));
    }
    // Converted as the whole text stands, not through Val: a text that is
    // no number is faulty data. The file writes its numbers with ".".
    void byteDirect(const char *key, quint8 &field) const
    {
        const QString v = read(QLatin1String(key));
        if (!v.isEmpty())
            field = vb::CByte(Utilities::FileNumber(v));
    }
    void int32Direct(const char *key, qint32 &field) const
    {
        const QString v = read(QLatin1String(key));
        if (!v.isEmpty())
            field = vb::CLng(Utilities::FileNumber(v));
    }
    void doubleDirect(const char *key, double &field) const
    {
        const QString v = read(QLatin1String(key));
        if (!v.isEmpty())
            field = Utilities::FileNumber(v);
    }

private:
    QString m_file;
    QString m_prefix;
};

void readRanges(const RadioReader &rd, const QString &family, int rows, bool twoDigitIndex,
    FreqRangeRow *out, quint8 &count)
{
    // Rows run from index 0 up to the first one without a LowEdge key, so a row after a gap is
    // never read; out must hold at least rows entries.
    int k = 0;
    for (; k < rows; ++k) {
        const QString stem = family + (twoDigitIndex ? twoDigits(k) : QString::number(k));
        if (rd.probe(stem + QStringLiteral("LowEdge")).isEmpty())
            break;
        out[k].LowEdge = edgeValue(rd.read(stem + QStringLiteral("LowEdge")));
        out[k].HighEdge = edgeValue(rd.read(stem + QStringLiteral("HighEdge")));
    }
    // Example: with Band00 and Band01 present and Band02 missing, the count is 2.
    count = quint8(k);
}

void loadReceiver(int n, RadioDef &r)
{
    // Every key of receiver n carries the prefix "RX" + n, as in "RX0Name".
    const RadioReader rd(Store::ReceiverFile, QStringLiteral("RX") + QString::number(n));
    // Set before reading so that the interval stays 200 ms when its key is missing. Other fields
    // are not reset here; they rely on LoadReceiverConfig clearing the array first.
    r.FFTautoQueryIntervalMS = 200;
    r.Delimiter.clear();

    rd.text("Name", r.Name);
    rd.text("TurnOn", r.TurnOn);
    rd.text("TurnOff", r.TurnOff);
    rd.text("DisableRemoteControl", r.DisableRemoteControl);
    for (int k = 0; k < 10; ++k) {
        // Up to ten character codes, each turned into one character, so "13" then "10" builds CR
        // LF. The first missing code ends the delimiter.
        const QString v = rd.probe(QStringLiteral("Delimiter") + QString::number(k));
        if (v.isEmpty())
            break;
        r.Delimiter += vb::Chr(vb::CInt(vb::Val(v)));
    }
    for (int k = 0; k < 10; ++k) {
        const QString key = QStringLiteral("InitializationString") + QString::number(k);
        if (rd.probe(key).isEmpty())
            break;
        r.InitializationString[k] = rd.read(key);
    }
    rd.text("StatusCheckQueryString", r.StatusCheckQueryString);
    rd.text("StatusCheckQueryResponse", r.StatusCheckQueryResponse);
    rd.text("StatusInfoType", r.StatusInfoType);
    rd.int16Val("StatusInfoStartChar", r.StatusInfoStartChar);
    rd.int16Val("StatusInfoLen", r.StatusInfoLen);
    {
        const QString v = rd.read(QStringLiteral("VYRFTOn"));
        if (!v.isEmpty())
            r.VYRFTOn = vb::CBool(v);
    }
    readRanges(rd, QStringLiteral("FTInvBand"), 10, false, r.FTInvBand.data(), r.FTInvBandCount);
    readRanges(rd, QStringLiteral("Band"), 40, true, r.Band.data(), r.BandCount);
    rd.int32Val("SerialBPS", r.SerialBPS);
    rd.byteVal("SerialDatabits", r.SerialDatabits);
    rd.byteVal("SerialStopBit", r.SerialStopBit);
    {
        const QString v = rd.read(QStringLiteral("SerialParity"));
        // Only the first character of the parity text is kept.
        if (!v.isEmpty())
            r.SerialParity = v.left(1);
    }
    rd.int16Val("SQLMinValue", r.SQLMinValue);
    rd.int16Val("SQLMaxValue", r.SQLMaxValue);
    rd.text("SQLFormat", r.SQLFormat);
    rd.text("SQLSetString", r.SQLSetString);
    rd.text("SQLSetAutoResponseString", r.SQLSetAutoResponseString);
    rd.text("SQLQueryString", r.SQLQueryString);
    rd.text("SQLQueryResponse", r.SQLQueryResponse);
    rd.byteDirect("SQLQueryFilterStartChar", r.SQLQueryFilterStartChar);
    rd.byteDirect("SQLQueryFilterLen", r.SQLQueryFilterLen);
    rd.text("SQLOpenQueryString", r.SQLOpenQueryString);
    rd.text("SQLOpenQueryResponse", r.SQLOpenQueryResponse);
    rd.text("SQLCloseQueryResponse", r.SQLCloseQueryResponse);
    rd.int16Val("VolMinValue", r.VolMinValue);
    rd.int16Val("VolMaxValue", r.VolMaxValue);
    rd.text("VolFormat", r.VolFormat);
    rd.text("VolSetString", r.VolSetString);
    rd.text("VolSetAutoResponseString", r.VolSetAutoResponseString);
    rd.text("VolQueryString", r.VolQueryString);
    rd.text("VolQueryResponse", r.VolQueryResponse);
    rd.byteDirect("VolQueryFilterStartChar", r.VolQueryFilterStartChar);
    rd.byteDirect("VolQueryFilterLen", r.VolQueryFilterLen);
    rd.text("AttSetAutoResponseString", r.AttSetAutoResponseString);
    for (int k = 0; k < 10; ++k) {
        const QString stem = QStringLiteral("AttVal") + QString::number(k);
        if (rd.probe(stem + QStringLiteral("Name")).isEmpty())
            break;
        AttValRow &row = r.AttVal[k];
        row.Name = rd.read(stem + QStringLiteral("Name"));
        row.SetString = rd.read(stem + QStringLiteral("SetString"));
        row.QueryString = rd.read(stem + QStringLiteral("QueryString"));
        row.QueryResponse = rd.read(stem + QStringLiteral("QueryResponse"));
    }
    for (int k = 0; k < 10; ++k) {
        const QString stem = QStringLiteral("BWVal") + QString::number(k);
        if (rd.probe(stem + QStringLiteral("SetString")).isEmpty())
            break;
        BWValRow &row = r.BWVal[k];
        row.SetString = rd.read(stem + QStringLiteral("SetString"));
        row.QueryString = rd.read(stem + QStringLiteral("QueryString"));
        row.QueryResponse = rd.read(stem + QStringLiteral("QueryResponse"));
    }
    rd.text("ModeValSetAutoResponseString", r.ModeValSetAutoResponseString);
    for (int k = 0; k < 10; ++k) {
        const QString stem = QStringLiteral("ModeVal") + QString::number(k);
        if (rd.probe(stem + QStringLiteral("SetString")).isEmpty())
            break;
        ModeValRow &row = r.ModeVal[k];
        row.SetData = rd.read(stem + QStringLiteral("SetData"));
        row.SetString = rd.read(stem + QStringLiteral("SetString"));
        row.QueryString = rd.read(stem + QStringLiteral("QueryString"));
        row.QueryResponse = rd.read(stem + QStringLiteral("QueryResponse"));
    }
    rd.int32Direct("FreqMultiplier", r.FreqMultiplier);
    rd.text("FreqFormat", r.FreqFormat);
    rd.text("FreqSetData", r.FreqSetData);
    rd.text("FreqSetString", r.FreqSetString);
    rd.text("FreqSetAutoResponseString", r.FreqSetAutoResponseString);
    rd.text("FreqQueryString", r.FreqQueryString);
    rd.text("FreqQueryResponse", r.FreqQueryResponse);
    rd.byteVal("FreqQueryFilterStartChar", r.FreqQueryFilterStartChar);
    rd.byteVal("FreqQueryFilterLen", r.FreqQueryFilterLen);
    rd.text("FreqQueryFilterHexDecode", r.FreqQueryFilterHexDecode);
    for (int k = 0; k < 20; ++k) {
        const QString key = QStringLiteral("TuneInc") + twoDigits(k);
        const QString v = rd.probe(key);
        if (v.isEmpty())
            break;
        // The step and its name are padded or cut to fixed width. A missing name becomes blanks
        // rather than cleared, so it still appears in TuneIncEntries.
        r.TuneInc[k] = FixedText::Assign(v, RadioDef::TuneIncWidth);
        r.TuneIncName[k] = FixedText::Assign(rd.read(QStringLiteral("TuneIncName") + twoDigits(k)), RadioDef::TuneIncNameWidth);
    }
    // Only the exact text "1" enables the query; "true" or " 1" leave it off.
    r.FFTautoQueryEnabled = rd.read(QStringLiteral("FFTautoQueryEnabled")) == QLatin1String("1");
    {
        // The interval is held to 50..60000 ms: "10" gives 50, and "100000" gives 60000.
        const QString v = rd.read(QStringLiteral("FFTautoQueryIntervalMS"));
        if (!v.isEmpty())
            r.FFTautoQueryIntervalMS = std::clamp(vb::CLng(Utilities::FileNumber(v)), qint32(50), qint32(60000));
    }
    rd.text("FFTQueryString", r.FFTQueryString);
    rd.text("FFTQueryResponseDecodeHandler", r.FFTQueryResponseDecodeHandler);
    rd.text("FFTSpanFreqSetString", r.FFTSpanFreqSetString);
    rd.doubleDirect("FFTSpanFreqMin", r.FFTSpanFreqMin);
    rd.doubleDirect("FFTSpanFreqMax", r.FFTSpanFreqMax);
}

void loadOperatingModes(int n, RadioDef &r)
{
    // The operating-mode keys carry no prefix; FindOpModeFile picks the file from the receiver
    // name that loadReceiver has already stored.
    const RadioReader rd(Utilities::FindOpModeFile(n), QString());
    // Up to 41 receiver modes, RadioMode00..RadioMode40, ending at the first without a Name; the
    // DF modes below end at the first without a VYRName.
    for (int m = 0; m < 41; ++m) {
        const QString stem = QStringLiteral("RadioMode") + twoDigits(m);
        if (rd.probe(stem + QStringLiteral("Name")).isEmpty())
            break;
        RadioModeRow &row = r.RadioMode[m];
        row.BW = vb::CByte(vb::Val(rd.read(stem + QStringLiteral("BW"))));
        row.Mode = vb::CByte(vb::Val(rd.read(stem + QStringLiteral("Mode"))));
        row.VYRName = rd.read(stem + QStringLiteral("VYRName"));
        row.VYRIF = vb::CByte(vb::Val(rd.read(stem + QStringLiteral("VYRIF"))));
        row.Name = rd.read(stem + QStringLiteral("Name"));
    }
    for (int m = 0; m < 41; ++m) {
        const QString stem = QStringLiteral("DFMode") + twoDigits(m);
        if (rd.probe(stem + QStringLiteral("VYRName")).isEmpty())
            break;
        DFModeRow &row = r.DFMode[m];
        row.VYRName = rd.read(stem + QStringLiteral("VYRName"));
        row.VYRIF = vb::CByte(vb::Val(rd.read(stem + QStringLiteral("VYRIF"))));
        row.RadioName = rd.read(stem + QStringLiteral("RadioName"));
    }
}

// Shows the fatal box and then ends the program, so it never returns to its caller.
[[noreturn]] void receiverFatal()
{
    platform::MsgBox(QStringLiteral("An error occured while retrieving data from 'Receiver.ini/[Op.Mode].INI' file. "
                                    "Tarvix2 is going to close. Please check that the software is correctly "
                                    "installed in the computer."),
        platform::vbCritical, QStringLiteral("Fatal Error"));
    platform::EndProgram(1);
}

} // namespace

namespace Store {

void LoadReceiverConfig()
{
    auto &radio = Radio();
    // Clearing first means a shorter receiver file leaves no receivers behind from an earlier
    // load.
    radio = {};
    SettingsLoadTarget &target = LoadTarget();
    try {
        // Receivers are read from RX0 up to the first one without a name.
        for (int n = 0; n < RadioCount; ++n) {
            if (ReadINI(ReceiverFile, QStringLiteral("RX") + QString::number(n) + QStringLiteral("Name"), false).isEmpty())
                break;
            loadReceiver(n, radio[n]);
            target.setReceiverListEntry(n, radio[n].Name);
            // This must follow loadReceiver, because the mode file's name is built from the
            // receiver name.
            loadOperatingModes(n, radio[n]);
        }
    } catch (const platform::ProgramEnded &) {
        // The end of the program passes through; any other error becomes the fatal box.
        throw;
    } catch (const std::exception &) {
        receiverFatal();
    }
    // Without receiver 0 nothing can be controlled, so this shows status 3 and then the program
    // ends.
    if (radio[0].Name.isEmpty()) {
        Utilities::ShowStatusMsg(3);
        // The status line ends the program after its box; this stays the
        // end should it ever return.
        platform::EndProgram(1);
    }
}

QStringList AttenuatorEntries(const RadioDef &r)
{
    // The first entry is taken even when empty, so the list always has at least one entry; later
    // entries stop at the first empty name.
    QStringList e{r.AttVal[0].Name};
    for (int k = 1; k < int(r.AttVal.size()) && !r.AttVal[k].Name.isEmpty(); ++k)
        e << r.AttVal[k].Name;
    return e;
}

QStringList TuneIncEntries(const RadioDef &r)
{
    QStringList e{r.TuneIncName[0]};
    // Here the list ends at the first cleared name, not at a blank one.
    for (int k = 1; k < int(r.TuneIncName.size()) && !FixedText::IsCleared(r.TuneIncName[k]); ++k)
        e << r.TuneIncName[k];
    return e;
}

QStringList ReceiverModeEntries(const RadioDef &r)
{
    QStringList e{r.RadioMode[0].Name};
    for (int k = 1; k < int(r.RadioMode.size()) && !r.RadioMode[k].Name.isEmpty(); ++k)
        e << r.RadioMode[k].Name;
    return e;
}

// False for a number out of range or for a receiver slot without a name.
bool IsDefinedReceiver(int n) { return n >= 0 && n < RadioCount && !Radio()[size_t(n)].Name.isEmpty(); }

void FillReceiverLists()
{
    SettingsLoadTarget &t = LoadTarget();
    // The lists are cleared first, so an out-of-range CurRX leaves them empty.
    t.clearAttenuatorList();
    t.clearTuneIncList();
    t.clearReceiverModeList();
    if (CurRX < 0 || CurRX >= RadioCount)
        return; // nothing to list for a receiver number out of range
    const RadioDef &r = Radio()[CurRX];
    for (const QString &e : AttenuatorEntries(r))
        t.addAttenuatorEntry(e);
    for (const QString &e : TuneIncEntries(r))
        t.addTuneIncEntry(e);
    for (const QString &e : ReceiverModeEntries(r))
        t.addReceiverModeEntry(e);
}

} // namespace Store

namespace Utilities {

QStringList OpModeFileMatches(const QString &stem)
{
    // stem*.ini, letter case ignored: a settings folder copied from another
    // station may spell the names in any case.
    const QString ext = QStringLiteral(".ini");
    QStringList matches;
    // Hidden files in the program folder are included.
    const QStringList files = QDir(platform::programFolder()).entryList(QDir::Files | QDir::Hidden);
    // A name must be at least as long as the stem plus ".ini", so a name in which the stem and the
    // extension would share characters is not taken.
    for (const QString &f : files)
        if (f.size() >= stem.size() + ext.size() && f.startsWith(stem, Qt::CaseInsensitive)
            && f.endsWith(ext, Qt::CaseInsensitive))
            matches << f;
    // Names sort ignoring case, and a case-sensitive comparison breaks ties so the order is fixed:
    // "R1_OpMode_A.ini" comes before "r1_opmode_a.ini".
    std::sort(matches.begin(), matches.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return matches;
}

QString FindOpModeFile(int receiver)
{
    if (receiver < 0 || receiver >= RadioCount)
        throw vb::VbError(9, "Subscript out of range");
    // Example: receiver "R1" with IF options 0 and 2 enabled, captioned "A" and "C", gives
    // "R1_OpMode_A-C-", and the chop below leaves "R1_OpMode_A-C".
    QString stem = Radio()[receiver].Name + QStringLiteral("_OpMode_");
    const SettingsLoadTarget &t = Store::LoadTarget();
    for (int k = 0; k < 4; ++k) {
        const QString key = QStringLiteral("VYRIF") + QString::number(k) + QStringLiteral("Enabled");
        if (vb::Val(Store::ReadINI(Store::MainSettingsFile, key, true)) == 1)
            stem += t.ifBandwidthOptionCaption(k) + QLatin1Char('-');
    }
    // Drops the last "-". With no option enabled it drops the "_" instead, leaving "R1_OpMode",
    // which also matches every "R1_OpMode_" file.
    stem.chop(1);

    const QStringList matches = OpModeFileMatches(stem);
    // Several matches raise status 21 and the first in sort order is used; no match gives an empty
    // name.
    if (matches.size() > 1)
        ShowStatusMsg(21);
    return matches.value(0);
}

} // namespace Utilities
