/*
 * Looks for a window with an exactly matching title on the X display named by DISPLAY. It uses a
 * connection held in a function-local static and reused across calls. The search reads the root's
 * children and their children, comparing each window's title as hasTitle reads it. A missing
 * display, a missing screen or a broken connection gives CannotSearch instead of NotFound.
 */
#include "platform/WindowSearch.h"

#include <xcb/xcb.h>

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // Passing 1 for only-if-exists makes a missing name yield XCB_ATOM_NONE instead of creating
    // the atom.
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's title: the EWMH name (UTF-8) when it has one, else the
// classic name (Latin-1).
bool hasTitle(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netName, xcb_atom_t utf8, const QString &title)
{
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) {
        // The length is counted in 32-bit units, so up to 4096 bytes of title are read; a longer
        // title is cut off and cannot match.
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, xcb_get_property(c, 0, w, netName, utf8, 0, 1024), nullptr));
        if (r && r->type == utf8 && r->format == 8) {
            const int n = xcb_get_property_value_length(r.get());
            return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())), n) == title;
        }
    }
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024), nullptr));
    // Only 8-bit text is compared; any other format, or a missing property, counts as no match.
    if (!r || r->format != 8)
        return false;
    const int n = xcb_get_property_value_length(r.get());
    return QString::fromLatin1(static_cast<const char *>(xcb_get_property_value(r.get())), n) == title;
}

bool searchChildren(xcb_connection_t *c, xcb_window_t parent, int depth, xcb_atom_t netName, xcb_atom_t utf8, const QString &title)
{
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < n; ++i) {
        if (hasTitle(c, children[i], netName, utf8, title))
            return true;
        // depth counts the levels still to be searched, and each level down costs one tree query
        // per window.
        if (depth > 1 && searchChildren(c, children[i], depth - 1, netName, utf8, title))
            return true;
    }
    return false;
}

} // namespace

namespace {

// One connection to the display, kept between searches (a network station
// searches ten times a second) and made anew when it breaks or the display
// changes.
struct DisplayConnection {
    QByteArray display;
    xcb_connection_t *c = nullptr;
    int screen = 0;

    ~DisplayConnection() { close(); }
    void close()
    {
        if (c)
            xcb_disconnect(c);
        c = nullptr;
    }
    xcb_connection_t *get(const QByteArray &name)
    {
        // A connection to a different DISPLAY, or a broken one, is dropped before connecting
        // afresh.
        if (c && (name != display || xcb_connection_has_error(c)))
            close();
        if (!c) {
            display = name;
            // xcb_connect returns a connection object even when it fails, so the error check
            // decides success; screen receives the preferred screen number.
            c = xcb_connect(name.constData(), &screen);
            if (xcb_connection_has_error(c))
                close();
        }
        return c;
    }
};

} // namespace

WindowSearchResult FindWindowByTitle(const QString &title)
{
    // The static lives until the program exits, when its destructor disconnects.
    static DisplayConnection connection;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return WindowSearchResult::CannotSearch;
    xcb_connection_t *c = connection.get(display);
    if (!c)
        return WindowSearchResult::CannotSearch;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks the roots to the preferred screen; with too few screens, it.rem ends at 0.
    for (int i = 0; i < connection.screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return WindowSearchResult::CannotSearch;
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // Top-level windows and, under a window manager, the client windows
    // inside its frames.
    const bool found = searchChildren(c, it.data->root, 2, netName, utf8, title);
    // A connection that broke during the search answers nothing certain.
    if (xcb_connection_has_error(c)) {
        connection.close();
        return WindowSearchResult::CannotSearch;
    }
    return found ? WindowSearchResult::Found : WindowSearchResult::NotFound;
}

} // namespace platform
