#pragma once
#include <QImage>
#include <string>

class QWidget;

// What a shown widget looks like on the screen: the pixels that its
// window's paints left there (off screen: the backing store), which a
// repaint of part of the widget changes only in that part.
QImage onScreen(const QWidget &widget);

// The screen's pixels of the widget against the widget drawn whole now:
// empty when they agree, else how many pixels differ and where the first is.
std::string differsFromWholeRepaint(QWidget &widget);
