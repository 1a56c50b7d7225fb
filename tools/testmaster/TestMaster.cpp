/*
 * Plays a master workstation for tests, listening on the local host for one station at a time. The
 * station's bytes are cut at CRLF, and each line is stored with the ms since construction: a line
 * starting with 'R' whose rest is a JSON object is a packet, any other 'R' line is garbage, and
 * everything else is a plain line. CTRL packets, received or sent through sendCtrl, update a
 * per-control state table. expectedCrc() hashes the followed controls' states, so each CRC32
 * keep-alive is recorded beside the value expected at its arrival. Nothing arrives unless events
 * run, as the wait helpers do.
 */
#include "testmaster/TestMaster.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace testmaster {

namespace {

// Per-control map key: name cboAntBand with item -1 gives "cboAntBand#-1", so each index of an
// indexed control has its own entry.
QString key(const QString &name, int item) { return name + QLatin1Char('#') + QString::number(item); }

QString word(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Gives the kind of the first listed entry with this name, or -1 for an unlisted name, which
// stateText's default branch treats like a caption control.
int typeOf(const QString &name)
{
    for (const ListedControl &c : ListedControls())
        if (name == QLatin1String(c.name))
            return c.type;
    return -1;
}

} // namespace

// The order of this list is the order in which expectedCrc concatenates states, so moving an entry
// changes the expected checksum; names repeated with items 0, 1, ... are indexed controls of one
// kind.
const QList<ListedControl> &ListedControls()
{
    // Kinds: 2 combo box, 3 option button, 4 command button, 5 check box,
    // 6 label, 7 slider, 8 scroll bar, 9 status light, 10 gauge.
    static const QList<ListedControl> controls = {
        {"cboAntType", -1, 2},
        {"cboAntBand", -1, 2},
        {"optAntOrient", 0, 3},
        {"optAntOrient", 1, 3},
        {"RadioOpModeChg", -1, 6},
        {"hsbVidGain", -1, 8},
        {"RXStatusLight", -1, 9},
        {"VideoGain", -1, 5},
        {"cmdDFMode", -1, 4},
        {"cmdSpeed", -1, 4},
        {"cmdGetStatus", -1, 4},
        {"RcvrStatus", -1, 4},
        {"cmdAntChk", -1, 4},
        {"cboOpMode", -1, 2},
        {"optTrackHold", 0, 3},
        {"optTrackHold", 1, 3},
        {"optBandwidth", 0, 3},
        {"optBandwidth", 1, 3},
        {"optBandwidth", 2, 3},
        {"optBandwidth", 3, 3},
        {"lblBearingOffset", -1, 6},
        {"lblAvg", -1, 6},
        {"RXf", -1, 6},
        {"picStatusLight", -1, 9},
        {"anggBrgDisplay", -1, 10},
        {"lblVoltage", -1, 6},
        {"TuneIncCombo", -1, 2},
        {"AttCombo", -1, 2},
        {"RadioOpMode", -1, 2},
        {"VolSlider", -1, 7},
        {"butServiceModeShow", -1, 4},
        {"SQLSlider", -1, 7},
        {"FFTspanF_Slider", -1, 7},
    };
    return controls;
}

// The clock starts here, so every Item's ms counts from construction; nothing listens until
// listen(), and the heartbeat idles until startHeartbeat().
TestMaster::TestMaster(int id, const QString &name, QObject *parent)
    : QObject(parent), m_id(id), m_name(name), m_server(new QTcpServer(this)), m_heartbeat(new QTimer(this))
{
    m_clock.start();
    connect(m_server, &QTcpServer::newConnection, this, &TestMaster::accept);
}

TestMaster::~TestMaster() = default;

// Name North with id 7 gives "VoskMASTER - Workstation: North (007)"; ids of 1000 or more print
// all their digits.
QString TestMaster::WorkstationTitle(const QString &name, int id)
{
    return QStringLiteral("VoskMASTER - Workstation: ") + name + QStringLiteral(" (") + QString::asprintf("%03d", id)
        + QLatin1Char(')');
}

// ---------------------------------------------------------------- connection

bool TestMaster::listen(quint16 port)
{
    // Loopback only; with port 0 the system picks a free port, and m_port keeps the port actually
    // bound.
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void TestMaster::stopListening()
{
    // Closing the server leaves accepted sockets open, so the station is dropped as well.
    m_server->close();
    dropConnection();
}

void TestMaster::dropConnection()
{
    if (QTcpSocket *s = m_station) {
        // Cleared before abort(), so if abort emits disconnected, the handler finds the socket no
        // longer current and only schedules its deletion.
        m_station = nullptr;
        s->abort();
        s->deleteLater();
    }
    // A partial line from the old station must not join the first bytes of the next one.
    m_buffer.clear();
}

bool TestMaster::connected() const { return m_station && m_station->state() == QAbstractSocket::ConnectedState; }

void TestMaster::accept()
{
    // Drains every pending connection; if several wait at once, each replaces the one before, and
    // only the last stays as the station.
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        // One station per master: a new connection replaces the old one.
        dropConnection();
        m_station = s;
        ++m_connections;
        connect(s, &QTcpSocket::readyRead, this, &TestMaster::readStation);
        // The socket is captured, so a late disconnect of an already replaced socket leaves the
        // current station and its buffer untouched.
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (m_station == s) {
                m_station = nullptr;
                m_buffer.clear();
            }
            s->deleteLater();
        });
    }
}

