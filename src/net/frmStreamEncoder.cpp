/*
 * Provides the single audio stream window, created on first use. Its capture feeds the stream
 * client, and the client's returned audio goes to playback. ConnectToServer builds the server URL
 * from the station link's table entry and starts the capture. A 150 ms timer redraws the level
 * bars, the elapsed time and the status text. A 2 s timer reconnects to the remembered station
 * index while the client is not connected. Closing the window only hides it.
 */
#include "net/frmStreamEncoder.h"

#include "platform/WindowFunctions.h"
#include "settings/VbRules.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace {

// QPointer clears itself when the window is deleted, so Instance builds a new one after Unload.
QPointer<frmStreamEncoder> g_loaded;

// The level bars: 5 twips per level step, 300 steps at most.
constexpr int MaxLevel = 300;
// The meter field is 300 × 5 = 1500 twips wide, the width of a bar at full level.
constexpr int TwipsPerLevel = 5;

// Every routine of the window ends quietly on a failure; the status text
// and the reconnect show what is wrong.
template <class F>
void quietly(F &&f)
{
    // Only std::exception is caught; the rest of the callable after a throw is skipped.
    try {
        f();
    } catch (const std::exception &) {
    }
}

// Up to 15 significant digits without trailing zeros, so 1250.5 prints as "1250.5".
QString decimal(double v) { return QString::number(v, 'g', 15); }

QFrame *levelBar(QWidget *parent, const QString &name)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(name);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(0, 192, 0));
    bar->setPalette(p);
    // Bars start at zero width; at 8 pixels high they fit at y 1 and 11 inside the 20-pixel field.
    bar->setFixedSize(0, 8);
    return bar;
}

} // namespace

frmStreamEncoder &frmStreamEncoder::Instance()
{
    if (!g_loaded)
        g_loaded = new frmStreamEncoder;
    return *g_loaded;
}

frmStreamEncoder *frmStreamEncoder::Loaded() { return g_loaded; }

// Deleting the instance runs Form_Unload through the destructor; with no window loaded nothing
// happens.
void frmStreamEncoder::Unload() { delete g_loaded.data(); }

frmStreamEncoder::frmStreamEncoder()
{
    setObjectName(QStringLiteral("frmStreamEncoder"));
    setWindowTitle(DesignCaption);

    Text_EncoderStatus = new QLineEdit(QStringLiteral("Status Ok"), this);
    Text_EncoderStatus->setObjectName(QStringLiteral("Text_EncoderStatus"));
    Text_EncoderStatus->setReadOnly(true);
    Text_EncoderStatus->setMinimumWidth(platform::twipsToPixels(4800));
    Label_Elapsed = new QLabel(QStringLiteral("Elapsed:"), this);
    Label_Elapsed->setObjectName(QStringLiteral("Label_Elapsed"));
    Label_Elapsed->setTextFormat(Qt::PlainText);
    Text_EncElapsedTime = new QLineEdit(this);
    Text_EncElapsedTime->setObjectName(QStringLiteral("Text_EncElapsedTime"));
    Text_EncElapsedTime->setReadOnly(true);

    // The bars sit in a field as wide as the widest bar, so a bar's width is
    // its own and no layout stretches it.
    auto *meter = new QWidget(this);
    meter->setObjectName(QStringLiteral("Meter"));
    meter->setFixedSize(platform::twipsToPixels(MaxLevel * TwipsPerLevel), 20);
    VU_L = levelBar(meter, QStringLiteral("VU_L"));
    VU_R = levelBar(meter, QStringLiteral("VU_R"));
    VU_L->move(0, 1);
    VU_R->move(0, 11);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Text_EncoderStatus, 0, 0, 1, 2);
    grid->addWidget(Label_Elapsed, 1, 0);
    grid->addWidget(Text_EncElapsedTime, 1, 1);
    grid->addWidget(meter, 2, 0, 1, 2);

    Timer_EncUpdate = new QTimer(this);
    Timer_EncUpdate->setObjectName(QStringLiteral("Timer_EncUpdate"));
    Timer_EncUpdate->setInterval(150);
    connect(Timer_EncUpdate, &QTimer::timeout, this, &frmStreamEncoder::Timer_EncUpdate_Timer);
    Timer_PersistentConnect = new QTimer(this);
    Timer_PersistentConnect->setObjectName(QStringLiteral("Timer_PersistentConnect"));
    Timer_PersistentConnect->setInterval(2000);
    connect(Timer_PersistentConnect, &QTimer::timeout, this, &frmStreamEncoder::Timer_PersistentConnect_Timer);
    // The reconnect timer runs from construction on, independent of Form_Load.
    Timer_PersistentConnect->start();

    Form_Load();
}

