/*
 * Simulates the DF processor on the master side of a pseudo-terminal. Bytes the program writes
 * wake a socket notifier, and readMaster hands them to handleBytes. handleBytes cuts them into
 * CR-ended commands for handleCommand, or, between the pass-through entry and end codes, relays
 * them to the receiver callback. handleCommand records each command, updates m_settings and
 * answers through reply, whose output depends on the reply mode. A precise timer paces bearing
 * lines while streaming; pass-through pauses it and the end code resumes it, while status and
 * bearing lines are built on demand from the current state.
 */
#include "dfsim/DfSimulator.h"

#include "simcommon/Garbage.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cmath>

namespace dfsim {

namespace {

// Settings acknowledged with an "A" line, and with "OK".
const QStringList AKeys = {QStringLiteral("BAND"), QStringLiteral("DOFF"), QStringLiteral("IFBW"), QStringLiteral("MODE")};
const QStringList OkKeys = {QStringLiteral("MUTE"), QStringLiteral("BINT"), QStringLiteral("TONE"), QStringLiteral("THLD"),
                            QStringLiteral("VATN"), QStringLiteral("GAIN"), QStringLiteral("FT")};
// Status tokens 0..8 in their order.
const QStringList StatusKeys = {QStringLiteral("MODE"), QStringLiteral("IFBW"), QStringLiteral("BAND"), QStringLiteral("GAIN"), QStringLiteral("THLD"),
                                QStringLiteral("MUTE"), QStringLiteral("DOFF"), QStringLiteral("TONE"), QStringLiteral("BINT")};

// A longer command keeps only its first 1024 characters, the rest up to the CR is dropped, and the
// cut line is still handled as a command.
constexpr int MaxCommandLength = 1024;

// Scales by 2.05 and offsets by 2048, so 0 gives "2048" and 141.42 gives lround(2337.9) = "2338";
// components below about -999 clamp to "0000" and above about 3878 to "9999".
QString field4(double component)
{
    const long v = std::lround(component * 2.05 + 2048.0);
    return QStringLiteral("%1").arg(qBound(0L, v, 9999L), 4, 10, QLatin1Char('0'));
}

} // namespace

DfSimulator::DfSimulator(QObject *parent) : QObject(parent)
{
    // Defaults for every key the status line reads; a key missing here would show as "KEY=" with
    // nothing after it.
    m_settings = {
        {QStringLiteral("MODE"), QStringLiteral("00")}, {QStringLiteral("IFBW"), QStringLiteral("00")}, {QStringLiteral("BAND"), QStringLiteral("01")},
        {QStringLiteral("GAIN"), QStringLiteral("16")}, {QStringLiteral("THLD"), QStringLiteral("00")}, {QStringLiteral("MUTE"), QStringLiteral("00")},
        {QStringLiteral("DOFF"), QStringLiteral("00")}, {QStringLiteral("TONE"), QStringLiteral("00")}, {QStringLiteral("BINT"), QStringLiteral("00")},
        {QStringLiteral("FT"), QStringLiteral("0100")}, {QStringLiteral("VATN"), QStringLiteral("00")},
    };

    // Without a pseudo-terminal no notifier or timer is made, so m_stream stays null.
    if (!m_pty.isValid())
        return;
    m_notifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readMaster(); });

    m_stream = new QTimer(this);
    m_stream->setTimerType(Qt::PreciseTimer);
    connect(m_stream, &QTimer::timeout, this, [this] { onStreamTick(); });
    // Applied here because the timer did not exist when m_rate got its default.
    setBearingRate(m_rate);
}

DfSimulator::~DfSimulator()
{
    // Deleted while m_pty still exists; as a child it would otherwise be deleted only by the
    // QObject base destructor, after the members, m_pty included, are gone.
    delete m_notifier;
    m_notifier = nullptr;
}

