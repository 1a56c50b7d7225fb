#include "platform/AngularGauge.h"

#include <QPainter>

namespace platform {

AngularGauge::AngularGauge(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind) {}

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

void AngularGauge::setValue(double v)
{
    if (v == m_value)
        return;
    m_value = v;
    requestUpdate();
}

void AngularGauge::setMagnitude(double m)
{
    if (m == m_magnitude)
        return;
    m_magnitude = m;
    requestUpdate();
}

void AngularGauge::setNeedleColor(qint32 bgr)
{
    if (bgr == m_needleColor)
        return;
    m_needleColor = bgr;
    requestUpdate();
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

void AngularGauge::requestUpdate()
{
    ++m_updates;
    update();
}

QSize AngularGauge::sizeHint() const { return m_kind == Kind::Polar360 ? QSize(300, 300) : QSize(240, 140); }

void AngularGauge::resizeEvent(QResizeEvent *event)
{
    m_background = QPixmap();
    QWidget::resizeEvent(event);
}

void AngularGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_kind == Kind::Polar360)
        paintPolar(p);
    else
        paintMeter(p);
}

// The dial drawing is filled in with the main window.
void AngularGauge::paintPolar(QPainter &p) { p.drawText(rect(), Qt::AlignCenter, m_caption); }
void AngularGauge::paintMeter(QPainter &p) { p.drawText(rect(), Qt::AlignCenter, m_caption); }

} // namespace platform