frmStreamEncoder::~frmStreamEncoder() { Form_Unload(); }

void frmStreamEncoder::Form_Load()
{
    quietly([&] {
        // -1 means no station chosen, so the reconnect timer does nothing until ConnectToServer
        // sets an index.
        CurrentDFIndex = -1;
        // The capture feeds the stream, and what the server sends back is
        // played.
        waveIn.setConsumer(&client);
        client.setConsumer(&waveOut);
        waveIn.setPcmFormat(16, 1, 32000);
        Timer_EncUpdate->start();
    });
}

void frmStreamEncoder::Form_Unload()
{
    // Timers stop first, so no tick touches the capture, client or playback while they are being
    // shut down.
    Timer_EncUpdate->stop();
    Timer_PersistentConnect->stop();
    waveIn.setActive(false);
    client.Disconnect();
    waveOut.setActive(false);
}

QString frmStreamEncoder::StreamUrl(const QString &myName, const QString &ip, qint64 port, int myID)
{
    return QStringLiteral("rtp://") + myName + QLatin1Char('@') + ip + QLatin1Char(':') +
           vb::Format(double(port + 1), QStringLiteral("###0")) + QLatin1Char('/') +
           vb::Format(double(myID), QStringLiteral("000"));
}

void frmStreamEncoder::ConnectToServer(int DFIndex)
{
    // A negative index returns at once and leaves the remembered station as it was.
    if (DFIndex < 0)
        return;
    quietly([&] {
        // The index is stored before the lookup, so even when the station is not found the
        // reconnect timer keeps retrying it every 2 s.
        CurrentDFIndex = DFIndex;
        const std::optional<StreamLink::Station> station = m_link ? m_link->StationAt(DFIndex) : std::nullopt;
        if (!station)
            return;
        setWindowTitle(QStringLiteral("Stream Encoder") + QStringLiteral(" - To: ") + station->Name +
                       QStringLiteral(" (") + vb::Format(double(station->ID), QStringLiteral("000")) +
                       QStringLiteral(")"));
        // A capture that runs for this station goes on: setting the stream
        // up again must not cut the audio (the device chosen is already the
        // capture's, as the capture follows every change of it).
        const bool keepCapture = waveIn.isActive() && m_streamedIndex == DFIndex;
        // Any other running capture stops before the client is given the new room, URL and codec.
        if (!keepCapture)
            waveIn.setActive(false);
        client.setRoom(Room);
        client.setServerUrl(
            StreamUrl(m_link->MyStationName(), station->StationIP, station->StationPort, m_link->MyStationID()));
        client.setCodec(101, 32000);
        waveIn.setActive(true);
        // Remembered so that setting up the same station again keeps its running capture.
        m_streamedIndex = DFIndex;
    });
}

void frmStreamEncoder::DisconnectFromCurrentServer()
{
    quietly([&] {
        client.Disconnect();
        waveIn.setActive(false);
        // Clearing both indexes stops the reconnect timer from connecting again.
        CurrentDFIndex = -1;
        m_streamedIndex = -1;
        Text_EncoderStatus->setText(QStringLiteral("Disconnected"));
        setWindowTitle(DesignCaption);
    });
}

