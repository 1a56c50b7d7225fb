#include "dflink/VYR7070State.h"

#include "dflink/frmDFComm.h"
#include "platform/Clock.h"
#include "settings/Globals.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"

#include <algorithm>

namespace {

VYR7070State::Seams g_seams;

// The device answers every setting with the command text itself in its
// status line, so the token that confirms an index is the text that sets it.
// (Mode 14 included: a device in mode 14 reports "MODE=14".)
const std::array<QStringList, VYR7070State::TableCount> &tables()
{
    static const std::array<QStringList, VYR7070State::TableCount> t = [] {
        const auto run = [](const char *key, int count) {
            QStringList out;
            for (int i = 0; i < count; ++i)
                out << QString::fromLatin1(key) + QLatin1Char('=') + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            return out;
        };
        std::array<QStringList, VYR7070State::TableCount> r;
        r[VYR7070State::MUTE] = run("MUTE", 2);
        r[VYR7070State::TONE] = run("TONE", 4);
        r[VYR7070State::DOFF] = run("DOFF", 2);
        r[VYR7070State::IFBW] = run("IFBW", 4);
        r[VYR7070State::BINT] = run("BINT", 8);
        r[VYR7070State::MODE] = run("MODE", 15);
        r[VYR7070State::THLD] = run("THLD", 2);
        // The video attenuator's index is the inverse of the number sent.
        r[VYR7070State::VATN] = QStringList{QStringLiteral("VATN=01"), QStringLiteral("VATN=00")};
        return r;
    }();
    return t;
}

const char *tableName(VYR7070State::Table t)
{
    static const char *const names[] = {"AudioOutput", "AxisTones", "DFOperMode", "IFBandwidth", "IntegTime", "DFMode", "TrackHold", "VideoGain"};
    return names[t];
}

const QString CrLf = QStringLiteral("\r\n");
const QString PassThruEndCode = QStringLiteral("3K8M1P5R2T");

// "BAND=" and the band as two digits.
QString bandCommand(int band) { return QStringLiteral("BAND=") + vb::Right(QStringLiteral("00") + QString::number(band), 2); }


} // namespace

void VYR7070State::setSeams(Seams seams) { g_seams = std::move(seams); }

int VYR7070State::TableSize(Table table) { return table >= 0 && table < TableCount ? int(tables()[table].size()) : 0; }

QString VYR7070State::CommandText(Table table, int index)
{
    if (index < 0 || index >= TableSize(table))
        return QString();
    return tables()[table][index];
}

QString VYR7070State::ExpectedToken(Table table, int index) { return CommandText(table, index); }

VYR7070State::VYR7070State(frmDFComm *link, QObject *parent) : QObject(parent)
{
    m_frmDFComm = link ? link : &frmDFComm::instance();
    connect(m_frmDFComm, &frmDFComm::RcvdAntBandMsg, this, &VYR7070State::onRcvdAntBandMsg);
    connect(m_frmDFComm, &frmDFComm::RcvdModelMsg, this, &VYR7070State::onRcvdModelMsg);
    connect(m_frmDFComm, &frmDFComm::RcvdStatusMsg, this, &VYR7070State::onRcvdStatusMsg);
    connect(m_frmDFComm, &frmDFComm::RcvdOK, this, &VYR7070State::onRcvdOK);
    connect(m_frmDFComm, &frmDFComm::RcvdBearingMsgOK, this, &VYR7070State::onRcvdBearingMsgOK);
    connect(m_frmDFComm, &frmDFComm::RcvdAMsgOk, this, &VYR7070State::onRcvdAMsgOk);
    LoadRegistry();
    m_VideoSliderGain = 16;
    m_DFOperMode = 0;
}

VYR7070State::~VYR7070State() { SaveRegistry(); }

// ---------------------------------------------------------------- registry

void VYR7070State::LoadRegistry()
{
    using namespace modUtility;
    qint32 v = -9999;
    GetRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Bandwidth"), v);
    m_IFBandwidth = (v >= 0 && v <= 3) ? v : 0;
    GetRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Brg Offset"), v);
    m_BrgOffset = (v >= -1799 && v <= 1800) ? int(v) : 0;
    GetRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Meter Type"), v);
    m_MeterType = (v == 0 || v == 1) ? v : 0;
}

