/*
 * Reads one receiver's command set from an ini file into a Definition and acts as that receiver.
 * RxDevice::receive splits incoming bytes into delimited frames. answer checks each frame against
 * the fixed commands, then the queries, then the set commands that carry a value, and updates the
 * device state as it goes. reply and the value helpers build the response from the matching
 * pattern. handleFrame records every frame, and shaped applies the chosen misbehaviour to the
 * answer. The anonymous helpers read values out of "&bcd" packed-decimal templates and out of runs
 * of a marker letter, and pack values back the same way for replies.
 */
#include "rxsim/RxDevice.h"

#include "simcommon/Garbage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace rxsim {

namespace {

// Limit on buffered bytes that have no delimiter yet; receive drops an unterminated remainder
// longer than this.
constexpr int MaxFrame = 4096;
// Marks a packed-BCD group: the text before it is a literal prefix, and the letter pairs up to a
// closing '&' name value digit positions.
const QByteArray BcdTag = "&bcd";

// Gives -1 for a non-hex character; callers use that to reject an escape or, through qMax, to read
// the character as 0.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "&h" and two hex digits stand for one byte; the search starts again from
// the front after each one, as the program's settings reader does.
QByteArray expandEscapes(QByteArray v)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = v.indexOf("&h", from);
        // An "&h" with fewer than two characters after it ends the scan and stays as text.
        if (p < 0 || p + 4 > v.size())
            return v;
        const int hi = hexValue(v[p + 2]), lo = hexValue(v[p + 3]);
        if (hi < 0 || lo < 0) {
            from = p + 2; // not an escape: leave it
            continue;
        }
        v.replace(p, 4, QByteArray(1, char(hi * 16 + lo)));
        // Because the scan restarts at 0, a decoded byte can join the text after it into a new
        // escape: "&h26h41" first becomes "&h41", which is then decoded as well.
        from = 0;
    }
}

// key (lower case) -> value, first line of a key wins.
QMap<QString, QByteArray> readIni(const QString &path, bool *ok)
{
    QMap<QString, QByteArray> out;
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return out;
    for (QByteArray line : f.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        // Lines with no '=' or with an empty key are skipped; keys are not trimmed, so surrounding
        // spaces become part of the key.
        if (eq <= 0)
            continue;
        // Keys are lower-cased so lookups are case-insensitive, while values keep their case.
        const QString key = QString::fromLatin1(line.left(eq)).toLower();
        if (!out.contains(key))
            out.insert(key, expandEscapes(line.mid(eq + 1)));
    }
    return out;
}

// Negative values are clamped to 0, then padded and cut to the last width digits: 7 at width 3
// gives "007", 12345 at width 3 gives "345", and a width of 0 or less keeps one digit.
QByteArray zeroPadded(qint64 value, int width)
{
    QByteArray t = QByteArray::number(qMax<qint64>(0, value));
    if (t.size() < width)
        t.prepend(QByteArray(width - t.size(), '0'));
    return t.right(qMax(width, 1));
}

// A packed-BCD group of a template: prefix, then the 1-based value positions
// of each byte's high and low digit. False when the template has none.
struct BcdGroup {
    QByteArray prefix;
    QList<QPair<int, int>> pairs;
    int digits = 0; // highest position named
};
bool bcdGroup(const QByteArray &t, BcdGroup &g)
{
    const qsizetype p = t.indexOf(BcdTag);
    // Needs the tag, a '&' as the last byte and at least one letter between them. Example:
    // "XY&bcdCDAB&" gives prefix "XY", pairs (3,4),(1,2) and 4 digits.
    if (p < 0 || !t.endsWith('&') || t.size() - 1 <= p + BcdTag.size())
        return false;
    const QByteArray letters = t.mid(p + BcdTag.size(), t.size() - 1 - p - BcdTag.size());
    if (letters.size() % 2)
        return false;
    g.prefix = t.left(p);
    for (qsizetype i = 0; i < letters.size(); i += 2) {
        // Only 'A'..'Z' count as positions 1..26; any other byte rejects the whole template.
        const int a = letters[i] - 'A' + 1, b = letters[i + 1] - 'A' + 1;
        if (a < 1 || a > 26 || b < 1 || b > 26)
            return false;
        g.pairs.append({a, b});
        g.digits = qMax(g.digits, qMax(a, b));
    }
    return true;
}

