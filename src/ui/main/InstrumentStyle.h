#pragma once
#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPixmap;
class QWidget;

// Shared look of the bearing windows: dark instrument panels with
// high-contrast readouts, around ordinary light controls.
namespace InstrumentStyle {

inline const QColor PanelBack(0x1c, 0x21, 0x27);
inline const QColor CaptionGrey(0x9a, 0xa7, 0xb4);
inline const QColor ReadoutBack(0x00, 0x00, 0x00);
inline const QColor ReadoutGreen(0x00, 0xff, 0x00);

// A dark panel that paints its own background.
void makeDarkPanel(QWidget *panel);
// A sunken, framed dark panel for a group of readouts.
QFrame *darkPanel(QWidget *parent, const QString &name);
// Dark colours for a whole window and its controls.
void applyDarkPalette(QWidget *w);
// A digital readout: black field, green digits, monospace bold; its text
// shows whole or not at all.
void styleReadout(QLabel *label, int pixelSize, int minChars);
QLabel *readout(QWidget *parent, const QString &name, const QString &text, int pixelSize, int minChars);
// A small grey caption over or beside a readout.
QLabel *caption(QWidget *parent, const QString &text);
// Small drawn pictures.
QPixmap lockPicture(int size);
QPixmap compassPicture(int size);
// Etched horizontal or vertical separator line.
QFrame *etchedLine(QWidget *parent, bool vertical, const QString &name = QString());

} // namespace InstrumentStyle
