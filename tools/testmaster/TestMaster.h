#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace testmaster {

// A simulated master application for the network station: a TCP server on
// the loopback address that the station connects to as a client. It records
// everything the station sends, with the time, split into "R" packets (read
// with a strict JSON reader of its own), forwarded DF processor lines and
// anything else; it pairs, sends "CTRL" writes and requests, message boxes,
// raw and hostile bytes on demand; and it checks the check value of every
// keep-alive against the control states it has learned from the station's
// "CTRL" packets, computed here without any of the station's code.
//
// It runs on the thread's event loop, in a test process or in the
// standalone `testmaster` program.
class TestMaster : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Packet,  // "R" and a JSON object
        Line,    // a forwarded DF processor line ("B", "D", ...)
        Garbage, // an "R" line that is no JSON object
    };
    struct Item {
        qint64 ms; // since the master was made
        Kind kind;
        QByteArray bytes; // the line without CR LF
        QJsonObject packet;
    };
    // One keep-alive and its check value against the expected one.
    struct KeepAlive {
        qint64 ms;
        QString crc;
        QString expected;
        bool pending; // forty "F": the station had packets waiting
        bool matches() const { return pending || crc == expected; }
    };

    TestMaster(int id, const QString &name, QObject *parent = nullptr);
    ~TestMaster() override;

    int id() const { return m_id; }
    QString name() const { return m_name; }

    // ---- connection
    // Listens on 127.0.0.1 (port 0: any free port). False when it cannot.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    // Stops listening and drops the station (the port stays known, so that
    // listen(port()) takes it up again).
    void stopListening();
    // Drops the station's connection; the server goes on listening.
    void dropConnection();
    bool connected() const;
    // Connections accepted so far.
    int connections() const { return m_connections; }

    // ---- what the station sent
    QList<Item> received() const { return m_items; }
    QList<Item> packets(const QString &cmd = QString()) const;
    // Forwarded lines, optionally only those beginning with a letter.
    QList<Item> lines(char first = 0) const;
    QList<Item> garbage() const;
    void clearReceived();
    QList<KeepAlive> keepAlives() const { return m_keepAlives; }
    qint64 bytesReceived() const { return m_bytes; }

    // ---- sending
    void sendRaw(const QByteArray &bytes);
    // The bytes in n separate writes, each given its own moment on the wire.
    void sendSplit(const QByteArray &bytes, int pieces);
    // "R", the object as compact JSON, CR LF.
    void sendPacket(const QJsonObject &packet);
    static QByteArray framed(const QJsonObject &packet);
    // The four members every packet begins with.
    QJsonObject header(const QString &cmd, int rev, const QJsonArray &toIds) const;
    void sendPairing(int stationId, int priority, int rev = 1);
    // "CTRL" of a control of the main window: the members as given
    // (QJsonValue::Null asks for the property).
    void sendCtrl(int stationId, const QString &ctrlName, int ctrlItem, const QJsonObject &members);
    // Makes the control follow this master and asks for every property, so
    // that its state enters the expected check value.
    void follow(int stationId, const QString &ctrlName, int ctrlItem, bool lock = false);
    void sendEventMbox(int stationId, const QString &prompt, int buttons, const QString &title = QString());
    // "PAIRING" repeated at this interval (a master's sign of life).
    void startHeartbeat(int stationId, int priority, int intervalMs);
    void stopHeartbeat();

    // ---- waiting (the event loop runs meanwhile)
    static bool waitFor(const std::function<bool()> &done, int limitMs);
    // Lets this much real time pass on the event loop.
    static void pump(int ms)
    {
        waitFor([] { return false; }, ms);
    }
    // Waits for the n-th packet of that command counted from now.
    bool waitForPackets(const QString &cmd, int n, int limitMs);

    // ---- the station's controls as this master knows them
    // The check value the next keep-alive should carry: SHA-1 over "M" and
    // the state texts of the controls that follow this master, in the
    // station's list order.
    QString expectedCrc() const;
    // The state text of a known control ("" when unknown).
    QString stateText(const QString &ctrlName, int ctrlItem) const;
    bool following(const QString &ctrlName, int ctrlItem) const;

    // The title of a master's workstation window.
    static QString WorkstationTitle(const QString &name, int id);

signals:
    void packetReceived(const QJsonObject &packet);
    void lineReceived(const QByteArray &line);

private:
    struct Control {
        bool known = false;
        bool sync = false;
        bool enabled = false;
        bool visible = false;
        QStringList list;
        int listIndex = 0;
        QString caption;
        QString value;
        qint64 fillColor = 0;
    };
    void accept();
    void readStation();
    void take(const QByteArray &line);
    void learn(const QJsonObject &packet);

    int m_id;
    QString m_name;
    QTcpServer *m_server;
    QTcpSocket *m_station = nullptr;
    QTimer *m_heartbeat;
    quint16 m_port = 0;
    int m_connections = 0;
    QElapsedTimer m_clock;
    QByteArray m_buffer;
    qint64 m_bytes = 0;
    QList<Item> m_items;
    QList<KeepAlive> m_keepAlives;
    QMap<QString, Control> m_controls;
};

// One master of the station file.
struct StationEntry {
    int id;
    QString name;
    QString host; // station 00 always connects to 127.0.0.1, whatever is written
    quint16 port;
    double timeToLiveSeconds = 9;
};
// The station file QJ.INI for a station instance: the masters as IPQJ00..,
// the station's own ID and name as IPDF<instance>.
QByteArray StationFile(const QList<StationEntry> &masters, int instance, int stationId, const QString &stationName);

// Hostile packets for a station: each must leave it running and unchanged.
struct Hostile {
    const char *name;
    QByteArray bytes;
};
QList<Hostile> HostilePackets(int stationId, int masterId);

// The station's listed controls in its list order, with their kinds (the
// master's own table).
struct ListedControl {
    const char *name;
    int item;
    int type;
};
const QList<ListedControl> &ListedControls();

} // namespace testmaster
