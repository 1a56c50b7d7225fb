#include "dflink/BearingDisplay.h"

#include "dflink/frmDFComm.h"
#include "net/Net.h"
#include "platform/AngularGauge.h"
#include "platform/Clock.h"
#include "platform/ProgramExit.h"
#include "settings/Globals.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// Two pi as Atn(1) x 8 rounded to single precision. Decoding a line and
// encoding the relayed packet both convert between degrees and radians with
// this one value, so a master that decodes the packet by the same rules gets
// back the bearing that was relayed.
const float TwoPi = float(std::atan(1.0) * 8.0);

constexpr qint32 Yellow = 0xFFFF;
constexpr qint32 Red = 0xFF;
constexpr qint32 OverloadGreen = 0x40FF00;

const QString NoSignal = QStringLiteral("No Signal");
const QString DFOffCaption = QStringLiteral("DF Off");

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int digitsValue(QStringView s)
{
    int v = 0;
    for (QChar c : s)
        v = v * 10 + (c.unicode() - u'0');
    return v;
}

// A field of the bearing line: exactly `width` decimal digits. A blank, a
// sign, a decimal point, an exponent or a radix prefix is a character
// damaged on the line, not another way of writing the number, and reading it
// as a number would show and relay some other bearing as a good one.
bool digitsField(QStringView line, qsizetype from, qsizetype width, int &out)
{
    const QStringView field = line.mid(from, width);
    if (field.size() != width || !allDigits(field))
        return false;
    out = digitsValue(field);
    return true;
}

// An averaged bearing, kept in whole turns, as a place on the dial:
// 0 <= result < 360.
float onTheDial(float bearing)
{
    bearing -= 360 * std::floor(bearing / 360);
    // A tiny negative mean plus a turn rounds to 360 itself.
    if (bearing >= 360)
        bearing -= 360;
    return bearing;
}

struct ProcessGuard {
    ProcessGuard() { ++MainState().s_intProcesses; }
    ~ProcessGuard() { --MainState().s_intProcesses; }
    ProcessGuard(const ProcessGuard &) = delete;
    ProcessGuard &operator=(const ProcessGuard &) = delete;
};

} // namespace

BearingDisplay::BearingDisplay(frmDFComm *link, QObject *parent) : QObject(parent)
{
    BearingAverage.Initialize(500);
    MagnitudeAverage.Initialize(500);
    m_LastCheck = nowSeconds();
    m_link = link ? link : &frmDFComm::instance();
    connect(m_link, &frmDFComm::RcvdBearingMsg, this, &BearingDisplay::RcvdBearingMsg);
    connect(m_link, &frmDFComm::RcvdStatusMsg, this, &BearingDisplay::RcvdStatusMsg);
    connect(m_link, &frmDFComm::PortLost, this, &BearingDisplay::PortLost);
    LoadRegistry();
}

BearingDisplay::~BearingDisplay() { SaveRegistry(); }

double BearingDisplay::nowSeconds() const { return double(platform::clock().monotonicMs()) / 1000.0; }

// ---------------------------------------------------------------- registry

void BearingDisplay::LoadRegistry()
{
    using namespace modUtility;
    const auto get = [](const char *name, auto valid, qint32 fallback) {
        qint32 v = -9999;
        GetRegLong(HKEY_CURRENT_USER, SettingsKey, QString::fromLatin1(name), v);
        return valid(v) ? v : fallback;
    };
    setAntOrient(get("Ant Orient", [](qint32 v) { return v >= 0 && v <= 3; }, 2));
    setCompass(get("Compass", [](qint32 v) { return (v >= 0 && v <= 2) || (v >= 4 && v <= 6); }, 4));
    setRelMode(get("RelMode", [](qint32 v) { return v == 0 || v == 1; }, 1));
    setInterval(get("Avg Time", [](qint32 v) { return v >= 0 && v <= 100; }, 0));
    setUpdateRate(get("Update Rate", [](qint32 v) { return v >= 1 && v <= 5; }, 3));
    setResolution(get("Resolution", [](qint32 v) { return v == 1 || v == 2 || v == 5 || v == 10; }, 10));
    setThreshold(get("Mag Thrshld", [](qint32 v) { return v >= 0 && v <= 50; }, 25));
}

