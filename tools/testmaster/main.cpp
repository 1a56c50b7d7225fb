// testmaster: one or more simulated master applications for a network
// station. Listens on loopback, prints every packet and line the station
// sends (with the time and whether each keep-alive's check value is right),
// and takes commands on standard input:
//
//   pair <priority> [master]     PAIRING from a master (default the first)
//   heartbeat <priority> <ms>    PAIRING repeated
//   follow <control> [item]      the control follows the master, its state asked
//   ctrl <control> <item> <json> CTRL with the members of the JSON object
//   mbox <text>                  EVENT_MBOX
//   hostile                      every hostile packet, then a good request
//   raw <text>                   bytes as given ("\r\n" for CR LF)
//   drop                         drops the station's connections
//   stats                        counts of what arrived
//   quit
//
//   testmaster --masters 2 --station 7 --instance 7 --qj <program folder> --window
#include "testmaster/TestMaster.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <unistd.h>

using testmaster::TestMaster;

namespace {

// Renders bytes for the console: printable ASCII 32 to 126 as it is, every other byte as \xNN in
// two uppercase hex digits, so CR LF becomes \x0D\x0A and a line with control or high bytes still
// prints on one console line.
QString printable(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes) {
        const auto u = uchar(c);
        out += (u >= 32 && u < 127) ? QString(QLatin1Char(c)) : QString::asprintf("\\x%02X", u);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // "--window" is looked for by hand before the parser exists, because the application object
    // must already be a QApplication when it is made if a widget is to be shown later.
    bool window = false;
    for (int i = 1; i < argc; ++i)
        window = window || QByteArray(argv[i]) == "--window";
    // Without the window a QCoreApplication is enough; the unique_ptr owns whichever one was made
    // and destroys it when main returns.
    std::unique_ptr<QCoreApplication> app(window ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("testmaster"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated master applications of a network station on loopback."));
    p.addHelpOption();
    const QCommandLineOption masters(QStringLiteral("masters"), QStringLiteral("Number of masters, 1..10 (default 1)."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption firstId(QStringLiteral("id"), QStringLiteral("ID of the first master (default 1)."),
                                     QStringLiteral("id"), QStringLiteral("1"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Name of the first master (default Local Master)."),
                                  QStringLiteral("name"), QStringLiteral("Local Master"));
    const QCommandLineOption station(QStringLiteral("station"), QStringLiteral("The station's ID (default 7)."),
                                     QStringLiteral("id"), QStringLiteral("7"));
    const QCommandLineOption instance(QStringLiteral("instance"), QStringLiteral("The station's instance number (default 7)."),
                                      QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption stationName(QStringLiteral("station-name"),
                                         QStringLiteral("The station's name (default Site Seven)."), QStringLiteral("name"),
                                         QStringLiteral("Site Seven"));
    const QCommandLineOption qj(QStringLiteral("qj"), QStringLiteral("Writes QJ.INI for these masters into the folder."),
                                QStringLiteral("folder"));
    const QCommandLineOption windowOption(QStringLiteral("window"),
                                          QStringLiteral("Shows the first master's workstation window."));
    const QCommandLineOption pair(QStringLiteral("pair"),
                                  QStringLiteral("The first master pairs at once with this priority and keeps the pairing."),
                                  QStringLiteral("priority"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Prints packets only, not forwarded lines."));
    p.addOptions({masters, firstId, name, station, instance, stationName, qj, windowOption, pair, quiet});
    p.process(*app);

    // The count is clamped to 1..10; a non-numeric value reads as 0 and so becomes 1.
    const int count = qBound(1, p.value(masters).toInt(), 10);
    const int stationId = p.value(station).toInt();
    QTextStream out(stdout);
    std::vector<std::unique_ptr<TestMaster>> list;
    QList<testmaster::StationEntry> entries;
    for (int i = 0; i < count; ++i) {
        // IDs run on from --id, e.g. --id 3 --masters 2 gives masters 3 and 4, the second named
        // "Master 4" while the first takes --name.
        const int id = p.value(firstId).toInt() + i;
        const QString n = i == 0 ? p.value(name) : QStringLiteral("Master %1").arg(id);
        auto m = std::make_unique<TestMaster>(id, n);
        // Port 0 lets the system pick a free loopback port; if any master cannot listen, the
        // program exits with 1 before a station file is written.
        if (!m->listen()) {
            QTextStream(stderr) << "testmaster: cannot listen on loopback\n";
            return 1;
        }
        out << "master " << id << " \"" << n << "\" port " << m->port() << Qt::endl;
        // Each entry carries the port actually bound, so a written QJ.INI points at the live
        // servers; the time to live keeps its default of 9 seconds.
        entries.append({id, n, QStringLiteral("127.0.0.1"), m->port()});
        TestMaster *raw = m.get();
        // The printer takes the last recorded item, and for "CRC32" the last keep-alive, as the
        // ones belonging to this packet; out is captured by reference and outlives exec.
        QObject::connect(raw, &TestMaster::packetReceived, [raw, &out](const QJsonObject &packet) {
            QString note;
            if (packet.value(QStringLiteral("Cmd")).toString() == QLatin1String("CRC32"))
                note = raw->keepAlives().last().matches() ? QStringLiteral("  [check value right]")
                                                          : QStringLiteral("  [check value WRONG]");
            out << raw->received().last().ms << " master" << raw->id() << " R "
                << QString::fromUtf8(QJsonDocument(packet).toJson(QJsonDocument::Compact)) << note << Qt::endl;
        });
        // --quiet only leaves the line printer unconnected; lines are still recorded and show up
        // in the stats counts.
        if (!p.isSet(quiet))
            QObject::connect(raw, &TestMaster::lineReceived, [raw, &out](const QByteArray &line) {
                out << raw->received().last().ms << " master" << raw->id() << " L " << printable(line) << Qt::endl;
            });
        list.push_back(std::move(m));
    }
    // QJ.INI is written only after every master listens, since it needs their ports, and
    // truncation replaces any earlier file.
    if (p.isSet(qj)) {
        QFile f(QDir(p.value(qj)).filePath(QStringLiteral("QJ.INI")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream(stderr) << "testmaster: cannot write " << f.fileName() << "\n";
            return 1;
        }
        f.write(testmaster::StationFile(entries, p.value(instance).toInt(), stationId, p.value(stationName)));
    }
    std::unique_ptr<QLabel> workstation;
    if (window) {
        workstation = std::make_unique<QLabel>(QStringLiteral("Master workstation stand-in"));
        workstation->setWindowTitle(TestMaster::WorkstationTitle(list[0]->name(), list[0]->id()));
        workstation->resize(360, 80);
        workstation->show();
    }
    // The first master repeats PAIRING every 2000 ms, so it pairs once the station connects and
    // stays paired.
    if (p.isSet(pair)) {
        // Paired as soon as the station is there, and kept paired.
        list[0]->startHeartbeat(stationId, p.value(pair).toInt(), 2000);
    }

    // The notifier lets the event loop keep serving the masters between commands; each activation
    // reads one line from standard input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        const QString line = in.readLine();
        // A null line is end of input; disabling the notifier stops it firing again on the closed
        // stream while the masters keep running.
        if (line.isNull()) {
            input.setEnabled(false); // end of input: keep serving
            return;
        }
        // Words are split on single spaces with empty parts dropped; w.value gives an empty string
        // for a missing word, so a missing number reads as 0.
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString cmd = w.value(0);
        TestMaster &first = *list[0];
        if (cmd == QLatin1String("pair")) {
            // The optional third word is a position in the list, not a master ID, clamped into
            // range: with two masters "pair 5 9" uses the second master.
            TestMaster &m = *list[size_t(qBound(0, w.value(2, QStringLiteral("0")).toInt(), count - 1))];
            m.sendPairing(stationId, w.value(1).toInt());
        } else if (cmd == QLatin1String("heartbeat")) {
            first.startHeartbeat(stationId, w.value(1).toInt(), w.value(2, QStringLiteral("2000")).toInt());
        } else if (cmd == QLatin1String("follow")) {
            // Without an item number the item is -1.
            first.follow(stationId, w.value(1), w.value(2, QStringLiteral("-1")).toInt());
        } else if (cmd == QLatin1String("ctrl")) {
            // The JSON is the rest of the line from the fourth space-separated field on, so it may
            // contain spaces; invalid JSON yields an empty object, which sends a CTRL with no
            // members.
            const QString json = line.section(QLatin1Char(' '), 3);
            first.sendCtrl(stationId, w.value(1), w.value(2).toInt(), QJsonDocument::fromJson(json.toUtf8()).object());
        } else if (cmd == QLatin1String("mbox")) {
            // The whole rest of the line is the prompt, sent with buttons 0 and no title.
            first.sendEventMbox(stationId, line.section(QLatin1Char(' '), 1), 0);
        } else if (cmd == QLatin1String("hostile")) {
            for (const testmaster::Hostile &h : testmaster::HostilePackets(stationId, first.id()))
                first.sendRaw(h.bytes);
            // A bare CR LF ends any unterminated line the hostile bytes left, so the following
            // CTRL asking for lblAvg's Caption arrives as a packet of its own and its answer shows
            // the station still replies.
            first.sendRaw("\r\n");
            first.sendCtrl(stationId, QStringLiteral("lblAvg"), -1, {{QStringLiteral("Caption"), QJsonValue::Null}});
        } else if (cmd == QLatin1String("raw")) {
            QString text = line.section(QLatin1Char(' '), 1);
            // Only the two-character escapes \r and \n are translated; toLatin1 then gives one
            // byte per character.
            text.replace(QLatin1String("\\r"), QLatin1String("\r")).replace(QLatin1String("\\n"), QLatin1String("\n"));
            first.sendRaw(text.toLatin1());
        } else if (cmd == QLatin1String("drop")) {
            // Unlike the other commands, drop acts on every master, not only the first.
            for (auto &m : list)
                m->dropConnection();
        } else if (cmd == QLatin1String("stats")) {
            for (auto &m : list) {
                // Keep-alives count as right when matches() holds, which includes the pending ones
                // with forty "F".
                int right = 0;
                for (const auto &k : m->keepAlives())
                    right += k.matches();
                out << "master" << m->id() << (m->connected() ? " connected" : " not connected") << ", connections "
                    << m->connections() << ", bytes " << m->bytesReceived() << ", packets " << m->packets().size() << ", lines "
                    << m->lines().size() << ", keep-alives " << m->keepAlives().size() << " (" << right << " right)" << Qt::endl;
            }
        } else if (cmd == QLatin1String("quit")) {
            QCoreApplication::quit();
        } else if (!cmd.isEmpty()) {
            QTextStream(stderr) << "testmaster: unknown command " << cmd << "\n";
        }
    });
    // The loop runs until "quit"; end of input alone does not stop it.
    return app->exec();
}
