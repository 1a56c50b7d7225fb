#pragma once

namespace CaptureKey {

// Ends the program at once (no unload handling) when Esc is down and went
// down since the last check.
void CheckEscape();
// True when the left mouse button is down and went down since the last
// check.
bool LeftButtonClicked();

} // namespace CaptureKey