// The bytes a set command carries for digit text d: each pair's two digits.
QByteArray packDigits(const BcdGroup &g, const QByteArray &d)
{
    // Positions past the end of d read as 0. With pairs (1,2),(3,4), "12" packs to bytes 0x12 0x00
    // and "1234" packs to 0x12 0x34.
    const auto digit = [&d](int at) { return at <= d.size() ? qMax(0, hexValue(d[at - 1])) : 0; };
    QByteArray out;
    for (const auto &[a, b] : g.pairs)
        out.append(char(digit(a) * 16 + digit(b)));
    return out;
}

// Value digits of a packed-BCD frame; false unless every nibble is decimal.
bool unpackDigits(const BcdGroup &g, const QByteArray &frame, QByteArray &digits)
{
    // The frame must be exactly the prefix plus one byte per pair.
    if (frame.size() != g.prefix.size() + g.pairs.size() || !frame.startsWith(g.prefix))
        return false;
    // Starts filled with '\0' so that positions no pair writes can be detected at the end.
    digits = QByteArray(g.digits, '\0');
    for (qsizetype j = 0; j < g.pairs.size(); ++j) {
        const auto byte = static_cast<unsigned char>(frame[g.prefix.size() + j]);
        if ((byte >> 4) > 9 || (byte & 15) > 9)
            return false;
        digits[g.pairs[j].first - 1] = char('0' + (byte >> 4));
        digits[g.pairs[j].second - 1] = char('0' + (byte & 15));
    }
    // A digit position named by no pair is still '\0', and that rejects the frame.
    return !digits.contains('\0');
}

// Value of a marker template's frame (runs of the marker letter hold the
// value once each); false when the frame is not this command.
bool unpackMarker(const QByteArray &t, char marker, const QByteArray &frame, QByteArray &value)
{
    // Counts literal bytes and marker runs; only the number of runs matters, not their length in
    // the template.
    int runs = 0;
    qsizetype literal = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != marker)
            ++literal;
        else if (i == 0 || t[i - 1] != marker)
            ++runs;
    }
    // Every run carries the same length, taken from the frame. With template "FAfff;" and marker
    // 'f' there are 3 literals and 1 run, so frame "FA14550;" gives length 5 and value "14550". An
    // empty value or leftover bytes reject the frame.
    if (runs == 0 || frame.size() <= literal || (frame.size() - literal) % runs)
        return false;
    const qsizetype length = (frame.size() - literal) / runs;
    qsizetype f = 0;
    value.clear();
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] != marker) {
            if (frame[f++] != t[i++])
                return false;
            continue;
        }
        while (i < t.size() && t[i] == marker)
            ++i;
        const QByteArray v = frame.mid(f, length);
        f += length;
        // Each later run must repeat the first value, so "Aff/Bff" accepts "A12/B12" but not
        // "A12/B34".
        if (!value.isEmpty() && v != value)
            return false;
        value = v;
    }
    return true;
}

// Digits of a set command's value: its marker run or its packed-BCD group.
bool valueOf(const QByteArray &t, char marker, const QByteArray &frame, QByteArray &value)
{
    if (!Definition::isConfigured(t))
        return false;
    BcdGroup g;
    // A BCD group is tried before the marker letter; a template with neither matches no frame.
    if (bcdGroup(t, g))
        return unpackDigits(g, frame, value);
    return t.contains(marker) && unpackMarker(t, marker, frame, value);
}

