#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

#include "dflink/MovingAverage.h"

class QAbstractButton;
class QLabel;
class QWidget;
class frmDFComm;
namespace platform {
class AngularGauge;
}

// The controls and main-window members the bearing display writes and reads.
// The main window fills it; a null pointer or an empty function means "no
// such control" and is skipped.
struct BearingDisplayView {
    struct Window {
        QPointer<QLabel> lblBearing;
        QPointer<QLabel> lblMagnitude;
        QPointer<QLabel> lblVoltage;
        QPointer<platform::AngularGauge> anggBrgDisplay; // polar, 360 degrees
        QPointer<platform::AngularGauge> anggMeter;      // signal or tuning meter
    };
    Window main; // frmZelvane
    Window atc;  // frmATC_Zelvane

    // Main window only.
    QPointer<QLabel> CompassHead; // heading of the last bearing line
    QPointer<QWidget> CompassOn;  // shown while no compass is connected
    std::array<QPointer<QAbstractButton>, 3> optCompass;   // Rel., Abs. Num, Abs. All
    std::array<QPointer<QAbstractButton>, 2> optMeterType; // S-Mtr, Tune
    const bool *m_blnNormBearingSpeed = nullptr;

    // The ATC window's numeric bearing and gauge needle.
    std::function<void(float)> ShowATCBearingText;
    std::function<void(float)> ShowATCBearingGauge;
    // The logger's signal-meter value.
    std::function<void(int)> SMeterValue;
    // The logger's bearing (degrees) and magnitude (0..1): what the main
    // polar gauge shows or, while the display is frozen, would show.
    std::function<void(double)> BearingValue;
    std::function<void(double)> MagnitudeValue;
    // The main window's corrections: antenna band offset and user offset.
    // Empty means no correction.
    std::function<float(float)> CorrectBearingOffset;
    std::function<float(float)> CorrectUserBearingOffset;
};

// One bearing line decoded: the components, the level and heading fields,
// and the bearing (degrees) and magnitude (0..999) they give.
struct DecodedBearing {
    float c1 = 0;
    float c2 = 0;
    int kind = 0; // 1 tuning level, 0 signal level ("S")
    int level = 0;
    int heading = 999; // 0..359; 999: no compass
    float bearing = 0;
    float magnitude = 0;
    // Both components zero: a level without a direction, whose bearing of 0
    // means nothing.
    bool hasDirection() const { return c1 != 0 || c2 != 0; }
};

// What the bearing path hands to the display.
struct BearingResult {
    float bearing = 0;   // corrected and averaged, 0 <= bearing < 360
    float magnitude = 0; // 0..999, averaged
    int kind = 0;
    int level = 0;
    int heading = 999;
};

// Turns the DF processor's bearing lines into a corrected, averaged bearing,
// relays every n-th one to the network and shows it; watches the data rate
// and shows the supply voltage of status lines.
class BearingDisplay : public QObject {
    Q_OBJECT

public:
    // Binds to the given link, or to the program's one link when none.
    explicit BearingDisplay(frmDFComm *link = nullptr, QObject *parent = nullptr);
    ~BearingDisplay() override;

    void setView(const BearingDisplayView &view) { m_view = view; }
    const BearingDisplayView &view() const { return m_view; }

    // ---- properties ----
    // Seconds on the program's monotonic clock; 0 means "no status yet".
    void setLastStatus(double seconds);
    qint32 AntOrient() const { return m_AntOrient; }
    void setAntOrient(qint32 v) { m_AntOrient = v; }
    qint32 Compass() const { return m_Compass; }
    void setCompass(qint32 v) { m_Compass = v; }
    qint32 RelMode() const { return m_RelMode; }
    void setRelMode(qint32 v) { m_RelMode = v; }
    void setDFOff(bool off);
    bool DFOff() const { return m_DFOff; }
    void setEnabled(bool on);
    bool Enabled() const { return m_Enabled; }
    int Interval() const { return m_Interval; }
    void setInterval(int tenths);
    bool TimeForStatusUpdate() const;
    void setMeterType(qint32 type);
    qint32 Resolution() const { return m_Resolution; }
    void setResolution(qint32 v);
    int Threshold() const { return m_Threshold; }
    void setThreshold(int v);
    int UpdateRate() const { return m_UpdateRate; }
    void setUpdateRate(int v);
    void CheckDataRate();

