#include "settings/Utilities.h"

// Temporary: the status line arrives with the main window.
namespace Utilities {
void ShowStatusMsg(int) {}
void SetStatusText(const QString &) {}
} // namespace Utilities