// An empty key or text that does not parse reads as 0.
double numberOf(const QByteArray &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

// ---------------------------------------------------------------- definition

bool Definition::load(const QString &receiverIni, int n, Definition &d, QString *error, const QString &opModeFile)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    bool ok = false;
    const QMap<QString, QByteArray> ini = readIni(receiverIni, &ok);
    // If the file cannot be read, d is left unchanged.
    if (!ok)
        return fail(QStringLiteral("cannot read ") + receiverIni);
    const QString rx = QStringLiteral("rx%1").arg(n);
    // Keys of receiver n are looked up lower-cased under "rx<n>"; a missing key gives empty text,
    // and i turns that into 0.
    const auto v = [&](const QString &key) { return ini.value(rx + key.toLower()); };
    const auto i = [&](const QString &key) { return int(numberOf(v(key))); };

    // Reset before any check, so a failure below leaves d at its defaults rather than partly
    // filled.
    d = Definition{};
    d.name = QString::fromLatin1(v(QStringLiteral("Name")));
    if (d.name.isEmpty())
        return fail(QStringLiteral("no receiver %1 in ").arg(n) + receiverIni);
    // Delimiter bytes come from Delimiter0, Delimiter1 and so on, read as numbers until the first
    // missing index; each number is truncated to one char.
    for (int k = 0; ini.contains(rx + QStringLiteral("delimiter%1").arg(k)); ++k)
        d.delimiter.append(char(i(QStringLiteral("Delimiter%1").arg(k))));
    d.turnOn = v(QStringLiteral("TurnOn"));
    d.turnOff = v(QStringLiteral("TurnOff"));
    d.disableRemoteControl = v(QStringLiteral("DisableRemoteControl"));
    for (int k = 0; k < 10 && ini.contains(rx + QStringLiteral("initializationstring%1").arg(k)); ++k)
        d.initializationStrings.append(v(QStringLiteral("InitializationString%1").arg(k)));
    d.statusQuery = v(QStringLiteral("StatusCheckQueryString"));
    d.statusResponse = v(QStringLiteral("StatusCheckQueryResponse"));
    d.statusInfoStart = i(QStringLiteral("StatusInfoStartChar"));
    d.statusInfoLen = i(QStringLiteral("StatusInfoLen"));
    // Squelch and volume use the same key names with a "SQL" or "Vol" prefix, written through a
    // pointer to each Level.
    for (auto [level, prefix] : {std::pair{&d.sql, QStringLiteral("SQL")}, std::pair{&d.vol, QStringLiteral("Vol")}}) {
        level->minValue = i(prefix + QStringLiteral("MinValue"));
        level->maxValue = i(prefix + QStringLiteral("MaxValue"));
        level->format = QString::fromLatin1(v(prefix + QStringLiteral("Format")));
        level->setString = v(prefix + QStringLiteral("SetString"));
        level->autoResponse = v(prefix + QStringLiteral("SetAutoResponseString"));
        level->queryString = v(prefix + QStringLiteral("QueryString"));
        level->queryResponse = v(prefix + QStringLiteral("QueryResponse"));
        level->filterStart = i(prefix + QStringLiteral("QueryFilterStartChar"));
        level->filterLen = i(prefix + QStringLiteral("QueryFilterLen"));
    }
    d.sqlOpenQuery = v(QStringLiteral("SQLOpenQueryString"));
    d.sqlOpenResponse = v(QStringLiteral("SQLOpenQueryResponse"));
    d.sqlCloseResponse = v(QStringLiteral("SQLCloseQueryResponse"));
    d.attAutoResponse = v(QStringLiteral("AttSetAutoResponseString"));
    d.modeAutoResponse = v(QStringLiteral("ModeValSetAutoResponseString"));
    for (int k = 0; k < 10; ++k) {
        const QString a = QStringLiteral("AttVal%1").arg(k), b = QStringLiteral("BWVal%1").arg(k), m = QStringLiteral("ModeVal%1").arg(k);
        // A row is added only when every earlier row exists, so a gap in the numbering ends that
        // list. Attenuator rows need a Name key; bandwidth and mode rows need a SetString key.
        if (d.att.size() == k && ini.contains(rx + (a + QStringLiteral("Name")).toLower()))
            d.att.append({v(a + QStringLiteral("Name")), v(a + QStringLiteral("SetString")), v(a + QStringLiteral("QueryString")),
                          v(a + QStringLiteral("QueryResponse"))});
        if (d.bw.size() == k && ini.contains(rx + (b + QStringLiteral("SetString")).toLower()))
            d.bw.append({{}, v(b + QStringLiteral("SetString")), v(b + QStringLiteral("QueryString")), v(b + QStringLiteral("QueryResponse"))});
        if (d.mode.size() == k && ini.contains(rx + (m + QStringLiteral("SetString")).toLower()))
            d.mode.append({v(m + QStringLiteral("SetData")), v(m + QStringLiteral("SetString")), v(m + QStringLiteral("QueryString")),
                           v(m + QStringLiteral("QueryResponse"))});
    }
    // A fractional multiplier is truncated.
    d.freqMultiplier = qint64(numberOf(v(QStringLiteral("FreqMultiplier"))));
    d.freqFormat = QString::fromLatin1(v(QStringLiteral("FreqFormat")));
    d.freqSetString = v(QStringLiteral("FreqSetString"));
    d.freqAutoResponse = v(QStringLiteral("FreqSetAutoResponseString"));
    d.freqQuery = v(QStringLiteral("FreqQueryString"));
    d.freqResponse = v(QStringLiteral("FreqQueryResponse"));
    d.freqFilterStart = i(QStringLiteral("FreqQueryFilterStartChar"));
    d.freqFilterLen = i(QStringLiteral("FreqQueryFilterLen"));
    d.freqHexDecode = v(QStringLiteral("FreqQueryFilterHexDecode"));
    d.fftQuery = v(QStringLiteral("FFTQueryString"));
    d.fftSpanSet = v(QStringLiteral("FFTSpanFreqSetString"));

    QString modes = opModeFile;
    if (modes.isEmpty()) {
        const QDir dir = QFileInfo(receiverIni).absoluteDir();
        const QStringList found = dir.entryList({d.name + QStringLiteral("_OpMode_*.ini")}, QDir::Files, QDir::Name);
        if (!found.isEmpty())
            modes = dir.filePath(found.first());
    }
    if (!modes.isEmpty()) {
        // If the mode file cannot be read the map is empty, so no modes are added and loading
        // still succeeds.
        const QMap<QString, QByteArray> op = readIni(modes, &ok);
        // Reads rows radiomode00 through radiomode40 in order and stops at the first row without a
        // name.
        for (int k = 0; k <= 40; ++k) {
            const QString row = QStringLiteral("radiomode%1").arg(k, 2, 10, QLatin1Char('0'));
            if (!op.contains(row + QStringLiteral("name")))
                break;
            d.radioModes.append({QString::fromLatin1(op.value(row + QStringLiteral("name"))), int(numberOf(op.value(row + QStringLiteral("bw")))),
                                 int(numberOf(op.value(row + QStringLiteral("mode"))))});
        }
    }
    return true;
}