void BearingDisplay::SaveRegistry()
{
    using namespace modUtility;
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Ant Orient"), m_AntOrient);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Compass"), m_Compass);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("RelMode"), m_RelMode);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Avg Time"), m_Interval);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Update Rate"), m_UpdateRate);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Resolution"), m_Resolution);
    SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Mag Thrshld"), m_Threshold);
}

// ---------------------------------------------------------------- properties

void BearingDisplay::setLastStatus(double seconds)
{
    if (seconds == 0)
        m_LastStatus.reset();
    else
        m_LastStatus = seconds;
}

void BearingDisplay::setInterval(int tenths)
{
    m_Interval = qBound(0, tenths, 100);
    // Five lines per tenth of a second: the processor sends about 50 a second.
    const int n = vb::CInt(m_Interval * 50 / 10.0);
    BearingAverage.setNumberToAverage(n);
    MagnitudeAverage.setNumberToAverage(n);
    m_AveragingOn = n >= 1;
}

void BearingDisplay::setResolution(qint32 v)
{
    m_Resolution = v;
    m_ResolutionStep = float(v) / 10.0f;
}

void BearingDisplay::setThreshold(int v) { m_Threshold = qBound(0, v, 50); }

void BearingDisplay::setUpdateRate(int v)
{
    m_UpdateRate = qBound(1, v, 5);
    m_UpdateDivisor = vb::CInt(50.0 / m_UpdateRate);
}

QString BearingDisplay::polarCaption() const { return m_view.main.anggBrgDisplay ? m_view.main.anggBrgDisplay->caption() : m_caption; }

void BearingDisplay::setPolarCaptions(const QString &text)
{
    m_caption = text;
    if (m_view.main.anggBrgDisplay)
        m_view.main.anggBrgDisplay->setCaption(text);
    if (m_view.atc.anggBrgDisplay)
        m_view.atc.anggBrgDisplay->setCaption(text);
}

void BearingDisplay::setLabels(QPointer<QLabel> BearingDisplayView::Window::*label, const QString &text)
{
    if (QLabel *l = m_view.main.*label)
        l->setText(text);
    if (QLabel *l = m_view.atc.*label)
        l->setText(text);
}

bool BearingDisplay::checked(const QPointer<QAbstractButton> &b) const { return b && b->isChecked(); }

// Both windows without a bearing: the numbers blank and the polar needles of
// no length, so that nothing left from before can be read as current.
void BearingDisplay::showNoBearing()
{
    setLabels(&BearingDisplayView::Window::lblBearing, QString());
    setLabels(&BearingDisplayView::Window::lblMagnitude, QString());
    for (const BearingDisplayView::Window *w : {&m_view.main, &m_view.atc})
        if (w->anggBrgDisplay)
            w->anggBrgDisplay->setMagnitude(0);
    if (m_view.MagnitudeValue)
        m_view.MagnitudeValue(0);
}

void BearingDisplay::showNoSignal()
{
    showNoBearing();
    setLabels(&BearingDisplayView::Window::lblVoltage, QString());
    const double rest = checked(m_view.optMeterType[1]) ? 5 : 0;
    for (const BearingDisplayView::Window *w : {&m_view.main, &m_view.atc})
        if (w->anggMeter)
            w->anggMeter->setValue(rest);
}

void BearingDisplay::setEnabled(bool on)
{
    const bool resumed = on && !m_Enabled;
    m_Enabled = on;
    // The signal went while the display stood still: what it kept is not
    // current.
    if (resumed && polarCaption() == NoSignal)
        showNoSignal();
}