void VYR7070State::SaveRegistry()
{
    using namespace modUtility;
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Bandwidth"), m_IFBandwidth);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Audio Out"), m_AudioOutput);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Video Gain"), m_VideoGain);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Track & Hold"), m_TrackHold);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Brg Offset"), m_BrgOffset);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Meter Type"), m_MeterType);
}

// ---------------------------------------------------------------- helpers

bool VYR7070State::sendCommand(const QString &command) { return m_frmDFComm && m_frmDFComm->SendCommand(command); }

bool VYR7070State::waitFor(const bool &flag, double seconds, const bool *orFlag)
{
    // Monotonic, so a wait that spans midnight lasts what it should.
    // The wait ends the moment the flag is set: each step returns as soon as
    // events (the reply among them) have been handled.
    platform::Clock &clk = platform::clock();
    const qint64 deadline = clk.monotonicMs() + qint64(seconds * 1000.0 + 0.5);
    for (;;) {
        const qint64 left = deadline - clk.monotonicMs();
        if (flag || (orFlag && *orFlag) || left <= 0)
            return flag;
        modUtility::PumpStep(int(std::min<qint64>(modUtility::PumpStepMs, left)));
    }
}

bool VYR7070State::sendAndAwait(const QString &command, Reply reply, double pause)
{
    bool &flag = reply == Reply::OK ? OKReceived : AReceived;
    flag = false;
    for (int tries = 0; tries < 3; ++tries) {
        if (!sendCommand(command))
            return false;
        if (waitFor(flag, 1.0)) {
            modUtility::Wait(pause);
            return true;
        }
    }
    return false;
}

bool VYR7070State::inTable(Table table, qint32 value, const char *place) const
{
    if (value >= 0 && value < TableSize(table))
        return true;
    Store::LogError(9, QStringLiteral("Subscript out of range: %1").arg(value), QStringLiteral("VYR7070State.") + QLatin1String(place));
    return false;
}

QString VYR7070State::bintCommand() const { return CommandText(BINT, m_Averaging ? 7 : m_IntegTime); }

QString VYR7070State::gainCommand() const { return QStringLiteral("GAIN=") + vb::Format(m_VideoSliderGain, QStringLiteral("00")); }

bool VYR7070State::setFromTable(Table table, qint32 value, qint32 &field, Reply reply, double pause)
{
    if (!inTable(table, value, tableName(table)))
        return false;
    field = value;
    return sendAndAwait(CommandText(table, value), reply, pause);
}

QString VYR7070State::fineTuneCommand()
{
    if (!RadioOn)
        m_FineTune = 100;
    return QStringLiteral("FT=") + Utilities::FormatDot(m_FineTune, QStringLiteral("0000"));
}

QString VYR7070State::statusToken(int index) const { return index >= 0 && index < StatusTokens.size() ? StatusTokens[index] : QString(); }

// ---------------------------------------------------------------- settings

bool VYR7070State::setAntBand(int value)
{
    // Two digits carry the band; band 0 asks the device for its antenna.
    if (value < 0 || value > 99) {
        Store::LogError(9, QStringLiteral("Subscript out of range: %1").arg(value), QStringLiteral("VYR7070State.AntBand"));
        return false;
    }
    m_AntBand = value;
    return sendAndAwait(bandCommand(value), Reply::A, 0.35);
}

bool VYR7070State::setAudioOutput(qint32 value)
{
    return setFromTable(MUTE, value, m_AudioOutput, Reply::OK, 0.03);
}

bool VYR7070State::setAveraging(bool value)
{
    if (value == m_Averaging)
        return true;
    m_Averaging = value;
    return sendAndAwait(bintCommand(), Reply::OK, 0.03);
}

bool VYR7070State::setAxisTones(qint32 value)
{
    return setFromTable(TONE, value, m_AxisTones, Reply::OK, 0.03);
}

bool VYR7070State::setDFOperMode(qint32 value)
{
    return setFromTable(DOFF, value, m_DFOperMode, Reply::A, 0.03);
}

bool VYR7070State::setIFBandwidth(qint32 value)
{
    return setFromTable(IFBW, value, m_IFBandwidth, Reply::A, 0.03);
}

bool VYR7070State::setIntegTime(qint32 value)
{
    if (!inTable(BINT, value, tableName(BINT)))
        return false;
    m_IntegTime = value;
    return sendAndAwait(bintCommand(), Reply::OK, 0.03);
}

