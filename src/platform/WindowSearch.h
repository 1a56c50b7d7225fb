#pragma once
#include <QString>

#include <functional>

namespace platform {

// Whether a top-level window with exactly this title exists on the display
// (the X11 display named by DISPLAY; window managers put a frame around each
// client window, so the children of the frames are searched too).
enum class WindowSearchResult { Found, NotFound, CannotSearch };
WindowSearchResult FindWindowByTitle(const QString &title);

} // namespace platform