void BearingDisplay::setDFOff(bool off)
{
    m_DFOff = off;
    if (off) {
        // Both windows, so that the ATC gauge says the same as the main one.
        if (polarCaption() != NoSignal)
            setPolarCaptions(DFOffCaption);
        // No more bearings will be shown until DF is on again (the display
        // is switched off with it): the last one must not stay as if current.
        showNoBearing();
        ClearAverages();
    } else if (polarCaption() != NoSignal) {
        setPolarCaptions(QString());
    }
}

void BearingDisplay::setMeterType(qint32 type)
{
    const bool tuning = type != 0;
    for (platform::AngularGauge *m : {m_view.main.anggMeter.data(), m_view.atc.anggMeter.data()}) {
        if (!m)
            continue;
        m->setCaption(tuning ? QStringLiteral("Tuning") : QStringLiteral("Signal Strength"));
        if (tuning)
            m->setScaleEnds(-10, 10);
        else
            m->setScaleEnds(0, 10);
        m->setValue(tuning ? 5 : 0);
        m->setNeedleColor(Yellow);
    }
    m_MeterSlope = 10.099f;
    m_MeterOffset = 0;
}

bool BearingDisplay::TimeForStatusUpdate() const
{
    if (!m_LastStatus)
        return true;
    const double now = nowSeconds();
    return now >= *m_LastStatus + 3600.0 && (!m_LastStrong || now >= *m_LastStrong + 30.0);
}

void BearingDisplay::CheckDataRate()
{
    const double now = nowSeconds();
    // A line since the last check shows that the processor is heard, however
    // soon after that check; silence takes a quarter of a second to tell.
    // So a check that comes just after another one (the watch just after
    // the check of a 50th line) still gives its verdict, and the next one
    // is never put off.
    if (m_MsgCount == 0 && std::fabs(now - m_LastCheck) < 0.25)
        return;
    const bool heard = m_MsgCount > 0;
    m_MsgCount = 0;
    m_LastCheck = now;
    if (heard) {
        if (m_DFOff && polarCaption() != DFOffCaption)
            setPolarCaptions(DFOffCaption);
        else if (!m_DFOff && !polarCaption().isEmpty())
            setPolarCaptions(QString());
        return;
    }
    reportNoSignal();
}

void BearingDisplay::PortLost()
{
    // The demo's display comes from no port: it runs on as it was.
    if (DemoMode)
        return;
    // No line can come now: those counted before the loss must not make the
    // next check think the processor is still heard.
    m_MsgCount = 0;
    m_LastCheck = nowSeconds();
    reportNoSignal();
}

void BearingDisplay::reportNoSignal()
{
    // What comes after the silence may be another target: it starts an
    // average of its own instead of being pulled towards the last one.
    ClearAverages();
    if (polarCaption() == NoSignal)
        return;
    if (m_Enabled) {
        showNoSignal();
    } else if (m_view.MagnitudeValue) {
        m_view.MagnitudeValue(0); // frozen: the display stays, the logger takes the silence
    }
    setPolarCaptions(NoSignal);
    m_LastStatus.reset();
}

void BearingDisplay::ClearAverages()
{
    BearingAverage.Clear();
    MagnitudeAverage.Clear();
    m_PrevAverage = 0;
}

// ---------------------------------------------------------------- decoding

float BearingDisplay::AtnFourCuad(float y, float x)
{
    if (y == 0 && x == 0)
        return 0;
    const double a = x != 0 ? std::atan(std::fabs(double(y)) / std::fabs(double(x))) / TwoPi * 360.0 : 90.0;
    if (x < 0 && y >= 0)
        return float(180.0 - a);
    if (x < 0 && y < 0)
        return float(180.0 + a);
    if (x >= 0 && y < 0)
        return float(360.0 - a);
    return float(a);
}