// ---------------------------------------------------------------- device

RxDevice::RxDevice(Definition definition) { setDefinition(std::move(definition)); }

void RxDevice::setDefinition(Definition definition)
{
    m_def = std::move(definition);
    m_input.clear();
    // Example: name "AR" with StatusInfoLen 5 gives "AR   "; with length 0 the text is empty.
    m_statusText = m_def.name.toLatin1().leftJustified(qMax(0, m_def.statusInfoLen), ' ', true);
    m_spectrum.clear();
    // Bins rise by 7 modulo 64 from 0x30, so every byte lies in 0x30..0x6F.
    for (int b = 0; b < 160; ++b)
        m_spectrum.append(char(0x30 + (b * 7) % 0x40));
    // Without radio modes, the previous mode and bandwidth rows are kept; the frequency and other
    // state also carry over.
    if (!m_def.radioModes.isEmpty()) {
        m_mode = m_def.radioModes[0].mode;
        m_bw = m_def.radioModes[0].bw;
    }
}

// Example: 7100000 units with multiplier 1000000 is 7.1 MHz.
double RxDevice::frequencyMHz() const { return m_def.freqMultiplier ? double(m_freqUnits) / double(m_def.freqMultiplier) : 0; }

// Rounds to the nearest unit; a zero multiplier sets 0.
void RxDevice::setFrequencyMHz(double mhz) { m_freqUnits = std::llround(mhz * double(m_def.freqMultiplier)); }

QByteArray RxDevice::garbage(int n, quint32 seed) { return simcommon::garbage(n, seed); }

QByteArray RxDevice::wire() const
{
    QByteArray out;
    for (const Frame &f : m_frames)
        out += f.bytes + m_def.delimiter;
    return out;
}

QByteArray RxDevice::receive(const QByteArray &bytes)
{
    // With no delimiter, each chunk passed in is one whole frame and nothing is buffered.
    if (m_def.delimiter.isEmpty())
        return handleFrame(bytes);
    m_input += bytes;
    QByteArray out;
    // With delimiter "\r", the input "FA;\rF" handles "FA;" and keeps "F" for the next call.
    for (qsizetype end = m_input.indexOf(m_def.delimiter); end >= 0; end = m_input.indexOf(m_def.delimiter)) {
        const QByteArray frame = m_input.left(end);
        m_input.remove(0, end + m_def.delimiter.size());
        out += handleFrame(frame);
    }
    // Checked after extraction, so only the unterminated remainder counts toward the limit.
    if (m_input.size() > MaxFrame)
        m_input.clear(); // no receiver keeps that much without an end
    return out;
}

QByteArray RxDevice::handleFrame(const QByteArray &frame)
{
    bool known = false;
    const QByteArray a = answer(frame, known);
    // Every frame is recorded, known or not, stamped with 0 when no clock is set.
    m_frames.append({m_clock ? m_clock() : 0, frame, known});
    // The echo is not passed through shaped, so it survives Silent, Garbage, noise and
    // duplication.
    QByteArray out = m_echo ? frame + m_def.delimiter : QByteArray();
    if (!a.isEmpty())
        out += shaped(a);
    return out;
}