    // For the main window and tests.
    int UpdateDivisor() const { return m_UpdateDivisor; }
    int MsgCount() const { return m_MsgCount; }
    bool AveragingOn() const { return m_AveragingOn; }
    // The numeric bearing label's text: relative to the antenna (-180..+180,
    // signed) without a compass and in relative mode, else 0..360.
    QString BearingText(double bearing) const;

    // ---- the bearing path, in pieces ----
    static float AtnFourCuad(float y, float x);
    static float ApplyBearingVectorLogScale(float value, qint32 revision);
    // Decodes a 16-character bearing line (no corrections); false when a
    // component field is not four decimal digits or the heading not three.
    static bool DecodeBearingLine(QStringView line, qint32 revision, DecodedBearing &out);
    // The network form of a corrected bearing: the line's own format with the
    // components re-encoded, the received line kept from position 9 (its
    // level kind) on.
    static QString EncodeBearingPacket(float bearing, float magnitude, QStringView line);

    // Decoding, corrections, averaging and the network relay of one line,
    // without showing anything. False when the line cannot be decoded.
    bool ComputeBearing(const QString &line, BearingResult &out);
    // The averaging of a corrected bearing with a direction: the bearing
    // averaged over the window, 0 <= result < 360.
    float AverageBearing(float bearing);
    // Shows a result on the labels, gauges and meter.
    void ShowBearing(const BearingResult &r);

    // The handlers of the link's events.
    void RcvdBearingMsg(const QString &Message);
    void RcvdStatusMsg(const QString &Message);
    // The port to the processor is lost: "No Signal" at once.
    void PortLost();

private:
    // Both averages empty and the next bearing taken as it comes.
    void ClearAverages();
    void LoadRegistry();
    void SaveRegistry();
    QString polarCaption() const;
    void setPolarCaptions(const QString &text);
    void showNoBearing();
    // The instruments at rest and no voltage: the processor is silent.
    void showNoSignal();
    // Nothing heard from the processor: the display says so.
    void reportNoSignal();
    void setLabels(QPointer<QLabel> BearingDisplayView::Window::*label, const QString &text);
    bool checked(const QPointer<QAbstractButton> &b) const;
    double nowSeconds() const;

    BearingDisplayView m_view;
    QPointer<frmDFComm> m_link;

    MovingAverage BearingAverage;
    MovingAverage MagnitudeAverage;
    qint32 m_AntOrient = 2;
    qint32 m_Compass = 4;
    qint32 m_RelMode = 1;
    qint32 m_Resolution = 10;
    float m_ResolutionStep = 1.0f;
    int m_UpdateRate = 3;
    int m_UpdateDivisor = 17;
    int m_Interval = 0;
    bool m_AveragingOn = false;
    int m_Threshold = 25;
    bool m_Enabled = true;
    bool m_DFOff = false;
    float m_MeterSlope = 0;
    float m_MeterOffset = 0;
    int m_MsgCount = 0; // lines since the last data-rate check
    // Lines in the present run of 50, which sets the readouts' pace: the
    // data-rate watch counts its own, as often as it runs.
    int m_PaceCount = 0;
    // Times in seconds on the monotonic clock; empty: none yet.
    std::optional<double> m_LastStrong;
    std::optional<double> m_LastStatus;
    double m_LastCheck = 0;
    bool m_Overloaded = false;
    // The last average before it is put on the dial; the held bearings are
    // counted in turns from the same zero, which keeps it within -180..540.
    float m_PrevAverage = 0;
    QString m_caption; // the polar gauges' caption when there is no gauge
};