float BearingDisplay::ApplyBearingVectorLogScale(float value, qint32 revision)
{
    if (revision < 0x420308 || !std::isfinite(value))
        return value;
    if (value <= 84)
        return 3 * value;
    if (value <= 800)
        return float((std::log10(double(value) - 74.0) - 1.0) * 295.0 + 250.0);
    return value;
}

bool BearingDisplay::DecodeBearingLine(QStringView line, qint32 revision, DecodedBearing &out)
{
    int f1 = 0, f2 = 0, heading = 0;
    if (!digitsField(line, 1, 4, f1) || !digitsField(line, 5, 4, f2) || !digitsField(line, 12, 3, heading))
        return false;
    out.c1 = float((f1 - 2048.0) / 2.05);
    out.c2 = float((f2 - 2048.0) / 2.05);
    out.kind = line.mid(9, 1) == u"S" ? 0 : 1;
    const QStringView level = line.mid(10, 2);
    out.level = allDigits(level) ? digitsValue(level) : vb::CInt(vb::Val(level.toString()));
    out.bearing = AtnFourCuad(out.c1, out.c2);
    const float length = std::sqrt(out.c1 * out.c1 + out.c2 * out.c2);
    out.magnitude = std::min(ApplyBearingVectorLogScale(length, revision), 999.0f);
    // Only a heading on the compass rose is one; anything else (999 from a
    // station without a compass, or a failing compass) counts as no compass,
    // so it is never added to a bearing.
    out.heading = heading <= 359 ? heading : 999;
    return true;
}

QString BearingDisplay::EncodeBearingPacket(float bearing, float magnitude, QStringView line)
{
    const double angle = double(bearing) * TwoPi / 360.0;
    const double scale = 2047.0 * magnitude / 999.0;
    const int s = vb::CInt(std::sin(angle) * scale + 2048.0);
    const int c = vb::CInt(std::cos(angle) * scale + 2048.0);
    const QStringView rest = line.mid(9);
    const QString sText = vb::Format(s, QStringLiteral("0000"));
    const QString cText = vb::Format(c, QStringLiteral("0000"));
    // One allocation, filled in place: this runs for every relayed line.
    QString packet(1 + sText.size() + cText.size() + rest.size() + 2, Qt::Uninitialized);
    QChar *out = packet.data();
    *out++ = QLatin1Char('B');
    out = std::copy(sText.cbegin(), sText.cend(), out);
    out = std::copy(cText.cbegin(), cText.cend(), out);
    out = std::copy(rest.cbegin(), rest.cend(), out);
    *out++ = QLatin1Char('\r');
    *out = QLatin1Char('\n');
    return packet;
}

bool BearingDisplay::ComputeBearing(const QString &line, BearingResult &out)
{
    DecodedBearing d;
    if (!DecodeBearingLine(line, MainState().m_lngVYR_Revision, d))
        return false;
    float bearing = d.bearing;
    if (m_view.CorrectBearingOffset)
        bearing = m_view.CorrectBearingOffset(bearing);
    float magnitude = d.magnitude;
    if ((m_AntOrient & 1) && bearing != 0)
        bearing = 360 - bearing;
    if (m_view.CorrectUserBearingOffset)
        bearing = m_view.CorrectUserBearingOffset(bearing);

    if (!m_DFOff) {
        if (m_AveragingOn) {
            // A line without a direction would pull the average towards 0 at
            // full weight: the bearing stays what the held lines give, and
            // only its level joins the magnitude average.
            if (d.hasDirection())
                bearing = AverageBearing(bearing);
            else if (BearingAverage.Count() > 0)
                bearing = onTheDial(BearingAverage.Mean());
            magnitude = MagnitudeAverage.Update(magnitude);
        }
        if (magnitude > 27)
            m_LastStrong = nowSeconds();

        // Every n-th line goes to the network. Counting up to the factor and
        // starting again keeps the count bounded whatever the factor; a
        // factor of 0 or 1 relays every line.
        ++Net::NetForwardCounter;
        if (Net::NetForwardCounter >= Net::NetDecimationFactor) {
            // At the link's full rate the text of the line costs more than
            // decoding it: it is made only when it goes out.
            if (Net::Forwarding())
                Net::FowardVYRpacketToNet(EncodeBearingPacket(bearing, magnitude, line));
            Net::NetForwardCounter = 0;
        }
    }
    out.bearing = bearing;
    out.magnitude = magnitude;
    out.kind = d.kind;
    out.level = d.level;
    out.heading = d.heading;
    return true;
}

