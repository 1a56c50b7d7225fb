#include "platform/AngularGauge.h"

#include "platform/FramePacer.h"

#include <QPainter>
#include <QtMath>

#include <array>

namespace platform {

namespace {

// Instrument palette: a dark dial with light marks, so the needle colours
// (yellow, red, green) stand out.
const QColor PanelBack(0x1c, 0x21, 0x27);
const QColor FaceCentre(0x16, 0x21, 0x2b);
const QColor FaceEdge(0x07, 0x0b, 0x10);
const QColor BezelLight(0x5a, 0x63, 0x6e);
const QColor BezelDark(0x1d, 0x22, 0x28);
const QColor MarkMajor(0xf2, 0xf4, 0xf6);
const QColor MarkMinor(0x9a, 0xa7, 0xb4);
const QColor GridLine(0x2c, 0x3d, 0x4c);
const QColor NorthMark(0xff, 0x6a, 0x3d);
const QColor CaptionText(0xff, 0xc1, 0x3b);
// The dark edge that sets a needle off the marks under it. It is opaque: Qt
// hands a translucent fill of a few dozen scan lines to its thread pool, and
// at a hundred needle moves a second the hand-over costs more than the
// fill. On the dark face it looks as a translucent black would.
const QColor NeedleEdge(0x06, 0x09, 0x0c);

QPointF polar(QPointF c, double radius, double degreesClockwiseFromUp)
{
    const double a = qDegreesToRadians(degreesClockwiseFromUp);
    return {c.x() + radius * std::sin(a), c.y() - radius * std::cos(a)};
}

QFont gaugeFont(double pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(8, qRound(pixelSize)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void drawCentredText(QPainter &p, QPointF at, const QString &text)
{
    const QFontMetricsF fm(p.font());
    const QRectF r(at.x() - fm.horizontalAdvance(text) / 2 - 2, at.y() - fm.height() / 2, fm.horizontalAdvance(text) + 4,
                   fm.height());
    p.drawText(r, Qt::AlignCenter, text);
}

QString scaleNumber(double v)
{
    if (std::abs(v - std::round(v)) < 1e-9)
        return QString::number(qint64(std::round(v)));
    return QString::number(v, 'f', 1);
}

// A step of 1, 2 or 5 times a power of ten near span / 5.
double niceStep(double span)
{
    const double raw = std::abs(span) / 5.0;
    if (raw <= 0)
        return 1;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / mag;
    return (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * mag;
}

} // namespace

AngularGauge::AngularGauge(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(m_kind == Kind::Polar360 ? QSize(120, 120) : QSize(140, 80));
}

QColor AngularGauge::fromBgr(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void AngularGauge::setCaption(const QString &text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    requestUpdate();
}

// A needle setting changes only the pixels under the needle as it was and as
// it is now: at the link's full rate that is most of what the window paints,
// and the rest of the dial stays on the screen as it is. One rectangle
// around both lets the painter clip to a rectangle, its fast path.
void AngularGauge::setValue(double v)
{
    if (v == m_value)
        return;
    const QRect before = needleBounds();
    m_value = v;
    requestUpdate(before.united(needleBounds()));
}

void AngularGauge::setMagnitude(double m)
{
    if (m == m_magnitude)
        return;
    const QRect before = needleBounds();
    m_magnitude = m;
    requestUpdate(before.united(needleBounds()));
}

void AngularGauge::setNeedleColor(qint32 bgr)
{
    if (bgr == m_needleColor)
        return;
    m_needleColor = bgr;
    requestUpdate(needleBounds());
}

void AngularGauge::setScaleEnds(double start, double end)
{
    if (start == m_scaleStart && end == m_scaleEnd)
        return;
    m_scaleStart = start;
    m_scaleEnd = end;
    m_background = QPixmap();
    requestUpdate();
}

void AngularGauge::setDialFace(DialFace face)
{
    if (face == m_face)
        return;
    m_face = face;
    m_background = QPixmap();
    requestUpdate();
}

void AngularGauge::setBezelColor(qint32 bgr)
{
    if (bgr == m_bezel)
        return;
    m_bezel = bgr;
    m_background = QPixmap();
    requestUpdate();
}

void AngularGauge::requestUpdate() { requestUpdate(rect()); }

// Bearing lines come faster than a screen shows frames: a repaint within a
// frame waits for the next one, and the lines within one frame cost one
// paint.
void AngularGauge::requestUpdate(const QRect &changed)
{
    ++m_updates;
    FramePacer::instance().request(this, changed);
}

QSize AngularGauge::sizeHint() const { return m_kind == Kind::Polar360 ? QSize(300, 300) : QSize(240, 140); }

// A face of another size is redrawn at the next paint; a resize to the same
// size (hidden widgets get those on every grab) keeps it.
void AngularGauge::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }

void AngularGauge::buildFace()
{
    const qreal dpr = devicePixelRatioF();
    m_background = QPixmap((QSizeF(size()) * dpr).toSize());
    m_background.setDevicePixelRatio(dpr);
    m_background.fill(PanelBack);
    QPainter p(&m_background);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_kind == Kind::Polar360)
        drawPolarFace(p);
    else
        drawMeterFace(p);
    buildHub();
    ++m_faceBuilds;
}

void AngularGauge::paintEvent(QPaintEvent *)
{
    FramePacer::instance().painted();
    if (m_background.isNull() || m_background.deviceIndependentSize().toSize() != size())
        buildFace();
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_kind == Kind::Polar360)
        paintPolar(p);
    else
        paintMeter(p);
}

// ---------------------------------------------------------------- polar dial
//
// Geometry, from the outside in: the rim carries the degree numbers, the
// dark face carries the ticks at its edge, and the needle (length =
// magnitude) may reach the range ring just inside the ticks.
namespace {
struct PolarGeometry {
    QPointF c;
    double r;     // outer edge of the rim
    double face;  // edge of the face
    double reach; // full-length needle
};
PolarGeometry polarGeometry(const QSize &s, AngularGauge::DialFace face)
{
    PolarGeometry g;
    g.c = QPointF(s.width() / 2.0, s.height() / 2.0);
    g.r = qMax(10.0, qMin(s.width(), s.height()) / 2.0 - 2.0);
    // Signed relative numbers ("+120") need a wider rim than compass numbers.
    g.face = g.r * (face == AngularGauge::DialFace::Relative180 ? 0.80 : 0.855);
    g.reach = g.face - g.r * 0.115;
    return g;
}
} // namespace

void AngularGauge::drawPolarFace(QPainter &p)
{
    const PolarGeometry g = polarGeometry(size(), m_face);

    // Rim: a brushed ring, light at the top, tinted when a rim colour is set.
    QColor rimTop = BezelLight, rimBottom = BezelDark;
    if (m_bezel != 0) {
        const QColor tint = fromBgr(m_bezel);
        rimTop = tint.darker(115);
        rimBottom = tint.darker(260);
    }
    QLinearGradient rim(g.c.x(), g.c.y() - g.r, g.c.x(), g.c.y() + g.r);
    rim.setColorAt(0, rimTop);
    rim.setColorAt(1, rimBottom);
    p.setPen(QPen(QColor(0, 0, 0), 1.2));
    p.setBrush(rim);
    p.drawEllipse(g.c, g.r, g.r);

    // Face.
    QRadialGradient face(g.c, g.face);
    face.setColorAt(0, FaceCentre);
    face.setColorAt(1, FaceEdge);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    p.setBrush(face);
    p.drawEllipse(g.c, g.face, g.face);

    // Range rings at quarters of full magnitude, and the cardinal axes.
    p.setBrush(Qt::NoBrush);
    QPen grid(GridLine, 1.0, Qt::DashLine);
    p.setPen(grid);
    for (int q = 1; q <= 4; ++q)
        p.drawEllipse(g.c, g.reach * q / 4.0, g.reach * q / 4.0);
    p.setPen(QPen(GridLine, 1.0));
    for (int a = 0; a < 360; a += 45)
        p.drawLine(polar(g.c, g.r * 0.06, a), polar(g.c, g.reach, a));

    // Ticks: 5, 10 and 30 degrees.
    for (int a = 0; a < 360; a += 5) {
        double len;
        QPen pen;
        if (a % 30 == 0) {
            len = g.r * 0.095;
            pen = QPen(MarkMajor, qMax(1.6, g.r * 0.014));
        } else if (a % 10 == 0) {
            len = g.r * 0.06;
            pen = QPen(MarkMajor, qMax(1.1, g.r * 0.008));
        } else {
            len = g.r * 0.03;
            pen = QPen(MarkMinor, 1.0);
        }
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(polar(g.c, g.face - 1.0, a), polar(g.c, g.face - 1.0 - len, a));
    }

    // Degree numbers on the rim, upright; each is made small enough to stay
    // within the rim band in its direction.
    const double rimMid = (g.r + g.face) / 2.0;
    const double band = g.r - g.face;
    const double fontPx = qBound(9.0, qMin(band, g.r * 0.145) * 0.62, 30.0);
    for (int a = 0; a < 360; a += 30) {
        QString label;
        bool accent = false;
        bool cardinal = false;
        if (m_face == DialFace::Absolute360) {
            switch (a) {
            case 0: label = QStringLiteral("N"); accent = true; cardinal = true; break;
            case 90: label = QStringLiteral("E"); cardinal = true; break;
            case 180: label = QStringLiteral("S"); cardinal = true; break;
            case 270: label = QStringLiteral("W"); cardinal = true; break;
            default: label = QString::number(a);
            }
        } else {
            const int rel = a > 180 ? a - 360 : a;
            label = rel > 0 && rel < 180 ? QStringLiteral("+%1").arg(rel) : QString::number(rel);
            accent = a == 0;
            cardinal = a % 90 == 0;
        }
        QFont f = gaugeFont(cardinal ? fontPx * 1.12 : fontPx * 0.92, cardinal);
        const QFontMetricsF fm(f);
        const double rad = qDegreesToRadians(double(a));
        const double allowW = band * 0.95 / qMax(std::abs(std::sin(rad)), 0.3);
        const double allowH = band * 1.05 / qMax(std::abs(std::cos(rad)), 0.3);
        const double fit = qMin(1.0, qMin(allowW / fm.horizontalAdvance(label), allowH / fm.ascent()));
        if (fit < 1.0)
            f.setPixelSize(qMax(8, int(f.pixelSize() * fit)));
        p.setFont(f);
        // On a tinted rim the north mark would drown; it is told by weight then.
        p.setPen(accent && m_bezel == 0 ? NorthMark : MarkMajor);
        drawCentredText(p, polar(g.c, rimMid, a), label);
    }
}

namespace {
// A triangle with each side moved outwards by d (inwards for a negative d),
// its corners where the moved sides meet.
QPolygonF grownTriangle(std::array<QPointF, 3> t, double d)
{
    const QPointF centre = (t[0] + t[1] + t[2]) / 3;
    std::array<QLineF, 3> sides;
    for (int i = 0; i < 3; ++i) {
        QLineF side(t[size_t(i)], t[size_t((i + 1) % 3)]);
        QLineF normal = side.normalVector().unitVector();
        QPointF shift = normal.p2() - normal.p1();
        // The normal of the side's start that points away from the centre.
        if (QPointF::dotProduct(shift, side.p1() - centre) < 0)
            shift = -shift;
        sides[size_t(i)] = side.translated(shift * d);
    }
    QPolygonF out;
    for (int i = 0; i < 3; ++i) {
        QPointF corner = t[size_t((i + 1) % 3)];
        sides[size_t(i)].intersects(sides[size_t((i + 1) % 3)], &corner);
        out << corner;
    }
    return out;
}

// The needle of a polar dial: a shaft from the centre to the base of an
// arrow head whose point lies at the needle's length, each with a dark edge
// around it: a halo line under the shaft, and a triangle 0.6 px larger on
// each side under the head. What is painted and what a repaint must cover
// are both taken from here.
struct PolarNeedle {
    bool drawn = false;
    QPointF headBase;
    QPolygonF edge, head; // no head: a head too small to hold the edge is all edge
    double shaft = 0, halo = 0;
};
PolarNeedle polarNeedle(const PolarGeometry &g, double bearing, double magnitude)
{
    PolarNeedle n;
    const double len = qBound(0.0, magnitude, 1.0) * g.reach;
    if (!(len > 1.0))
        return n;
    n.drawn = true;
    const QPointF tip = polar(g.c, len, bearing);
    const double head = qMin(len * 0.45, g.r * 0.085);
    n.headBase = polar(g.c, len - head, bearing);
    const QPointF left = polar(n.headBase, head * 0.42, bearing - 90);
    const QPointF right = polar(n.headBase, head * 0.42, bearing + 90);
    n.edge = grownTriangle({tip, left, right}, 0.6);
    // The inradius is twice the area over the perimeter:
    // 0.84 head^2 / (0.84 + 2 x 1.0846) head.
    if (head * 0.84 / (0.84 + 2 * std::hypot(1.0, 0.42)) > 0.6)
        n.head = grownTriangle({tip, left, right}, -0.6);
    n.shaft = qMax(2.0, g.r * 0.018);
    n.halo = n.shaft + 3;
    return n;
}

// The whole pixels that a shape of these points, outlined by a pen of this
// width, can touch, antialiasing included.
QRect touchedPixels(std::initializer_list<QPointF> points, double penWidth)
{
    QPolygonF poly(points);
    const double m = penWidth / 2 + 2;
    return poly.boundingRect().adjusted(-m, -m, m, m).toAlignedRect();
}
} // namespace

void AngularGauge::paintPolar(QPainter &p)
{
    const PolarGeometry g = polarGeometry(size(), m_face);
    const QColor needle = fromBgr(m_needleColor);

    const PolarNeedle n = polarNeedle(g, m_value, m_magnitude);
    if (n.drawn) {
        // Dark halo first so the needle reads against the grid. Both ends
        // of the shaft lie under the hub and the arrow head; flat ends let
        // the painter take its fast path for straight lines, several times
        // quicker than a line with round ends.
        p.setPen(QPen(NeedleEdge, n.halo, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(g.c, n.headBase);
        p.setPen(QPen(needle, n.shaft, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(g.c, n.headBase);
        // The head with a dark edge of 1.2 px: a dark triangle and the
        // head inside it, two plain fills where an outlined path would cost
        // the painter a stroke of its outline.
        p.setPen(Qt::NoPen);
        p.setBrush(NeedleEdge);
        p.drawPolygon(n.edge);
        if (!n.head.isEmpty()) {
            p.setBrush(needle);
            p.drawPolygon(n.head);
        }
    }

    p.drawImage(m_hubAt, m_hub);

    if (!m_caption.isEmpty()) {
        p.setFont(gaugeFont(qBound(10.0, g.r * 0.10, 34.0), true));
        const QFontMetricsF fm(p.font());
        const double w = fm.horizontalAdvance(m_caption) + fm.height() * 0.9;
        const double h = fm.height() * 1.35;
        const QRectF box(g.c.x() - w / 2, g.c.y() + g.reach * 0.42 - h / 2, w, h);
        p.setPen(QPen(QColor(0xff, 0xc1, 0x3b, 120), 1.0));
        p.setBrush(QColor(0, 0, 0, 185));
        p.drawRoundedRect(box, h * 0.25, h * 0.25);
        p.setPen(CaptionText);
        p.drawText(box, Qt::AlignCenter, m_caption);
    }
}

// ---------------------------------------------------------------- meter
//
// A half-circle scale over a pivot near the bottom edge; needle value 0 is
// the left end, 10 the right end (9.99 is full scale).
namespace {
struct MeterGeometry {
    QRectF panel;
    QPointF pivot;
    double r; // scale arc
};
MeterGeometry meterGeometry(const QSize &s)
{
    MeterGeometry g;
    g.panel = QRectF(1.5, 1.5, s.width() - 3.0, s.height() - 3.0);
    const double pad = 6.0;
    // The caption sits under the pivot, clear of the needle's sweep.
    const double rByWidth = (g.panel.width() - 2 * pad) / 2.0 / 1.02;
    const double rByHeight = (g.panel.height() - 2 * pad) / 1.22;
    g.r = qMax(10.0, qMin(rByWidth, rByHeight));
    g.pivot = QPointF(s.width() / 2.0, g.panel.top() + pad + g.r * 1.04);
    return g;
}
double meterAngle(double needleValue) { return -90.0 + qBound(0.0, needleValue, 10.0) * 18.0; }
} // namespace

void AngularGauge::drawMeterFace(QPainter &p)
{
    const MeterGeometry g = meterGeometry(size());

    QLinearGradient back(0, g.panel.top(), 0, g.panel.bottom());
    back.setColorAt(0, FaceCentre);
    back.setColorAt(1, FaceEdge);
    p.setPen(QPen(BezelLight, 1.5));
    p.setBrush(back);
    p.drawRoundedRect(g.panel, 6, 6);

    // Scale arc.
    const QRectF arcBox(g.pivot.x() - g.r, g.pivot.y() - g.r, 2 * g.r, 2 * g.r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(MarkMinor, qMax(1.2, g.r * 0.012), Qt::SolidLine, Qt::FlatCap));
    p.drawArc(arcBox, 0, 180 * 16);

    // Ticks and numbers in scale units.
    const double span = m_scaleEnd - m_scaleStart;
    const double major = niceStep(span);
    const double mantissa = major / std::pow(10.0, std::floor(std::log10(major)));
    const double minor = major / (std::abs(mantissa - 2.0) < 1e-9 ? 4.0 : 5.0);
    const double lo = std::min(m_scaleStart, m_scaleEnd), hi = std::max(m_scaleStart, m_scaleEnd);
    const double fontPx = qBound(8.0, g.r * 0.13, 22.0);
    p.setFont(gaugeFont(fontPx, false));
    if (span != 0) {
        const long first = long(std::ceil(lo / minor - 1e-9));
        const long last = long(std::floor(hi / minor + 1e-9));
        for (long i = first; i <= last; ++i) {
            const double v = i * minor;
            const double u = (v - m_scaleStart) / span * 10.0;
            const double a = meterAngle(u);
            const bool isMajor = std::abs(v / major - std::round(v / major)) < 1e-6;
            const bool isZeroMid = std::abs(v) < 1e-9 && lo < 0 && hi > 0;
            const double len = isMajor ? g.r * 0.11 : g.r * 0.055;
            QPen pen(isZeroMid ? CaptionText : (isMajor ? MarkMajor : MarkMinor),
                     isMajor ? qMax(1.5, g.r * 0.016) : 1.0);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(polar(g.pivot, g.r, a), polar(g.pivot, g.r - len, a));
            if (isMajor) {
                p.setPen(isZeroMid ? CaptionText : MarkMajor);
                drawCentredText(p, polar(g.pivot, g.r - len - fontPx * 0.95, a), scaleNumber(v));
            }
        }
    }
}

namespace {
// The needle of a meter over a halo line as long and 3 px wider.
struct MeterNeedle {
    QPointF tail, tip;
    double width, halo;
};
MeterNeedle meterNeedle(const MeterGeometry &g, double needleValue)
{
    const double a = meterAngle(needleValue);
    const double width = qMax(2.0, g.r * 0.022);
    return {polar(g.pivot, g.r * 0.10, a), polar(g.pivot, g.r * 0.97, a), width, width + 3};
}
} // namespace

void AngularGauge::paintMeter(QPainter &p)
{
    const MeterGeometry g = meterGeometry(size());

    if (!m_caption.isEmpty()) {
        p.setFont(gaugeFont(qBound(9.0, g.r * 0.13, 22.0), true));
        p.setPen(CaptionText);
        drawCentredText(p, QPointF(g.pivot.x(), g.pivot.y() + g.r * 0.11), m_caption);
    }

    // A needle with round ends, drawn as a flat-ended line (the painter's
    // fast path) and a disc at each end.
    const MeterNeedle n = meterNeedle(g, m_value);
    const auto roundedLine = [&](const QColor &colour, double width) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(n.tail, n.tip);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(n.tail, width / 2, width / 2);
        p.drawEllipse(n.tip, width / 2, width / 2);
    };
    roundedLine(NeedleEdge, n.halo);
    roundedLine(fromBgr(m_needleColor), n.width);

    p.drawImage(m_hubAt, m_hub);
}

// The hub over the needle's root, a polished knob. It is drawn once with
// the face into an image of its own that every paint puts over the needle:
// its gradient drawn anew would cost a needle move more than the needle.
void AngularGauge::buildHub()
{
    QPointF c, light;
    double radius, spread;
    if (m_kind == Kind::Polar360) {
        const PolarGeometry g = polarGeometry(size(), m_face);
        c = g.c;
        radius = g.r * 0.045;
        light = c - QPointF(g.r * 0.015, g.r * 0.015);
        spread = g.r * 0.05;
    } else {
        const MeterGeometry g = meterGeometry(size());
        c = g.pivot;
        radius = g.r * 0.07;
        light = c - QPointF(g.r * 0.02, g.r * 0.02);
        spread = g.r * 0.09;
    }
    // Placed on whole device pixels, so that it lands where drawing it in
    // place would have put it.
    const qreal dpr = devicePixelRatioF();
    const double reach = radius + 2;
    m_hubAt = QPointF(std::floor((c.x() - reach) * dpr), std::floor((c.y() - reach) * dpr)) / dpr;
    const int side = int(std::ceil(2 * reach * dpr)) + 2;
    m_hub = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    m_hub.setDevicePixelRatio(dpr);
    m_hub.fill(Qt::transparent);
    QPainter p(&m_hub);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-m_hubAt);
    QRadialGradient hub(light, spread);
    hub.setColorAt(0, QColor(0xd8, 0xdd, 0xe3));
    hub.setColorAt(1, QColor(0x4a, 0x52, 0x5c));
    p.setPen(QPen(QColor(0, 0, 0), 1.0));
    p.setBrush(hub);
    p.drawEllipse(c, radius, radius);
}

QRect AngularGauge::needleBounds() const
{
    if (m_kind == Kind::Polar360) {
        const PolarGeometry g = polarGeometry(size(), m_face);
        const PolarNeedle n = polarNeedle(g, m_value, m_magnitude);
        if (!n.drawn)
            return {};
        return touchedPixels({g.c, n.headBase, n.edge[0], n.edge[1], n.edge[2]}, n.halo);
    }
    const MeterNeedle n = meterNeedle(meterGeometry(size()), m_value);
    return touchedPixels({n.tail, n.tip}, n.halo);
}

} // namespace platform