void DfSimulator::vanish()
{
    // The notifier goes first so no read activation fires on a closed master; nulling it makes the
    // destructor's delete do nothing.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_stream)
        m_stream->stop();
    m_pty.close();
}

// ---------------------------------------------------------------- identity

QString DfSimulator::modelReply() const
{
    if (!m_modelReply.isEmpty())
        return m_modelReply;
    // With the defaults this gives "VYR-7070B DF PROCESSOR FIRMWARE REV. B.03.08".
    return m_model + QStringLiteral(" DF PROCESSOR FIRMWARE REV. ") + m_firmware;
}

qint32 DfSimulator::firmwareCode() const
{
    // "B.03.08": letter, major, minor.
    const QStringList parts = m_firmware.split(QLatin1Char('.'));
    // Fewer than three dot-separated parts or an empty letter part gives 0, below the threshold,
    // so such firmware gets the short status line.
    if (parts.size() < 3 || parts[0].isEmpty())
        return 0;
    bool okMajor = false, okMinor = false;
    const int major = parts[1].toInt(&okMajor);
    // Only the first two characters of the minor part count, so anything after them is ignored.
    const int minor = parts[2].left(2).toInt(&okMinor);
    if (!okMajor || !okMinor)
        return 0;
    // The letter weighs most, then major, then minor: "B.03.08" gives 66 x 65536 + 3 x 256 + 8 =
    // 0x420308, at or above the 0x420301 of "B.03.01".
    return qint32(parts[0].at(parts[0].size() - 1).unicode()) * 65536 + major * 256 + minor;
}

// ---------------------------------------------------------------- status

void DfSimulator::overrideStatusToken(const QString &key, const QString &token)
{
    // An override shows only for keys the status line asks for: StatusKeys, FT and VATN.
    if (token.isEmpty())
        m_overrides.remove(key);
    else
        m_overrides[key] = token;
}

int DfSimulator::statusLength() const { return firmwareCode() >= 0x420301 ? 105 : 97; }

QString DfSimulator::statusLine() const
{
    const auto token = [this](const QString &key) {
        return m_overrides.contains(key) ? m_overrides.value(key) : key + QLatin1Char('=') + m_settings.value(key);
    };
    QStringList tokens;
    for (const QString &k : StatusKeys)
        tokens << token(k);
    // Clamped to 0..999 and zero-padded, so 123 prints "DCV=123" and 5 prints "DCV=005".
    tokens << QStringLiteral("DCV=%1").arg(qBound(0, m_dcv, 999), 3, 10, QLatin1Char('0'));
    tokens << QString(); // 10: signal level, widened below to fill the line
    tokens << token(QStringLiteral("FT"));
    if (firmwareCode() >= 0x420301)
        tokens << token(QStringLiteral("VATN"));

    const QString head = QStringLiteral("S:");
    // Head plus one space between each pair of tokens; the empty placeholder adds nothing yet.
    int used = int(head.size()) + int(tokens.size()) - 1;
    for (const QString &t : tokens)
        used += int(t.size());
    // Token 10 takes the rest of the fixed length: blanks cannot pad a line,
    // since the receiving end trims them off.
    const int width = qMax(2, statusLength() - used - 4);
    // Worked: defaults on B.03.08 give 13 tokens with 84 characters and 12 spaces, so used = 98
    // and width = 105 - 98 - 4 = 3, the 4 being "SIG="; "SIG=050" makes 105. When other tokens
    // already fill the length, the level keeps two digits and the line runs past statusLength().
    tokens[10] = QStringLiteral("SIG=") + QStringLiteral("%1").arg(qBound(0, m_level, 99), width, 10, QLatin1Char('0'));
    return head + tokens.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------- bearings

void DfSimulator::setBearingRate(double linesPerSecond)
{
    // Zero and negative rates become 0.1; the interval is round(1000 / rate) ms but at least 1, so
    // 20 gives 50 ms and 0.1 gives 10000 ms. Starting the timer is left to setStreaming.
    m_rate = qMax(0.1, linesPerSecond);
    if (m_stream)
        m_stream->setInterval(qMax(1, int(std::lround(1000.0 / m_rate))));
}

void DfSimulator::setBearing(double degrees, double vectorLength)
{
    m_bearing = degrees;
    m_length = vectorLength;
}

QString DfSimulator::bearingLine() const
{
    if (!m_fixedBearing.isEmpty())
        return m_fixedBearing;
    return BearingLine(m_bearing, m_length, m_kind, m_level, m_heading);
}

QString DfSimulator::BearingLine(double degrees, double vectorLength, QChar kind, int level, int heading)
{
    // Sine fills the first field, cosine the second: 45 degrees at length 200 gives
    // "B23382338S509990", 16 characters, while 90 degrees gives 2458 then 2048.
    const double rad = degrees * M_PI / 180.0;
    return QStringLiteral("B") + field4(vectorLength * std::sin(rad)) + field4(vectorLength * std::cos(rad)) + kind
        + QStringLiteral("%1").arg(qBound(0, level, 99), 2, 10, QLatin1Char('0')) + QStringLiteral("%1").arg(qBound(0, heading, 999), 3, 10, QLatin1Char('0'))
        + QLatin1Char('0');
}

void DfSimulator::setStreaming(bool on)
{
    m_streaming = on;
    // A stream asked for during pass-through is only flagged; handleBytes starts the timer when
    // the end code arrives.
    if (on && !m_passThru)
        m_stream->start();
    else
        m_stream->stop();
}

void DfSimulator::emitBearingLines(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        // Gathered into one write; unlike onStreamTick, this ignores the reply mode and
        // pass-through.
        out += bearingLine().toLatin1() + m_lineEnd;
        if (m_turn != 0)
            m_bearing = std::fmod(std::fmod(m_bearing + m_turn, 360.0) + 360.0, 360.0);
    }
    m_bearingsSent += n;
    writeMaster(out);
}