QByteArray RxDevice::shaped(const QByteArray &reply)
{
    switch (m_replies) {
    case Replies::Silent:
        return {};
    case Replies::Garbage:
        // Garbage is at least 8 bytes long; the seed advances, so each answer differs while a run
        // stays reproducible.
        return garbage(int(qMax<qsizetype>(8, reply.size())), m_seed++);
    case Replies::Normal:
        break;
    }
    // The seed advances twice per normal answer, even when both noise lengths are 0.
    const QByteArray before = garbage(m_noiseBefore, m_seed++);
    const QByteArray after = garbage(m_noiseAfter, m_seed++);
    const QByteArray out = before + reply + after;
    // The duplicate repeats the same noise bytes.
    return m_duplicate ? out + out : out;
}

QByteArray RxDevice::withDelimiter(QByteArray reply) const
{
    if (!reply.endsWith(m_def.delimiter))
        reply += m_def.delimiter;
    return reply;
}

// The pattern as the receiver sends it: leading "x" left out (they match
// nothing), the field written from the filter position (counted from the
// first character sent), every other "x" a "0".
QByteArray RxDevice::reply(const QByteArray &pattern, int filterStart, const QByteArray &field) const
{
    if (!Definition::isConfigured(pattern))
        return {};
    qsizetype lead = 0;
    while (lead < pattern.size() && pattern[lead] == 'x')
        ++lead;
    QByteArray out = pattern.mid(lead);
    out.replace('x', '0');
    // Example: pattern "xxFAxxxxx;", filterStart 3, field "14550". Dropping the leading x's and
    // zeroing gives "FA00000;", and writing the field at position 3 gives "FA14550;". A field too
    // long for the rest of the reply is cut.
    if (filterStart >= 1 && !field.isEmpty())
        out.replace(filterStart - 1, qMin(field.size(), out.size() - (filterStart - 1)), field.left(out.size() - (filterStart - 1)));
    return withDelimiter(out);
}

QByteArray RxDevice::levelReply(const Definition::Level &level, int value) const
{
    const int width = int(qMax<qsizetype>(1, level.format.size()));
    const QByteArray digits = zeroPadded(value, width);
    // A filter window takes the value as plain digits padded to its length.
    if (level.filterStart > 0 && level.filterLen > 0)
        return reply(level.queryResponse, level.filterStart, zeroPadded(value, level.filterLen));
    // Read back the way it was set: a packed-BCD receiver reports its value
    // in the first run of "x" of the reply.
    BcdGroup g;
    if (!bcdGroup(level.setString, g))
        return reply(level.queryResponse, 0, {});
    // Example: Format "0000", value 128 and set-string pairs (1,2),(3,4) pack to bytes 0x01 0x28.
    // For query response "xLxx" those bytes go at position 2 of "L00".
    qsizetype lead = 0;
    while (lead < level.queryResponse.size() && level.queryResponse[lead] == 'x')
        ++lead;
    const qsizetype run = level.queryResponse.indexOf('x', lead);
    // With no further "x", the position is 0 and the bare pattern is sent.
    return reply(level.queryResponse, run < 0 ? 0 : int(run - lead + 1), packDigits(g, digits));
}

QByteArray RxDevice::frequencyReply() const
{
    const Definition &d = m_def;
    QByteArray field;
    BcdGroup g;
    if (bcdGroup(d.freqHexDecode, g)) {
        // The program reads the reply's bytes as hex digits and takes them in
        // the group's order: put each decimal digit where that order finds it.
        const QByteArray digits = zeroPadded(m_freqUnits, int(g.pairs.size() * 2));
        // Example: group "&bcdGHEFCDAB&", units 14550000, filter length 4. The digit pairs
        // "14","55","00","00" go to positions 7-8, 5-6, 3-4 and 1-2, giving hex "00005514".
        // Positions past the buffer are dropped.
        QByteArray hex(d.freqFilterLen * 2, '0');
        for (qsizetype j = 0; j < g.pairs.size(); ++j) {
            if (g.pairs[j].first <= hex.size())
                hex[g.pairs[j].first - 1] = digits[2 * j];
            if (g.pairs[j].second <= hex.size())
                hex[g.pairs[j].second - 1] = digits[2 * j + 1];
        }
        field = QByteArray::fromHex(hex);
        // Every nibble becomes F, which no decimal reading accepts.
        if (m_badFrequency)
            field.fill(char(0xFF));
    } else {
        field = zeroPadded(m_freqUnits, d.freqFilterLen);
        // Drops one digit and inserts a dot before the last six: units 7100000 with length 11 give
        // "0007.100000".
        if (d.freqHexDecode == "REMOVE_DOT")
            field = zeroPadded(m_freqUnits, d.freqFilterLen - 1).insert(d.freqFilterLen - 7, '.');
        if (m_badFrequency)
            field.replace(field.size() / 2, 1, "?");
    }
    return reply(d.freqResponse, d.freqFilterStart, field);
}

