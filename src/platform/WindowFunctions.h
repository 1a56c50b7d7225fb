#pragma once
class QWidget;

namespace platform {

// Makes a window stay above others, or not. Failures are ignored.
void setWindowTopmost(QWidget *w, bool on);
// Height of the window frame and title bar: frame height minus client height.
int nonClientHeight(const QWidget *w);

} // namespace platform