// ---------------------------------------------------------------- receiving

void TestMaster::readStation()
{
    if (!m_station)
        return;
    const QByteArray bytes = m_station->readAll();
    m_bytes += bytes.size();
    m_buffer += bytes;
    // Only the full CRLF pair ends a line: a buffer holding "R{}\r\nAB" yields the line "R{}" and
    // keeps "AB" until its CRLF comes; a lone LF stays inside the line.
    for (qsizetype end; (end = m_buffer.indexOf("\r\n")) >= 0;) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        take(line);
    }
}

void TestMaster::take(const QByteArray &line)
{
    Item item{m_clock.elapsed(), Kind::Line, line, {}};
    if (line.startsWith('R')) {
        QJsonParseError error{};
        // The 'R' is dropped before parsing; "R[1,2,3]" parses but is not an object, so it counts
        // as garbage.
        const QJsonDocument doc = QJsonDocument::fromJson(line.mid(1), &error);
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            item.kind = Kind::Packet;
            item.packet = doc.object();
        } else {
            item.kind = Kind::Garbage;
        }
    }
    m_items.append(item);
    if (item.kind == Kind::Packet) {
        learn(item.packet);
        if (item.packet.value(QStringLiteral("Cmd")).toString() == QLatin1String("CRC32")) {
            const QString crc = item.packet.value(QStringLiteral("CRC")).toString();
            // The expected CRC is computed at arrival from the states learned so far, so a later
            // CTRL answer leaves earlier entries unchanged; the last field is true only for
            // exactly forty F characters.
            m_keepAlives.append({item.ms, crc, expectedCrc(), crc == QString(40, QLatin1Char('F'))});
        }
        emit packetReceived(item.packet);
    } else if (item.kind == Kind::Line) {
        emit lineReceived(line);
    }
}

// An empty cmd selects every packet.
QList<TestMaster::Item> TestMaster::packets(const QString &cmd) const
{
    QList<Item> out;
    for (const Item &i : m_items)
        if (i.kind == Kind::Packet && (cmd.isEmpty() || i.packet.value(QStringLiteral("Cmd")).toString() == cmd))
            out.append(i);
    return out;
}

QList<TestMaster::Item> TestMaster::lines(char first) const
{
    QList<Item> out;
    for (const Item &i : m_items)
        if (i.kind == Kind::Line && (first == 0 || i.bytes.startsWith(first)))
            out.append(i);
    return out;
}

QList<TestMaster::Item> TestMaster::garbage() const
{
    QList<Item> out;
    for (const Item &i : m_items)
        if (i.kind == Kind::Garbage)
            out.append(i);
    return out;
}

// Control states, the byte count and the connection count stay, so expectedCrc still reflects CTRL
// traffic from before the clear.
void TestMaster::clearReceived()
{
    m_items.clear();
    m_keepAlives.clear();
}

// ---------------------------------------------------------------- sending

