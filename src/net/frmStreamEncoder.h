#pragma once
#include "net/StreamLink.h"
#include "platform/RtpConfClient.h"
#include "platform/WaveIn.h"
#include "platform/WaveOut.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QTimer;

// The audio stream of a network station: the receiver's audio, captured from
// the chosen capture device (16-bit, mono, 32000 samples a second), goes as
// an RTP stream to the stream server of the paired master, which listens one
// port above the master's packet port. The window shows the stream's state,
// the elapsed streaming time and the level. While a master is chosen, a
// stream that is not connected is set up again every 2 s.
//
// Connected means: the capture runs and its audio goes out with nothing
// refusing it. The capture is never restarted to set a stream up again: a
// server that went away and came back gets the running capture's audio as
// soon as it listens.
class frmStreamEncoder : public QWidget {
    Q_OBJECT
public:
    // The program's one window, loaded (hidden) on first use.
    static frmStreamEncoder &Instance();
    static frmStreamEncoder *Loaded();
    // At the program's end: the capture, the stream and the playback stop and
    // the window goes. Nothing when it is not loaded.
    static void Unload();

    static inline const QString DesignCaption = QStringLiteral("VoskNET - Stream Encoder");
    static inline const QString Room = QStringLiteral("QJ-StreamServer");

    // Where the master stations and this station's name and number come
    // from (not owned; nullptr: no station to stream to).
    void SetLink(const StreamLink *link) { m_link = link; }
    const StreamLink *Link() const { return m_link; }

    // Starts streaming to the master at `DFIndex` of the station table; a
    // negative index does nothing.
    void ConnectToServer(int DFIndex);
    // Stops streaming.
    void DisconnectFromCurrentServer();

    // The capture devices' names for the sensors dialog's list, and the
    // entry chosen in it (-1: none, the system's default device is captured).
    QStringList CaptureDeviceNames() { return waveIn.DeviceNames(); }
    void SetCaptureDevice(int index) { waveIn.setDevice(index); }

    // "rtp://" name "@" IP ":" port + 1 "/" station number in three digits.
    static QString StreamUrl(const QString &myName, const QString &ip, qint64 port, int myID);
    // The elapsed time of `bytes` of audio in the format, "HH:MM:SS", the
    // hours starting again after 24; whole seconds that have passed.
    static QString ElapsedText(qint64 bytes, int samplesPerSec, int channels, int bitsPerSample);
    // The status text for a state code and its time value, and for a
    // connected stream its bandwidths (bits per second).
    static QString StatusText(bool connected, int state, int ms, qint64 bitsIn, qint64 bitsOut);

    bool connected() const { return waveIn.isActive() && client.isConnected(); }
    int CurrentDFIndex = -1;

    // The timers' ticks, public for tests.
    void Timer_EncUpdate_Timer();
    void Timer_PersistentConnect_Timer();

    QLineEdit *Text_EncoderStatus;
    QLabel *Label_Elapsed;
    QLineEdit *Text_EncElapsedTime;
    QFrame *VU_L;
    QFrame *VU_R;
    QTimer *Timer_EncUpdate;
    QTimer *Timer_PersistentConnect;

    platform::WaveIn waveIn;
    platform::RtpConfClient client;
    platform::WaveOut waveOut;

signals:
    // Shown or hidden (the main window ticks its menu entry).
    void visibilityChanged(bool visible);

protected:
    // The close box only hides the window: the stream goes on.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    frmStreamEncoder();
    ~frmStreamEncoder() override;
    void Form_Load();
    void Form_Unload();
    void UpdateEncoderStatus();

    const StreamLink *m_link = nullptr;
    int m_streamedIndex = -1; // the station the running capture was started for
};
