#pragma once
#include <QImage>
#include <QWidget>

namespace platform {

// Stand-in for the angular gauge control: a polar bearing display (360
// degrees, needle length = magnitude) or a meter (an arc with a scale from
// one end value to the other). Needle values are in scale units; colours are
// Windows BGR values (&HFFFF yellow, &HFF red, &H40FF00 green).
class AngularGauge : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Polar360, Meter180 };
    explicit AngularGauge(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);
    // Polar: bearing in degrees. Meter: position on the scale (0 .. 9.99).
    double value() const { return m_value; }
    void setValue(double v);
    // Polar only: needle length, 0..1.
    double magnitude() const { return m_magnitude; }
    void setMagnitude(double m);
    qint32 needleColor() const { return m_needleColor; }
    void setNeedleColor(qint32 bgr);
    // Meter: the numbers written at the two ends of the scale.
    double scaleStart() const { return m_scaleStart; }
    double scaleEnd() const { return m_scaleEnd; }
    void setScaleEnds(double start, double end);

    // Polar only: the dial's numbering, compass bearings 0..359 or
    // relative bearings -180..+180 (0 ahead).
    enum class DialFace { Absolute360, Relative180 };
    DialFace dialFace() const { return m_face; }
    void setDialFace(DialFace face);
    // Colour of the dial's rim (Windows BGR); 0 is the plain dark rim, any
    // other colour marks a special presentation (the reciprocal bearing).
    qint32 bezelColor() const { return m_bezel; }
    void setBezelColor(qint32 bgr);
    // How often the dial face was drawn anew (it is kept between repaints).
    int faceBuilds() const { return m_faceBuilds; }

    // Repaints since construction (lets tests and benchmarks see that an
    // unchanged value costs no repaint).
    int updateRequests() const { return m_updates; }

    QSize sizeHint() const override;

    static QColor fromBgr(qint32 bgr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestUpdate();
    void requestUpdate(const QRect &changed);
    // The pixels the needle of the present settings covers.
    QRect needleBounds() const;
    void paintPolar(class QPainter &p);
    void paintMeter(class QPainter &p);
    void buildFace();
    void buildHub();
    void drawPolarFace(class QPainter &p);
    void drawMeterFace(class QPainter &p);

    Kind m_kind;
    QString m_caption;
    double m_value = 0;
    double m_magnitude = 0;
    qint32 m_needleColor = 0xFFFF;
    double m_scaleStart = 0;
    double m_scaleEnd = 10;
    int m_updates = 0;
    DialFace m_face = DialFace::Absolute360;
    qint32 m_bezel = 0;
    int m_faceBuilds = 0;
    // Dial face, redrawn only on resize or scale change. A pixmap is held in
    // the screen's own pixel format, the backing store's: putting a part of
    // it there is a plain copy, with no conversion.
    QPixmap m_background;
    QImage m_hub;         // the hub, made with the face
    QPointF m_hubAt;
};

} // namespace platform