void TestMaster::sendRaw(const QByteArray &bytes)
{
    if (!m_station)
        return;
    m_station->write(bytes);
    // Does nothing without a station; flush() hands the bytes to the socket at once instead of
    // waiting for the event loop.
    m_station->flush();
}

void TestMaster::sendSplit(const QByteArray &bytes, int pieces)
{
    // The step is the ceiling of size over pieces, at least 1, with pieces below 1 taken as 1: 10
    // bytes in 3 pieces gives pieces of 4, 4 and 2, each followed by pump(15).
    const qsizetype step = qMax<qsizetype>(1, (bytes.size() + pieces - 1) / qMax(1, pieces));
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        sendRaw(bytes.mid(at, step));
        pump(15);
    }
}

QByteArray TestMaster::framed(const QJsonObject &packet)
{
    return 'R' + QJsonDocument(packet).toJson(QJsonDocument::Compact) + "\r\n";
}

void TestMaster::sendPacket(const QJsonObject &packet) { sendRaw(framed(packet)); }

QJsonObject TestMaster::header(const QString &cmd, int rev, const QJsonArray &toIds) const
{
    return {{QStringLiteral("Rev"), rev},
            {QStringLiteral("FromID"), m_id},
            {QStringLiteral("ToID"), toIds},
            {QStringLiteral("Cmd"), cmd}};
}

void TestMaster::sendPairing(int stationId, int priority, int rev)
{
    QJsonObject p = header(QStringLiteral("PAIRING"), rev, {stationId});
    p.insert(QStringLiteral("Priority"), priority);
    sendPacket(p);
}

void TestMaster::sendCtrl(int stationId, const QString &ctrlName, int ctrlItem, const QJsonObject &members)
{
    // Header fields go in first and the members after, so a member named Rev, Cmd or CtrlItem
    // overrides that field in the sent packet and in what is learned.
    QJsonObject p = header(QStringLiteral("CTRL"), 2, {stationId});
    p.insert(QStringLiteral("Form"), QStringLiteral("frmZelvane"));
    p.insert(QStringLiteral("CtrlName"), ctrlName);
    p.insert(QStringLiteral("CtrlItem"), ctrlItem);
    for (auto it = members.begin(); it != members.end(); ++it)
        p.insert(it.key(), it.value());
    // What this master writes it knows without asking.
    QJsonObject written = p;
    // Null members are sent but not learned; otherwise learn would store them as false, 0 or
    // empty. FromID is this master's id, so this never marks a control known.
    for (auto it = members.begin(); it != members.end(); ++it)
        if (it.value().isNull())
            written.remove(it.key());
    learn(written);
    sendPacket(p);
}

void TestMaster::follow(int stationId, const QString &ctrlName, int ctrlItem, bool lock)
{
    // SyncToMaster true is learned at once, so following() holds before any answer, but the
    // control adds to expectedCrc only after the station has reported on it.
    const QJsonValue ask(QJsonValue::Null);
    sendCtrl(stationId, ctrlName, ctrlItem,
             {{QStringLiteral("SyncToMaster"), true},
              {QStringLiteral("LockedByMaster"), lock},
              {QStringLiteral("Enabled"), ask},
              {QStringLiteral("Visible"), ask},
              {QStringLiteral("List"), ask},
              {QStringLiteral("ListIndex"), ask},
              {QStringLiteral("Caption"), ask},
              {QStringLiteral("Value"), ask},
              {QStringLiteral("FillColor"), ask}});
}

void TestMaster::sendEventMbox(int stationId, const QString &prompt, int buttons, const QString &title)
{
    QJsonObject p = header(QStringLiteral("EVENT_MBOX"), 1, {stationId});
    p.insert(QStringLiteral("Prompt"), prompt);
    p.insert(QStringLiteral("Buttons"), buttons);
    if (!title.isEmpty())
        p.insert(QStringLiteral("Title"), title);
    sendPacket(p);
}

void TestMaster::startHeartbeat(int stationId, int priority, int intervalMs)
{
    // Drops every connection from the timer, so restarting for another station replaces the old
    // sender instead of adding a second one.
    m_heartbeat->disconnect();
    connect(m_heartbeat, &QTimer::timeout, this, [this, stationId, priority] { sendPairing(stationId, priority); });
    // The first PAIRING goes out one interval after the start, not at once.
    m_heartbeat->start(intervalMs);
}

