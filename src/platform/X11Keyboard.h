#pragma once
#include <QtGlobal>

#include <optional>

struct xcb_connection_t;

namespace platform {

// Whether the key with that X key code is down now, as the X server's
// keyboard has it; nothing when the program does not run on an X server or
// the server does not answer.
std::optional<bool> x11KeyDown(quint32 keycode);
// The same, asked on the given connection.
std::optional<bool> x11KeyDown(xcb_connection_t *connection, quint32 keycode);

} // namespace platform