QString frmStreamEncoder::ElapsedText(qint64 bytes, int samplesPerSec, int channels, int bitsPerSample)
{
    // bitsPerSample is divided by 8 in integers, so a value below 8 gives zero bytes per second
    // and the error below.
    const qint64 bytesPerSecond = qint64(samplesPerSec) * channels * (bitsPerSample / 8);
    if (bytesPerSecond <= 0 || bytes < 0)
        throw vb::VbError(11, "Division by zero");
    // At 32000 samples/s, 1 channel and 16 bits, 64000 bytes make one second; 7,680,000 bytes give
    // 120 s, shown as "00:02:00". The count wraps after 24 hours.
    const qint64 seconds = (bytes / bytesPerSecond) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void frmStreamEncoder::Timer_EncUpdate_Timer()
{
    quietly([&] {
        // The left channel's level drives both bars; a level of 100 gives 500 twips.
        const int level = qBound(0, waveIn.Level(0), MaxLevel);
        const int width = platform::twipsToPixels(TwipsPerLevel * level);
        VU_L->setFixedWidth(width);
        VU_R->setFixedWidth(width);
        // A throw from ElapsedText ends this tick before the status text is updated.
        Text_EncElapsedTime->setText(ElapsedText(waveIn.BytesCaptured(), waveIn.PcmSamplesPerSec(),
                                                 waveIn.PcmNumChannels(), waveIn.PcmBitsPerSample()));
        UpdateEncoderStatus();
    });
}

QString frmStreamEncoder::StatusText(bool connected, int state, int ms, qint64 bitsIn, qint64 bitsOut)
{
    if (connected)
        return QStringLiteral("Connected, ping: ") + QString::number(vb::CLng(17 - ms / 1000.0)) +
               QStringLiteral(", bwIN: ") + decimal(bitsIn / 8.0) + QStringLiteral(" / bwOUT: ") +
               decimal(bitsOut / 8.0);
    switch (state) {
    case -7:
        return QStringLiteral("Server data format error");
    case -6:
        return QStringLiteral("Disconnected by user request");
    case -5:
        return QStringLiteral("Disconnected by server request");
    case -4:
        return QStringLiteral("Server timeout");
    case -2:
        // States with no entry here, such as -1 or -3, fall to "Unknown (-1)" and so on.
        return QStringLiteral("Server does not allow to join the room, reason: ") + QStringLiteral("Unknown ");
    case 0:
        return QStringLiteral("Disconnected");
    case 1:
    case 4:
        return QStringLiteral("Contacting server, timeout in ") + decimal(ms / 1000.0) + QStringLiteral(" sec");
    case 2:
        return QStringLiteral("Server found, joining the room..");
    case 3:
        return QStringLiteral("Joined the room");
    default:
        return QStringLiteral("Unknown (") + QString::number(state) + QStringLiteral(")");
    }
}

void frmStreamEncoder::UpdateEncoderStatus()
{
    quietly([&] {
        int ms = 0;
        // State also fills ms, which the status text shows for the waiting states.
        const int state = client.State(ms);
        const bool on = connected();
        // The bandwidths are only asked for while connected; otherwise zeros are passed and not
        // shown.
        Text_EncoderStatus->setText(
            StatusText(on, state, ms, on ? client.Bandwidth(true) : 0, on ? client.Bandwidth(false) : 0));
    });
}

void frmStreamEncoder::Timer_PersistentConnect_Timer()
{
    quietly([&] {
        if (CurrentDFIndex != -1 && !connected())
            ConnectToServer(CurrentDFIndex);
    });
}

void frmStreamEncoder::closeEvent(QCloseEvent *event)
{
    // The window survives a close, so a running stream and its reconnect timer go on while it is
    // hidden.
    event->ignore();
    hide();
}

void frmStreamEncoder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Emitted after the base handling, for both show and hide.
    emit visibilityChanged(true);
}

void frmStreamEncoder::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}