void TestMaster::stopHeartbeat() { m_heartbeat->stop(); }

// ---------------------------------------------------------------- waiting

bool TestMaster::waitFor(const std::function<bool()> &done, int limitMs)
{
    // done is checked before each round, so a condition already true returns true even with a
    // limit of 0; each round runs events for up to 5 ms and then sleeps 0.5 ms, so the limit can
    // be overrun by about one round.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

bool TestMaster::waitForPackets(const QString &cmd, int n, int limitMs)
{
    const qsizetype before = packets(cmd).size();
    return waitFor([&] { return packets(cmd).size() >= before + n; }, limitMs);
}

// ---------------------------------------------------------------- control states

void TestMaster::learn(const QJsonObject &p)
{
    if (p.value(QStringLiteral("Cmd")).toString() != QLatin1String("CTRL"))
        return;
    // A missing or non-numeric CtrlItem gives item 0 through toInt(), not -1.
    Control &c = m_controls[key(p.value(QStringLiteral("CtrlName")).toString(), p.value(QStringLiteral("CtrlItem")).toInt())];
    // Known once the station has said something of it.
    c.known = c.known || p.value(QStringLiteral("FromID")).toInt() != m_id;
    const auto has = [&](const char *k) { return p.contains(QLatin1String(k)); };
    if (has("SyncToMaster"))
        c.sync = p.value(QStringLiteral("SyncToMaster")).toBool();
    if (has("Enabled"))
        c.enabled = p.value(QStringLiteral("Enabled")).toBool();
    if (has("Visible"))
        c.visible = p.value(QStringLiteral("Visible")).toBool();
    if (has("List")) {
        // A List replaces the whole stored list; entries that are not strings become empty
        // strings.
        c.list.clear();
        for (const QJsonValue &v : p.value(QStringLiteral("List")).toArray())
            c.list << v.toString();
    }
    if (has("ListIndex"))
        c.listIndex = p.value(QStringLiteral("ListIndex")).toInt();
    if (has("Caption"))
        c.caption = p.value(QStringLiteral("Caption")).toString();
    if (has("Value")) {
        const QJsonValue v = p.value(QStringLiteral("Value"));
        // A bool Value is stored as True or False and a string as sent; a number or any other type
        // stores an empty string.
        c.value = v.isBool() ? word(v.toBool()) : v.toString();
    }
    if (has("FillColor"))
        c.fillColor = qint64(p.value(QStringLiteral("FillColor")).toDouble());
}

bool TestMaster::following(const QString &ctrlName, int ctrlItem) const
{
    const auto it = m_controls.find(key(ctrlName, ctrlItem));
    return it != m_controls.end() && it->sync;
}

QString TestMaster::stateText(const QString &ctrlName, int ctrlItem) const
{
    const auto it = m_controls.find(key(ctrlName, ctrlItem));
    // A control the station has never reported on gives an empty text and so adds nothing to the
    // CRC text.
    if (it == m_controls.end() || !it->known)
        return QString();
    const Control &c = *it;
    // Enabled and visible lead every text: an enabled, visible combo with list A, B and index 1
    // gives "TrueTrueAB1"; only the first 30 list entries count.
    QString text = word(c.enabled) + word(c.visible);
    switch (typeOf(ctrlName)) {
    case 2:
        text += c.list.mid(0, 30).join(QString()) + QString::number(c.listIndex);
        break;
    case 3:
    case 5:
        text += c.caption + c.value;
        break;
    case 7:
    case 8:
        // Sliders and scroll bars give their Value rounded to a whole number: "12.6" gives 13, and
        // text that is not a number gives 0.
        text += QString::number(qint64(std::nearbyint(c.value.toDouble())));
        break;
    case 9:
        text += QString::number(c.fillColor);
        break;
    default:
        text += c.caption;
        break;
    }
    return text;
}

// Starts with M and appends the states of followed controls in the order of ListedControls;
// followed controls outside that list are ignored. The result is the SHA-1 of the Latin-1 bytes as
// 40 uppercase hex digits.
QString TestMaster::expectedCrc() const
{
    QString text = QStringLiteral("M");
    for (const ListedControl &c : ListedControls())
        if (following(QLatin1String(c.name), c.item))
            text += stateText(QLatin1String(c.name), c.item);
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());
}

