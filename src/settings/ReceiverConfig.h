#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// Fixed-width texts (tuning steps, memory channels): an assigned text is cut
// to the width or filled up with blanks; a cleared one holds NUL characters,
// which the lists take as the end.
namespace FixedText {
QString Assign(const QString &text, int width);
QString Cleared(int width);
bool IsCleared(const QString &text);
} // namespace FixedText

// One frequency range in MHz.
struct FreqRangeRow {
    double LowEdge = 0;
    double HighEdge = 0;
};
struct AttValRow {
    QString Name, SetString, QueryString, QueryResponse;
};
struct BWValRow {
    QString SetString, QueryString, QueryResponse;
};
struct ModeValRow {
    QString SetData, SetString, QueryString, QueryResponse;
};
// A receiver mode offered in the mode list and its DF counterpart.
struct RadioModeRow {
    QString Name;
    quint8 BW = 0;   // row of BWVal
    quint8 Mode = 0; // row of ModeVal
    QString VYRName; // DF operating mode name
    quint8 VYRIF = 0; // DF IF bandwidth, kHz as the option caption shows it
};
// A DF operating mode and the receiver mode that suits it.
struct DFModeRow {
    QString VYRName;
    quint8 VYRIF = 0;
    QString RadioName;
};

// One receiver of Receiver.ini. Every field carries the name of its key
// (after "RX" and the receiver number).
struct RadioDef {
    static constexpr int TuneIncWidth = 12;
    static constexpr int TuneIncNameWidth = 10;

    RadioDef();

    QString Name;
    QString TurnOn;
    QString TurnOff;
    QString DisableRemoteControl;
    QString Delimiter;
    std::array<QString, 10> InitializationString;
    QString StatusCheckQueryString;
    QString StatusCheckQueryResponse;
    QString StatusInfoType;
    qint16 StatusInfoStartChar = 0;
    qint16 StatusInfoLen = 0;
    bool VYRFTOn = false;
    std::array<FreqRangeRow, 10> FTInvBand;
    quint8 FTInvBandCount = 0;
    std::array<FreqRangeRow, 40> Band;
    quint8 BandCount = 0;
    qint32 SerialBPS = 0;
    quint8 SerialDatabits = 0;
    quint8 SerialStopBit = 0;
    QString SerialParity; // one character
    qint16 SQLMinValue = 0;
    qint16 SQLMaxValue = 0;
    QString SQLFormat;
    QString SQLSetString;
    QString SQLSetAutoResponseString;
    QString SQLQueryString;
    QString SQLQueryResponse;
    quint8 SQLQueryFilterStartChar = 0;
    quint8 SQLQueryFilterLen = 0;
    QString SQLOpenQueryString;
    QString SQLOpenQueryResponse;
    QString SQLCloseQueryResponse;
    qint16 VolMinValue = 0;
    qint16 VolMaxValue = 0;
    QString VolFormat;
    QString VolSetString;
    QString VolSetAutoResponseString;
    QString VolQueryString;
    QString VolQueryResponse;
    quint8 VolQueryFilterStartChar = 0;
    quint8 VolQueryFilterLen = 0;
    QString AttSetAutoResponseString;
    std::array<AttValRow, 10> AttVal;
    std::array<BWValRow, 10> BWVal;
    QString ModeValSetAutoResponseString;
    std::array<ModeValRow, 10> ModeVal;
    std::array<RadioModeRow, 41> RadioMode;
    std::array<DFModeRow, 41> DFMode;
    qint32 FreqMultiplier = 0;
    QString FreqFormat;
    QString FreqSetData;
    QString FreqSetString;
    QString FreqSetAutoResponseString;
    QString FreqQueryString;
    QString FreqQueryResponse;
    quint8 FreqQueryFilterStartChar = 0;
    quint8 FreqQueryFilterLen = 0;
    QString FreqQueryFilterHexDecode;
    std::array<QString, 20> TuneInc;     // TuneIncWidth characters each
    std::array<QString, 20> TuneIncName; // TuneIncNameWidth characters each
    bool FFTautoQueryEnabled = false;
    qint32 FFTautoQueryIntervalMS = 0;
    QString FFTQueryString;
    QString FFTQueryResponseDecodeHandler;
    QString FFTSpanFreqSetString;
    double FFTSpanFreqMin = 0;
    double FFTSpanFreqMax = 0;

    // A command or reply the receiver lacks is given the one character of
    // code 0 (written "&h00" in the file). A key missing from the file leaves
    // the field empty, which does not mark it absent.
    static bool IsAbsent(const QString &field) { return field.size() == 1 && field[0].unicode() == 0; }
    static bool IsConfigured(const QString &field) { return !IsAbsent(field); }
};

constexpr int RadioCount = 10;

// The receiver definitions, selected by CurRX.
std::array<RadioDef, RadioCount> &Radio();
// Receiver in use (settings key "RXinUse").
extern int CurRX;
// Current receiver frequency, MHz; written only by RXControl's SetCurrentFreq.
extern double CurF;

namespace Store {

// The receiver description file.
inline const QString ReceiverFile = QStringLiteral("Receiver.ini");

// Reads every receiver of Receiver.ini and its operating-mode file into
// Radio(), and names the receivers in the receiver list. Ends the program
// (after its box) when no receiver is described or a definition is unusable.
void LoadReceiverConfig();
// Fills the attenuator, tuning-step and receiver-mode lists from Radio(CurRX).
void FillReceiverLists();
// The entries of those lists for a receiver, in list order; the first entry
// is always there.
QStringList AttenuatorEntries(const RadioDef &r);
QStringList TuneIncEntries(const RadioDef &r);
QStringList ReceiverModeEntries(const RadioDef &r);
// Receiver n is described in Receiver.ini.
bool IsDefinedReceiver(int n);

} // namespace Store

namespace Utilities {
// Name of the operating-mode file of receiver n in the program folder, or ""
// when there is none. The folder is searched without regard to letter case,
// in sorted order, so the first of several matches is always the same one.
QString FindOpModeFile(int receiver);
// The operating-mode files whose names begin with the stem (a receiver name,
// "_OpMode", and the enabled IF options) and end in ".ini", in that order.
QStringList OpModeFileMatches(const QString &stem);
} // namespace Utilities

// Puts Radio(), CurRX and CurF back to their start-up values (tests).
void ResetReceiverConfig();