void VYR7070State::setOutputOn(bool on)
{
    bool success = false;
    if (on)
        GetStart(success);
    else
        GetStop(success);
}

bool VYR7070State::setDFMode(qint32 value)
{
    return setFromTable(MODE, value, m_DFMode, Reply::A, 0.03);
}

bool VYR7070State::setTrackHold(qint32 value)
{
    return setFromTable(THLD, value, m_TrackHold, Reply::OK, 0.18);
}

qint32 VYR7070State::VideoGain() const
{
    const bool visible = g_seams.videoGainBoxVisible && g_seams.videoGainBoxVisible();
    return visible ? m_VideoGain : 0;
}

bool VYR7070State::setVideoGain(qint32 value)
{
    return setFromTable(VATN, value, m_VideoGain, Reply::OK, 0.03);
}

int VYR7070State::FineTune()
{
    if (!RadioOn)
        m_FineTune = 100;
    return m_FineTune;
}

bool VYR7070State::setFineTune(int value)
{
    m_FineTune = value;
    return sendAndAwait(fineTuneCommand(), Reply::OK, 0.08);
}

bool VYR7070State::setVideoSliderGain(int value)
{
    m_VideoSliderGain = value;
    return sendAndAwait(gainCommand(), Reply::OK, 0.03);
}

// ---------------------------------------------------------------- queries

bool VYR7070State::CheckStatus()
{
    if (DemoMode || PassThruActive) {
        StatusReceived = false;
        return true;
    }
    StatusReceived = false;
    for (int tries = 0; tries < 3 && !StatusReceived; ++tries) {
        modUtility::PumpStep();
        if (IsClosing)
            return false;
        if (!sendCommand(QStringLiteral("STATUS")))
            break;
        waitFor(StatusReceived, 1.0, &IsClosing);
    }
    const bool result = StatusReceived || IsClosing;
    if (!StatusReceived || IsClosing)
        return result;

    // Every setting in which the device differs is sent again, without
    // awaiting a reply. A missing token differs from every command.
    const auto resend = [this](const QString &expected, int token) {
        if (statusToken(token) != expected)
            sendCommand(expected);
    };
    resend(CommandText(DOFF, m_DFOperMode), 6);
    resend(CommandText(THLD, m_TrackHold), 4);
    resend(bintCommand(), 8);
    resend(CommandText(MODE, m_DFMode), 0);
    resend(CommandText(TONE, m_AxisTones), 7);
    resend(CommandText(IFBW, m_IFBandwidth), 1);
    if (MainState().m_lngVYR_Revision >= 0x420301)
        resend(CommandText(VATN, m_VideoGain), 12);
    resend(gainCommand(), 3);
    resend(CommandText(MUTE, m_AudioOutput), 5);
    if (vb::Val(vb::Mid(statusToken(2), 6)) != double(m_AntBand))
        sendCommand(bandCommand(m_AntBand));
    resend(fineTuneCommand(), 11);
    return result;
}

void VYR7070State::GetModelInfo(QString &Model, bool &Success)
{
    Model = QStringLiteral("UNKNOWN");
    Success = false;
    ModelReceived = false;
    for (int tries = 0; tries < 3; ++tries) {
        if (!sendCommand(QStringLiteral("MODEL")))
            return;
        if (waitFor(ModelReceived, 1.0)) {
            Model = ModelText;
            Success = true;
            modUtility::Wait(0.03);
            return;
        }
    }
}

void VYR7070State::GetAntBands(QString &AntName, int &BandCount, QStringList &Bands)
{
    AntName = QStringLiteral("UNKANT");
    BandCount = 0;
    Bands = QStringList{QString()};
    // Cleared once only: after an "ANT UNKNOWN" reply the remaining tries
    // ask again without waiting.
    AntennaReceived = false;
    for (int tries = 0; tries < 3; ++tries) {
        if (!sendCommand(QStringLiteral("BAND=00")))
            return;
        if (!waitFor(AntennaReceived, 8.0))
            continue;
        if (!AntennaName.isEmpty()) {
            AntName = AntennaName;
            BandCount = AntennaBandCount;
            Bands = AntennaBands.mid(0, AntennaBandCount);
            return;
        }
        modUtility::Wait(0.03);
    }
}