// ---------------------------------------------------------------- station file and hostile packets

QByteArray StationFile(const QList<StationEntry> &masters, int instance, int stationId, const QString &stationName)
{
    // Each entry is a key=value line ending in CRLF, converted to Latin-1; only the first 10
    // masters are written, as IPQJ00 to IPQJ09.
    QByteArray text;
    const auto line = [&](const QString &k, const QString &v) { text += (k + QLatin1Char('=') + v).toLatin1() + "\r\n"; };
    for (int n = 0; n < masters.size() && n < 10; ++n) {
        const StationEntry &m = masters[n];
        const QString p = QString::asprintf("IPQJ%02d", n);
        line(p + QStringLiteral("ID"), QString::number(m.id));
        line(p + QStringLiteral("Name"), m.name);
        // Station 00 is the master on the station's own computer: whatever
        // its address says, the station connects to 127.0.0.1.
        line(p + QStringLiteral("StationIP"), n == 0 ? QStringLiteral("192.0.2.1") : m.host);
        line(p + QStringLiteral("StationPort"), QString::number(m.port));
        line(p + QStringLiteral("Time_to_Live"), QString::number(m.timeToLiveSeconds));
    }
    // Instance 3 gives the keys IPDF003ID and IPDF003Name.
    const QString own = QString::asprintf("IPDF%03d", instance);
    line(own + QStringLiteral("ID"), QString::number(stationId));
    line(own + QStringLiteral("Name"), stationName);
    return text;
}

