#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSerialPort;
class QTimer;

// The serial link to the DF processor: finds and opens its port, writes
// commands, assembles the processor's reply lines and raises each complete
// line as one of seven signals. One default instance serves the whole
// program; the device state and the bearing display bind to it.
//
// Connect to the signals directly (same thread): their handlers run inside
// the receive handling, before the next received character is looked at.
class frmDFComm : public QObject {
    Q_OBJECT

public:
    // Longest line the link assembles. A longer run of characters without CR
    // is no line of the processor: it is dropped up to and including its CR.
    static constexpr int MaxLineLength = 4096;

    // The default instance; created on first use, which runs the start-up
    // (port search, port choice and opening, pass-through setting).
    static frmDFComm &instance();
    static bool hasInstance();
    // Destroys the default instance (closing its port): shutdown and tests.
    static void unloadInstance();

    // A link with a closed port and no start-up run: for tools, tests,
    // fuzzing and benchmarks. The program uses instance().
    explicit frmDFComm(QObject *parent = nullptr);
    ~frmDFComm() override;

    // The start-up of the default instance; public so tests can run it on a
    // private link.
    void Form_Initialize();

    bool PortOpen() const;
    // Opens or closes the port; after a successful open waits 0.5 s. A
    // failure to open shows the error box and leaves the port closed.
    void setPortOpen(bool open);
    // Opens the port at once, without the settling pause and without a box
    // (leaving the receiver pass-through). True when the port is open.
    bool OpenPortNoWait();

    int SerialPort() const;
    // Moves to another port number, reopening when the port was open; on
    // failure the previous port is restored and the error box shown.
    void setSerialPort(int port);

    // Usable serial ports among COM1..COM16, ascending, in Ports[0..Count-1].
    void FindPorts(QList<int> &Ports, int &Count);

    // A port lost to an error (the device went away) is tried again every
    // ReopenIntervalMs on the same device until it opens; then PortBack is
    // raised and whoever runs the processor starts it again and says so
    // (Restarted), or finds no processor there (ReopenLater). Opening the
    // port or choosing another one by other means ends the retries, and so
    // does closing it on purpose. Until the processor is started again the
    // port is not taken for the receiver's pass-through.
    static constexpr int ReopenIntervalMs = 3000;
    bool Lost() const { return m_lost; }
    void Restarted() { m_lost = false; }
    QTimer &ReopenTimer() { return *m_reopen; }
    void ReopenTimer_Timer();
    // The device went away while the receiver link held it (relaying through
    // the processor): told and tried again as the link's own loss is.
    void DeviceLost();
    // The port opened again but no processor answers on it: closed and tried
    // again later, as after a loss (the loss has been told already).
    void ReopenLater();

    // The processor has been told to relay the receiver (pass-through) and
    // not yet told to stop: noted by whoever writes the two codes, so that
    // the end code goes out at the close whatever else the flags say. A
    // processor whose device went away starts afresh.
    bool Relaying() const { return m_relaying; }
    void setRelaying(bool on) { m_relaying = on; }

    // Writes Command + CR LF in one write; dropped while closing, in demo
    // mode, during pass-through or with the port closed. True when the
    // command went out: only then can a reply come.
    bool SendCommand(const QString &Command);

    // The port itself, for the pass-through switch and the terminal window.
    // It is set up for the processor (19200 8N1) and always names the device
    // of SerialPort(), so comDFDataLink().open(QIODevice::ReadWrite) opens
    // the right port without the settling pause of setPortOpen.
    QSerialPort &comDFDataLink();
    // Writes bytes straight to the port (no guards). False when the port is
    // closed or the write fails.
    bool WriteRaw(const QByteArray &bytes);

    // Received bytes in arrival order; the port's receive notification feeds
    // this, and tests, fuzzing and benchmarks may call it directly.
    void ReceiveBytes(const QByteArray &bytes);
    // The line in progress (characters since the last CR).
    QString LineBuffer() const { return m_line; }
    // Forgets the line in progress and every received byte not yet taken,
    // so the link starts afresh (at every open of the port; one link serves
    // many runs in fuzzing and benchmarks).
    void ResetReceive();

    // --- Seams to parts of the program above this library ---------------

    // The receiver's own port must be free while the ports are scanned. The
    // receiver link installs these; by default nothing is done.
    struct ReceiverPortAccess {
        std::function<int()> number;
        std::function<bool()> isOpen;
        std::function<void(int)> setNumber;
        std::function<void(bool)> setOpen;
    };
    static void setReceiverPortAccess(ReceiverPortAccess access);
    // What is installed (members may be empty): the terminal window closes
    // and reopens the receiver port through it.
    static const ReceiverPortAccess &receiverPortAccess();

    // In network-station mode the stored-port warning goes to the non-modal
    // message window: (window title, text). By default it goes nowhere.
    using NonModalMessage = std::function<void(const QString &title, const QString &text)>;
    static void setNonModalMessage(NonModalMessage sink);

    // Reads a key of a settings file (file name, key, report errors).
    // Defaults to the settings store.
    using IniReader = std::function<QString(const QString &fileName, const QString &key, bool showError)>;
    static void setIniReader(IniReader reader); // empty restores the default

signals:
    void RcvdBearingMsg(const QString &Message);
    void RcvdStatusMsg(const QString &Message);
    void RcvdModelMsg(const QString &Message);
    void RcvdAntBandMsg(const QString &Message);
    void RcvdOK(const QString &Message);
    void RcvdBearingMsgOK(const QString &Message);
    void RcvdAMsgOk(const QString &Message);
    // The open port failed (the device went away) and has been closed; the
    // status line already says so.
    void PortLost();
    // The lost port has been opened again, with nothing old waiting on it.
    void PortBack();

private:
    void onReadyRead();
    void onErrorOccurred(int error);
    void drainPending();
    void takeByte(unsigned char c);
    void extendLine(const char *chars, qsizetype count);
    void classifyLine(const QString &line);
    void applyPortNumber(int port);
    bool openPort(); // no wait, no box
    void closePort();
    // The port is lost: closed, and tried again until it opens.
    void startReopening();
    // The same, and told (the status line, PortLost).
    void lose();
    void stopReopening();

    std::unique_ptr<QSerialPort> m_port;
    int m_portNumber = 1;
    QString m_devicePath; // of m_portNumber
    bool m_rtsEnable = false;

    QString m_line;
    bool m_lineOverlong = false;
    QByteArray m_pending;
    qsizetype m_pendingPos = 0;
    int m_drainDepth = 0;
    bool m_drainPosted = false;

    bool m_lost = false;
    QTimer *m_reopen = nullptr; // child
    bool m_relaying = false;
};
