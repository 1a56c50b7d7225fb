#pragma once
class QWidget;

namespace AlwaysOnTopModule {

// Keeps the window above all others, or releases it. Failures are ignored.
void SetAlwaysOnTop(QWidget *window, bool on);

} // namespace AlwaysOnTopModule
