/*
 * Builds the dark instrument look from the header's colour constants: panel and palette helpers
 * set fill and colours, readout makes a room-limited label and hands it to styleReadout, and the
 * two picture functions paint into transparent square pixmaps scaled from their size. Readouts get
 * a minimum size from their font, so that a field of minChars eights fits, and a WholeText is
 * created on each.
 */
#include "ui/main/InstrumentStyle.h"

#include "ui/main/HeldRoom.h"
#include "ui/main/WholeText.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace InstrumentStyle {

void makeDarkPanel(QWidget *panel)
{
    // Without auto-fill the Window colour is not painted and the parent's background shows
    // through.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, PanelBack);
    pal.setColor(QPalette::WindowText, CaptionGrey);
    panel->setPalette(pal);
}

QFrame *darkPanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    makeDarkPanel(panel);
    return panel;
}

void styleReadout(QLabel *l, int pixelSize, int minChars)
{
    l->setTextFormat(Qt::PlainText);
    // If this family is missing, Qt substitutes another font; the metrics below are taken from the
    // font it resolves to.
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    l->setFont(f);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, ReadoutBack);
    pal.setColor(QPalette::WindowText, ReadoutGreen);
    l->setPalette(pal);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setLineWidth(2);
    const QFontMetrics fm(f);
    // Width is minChars eights plus 16 pixels of frame and padding, height one line plus 8; e.g. 3
    // chars with an "8" advance of 12 pixels gives 52.
    l->setMinimumWidth(fm.horizontalAdvance(QString(minChars, u'8')) + 16);
    l->setMinimumHeight(fm.height() + 8);
    new WholeText(l);
}

void applyDarkPalette(QWidget *w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, PanelBack);
    pal.setColor(QPalette::WindowText, QColor(0xdd, 0xe2, 0xe8));
    // Editable fields (Base, Text) stay light with dark text while window text is light on dark.
    pal.setColor(QPalette::Base, QColor(0xe6, 0xea, 0xee));
    pal.setColor(QPalette::AlternateBase, QColor(0x26, 0x2c, 0x33));
    pal.setColor(QPalette::Text, QColor(0x10, 0x14, 0x18));
    pal.setColor(QPalette::Button, QColor(0x34, 0x3b, 0x44));
    pal.setColor(QPalette::ButtonText, QColor(0xee, 0xf1, 0xf4));
    pal.setColor(QPalette::Light, QColor(0x4a, 0x53, 0x5e));
    pal.setColor(QPalette::Midlight, QColor(0x3c, 0x44, 0x4e));
    pal.setColor(QPalette::Mid, QColor(0x2a, 0x30, 0x37));
    pal.setColor(QPalette::Dark, QColor(0x0e, 0x11, 0x14));
    pal.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    pal.setColor(QPalette::Highlight, QColor(0x2f, 0x80, 0xd0));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    // Disabled text in all three roles shares one mid grey.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6a, 0x73, 0x7d));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6a, 0x73, 0x7d));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6a, 0x73, 0x7d));
    w->setPalette(pal);
}

QLabel *readout(QWidget *parent, const QString &name, const QString &text, int pixelSize, int minChars)
{
    // HeldRoom lets the window later cap the readout's size hint through setRoom; until then it
    // sizes as a plain label.
    auto *l = new HeldRoom<QLabel>(text, parent);
    l->setObjectName(name);
    styleReadout(l, pixelSize, minChars);
    return l;
}

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(11);
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, CaptionGrey);
    l->setPalette(pal);
    return l;
}

QPixmap lockPicture(int size)
{
    QPixmap pm(size, size);
    // A transparent fill leaves only the drawn shapes visible; every coordinate below is a
    // fraction of size, so the picture scales with it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), s * 0.11));
    p.setBrush(Qt::NoBrush);
    // The shackle is the upper half of an ellipse, since Qt angles are in sixteenths of a degree
    // and 180*16 is a half turn; the two lines carry its ends down into the body.
    p.drawArc(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.52), 0, 180 * 16);
    p.drawLine(QPointF(s * 0.28, s * 0.34), QPointF(s * 0.28, s * 0.46));
    p.drawLine(QPointF(s * 0.72, s * 0.34), QPointF(s * 0.72, s * 0.46));
    p.setPen(QPen(QColor(0x70, 0x50, 0x00), 1));
    p.setBrush(QColor(0xe8, 0xb0, 0x20));
    // The body spans 0.44 to 0.94 of the height, overlapping the shackle legs, which end at 0.46.
    p.drawRoundedRect(QRectF(s * 0.16, s * 0.44, s * 0.68, s * 0.5), s * 0.08, s * 0.08);
    p.setBrush(QColor(0x40, 0x30, 0x00));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(s * 0.5, s * 0.66), s * 0.07, s * 0.07);
    return pm;
}

QPixmap compassPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size, c = s / 2.0;
    p.setPen(QPen(CaptionGrey, 1.2));
    p.setBrush(QColor(0x10, 0x16, 0x1c));
    // Radius c - 1 keeps the 1.2-pixel outline inside the pixmap.
    p.drawEllipse(QPointF(c, c), c - 1, c - 1);
    QPainterPath north, south;
    // The two triangles share a base through the centre, with their tips 2.5 pixels in from the
    // top and bottom edges.
    north.moveTo(c, 2.5);
    north.lineTo(c + s * 0.14, c);
    north.lineTo(c - s * 0.14, c);
    north.closeSubpath();
    south.moveTo(c, s - 2.5);
    south.lineTo(c + s * 0.14, c);
    south.lineTo(c - s * 0.14, c);
    south.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x6a, 0x3d));
    p.drawPath(north);
    p.setBrush(QColor(0xdd, 0xe2, 0xe8));
    p.drawPath(south);
    return pm;
}

QFrame *etchedLine(QWidget *parent, bool vertical, const QString &name)
{
    auto *line = new QFrame(parent);
    // An empty name leaves the object name unset.
    if (!name.isEmpty())
        line->setObjectName(name);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace InstrumentStyle
