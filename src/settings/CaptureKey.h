#pragma once

namespace CaptureKey {

// Ends the program at once (no unload handling) when Esc was pressed since
// the last check.
void CheckEscape();
// True when the left mouse button was pressed since the last check.
bool LeftButtonClicked();

} // namespace CaptureKey
