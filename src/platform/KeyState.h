#pragma once
#include <QObject>
#include <QSet>

namespace platform {

// Stand-in for the asynchronous key-state query: reports whether a key (or
// the left mouse button, code 1) went down since the last query of that key.
class KeyState : public QObject {
public:
    static KeyState &instance();
    // Installs the application-wide watch; harmless to call twice.
    void install();
    // -32767 when pressed since the last query (and clears it), else 0.
    short query(int vbKeyCode);
    // For tests and for the program's own key handlers.
    void notePressed(int vbKeyCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyState() = default;
    QSet<int> m_pressed;
    bool m_installed = false;
};

} // namespace platform