float BearingDisplay::AverageBearing(float bearing)
{
    // Each bearing joins the average on the side of the previous average,
    // whole turns added or taken off, so that 350 and 5 average near 0 and
    // not near 180, however many times the target has gone round.
    if (bearing > m_PrevAverage + 180)
        bearing -= 360 * std::max(1.0f, std::round((bearing - m_PrevAverage) / 360));
    else if (bearing < m_PrevAverage - 180)
        bearing += 360 * std::max(1.0f, std::round((m_PrevAverage - bearing) / 360));
    bearing = BearingAverage.Update(bearing);
    m_PrevAverage = bearing;
    // A target going round and round takes the average a turn further each
    // time. Once it is more than half a turn off the dial, the held bearings
    // go back a whole turn with it, so the numbers stay small and the next
    // bearing still lands within half a turn of them.
    if (std::isfinite(m_PrevAverage) && (m_PrevAverage > 540 || m_PrevAverage < -180)) {
        const float back = 360 * std::round((m_PrevAverage - 180) / 360);
        BearingAverage.Shift(-back);
        m_PrevAverage -= back;
    }
    return onTheDial(bearing);
}

// ---------------------------------------------------------------- showing

void BearingDisplay::ShowBearing(const BearingResult &r)
{
    const bool headingKnown = r.heading >= 0 && r.heading <= 359;
    if (m_view.CompassHead)
        m_view.CompassHead->setText(QString::number(headingKnown ? r.heading : 999));
    if (m_view.CompassOn)
        m_view.CompassOn->setVisible(!headingKnown);

    // While the display is frozen the logger still takes what it would show.
    const bool due = m_PaceCount % m_UpdateDivisor == 0;
    if (due && m_Enabled) {
        if (m_DFOff) {
            setLabels(&BearingDisplayView::Window::lblMagnitude, QString());
            setLabels(&BearingDisplayView::Window::lblBearing, QString());
        } else {
            const double level = r.magnitude / 9.99;
            setLabels(&BearingDisplayView::Window::lblMagnitude, vb::Format(level, QStringLiteral("##0")));
            if (level >= m_Threshold) {
                float b = m_ResolutionStep > 0 ? float(vb::CInt(r.bearing / m_ResolutionStep)) * m_ResolutionStep : r.bearing;
                if ((checked(m_view.optCompass[1]) || checked(m_view.optCompass[2])) && headingKnown) {
                    b += float(r.heading);
                    if (b > 360)
                        b -= 360;
                }
                if (b == 360)
                    b = 0;
                if (m_view.ShowATCBearingText)
                    m_view.ShowATCBearingText(b);
                if (m_view.main.lblBearing)
                    m_view.main.lblBearing->setText(BearingText(b));
            } else {
                setLabels(&BearingDisplayView::Window::lblBearing, QStringLiteral("- - -"));
            }
        }
    }

    // The meter follows every line of the kind it shows.
    int v = 0;
    if ((r.kind == 1 && checked(m_view.optMeterType[1])) || (r.kind == 0 && checked(m_view.optMeterType[0]))) {
        v = vb::CInt(r.level * m_MeterSlope - m_MeterOffset);
        std::optional<qint32> colour;
        if (v < 0)
            v = 0;
        else if (v > 999) {
            v = 999;
            colour = Red;
        } else if (v == 0 && r.kind == 1)
            colour = Red;
        else
            colour = Yellow;
        for (platform::AngularGauge *m : {m_view.main.anggMeter.data(), m_view.atc.anggMeter.data()}) {
            if (!m || !m_Enabled)
                continue;
            if (colour)
                m->setNeedleColor(*colour);
            m->setValue(v / 100.0);
        }
    }
    if (r.kind == 0 && m_view.SMeterValue)
        m_view.SMeterValue(vb::CInt(v / 10.0));

    const bool fullSpeed = m_view.m_blnNormBearingSpeed && *m_view.m_blnNormBearingSpeed;
    if ((fullSpeed || due) && !m_DFOff) {
        float g = r.bearing;
        if (checked(m_view.optCompass[2]) && headingKnown) {
            g += float(r.heading);
            if (g > 360)
                g -= 360;
        }
        double ratio = r.magnitude / 998.0;
        bool overloaded = false;
        if (ratio > 1) {
            ratio = 1;
            overloaded = true;
        }
        if (m_view.BearingValue)
            m_view.BearingValue(g);
        if (m_view.MagnitudeValue)
            m_view.MagnitudeValue(ratio);
        if (!m_Enabled)
            return;
        if (m_view.main.anggBrgDisplay)
            m_view.main.anggBrgDisplay->setValue(g);
        if (m_view.ShowATCBearingGauge)
            m_view.ShowATCBearingGauge(g);
        const bool changed = overloaded != m_Overloaded;
        m_Overloaded = overloaded;
        for (const BearingDisplayView::Window *w : {&m_view.main, &m_view.atc}) {
            if (!w->anggBrgDisplay)
                continue;
            if (changed)
                w->anggBrgDisplay->setNeedleColor(overloaded ? OverloadGreen : Yellow);
            w->anggBrgDisplay->setMagnitude(ratio);
        }
    }
}

