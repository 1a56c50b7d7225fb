#include "support/VirtualDisplay.h"

#include "support/EventPump.h"

#include <QStandardPaths>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace {

const QString ServerProgram = QStringLiteral("Xvfb");

// Visits the shown children of the root window with their titles; the
// visitor returns true to stop.
void forEachShownWindow(Display *d, const std::function<bool(Window, const QString &)> &visit)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        char *name = nullptr;
        QString title;
        if (XFetchName(d, children[i], &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
        if (visit(children[i], title))
            break;
    }
    if (children)
        XFree(children);
}

// Opens the display, finds the shown window of that title and lets act send
// to it. The window may be gone before the events are handled (they ended its
// program): an error about it is no error of the test.
bool actOnShownWindow(const QString &display, const QString &windowTitle, const std::function<void(Display *, Window)> &act)
{
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    Display *d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d)
        return false;
    Window target = 0;
    forEachShownWindow(d, [&](Window w, const QString &title) {
        if (title != windowTitle)
            return false;
        target = w;
        return true;
    });
    if (target)
        act(d, target);
    XCloseDisplay(d);
    return target != 0;
}

// Whether the window, or a window inside it, has the keyboard focus.
bool hasKeyboardFocus(Display *d, Window window)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    while (focus != None && focus != PointerRoot) {
        if (focus == window)
            return true;
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

} // namespace

bool VirtualDisplay::available() { return !QStandardPaths::findExecutable(ServerProgram).isEmpty(); }

VirtualDisplay::VirtualDisplay()
{
    if (!available())
        return;
    // The server picks a free display number and writes it to its output
    // once it accepts clients. It never starts afresh when its last client
    // leaves: a test that looks at the screen before the program has
    // connected would otherwise have the server busy resetting just when the
    // program connects, and the program could not connect at all.
    m_server.start(ServerProgram, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                                   QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                   QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000))
        return;
    QByteArray out;
    while (!out.contains('\n') && m_server.waitForReadyRead(10000))
        out += m_server.readAllStandardOutput();
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (ok)
        m_name = QStringLiteral(":%1").arg(number);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QStringList VirtualDisplay::windowTitles() const
{
    QStringList titles;
    Display *d = isValid() ? XOpenDisplay(m_name.toLocal8Bit().constData()) : nullptr;
    if (!d)
        return titles;
    forEachShownWindow(d, [&](Window, const QString &title) {
        titles << title;
        return false;
    });
    XCloseDisplay(d);
    return titles;
}

QList<QRect> VirtualDisplay::windowGeometries(const QString &windowTitle) const
{
    QList<QRect> found;
    Display *d = isValid() ? XOpenDisplay(m_name.toLocal8Bit().constData()) : nullptr;
    if (!d)
        return found;
    forEachShownWindow(d, [&](Window w, const QString &title) {
        XWindowAttributes a;
        int x = 0, y = 0;
        Window child = 0;
        if (title == windowTitle && XGetWindowAttributes(d, w, &a)
            && XTranslateCoordinates(d, w, DefaultRootWindow(d), -a.border_width, -a.border_width, &x, &y, &child))
            found << QRect(x, y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
        return false;
    });
    XCloseDisplay(d);
    return found;
}

QImage VirtualDisplay::screenshot() const
{
    QImage shot;
    Display *d = isValid() ? XOpenDisplay(m_name.toLocal8Bit().constData()) : nullptr;
    if (!d)
        return shot;
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    if (XGetWindowAttributes(d, root, &a)) {
        if (XImage *image = XGetImage(d, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)) {
            shot = QImage(a.width, a.height, QImage::Format_RGB32);
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    shot.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xff000000u);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(d);
    return shot;
}

bool VirtualDisplay::typeKey(const QString &windowTitle, const char *keyName) const
{
    bool focused = false;
    return isValid() && actOnShownWindow(m_name, windowTitle, [&](Display *d, Window target) {
        // A typed key reaches the window with the keyboard focus, whichever
        // window it was meant for: a window that has only just come up gets
        // the key once the focus has come to it, as a hand waits to see it.
        focused = pumpUntil([&] { return hasKeyboardFocus(d, target); }, 20000);
        if (!focused)
            return;
        XKeyEvent key{};
        key.display = d;
        key.window = target;
        key.root = DefaultRootWindow(d);
        key.time = CurrentTime;
        key.x = key.y = key.x_root = key.y_root = 1;
        key.same_screen = True;
        key.keycode = XKeysymToKeycode(d, XStringToKeysym(keyName));
        key.type = KeyPress;
        XSendEvent(d, target, True, KeyPressMask, reinterpret_cast<XEvent *>(&key));
        XFlush(d);
        // Held as a hand holds a key: a program that polls the key's state
        // sees it down.
        QThread::msleep(150);
        key.type = KeyRelease;
        XSendEvent(d, target, True, KeyReleaseMask, reinterpret_cast<XEvent *>(&key));
        XFlush(d);
    }) && focused;
}

bool VirtualDisplay::closeWindow(const QString &windowTitle) const
{
    return isValid() && actOnShownWindow(m_name, windowTitle, [](Display *d, Window target) {
        // What a window manager sends when the close box is pressed.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, target, False, NoEventMask, &e);
        XFlush(d);
    });
}