void VYR7070State::GetStart(bool &Success)
{
    Success = false;
    BearingReceived = false;
    for (int tries = 0; tries < 3; ++tries) {
        if (!sendCommand(QStringLiteral("START")))
            return;
        m_OutputStopped = false;
        if (waitFor(BearingReceived, 1.0)) {
            modUtility::Wait(0.03);
            Success = true;
            return;
        }
    }
}

void VYR7070State::GetStop(bool &Success)
{
    Success = false;
    for (int tries = 0; tries < 3; ++tries) {
        // Lines already on their way when STOP goes out may still arrive
        // during a try; only a try that sees none shows the output stopped.
        BearingReceived = false;
        // A STOP that does not go out changes nothing at the processor, and
        // no line can arrive without a wait: the try sees none at once.
        if (!sendCommand(QStringLiteral("STOP"))) {
            Success = true;
            return;
        }
        modUtility::Wait(0.1);
        if (!BearingReceived) {
            modUtility::Wait(0.03);
            m_OutputStopped = true;
            Success = true;
            return;
        }
    }
}

void VYR7070State::EndRadioCommand()
{
    if (!PassThruMode || !PassThruActive)
        return;
    if (g_seams.radioSetCmdHold && g_seams.radioSetCmdHold())
        return;
    leavePassThru();
}

void VYR7070State::EndRadioCommandAtClose()
{
    // A retry of the receiver clears the active flag before it enters again,
    // and a close may come while the entry waits: whether the processor
    // relays is what was last written to it.
    if (PassThruMode && (PassThruActive || (m_frmDFComm && m_frmDFComm->Relaying())))
        leavePassThru();
}

void VYR7070State::leavePassThru()
{
    if (g_seams.closeReceiverPort)
        g_seams.closeReceiverPort();
    if (m_frmDFComm)
        m_frmDFComm->OpenPortNoWait();
    MainState().m_blnCommandInProgress = false;

    BearingReceived = false;
    modUtility::Wait(0.15);
    for (int tries = 0; tries < 5; ++tries) {
        // Straight to the port: the link's own send drops everything while
        // pass-through is active. A code that does not go out has nothing
        // to wait for.
        if (!m_frmDFComm || !m_frmDFComm->WriteRaw(vb::toBytes(PassThruEndCode + CrLf)))
            break;
        m_frmDFComm->setRelaying(false);
        // The processor's bearing line shows it has left pass-through. With
        // its output stopped none can come, and a code repeated after it has
        // left would reach it as a command it does not know: one code only.
        if (m_OutputStopped || waitFor(BearingReceived, 1.0)) {
            modUtility::Wait(0.03);
            break;
        }
    }
    PassThruActive = false;
}

// ---------------------------------------------------------------- events

void VYR7070State::onRcvdAntBandMsg(const QString &Message)
{
    if (Message.startsWith(QLatin1String("ANT UNKNOWN"))) {
        AntennaName.clear();
        AntennaBandCount = 0;
        AntennaBands.clear();
        AntennaReceived = true;
        return;
    }
    const QStringList parts = vb::Split(Message, QStringLiteral(","));
    AntennaBandCount = qMax(0, int(parts.size()) - 1);
    if (AntennaBandCount < 1)
        return;
    AntennaName = vb::Trim(parts[0]);
    AntennaBands.clear();
    for (int i = 1; i < parts.size(); ++i) {
        QString band = parts[i];
        if (band.contains(QLatin1Char('/')))
            band.replace(QLatin1Char('/'), QStringLiteral(" MHz/"));
        else
            band += QStringLiteral(" MHz");
        AntennaBands << band;
    }
    AntennaReceived = true;
}

void VYR7070State::onRcvdModelMsg(const QString &Message)
{
    ModelText = Message;
    ModelReceived = true;
}

void VYR7070State::onRcvdStatusMsg(const QString &Message)
{
    StatusTokens = vb::Split(Message, QStringLiteral(" "));
    StatusReceived = true;
}

void VYR7070State::onRcvdOK(const QString &) { OKReceived = true; }
void VYR7070State::onRcvdBearingMsgOK(const QString &) { BearingReceived = true; }
void VYR7070State::onRcvdAMsgOk(const QString &) { AReceived = true; }