QByteArray RxDevice::modeReply() const
{
    return m_mode >= 0 && m_mode < m_def.mode.size() ? reply(m_def.mode[m_mode].queryResponse, 0, {}) : QByteArray();
}

QByteArray RxDevice::acknowledgement() const { return reply(m_def.freqAutoResponse, 0, {}); }

QByteArray RxDevice::answer(const QByteArray &frame, bool &known)
{
    const Definition &d = m_def;
    known = true;
    // Frames must equal a configured command exactly. The checks below run in order and the first
    // match wins, so a frame equal to two commands takes the earlier meaning.
    const auto is = [&frame](const QByteArray &command) { return Definition::isConfigured(command) && frame == command; };

    // Fixed commands.
    if (is(d.turnOn)) {
        m_power = true;
        return {};
    }
    if (is(d.turnOff)) {
        m_power = false;
        return {};
    }
    if (is(d.disableRemoteControl)) {
        m_remote = false;
        return {};
    }
    for (const QByteArray &init : d.initializationStrings)
        if (is(init)) {
            // Any initialization string turns remote control on.
            m_remote = true;
            return {};
        }
    for (qsizetype k = 0; k < d.att.size(); ++k)
        if (is(d.att[k].setString)) {
            m_att = int(k);
            return reply(d.attAutoResponse, 0, {});
        }
    for (qsizetype k = 0; k < d.mode.size(); ++k)
        if (is(d.mode[k].setString)) {
            m_mode = int(k);
            return reply(d.modeAutoResponse, 0, {});
        }
    for (qsizetype k = 0; k < d.bw.size(); ++k)
        if (is(d.bw[k].setString)) {
            m_bw = int(k);
            return {};
        }

    // Queries.
    if (is(d.freqQuery))
        return frequencyReply();
    if (is(d.sql.queryString))
        return levelReply(d.sql, m_sql);
    if (is(d.vol.queryString))
        return levelReply(d.vol, m_vol);
    if (is(d.sqlOpenQuery))
        return reply(m_sqlOpen ? d.sqlOpenResponse : d.sqlCloseResponse, 0, {});
    if (is(d.statusQuery))
        return reply(d.statusResponse, d.statusInfoStart, m_statusText);
    for (const auto &row : d.att)
        if (is(row.queryString))
            return m_att < d.att.size() ? reply(d.att[m_att].queryResponse, 0, {}) : QByteArray();
    for (const auto &row : d.mode)
        if (is(row.queryString))
            return modeReply();
    for (const auto &row : d.bw)
        if (is(row.queryString))
            return m_bw < d.bw.size() ? reply(d.bw[m_bw].queryResponse, 0, {}) : QByteArray();
    if (is(d.fftQuery))
        return QByteArray("FD 00") + m_spectrum.leftJustified(160, '0', true) + '\r';

    // Set commands with a value.
    QByteArray value;
    // Set commands with a value are tried only after every exact command and query has failed.
    if (valueOf(d.freqSetString, 'f', frame, value)) {
        // Example: value "14550" sets 14550 units; text that does not parse sets 0.
        m_freqUnits = qint64(std::llround(numberOf(value)));
        return reply(d.freqAutoResponse, 0, {});
    }
    if (valueOf(d.sql.setString, 's', frame, value)) {
        m_sql = int(numberOf(value));
        return reply(d.sql.autoResponse, 0, {});
    }
    if (valueOf(d.vol.setString, 'v', frame, value)) {
        m_vol = int(numberOf(value));
        return reply(d.vol.autoResponse, 0, {});
    }
    // The span set counts as known, but it changes no state and sends nothing.
    if (valueOf(d.fftSpanSet, 'f', frame, value))
        return {};

    known = false;
    return {};
}

} // namespace rxsim
