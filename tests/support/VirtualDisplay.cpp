#include "support/VirtualDisplay.h"

#include "support/EventPump.h"

#include <QStandardPaths>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace {

const QString ServerProgram = QStringLiteral("Xvfb");
const QString RandrProgram = QStringLiteral("xrandr");
const QString WindowManagerProgram = QStringLiteral("openbox");
const QString PointerProgram = QStringLiteral("xdotool");

// Whether the window carries the property.
bool hasProperty(Display *d, Window w, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool has = XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && type != None;
    if (data)
        XFree(data);
    return has;
}

// The program's own window in a top-level window: itself without a window
// manager; under one, the window inside the manager's frame that the manager
// marked as managed (WM_STATE). 0 when there is none.
Window clientWindow(Display *d, Window w, Atom wmState, int depth = 0)
{
    if (hasProperty(d, w, wmState))
        return w;
    if (depth >= 4)
        return 0;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned int i = count; i-- > 0 && !found;)
            found = clientWindow(d, children[i], wmState, depth + 1);
        if (children)
            XFree(children);
    }
    return found;
}

// Visits the shown children of the root window, lowest first, each with the
// program's window in it (the same window without a window manager) and its
// title; the visitor returns true to stop.
void forEachShownWindow(Display *d, const std::function<bool(Window, Window, const QString &)> &visit)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return;
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        Window client = clientWindow(d, children[i], wmState);
        if (!client)
            client = children[i];
        char *name = nullptr;
        QString title;
        if (XFetchName(d, client, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
        if (visit(children[i], client, title))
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
    forEachShownWindow(d, [&](Window, Window client, const QString &title) {
        if (title != windowTitle)
            return false;
        target = client;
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

VirtualDisplay::VirtualDisplay(const QSize &screenSize)
{
    if (!available())
        return;
    // The server picks a free display number and writes it to its output
    // once it accepts clients. It never starts afresh when its last client
    // leaves: a test that looks at the screen before the program has
    // connected would otherwise have the server busy resetting just when the
    // program connects, and the program could not connect at all.
    m_server.start(ServerProgram, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                                   QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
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
    if (m_queries)
        XCloseDisplay(m_queries);
    for (QProcess *p : {&m_windowManager, &m_server})
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
}

Display *VirtualDisplay::queries() const
{
    if (!m_queries && isValid()) {
        // A window may go between two questions about it: no error of the
        // test's.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        m_queries = XOpenDisplay(m_name.toLocal8Bit().constData());
    }
    return m_queries;
}

QString VirtualDisplay::missingWindowManagerTools()
{
    QStringList missing;
    for (const QString &program : {ServerProgram, RandrProgram, WindowManagerProgram, PointerProgram})
        if (QStandardPaths::findExecutable(program).isEmpty())
            missing << program;
    return missing.isEmpty() ? QString()
                             : QStringLiteral("not installed: %1 (scripts/deps.sh installs them)").arg(missing.join(QStringLiteral(", ")));
}

QByteArray VirtualDisplay::run(const QString &program, const QStringList &arguments) const
{
    if (!isValid())
        return QByteArray();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    const QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

bool VirtualDisplay::splitIntoMonitors(int count) const
{
    if (!isValid() || count < 1)
        return false;
    // The one output of the server: the first monitor takes it (and its
    // place as the primary), the others show on none.
    const QByteArray query = run(RandrProgram, {QStringLiteral("--query")});
    QString output;
    for (const QByteArray &line : query.split('\n'))
        if (line.contains(" connected")) {
            output = QString::fromLatin1(line.left(line.indexOf(' ')));
            break;
        }
    Display *d = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!d || output.isEmpty()) {
        if (d)
            XCloseDisplay(d);
        return false;
    }
    const int width = DisplayWidth(d, DefaultScreen(d)) / count;
    const int height = DisplayHeight(d, DefaultScreen(d));
    XCloseDisplay(d);
    for (int i = 0; i < count; ++i) {
        // Sizes in millimetres at 96 dots per inch.
        const QString geometry =
            QStringLiteral("%1/%2x%3/%4+%5+0").arg(width).arg(width * 254 / 960).arg(height).arg(height * 254 / 960).arg(i * width);
        if (run(RandrProgram, {QStringLiteral("--setmonitor"), QStringLiteral("MONITOR-%1").arg(i + 1), geometry,
                               i == 0 ? output : QStringLiteral("none")})
                .isNull())
            return false;
    }
    const QByteArray monitors = run(RandrProgram, {QStringLiteral("--listmonitors")});
    return monitors.startsWith(QStringLiteral("Monitors: %1").arg(count).toLatin1());
}

bool VirtualDisplay::startWindowManager()
{
    if (!isValid())
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(WindowManagerProgram, {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(10000))
        return false;
    Display *d = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!d)
        return false;
    // It manages the screen once a window shown on it is framed: the
    // manager has announced itself long before it takes the first window.
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, probe);
    XFlush(d);
    bool managing = false;
    for (int i = 0; i < 3000 && !managing && m_windowManager.state() == QProcess::Running; ++i) {
        managing = hasProperty(d, probe, wmState);
        if (!managing)
            QThread::msleep(20);
    }
    XDestroyWindow(d, probe);
    XCloseDisplay(d);
    return managing;
}

namespace {

// The program's window of that title among all the root window's children,
// shown or not (a minimised window's frame is not); 0 when there is none.
Window anyClientWindow(Display *d, const QString &windowTitle)
{
    Window root = 0, parent = 0, found = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    for (unsigned int i = 0; i < count && !found; ++i) {
        const Window client = clientWindow(d, children[i], wmState);
        char *name = nullptr;
        if (client && XFetchName(d, client, &name) && name) {
            if (QString::fromLocal8Bit(name) == windowTitle)
                found = client;
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool VirtualDisplay::minimise(const QString &windowTitle) const
{
    return isValid() && actOnShownWindow(m_name, windowTitle, [](Display *d, Window target) {
        XIconifyWindow(d, target, DefaultScreen(d));
        XFlush(d);
    });
}

bool VirtualDisplay::restore(const QString &windowTitle) const
{
    Display *d = queries();
    const Window target = d ? anyClientWindow(d, windowTitle) : 0;
    if (!target)
        return false;
    // What a taskbar asks of the window manager.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager or taskbar
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    return true;
}

bool VirtualDisplay::click(const QPoint &at) const
{
    return !run(PointerProgram, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                 QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")})
                .isNull();
}

QStringList VirtualDisplay::windowTitles() const
{
    QStringList titles;
    Display *d = queries();
    if (!d)
        return titles;
    forEachShownWindow(d, [&](Window, Window, const QString &title) {
        titles << title;
        return false;
    });
    return titles;
}

QList<QRect> VirtualDisplay::windowGeometries(const QString &windowTitle) const
{
    QList<QRect> found;
    Display *d = queries();
    if (!d)
        return found;
    forEachShownWindow(d, [&](Window w, Window, const QString &title) {
        XWindowAttributes a;
        int x = 0, y = 0;
        Window child = 0;
        if (title == windowTitle && XGetWindowAttributes(d, w, &a)
            && XTranslateCoordinates(d, w, DefaultRootWindow(d), -a.border_width, -a.border_width, &x, &y, &child))
            found << QRect(x, y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
        return false;
    });
    return found;
}

QRect VirtualDisplay::windowGeometry(const QString &windowTitle) const
{
    const QList<QRect> shown = windowGeometries(windowTitle);
    return shown.isEmpty() ? QRect() : shown.first();
}

QImage VirtualDisplay::screenshot() const
{
    QImage shot;
    Display *d = queries();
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
