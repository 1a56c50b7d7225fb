/*
 * Draws a round status lamp with a two-ring rim and a filled face; colours are given as BGR
 * integers and converted by AngularGauge::fromBgr. Nothing is painted until a fill colour has been
 * set, and clear() hides the lamp again.
 */
#include "platform/StatusLight.h"

#include "platform/AngularGauge.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

StatusLight::StatusLight(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(13, 13);
}

void StatusLight::requestUpdate()
{
    // m_updates counts every repaint request.
    ++m_updates;
    update();
}

void StatusLight::setFillColor(qint32 bgr)
{
    // The first call always draws, even when the colour equals the stored fill.
    if (m_drawn && bgr == m_fill)
        return;
    m_fill = bgr;
    m_drawn = true;
    requestUpdate();
}

void StatusLight::setForeColor(qint32 bgr)
{
    if (bgr == m_fore)
        return;
    m_fore = bgr;
    // A new rim-face pen colour repaints only a lamp that is showing.
    if (m_drawn)
        requestUpdate();
}

void StatusLight::clear()
{
    if (!m_drawn)
        return;
    m_drawn = false;
    m_fill = 0;
    requestUpdate();
}

void StatusLight::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    // The press is passed on to QWidget after the click signal.
    QWidget::mousePressEvent(event);
}

void StatusLight::paintEvent(QPaintEvent *)
{
    if (!m_drawn)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The lamp sits in the upper-left square of the box, as wide as the box.
    const double side = qMin(width(), height());
    const QPointF c(side / 2.0, side / 2.0);
    const double r = side / 2.0 - 0.5; // centre of the outer 1-pixel rim
    auto rimArc = [&](double radius, qint32 upperLeft, qint32 lowerRight) {
        const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(AngularGauge::fromBgr(upperLeft), 1.0));
        // Angles are in sixteenths of a degree: 45° to 225° is the upper-left half.
        p.drawArc(box, 45 * 16, 180 * 16);
        p.setPen(QPen(AngularGauge::fromBgr(lowerRight), 1.0));
        p.drawArc(box, 225 * 16, 180 * 16);
    };
    // Two 1-pixel rings, lighter at the lower right, draw the rim.
    rimArc(r, 0x808080, 0xE0E0E0);
    rimArc(r - 1, 0x404040, 0xC0C0C0);
    const double face = r - 1.5;
    // On a very small widget the rim alone is drawn.
    if (face <= 0)
        return;
    p.setPen(QPen(AngularGauge::fromBgr(m_fore), 1.0));
    p.setBrush(AngularGauge::fromBgr(m_fill));
    p.drawEllipse(c, face - 0.5, face - 0.5);
}

} // namespace platform
