#pragma once
// A private X display (Xvfb) for tests that need a real window system: a
// program started on it shows its windows there, and the test can find them
// by title and type keys into them.
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

class VirtualDisplay {
public:
    // Starts the server; isValid() tells whether it runs.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Whether an X server program is installed at all.
    static bool available();
    bool isValid() const { return !m_name.isEmpty(); }
    // The display name for DISPLAY (":N").
    QString name() const { return m_name; }

    // Titles of the top-level windows that are on the screen.
    QStringList windowTitles() const;
    // Where the shown top-level windows of that title lie on the screen,
    // outer edges, in the window system's order.
    QList<QRect> windowGeometries(const QString &windowTitle) const;
    // The whole screen as it shows now.
    QImage screenshot() const;
    // Presses a key (an X key name such as "Escape") in the shown top-level
    // window of that title once it has the keyboard focus, holds it for a
    // moment as a hand does, and releases it, as the window system delivers
    // a typed key. False when no such window shows or the focus does not
    // come to it.
    bool typeKey(const QString &windowTitle, const char *keyName) const;
    // Asks the shown top-level window of that title to close, as its close
    // box does. False when no such window shows.
    bool closeWindow(const QString &windowTitle) const;

private:
    QProcess m_server;
    QString m_name;
};
