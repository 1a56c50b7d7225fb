// The X server's word on a key, asked as the program asks it: a key held
// down by the server's test extension (as xdotool holds it) reads down until
// it is let go. Needs an X server of its own: a virtual display, when one is
// installed.
#include "platform/X11Keyboard.h"
#include "support/VirtualDisplay.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The key code the server gives the keysym (0 when none).
quint32 keycodeOf(xcb_connection_t *c, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    if (!map)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
    quint32 found = 0;
    for (int i = 0; i < count * map->keysyms_per_keycode && !found; ++i)
        if (syms[i] == keysym)
            found = quint32(setup->min_keycode + i / map->keysyms_per_keycode);
    std::free(map);
    return found;
}

TEST(X11Keyboard, AKeyReadsDownWhileTheServerHoldsIt)
{
    if (!VirtualDisplay::available() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no virtual display server or no xdotool";
    VirtualDisplay xvfb;
    ASSERT_TRUE(xvfb.isValid());
    xcb_connection_t *c = xcb_connect(xvfb.name().toLatin1().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const quint32 up = keycodeOf(c, 0xff52); // the Up arrow
    ASSERT_NE(up, 0u);

    const auto xdotool = [&](const char *action) {
        return !xvfb.run(QStringLiteral("xdotool"), {QString::fromLatin1(action), QStringLiteral("Up")}).isNull();
    };
    EXPECT_EQ(platform::x11KeyDown(c, up), false);
    ASSERT_TRUE(xdotool("keydown"));
    EXPECT_EQ(platform::x11KeyDown(c, up), true);
    EXPECT_EQ(platform::x11KeyDown(c, up + 1), false); // its neighbour
    ASSERT_TRUE(xdotool("keyup"));
    EXPECT_EQ(platform::x11KeyDown(c, up), false);
    // Outside the server's key codes, and without a server.
    EXPECT_EQ(platform::x11KeyDown(c, 7), std::nullopt);
    EXPECT_EQ(platform::x11KeyDown(nullptr, up), std::nullopt);
    xcb_disconnect(c);
    // A program on another platform than X has no word on the keyboard.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        EXPECT_EQ(platform::x11KeyDown(up), std::nullopt);
    }
}

} // namespace
