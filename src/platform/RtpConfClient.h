#pragma once
#include "platform/DatagramSocket.h"
#include "platform/WaveIn.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

namespace platform {

// The client that carries the captured audio to the stream server: plain RTP
// over UDP, linear 16-bit samples in packets of 20 ms, and every 5 s an RTCP
// sender report whose source description names the station (the user part
// of the server address), the room and the path. Audio that the server
// sends back (RTP of the same payload type) goes on to a consumer.
//
// A plain RTP stream has no handshake, so the client's state says what can
// be known: the server's address is being looked up or the stream waits for
// its first audio (contacting, server found), audio goes out and nothing
// has refused it (joined), or what went wrong. The server's host refusing
// the port ends "joined"; giving the same address again resumes the same
// stream (same source, sequence and time line) on the same socket.
class RtpConfClient : public QObject, public AudioConsumer {
    Q_OBJECT
public:
    // The state codes, with the time value State() fills.
    enum StateCode {
        Disconnected = 0,       // no server address
        Contacting = 1,         // looking up the server's host name; time value: ms until giving up
        ServerFound = 2,        // socket open, waiting for the first audio; the same time value
        Joined = 3,             // audio goes out; time value: 17 s less the time since the server was last heard
        ServerTimeout = -4,     // no audio went out in time, or the host or network cannot be reached
        RefusedByServer = -5,   // the server's host refuses the stream's port
        ServerAddressError = -7 // the server address is no usable "rtp://name@host:port/path"
    };
    static constexpr int ContactTimeoutMs = 10000;
    static constexpr int SilenceWindowMs = 17000;
    static constexpr int ReportIntervalMs = 5000;

    explicit RtpConfClient(QObject *parent = nullptr);
    ~RtpConfClient() override;

    void setRoom(const QString &room) { m_room = room; }
    // Payload type (0..127) and clock rate of the stream; packets hold 20 ms
    // of samples at that rate. A stream that has sent nothing yet takes them
    // at once, one that runs with its next start.
    void setCodec(int payloadType, int clockRate);
    // "rtp://" name "@" host ":" port "/" path; the host is an address or a
    // name to look up, the port 1..65535. The same address again changes
    // nothing while the stream is being set up or stands, and resumes it
    // after a refusal or a time-out; another address starts a new stream.
    void setServerUrl(const QString &url);
    // Ends the stream; the client is off line until the next address.
    void Disconnect();

    bool isConnected() const { return m_state == Joined; }
    // The state code; `ms` gets its time value (0 where it has none).
    int State(int &ms);
    // Bits per second over the last second, of what came from the server
    // (incoming) or went to it.
    qint64 Bandwidth(bool incoming);

    // Captured audio (mono, 16-bit), to be sent while a stream stands.
    void consumeAudio(const QByteArray &pcm) override;
    // Who gets the audio the server sends back (not owned; nullptr: nobody).
    void setConsumer(AudioConsumer *consumer) { m_consumer = consumer; }

    // The local port the stream is sent from (0 while there is none).
    quint16 localPort() const;

private:
    struct Address {
        QString name;
        QString host;
        int port = 0;
        QString path;
    };
    static bool parseUrl(const QString &url, Address &out);

    void start();
    void openTo(const QHostAddress &address);
    void closeSockets();
    void checkDeadline();
    void sendReport(qint64 now);
    void failed(int errorNumber);
    void heard(const QByteArray &datagram);
    void count(QList<QPair<qint64, int>> &window, qint64 now, int bytes);

    QString m_room;
    int m_payloadType = 101;
    int m_clockRate = 32000;
    QString m_url;
    Address m_address;
    int m_state = Disconnected;
    int m_lookupId = -1;
    qint64 m_deadline = 0;
    qint64 m_lastHeard = 0;
    qint64 m_nextReport = 0;

    DatagramSocket m_rtp;
    DatagramSocket m_rtcp;
    // The stream's identity and counters.
    quint32 m_ssrc = 0;
    quint16 m_sequence = 0;
    quint32 m_timestamp = 0;
    bool m_firstPacket = true;
    quint32 m_packetsSent = 0;
    quint32 m_octetsSent = 0;
    int m_samplesPerPacket = 640;
    QByteArray m_pending; // samples not yet a whole packet

    QList<QPair<qint64, int>> m_in;
    QList<QPair<qint64, int>> m_out;
    AudioConsumer *m_consumer = nullptr;
};

} // namespace platform
