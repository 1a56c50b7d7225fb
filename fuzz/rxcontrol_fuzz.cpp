// Fuzzes the receiver engine's template filling, reply matching and reply
// validation: random definitions (templates, patterns, filters, ranges) and
// random received bytes. One engine serves every input.
//
// Then the tuning and the set commands: random bands and tuning steps, steps
// up and down, typed frequencies and channel numbers.
//
// Input: byte 0 picks the head's reply type, byte 1 the base receiver and
// marker, bytes 2..9 the numbers of the definition, then pieces separated by
// 0x1F: template, value, reply pattern, second pattern, frequency decoding
// rule, received text, tuning step, typed text.
#include "FuzzCheck.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"

#include <QCoreApplication>
#include <QList>

#include <cmath>
#include <cstdint>

namespace {

// The leftmost position where the pattern (without its leading "x") matches,
// found the slow way.
int slowMatch(const QString &data, const QString &pattern)
{
    qsizetype lead = 0;
    while (lead < pattern.size() && pattern[lead] == u'x')
        ++lead;
    const QString p = pattern.mid(lead);
    if (p.isEmpty())
        return 0;
    for (qsizetype i = 0; i + p.size() <= data.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < p.size() && all; ++k)
            all = p[k] == u'x' || p[k] == data[i + k];
        if (all)
            return int(i + 1);
    }
    return 0;
}

RadioDef baseReceiver(bool binary)
{
    RadioDef r;
    r.Name = binary ? QStringLiteral("BRX") : QStringLiteral("WBR");
    r.Delimiter = binary ? QString(QChar(0xFD)) : QStringLiteral("\r\n");
    r.InitializationString[0] = QStringLiteral("LC1");
    r.FreqMultiplier = 1000000;
    r.FreqFormat = QStringLiteral("0000000000");
    r.FreqSetData = QStringLiteral("ffffffffff");
    r.FreqSetString = QStringLiteral("RFffffffffff");
    for (int k = 0; k < 4; ++k) {
        r.RadioMode[k].Name = QStringLiteral("M%1").arg(k);
        r.RadioMode[k].Mode = quint8(k % 2);
        r.RadioMode[k].BW = quint8(k / 2);
        r.ModeVal[k].SetData = QString::number(k);
    }
    return r;
}