QString BearingDisplay::BearingText(double bearing) const
{
    if ((m_Compass & 3) == 0 && m_RelMode == 1) {
        if (bearing > 180)
            bearing -= 360;
        return vb::Format(bearing, QStringLiteral("+##0.0;-##0.0"));
    }
    return vb::Format(bearing, QStringLiteral("##0.0"));
}

// ---------------------------------------------------------------- events

void BearingDisplay::RcvdBearingMsg(const QString &Message)
{
    // A line that arrives while the previous one is still being handled
    // further up the call chain is dropped, not queued.
    if (MainState().s_intProcesses >= 1)
        return;
    ProcessGuard guard;
    if (m_MsgCount < 32000)
        ++m_MsgCount;
    if (m_PaceCount < 32000)
        ++m_PaceCount;
    try {
        BearingResult r;
        if (!ComputeBearing(Message, r))
            return;
        // A good line ends the silence the display tells of, at once: the
        // data-rate check may be up to a second away.
        if (polarCaption() == NoSignal)
            setPolarCaptions(m_DFOff ? DFOffCaption : QString());
        ShowBearing(r);
        // The pace runs on while the display is frozen: the logger still
        // takes the bearing at it.
        if (m_PaceCount >= 50) {
            m_PaceCount = 0;
            if (m_Enabled && !DemoMode)
                CheckDataRate();
        }
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        // A line that cannot be handled is lost; the next one starts afresh.
    }
}

void BearingDisplay::RcvdStatusMsg(const QString &Message)
{
    m_LastStatus = nowSeconds() - 0.2;
    if (!m_Enabled)
        return;
    const qsizetype p = Message.indexOf(QLatin1String("DCV="));
    if (p < 0)
        return;
    const QString volts = Message.mid(p + 4, 2) + QLatin1Char('.') + Message.mid(p + 6, 1) + QStringLiteral(" V");
    setLabels(&BearingDisplayView::Window::lblVoltage, volts);
}
