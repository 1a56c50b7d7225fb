#pragma once
class QWidget;

namespace platform {

// Makes a window stay above others, or not. Failures are ignored.
void setWindowTopmost(QWidget *w, bool on);
// Height of the window frame and title bar: frame height minus client height.
int nonClientHeight(const QWidget *w);

// Window sizes and positions are stored in twips (1/1440 inch); the screen
// is taken at 96 dots per inch, so 15 twips make one pixel.
constexpr double TwipsPerPixel = 15.0;
inline int twipsToPixels(double twips) { return int(twips / TwipsPerPixel + (twips < 0 ? -0.5 : 0.5)); }
inline double pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace platform