void DfSimulator::onStreamTick()
{
    // Silent mode leaves the timer running, so each tick has to check it here.
    if (!m_streaming || m_passThru || m_replies == Replies::Silent)
        return;
    emitBearingLines(1);
}

// ---------------------------------------------------------------- output

void DfSimulator::writeMaster(const QByteArray &bytes) { m_pty.write(bytes); }

void DfSimulator::sendRaw(const QByteArray &bytes) { writeMaster(bytes); }

void DfSimulator::sendLine(const QString &line) { writeMaster(line.toLatin1() + m_lineEnd); }

void DfSimulator::reply(const QString &line)
{
    switch (m_replies) {
    case Replies::Silent:
        return;
    case Replies::Garbage:
        // The seed advances per reply, so bursts differ from one another yet repeat from run to
        // run.
        writeMaster(garbage(24, m_garbageSeed++));
        return;
    case Replies::Normal:
        sendLine(line);
        return;
    }
}

QByteArray DfSimulator::garbage(int n, quint32 seed) { return simcommon::garbage(n, seed); }

// ---------------------------------------------------------------- input

void DfSimulator::readMaster()
{
    // Called by the notifier whenever the master side is readable.
    const QByteArray got = m_pty.readAvailable();
    if (!got.isEmpty())
        handleBytes(got);
}