const char *const Types[] = {"SQL", "SQLAR", "Vol", "VolAR", "Att", "AttAR", "Freq", "FreqAR", "Status", "Mode", "ModeAR", "BW", "FFT_AR2300", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "rxcontrol_fuzz";
    static char *argv[] = {arg0, nullptr};
    static QCoreApplication app(argc, argv);
    static RXControl *rx = [] {
        auto *e = new RXControl;
        e->setStatusSink([](int code) { check(code >= 1 && code <= 99); });
        return e;
    }();
    static const RadioDef ascii = baseReceiver(false), binary = baseReceiver(true);

    if (size < 10)
        return 0;
    const QString type = QString::fromLatin1(Types[data[0] % std::size(Types)]);
    const bool bin = data[1] & 1;
    const char *markers[] = {"f", "s", "v", ""};
    const QString marker = QString::fromLatin1(markers[(data[1] >> 1) & 3]);
    const uint8_t *n = data + 2;
    const QList<QByteArray> pieces = QByteArray(reinterpret_cast<const char *>(data) + 10, qsizetype(size - 10)).split('\x1F');
    const auto piece = [&](int i) { return i < pieces.size() ? QString::fromLatin1(pieces[i]) : QString(); };

    CurRX = 0;
    RadioDef &r = Radio()[0];
    r = bin ? binary : ascii;
    const QString tmpl = piece(0), value = piece(1), pattern = piece(2), pattern2 = piece(3), received = piece(5).left(RXControl::MaxRXdataIN);
    r.SQLQueryResponse = r.VolQueryResponse = r.FreqQueryResponse = r.StatusCheckQueryResponse = pattern;
    r.SQLSetAutoResponseString = r.VolSetAutoResponseString = r.AttSetAutoResponseString = r.FreqSetAutoResponseString = pattern;
    r.ModeValSetAutoResponseString = pattern;
    r.AttVal[0].QueryResponse = r.ModeVal[0].QueryResponse = r.BWVal[0].QueryResponse = pattern;
    r.AttVal[1].QueryResponse = r.ModeVal[1].QueryResponse = r.BWVal[1].QueryResponse = pattern2;
    r.SQLQueryFilterStartChar = r.VolQueryFilterStartChar = r.FreqQueryFilterStartChar = n[0] % 16;
    r.SQLQueryFilterLen = r.VolQueryFilterLen = r.FreqQueryFilterLen = n[1] % 16;
    r.StatusInfoStartChar = qint16(n[0] % 16);
    r.StatusInfoLen = qint16(n[1] % 16);
    r.SQLMinValue = r.VolMinValue = qint16(n[2] - 128);
    r.SQLMaxValue = r.VolMaxValue = qint16(n[3] - 128);
    r.FreqMultiplier = (n[4] & 3) == 0 ? 0 : qint32(1) << (n[4] % 24);
    r.FreqQueryFilterHexDecode = piece(4);
    r.FreqSetData = n[5] & 1 ? tmpl : r.FreqSetData;
    r.StatusInfoType = n[5] & 2 ? QStringLiteral("HEX") : QString();
    r.FFTSpanFreqMin = n[6];
    r.FFTSpanFreqMax = n[7];
    rx->setRadioOpModeIndex(int(n[6] % 6) - 1);
    rx->setChannelMode(n[7] & 1);
    rx->setFFTspanSlider(n[7] % 101);
    CurF = n[2] * 10.0 + n[3] / 100.0;
    RadioOn = true;
    DemoMode = false;

    // Templates.
    const std::optional<QString> filled = RXControl::FillTemplate(tmpl, value, marker);
    if (filled)
        for (QChar c : *filled)
            check(c.unicode() <= 0xFF);
    rx->FormatCmdData(tmpl, value, marker);
    rx->ExpandCmdMacros(tmpl);

    // The matcher against the slow way.
    const int pos = RXControl::CorrectSyntax(received, pattern);
    check(pos == slowMatch(received, pattern));
    RXControl::ASCIItoHexText(received.left(64));

    // Validation with the head awaiting the chosen reply.
    rx->FlushRing();
    rx->CmdBuf[0] = QStringLiteral("Q");
    rx->CmdRespType[0] = type;
    rx->CmdSent[0] = true;
    rx->CmdBuf[1] = tmpl;
    rx->CmdRespType[1] = QString();
    rx->CmdSent[1] = false;
    rx->CmdBufPtr = 0;
    rx->CmdsinBuf = 2;
    rx->RXdataIN = received;
    const int chunk = 1 + n[1] % 32;
    QString fed;
    for (qsizetype i = 0; i <= received.size(); i += chunk) {
        rx->RXdataIN = (rx->RXdataIN + received.mid(i, chunk)).right(RXControl::MaxRXdataIN);
        const qsizetype before = rx->RXdataIN.size();
        rx->ValidateResponse();
        check(rx->RXdataIN.size() <= before);
        check(rx->CmdsinBuf >= 0 && rx->CmdsinBuf <= 2);
        check(rx->CmdBufPtr >= 0 && rx->CmdBufPtr < RXControl::RingSize);
    }
    rx->NoFreqCmdQueued();

    // Tuning: bands from the numbers (perhaps none, perhaps out of order), a
    // step from the input, frequencies typed.
    rx->FlushRing();
    r.BandCount = quint8(n[0] % 4);
    for (int b = 0; b < r.BandCount; ++b)
        r.Band[size_t(b)] = {double(n[b + 1]) * (b + 1), double(n[b + 1]) * (b + 1) + n[b + 4] / 7.0};
    r.VYRFTOn = n[5] & 4;
    r.FTInvBandCount = n[5] & 8 ? 1 : 0;
    r.FTInvBand[0] = {double(n[2]), double(n[3]) * 2};
    r.TuneInc[0] = piece(6);
    r.TuneInc[1] = QStringLiteral("0.0125000");
    rx->Values.TuneIncIndex = int(n[6] % 3) - 1;
    rx->Values.FineTuneNow = n[7];
    rx->Values.AntBandEntries = {piece(7), piece(6)};
    rx->Values.AntBandIndex = int(n[4] % 3) - 1;
    rx->setMemoryChannel(n[4] % 11, n[5] % 4);
    const auto finite = [] { check(std::isfinite(CurF)); };
    for (int i = 0; i < 4; ++i) {
        rx->VFOStep((n[i] & 1) != 0);
        finite();
    }
    rx->AlignTuneInc(CurF);
    rx->SetFreqFromEntry(piece(7));
    finite();
    rx->MemChSelection(piece(7));
    rx->MemChStep(n[6] & 1, n[6] & 2);
    finite();
    rx->SQLCmd(n[2] % 101, n[3] & 1);
    rx->VolCmd(n[3] % 101, n[2] & 1);
    rx->AttCmd(int(n[4] % 12) - 1, n[5] & 1);
    rx->OpModeCmd(int(n[6] % 12) - 1, n[7] & 1);
    rx->FreqCmd(CurF, true);
    rx->FTValue(CurF);
    check(rx->CmdsinBuf >= 0 && rx->CmdsinBuf <= RXControl::RingSize);
    return 0;
}