QList<Hostile> HostilePackets(int stationId, int masterId)
{
    // Shared pieces: ToID as a one-element list and FromID as a number; packet() defaults Rev to 2
    // and ends each packet with CRLF.
    const QByteArray to = '[' + QByteArray::number(stationId) + ']';
    const QByteArray from = QByteArray::number(masterId);
    const auto packet = [&](const QByteArray &cmd, const QByteArray &rest, const QByteArray &rev = "2") {
        return "R{\"Rev\":" + rev + ",\"FromID\":" + from + ",\"ToID\":" + to + ",\"Cmd\":\"" + cmd + "\"" + rest + "}\r\n";
    };
    const auto ctrl = [&](const QByteArray &name, const QByteArray &rest) {
        return packet("CTRL", ",\"Form\":\"frmZelvane\",\"CtrlName\":\"" + name + "\",\"CtrlItem\":-1" + rest);
    };
    QByteArray noise;
    for (int i = 0; i < 3000; ++i)
        noise += char((i * 37 + 11) % 256);
    // Each entry pairs a case name with the bytes to send; NoLineEnd is the only one without a
    // CRLF, and RevTooNewCtrl gets its Rev by text replacement on a ctrl() packet.
    return {
        {"OversizePacket", "R{\"Rev\":1,\"Pad\":\"" + QByteArray(20000, 'x') + "\"}\r\n"},
        {"NoLineEnd", QByteArray(30000, 'R')},
        {"NestedLists", 'R' + QByteArray(12000, '[') + "\r\n"},
        {"NestedObjects", 'R' + QByteArray("{\"a\":").repeated(2500) + "\r\n"},
        {"TopLevelList", "R[1,2,3]\r\n"},
        {"NotJson", "R{this is : not [ json\r\n"},
        {"BinaryLine", noise + "\r\n"},
        {"ToIdText",
         "R{\"Rev\":1,\"FromID\":" + from + ",\"ToID\":\"" + QByteArray::number(stationId)
             + "\",\"Cmd\":\"PAIRING\",\"Priority\":50}\r\n"},
        {"ToIdObject",
         "R{\"Rev\":1,\"FromID\":" + from + ",\"ToID\":{\"a\":" + QByteArray::number(stationId)
             + "},\"Cmd\":\"PAIRING\",\"Priority\":50}\r\n"},
        {"ToIdEmpty", "R{\"Rev\":1,\"FromID\":" + from + ",\"ToID\":[],\"Cmd\":\"PAIRING\",\"Priority\":50}\r\n"},
        {"ToIdOther",
         "R{\"Rev\":1,\"FromID\":" + from + ",\"ToID\":[" + QByteArray::number(stationId + 1)
             + "],\"Cmd\":\"PAIRING\",\"Priority\":50}\r\n"},
        {"CmdNumber", "R{\"Rev\":1,\"FromID\":" + from + ",\"ToID\":" + to + ",\"Cmd\":5}\r\n"},
        {"CmdList", "R{\"Rev\":1,\"FromID\":" + from + ",\"ToID\":" + to + ",\"Cmd\":[\"PAIRING\"]}\r\n"},
        {"CmdUnknown", packet("SELF_DESTRUCT", "")},
        {"RevTooNewCtrl", ctrl("cboAntBand", ",\"ListIndex\":0").replace("\"Rev\":2", "\"Rev\":3")},
        {"RevTooNewPairing", packet("PAIRING", ",\"Priority\":50", "2")},
        {"RevNoNumber", packet("PAIRING", ",\"Priority\":50", "\"one\"")},
        {"PairingFrom999", "R{\"Rev\":1,\"FromID\":999,\"ToID\":" + to + ",\"Cmd\":\"PAIRING\",\"Priority\":50}\r\n"},
        {"PairingFromNegative", "R{\"Rev\":1,\"FromID\":-1,\"ToID\":" + to + ",\"Cmd\":\"PAIRING\",\"Priority\":50}\r\n"},
        {"PairingFromNoNumber",
         "R{\"Rev\":1,\"FromID\":\"x" + from + "\",\"ToID\":" + to + ",\"Cmd\":\"PAIRING\",\"Priority\":50}\r\n"},
        {"PairingPriorityText", packet("PAIRING", ",\"Priority\":\"high\"", "1")},
        {"PairingPriorityList", packet("PAIRING", ",\"Priority\":[50]", "1")},
        {"PairingPriorityHuge", packet("PAIRING", ",\"Priority\":1e300", "1")},
        {"PairingNoPriority", packet("PAIRING", "", "1")},
        {"CtrlItemText",
         packet("CTRL", ",\"Form\":\"frmZelvane\",\"CtrlName\":\"cboAntBand\",\"CtrlItem\":\"x\",\"ListIndex\":0")},
        {"CtrlNameNumber", packet("CTRL", ",\"Form\":\"frmZelvane\",\"CtrlName\":7,\"CtrlItem\":-1,\"ListIndex\":0")},
        {"CtrlUnknownControl", ctrl("cmdSelfDestruct", ",\"Value\":true")},
        {"CtrlListIndexBeyond", ctrl("cboAntBand", ",\"ListIndex\":1000")},
        {"CtrlListIndexNone", ctrl("cboAntBand", ",\"ListIndex\":-1")},
        {"CtrlListIndexText", ctrl("cboOpMode", ",\"ListIndex\":\"abc\"")},
        {"CtrlListIndexHuge", ctrl("cboOpMode", ",\"ListIndex\":1e300")},
        {"CtrlListObject", ctrl("cboAntType", ",\"List\":{\"a\":1}")},
        {"CtrlSliderBeyond", ctrl("hsbVidGain", ",\"Value\":\"100000\"")},
        {"CtrlSliderText", ctrl("hsbVidGain", ",\"Value\":\"loud\"")},
        {"CtrlSliderObject", ctrl("hsbVidGain", ",\"Value\":{}")},
        {"CtrlColourNegative", ctrl("picStatusLight", ",\"FillColor\":-1")},
        {"CtrlColourHuge", ctrl("picStatusLight", ",\"FillColor\":1e20")},
        {"CtrlCaptionList", ctrl("lblAvg", ",\"Caption\":[1,2]")},
        {"CtrlEnabledText", ctrl("cmdSpeed", ",\"Enabled\":\"perhaps\"")},
        {"CtrlCheckBoxTwo", ctrl("VideoGain", ",\"Value\":\"7\"")},
        {"MboxPromptObject", packet("EVENT_MBOX", ",\"Prompt\":{\"a\":1},\"Buttons\":\"x\"", "1")},
        {"MboxRevTooNew", packet("EVENT_MBOX", ",\"Prompt\":\"hi\"", "2")},
    };
}

} // namespace testmaster
