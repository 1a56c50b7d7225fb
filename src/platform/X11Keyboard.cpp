/*
 * Asks the X server whether one key is down now. The keymap query's reply holds one bit per key
 * code; the overload without a connection uses the application's own X connection and gives
 * nothing when the program is not on X.
 */
#include "platform/X11Keyboard.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

std::optional<bool> x11KeyDown(xcb_connection_t *connection, quint32 keycode)
{
    // X key codes lie in 8..255: one bit each in the 32 bytes of the keymap.
    if (!connection || keycode < 8 || keycode > 255 || xcb_connection_has_error(connection))
        return std::nullopt;
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!keymap)
        return std::nullopt;
    // Key code 38, for instance, is bit 6 (38 % 8) of byte 4 (38 / 8).
    const bool down = (keymap->keys[keycode / 8] >> (keycode % 8)) & 1;
    std::free(keymap);
    return down;
}

std::optional<bool> x11KeyDown(quint32 keycode)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11KeyDown(x11->connection(), keycode) : std::nullopt;
}

} // namespace platform
