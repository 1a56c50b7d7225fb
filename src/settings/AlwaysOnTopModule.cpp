/*
 * Passes the always-on-top request straight to the platform's window function.
 */
#include "settings/AlwaysOnTopModule.h"

#include "platform/WindowFunctions.h"

namespace AlwaysOnTopModule {

void SetAlwaysOnTop(QWidget *window, bool on) { platform::setWindowTopmost(window, on); }

} // namespace AlwaysOnTopModule