void DfSimulator::handleBytes(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (m_passThru) {
            // The whole rest of this chunk joins the buffer; this branch ends the loop, and bytes
            // after the end code come back through a recursive call.
            m_passBuffer.append(bytes.mid(i));
            i = bytes.size();
            const qsizetype end = m_passBuffer.indexOf(PassThruEndCode);
            QByteArray toReceiver;
            QByteArray rest;
            if (end >= 0) {
                toReceiver = m_passBuffer.left(end);
                rest = m_passBuffer.mid(end + qsizetype(qstrlen(PassThruEndCode)));
                m_passBuffer.clear();
                m_passThru = false;
                // Logged and signalled like a command but never passed to handleCommand, so the
                // end code gets no reply.
                m_commands << QString::fromLatin1(PassThruEndCode);
                emit commandReceived(QString::fromLatin1(PassThruEndCode));
                // A stream that was on before pass-through resumes here.
                if (m_streaming)
                    m_stream->start();
            } else {
                // Hold back only a tail that could begin the end code.
                const QByteArray code(PassThruEndCode);
                // If the buffer ends in the end code's first three characters, keep stops at 3;
                // what precedes them is relayed and those three wait for the next chunk, so a code
                // split across reads is still found.
                qsizetype keep = qMin<qsizetype>(m_passBuffer.size(), code.size() - 1);
                while (keep > 0 && !code.startsWith(m_passBuffer.right(keep)))
                    --keep;
                toReceiver = m_passBuffer.left(m_passBuffer.size() - keep);
                m_passBuffer = m_passBuffer.right(keep);
            }
            if (!toReceiver.isEmpty()) {
                m_relayed.append(toReceiver);
                // Without a receiver the bytes are only recorded in m_relayed and nothing comes
                // back.
                if (m_receiver)
                    writeMaster(m_receiver(toReceiver));
            }
            if (!rest.isEmpty())
                handleBytes(rest);
            return;
        }
        const char c = bytes.at(i++);
        if (c == '\r') {
            // Trimming drops a line of blanks like an empty one.
            const QString command = QString::fromLatin1(m_line).trimmed();
            m_line.clear();
            if (!command.isEmpty())
                handleCommand(command);
            // The LF that follows the entry code belongs to the command.
            if (m_passThru && i < bytes.size() && bytes.at(i) == '\n')
                ++i;
        } else if (c != '\n' && m_line.size() < MaxCommandLength) {
            m_line.append(c);
        }
    }
}

void DfSimulator::handleCommand(const QString &command)
{
    // Recorded before the Silent check, so a silent device still logs everything; in Silent mode
    // nothing below runs, so the entry code does not start pass-through and START does not stream.
    m_commands << command;
    emit commandReceived(command);
    if (m_replies == Replies::Silent)
        return;

    const qsizetype eq = command.indexOf(QLatin1Char('='));
    const QString key = eq < 0 ? command : command.left(eq);
    const QString value = eq < 0 ? QString() : command.mid(eq + 1);
    // An unanswered key suppresses only the reply; settings, streaming and pass-through still
    // change.
    const bool answer = !m_unanswered.contains(key);

    // No reply; handleBytes sends the remaining bytes to the pass-through branch.
    if (command == QLatin1String(PassThruEnterCode)) {
        m_passThru = true;
        m_stream->stop();
        return;
    }
    if (command == QLatin1String("MODEL")) {
        if (answer)
            reply(modelReply());
    } else if (command == QLatin1String("STATUS")) {
        if (answer)
            reply(statusLine());
    } else if (command == QLatin1String("START")) {
        setStreaming(true);
    } else if (command == QLatin1String("STOP")) {
        setStreaming(false);
    } else if (key == QLatin1String("BAND") && value.toInt() == 0) {
        // Band 0 asks which antenna is attached.
        if (answer)
            reply(QStringLiteral("C") + m_antenna);
    } else if (eq > 0 && (AKeys.contains(key) || OkKeys.contains(key))) {
        // Stored verbatim, so "GAIN=20" appears as "GAIN=20" in the status line; Garbage mode
        // answers with noise and stores nothing. BAND values reading as 0, empty or non-numeric
        // ones included, went to the antenna branch and are never stored.
        if (m_replies == Replies::Normal)
            m_settings[key] = value;
        if (answer)
            reply(AKeys.contains(key) ? QStringLiteral("ACK") : QStringLiteral("OK"));
    }
    // Anything else is not a command of the device: no answer.
}

} // namespace dfsim
