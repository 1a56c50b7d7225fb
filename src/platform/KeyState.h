#pragma once
#include <QObject>
#include <QSet>

class QKeyEvent;

namespace platform {

// Stand-in for the asynchronous key-state query. For a key (or the left
// mouse button, code 1) it knows whether it is down now and whether it went
// down since the last query of that key.
class KeyState : public QObject {
public:
    // What a query gives, as a 16-bit value: the top bit says "down now",
    // the lowest bit "went down since the last query".
    static constexpr short DownAndPressed = -32767; // 0x8001
    static constexpr short Down = -32768;           // 0x8000
    static constexpr short PressedButUp = 1;        // 0x0001
    static constexpr short Up = 0;

    static KeyState &instance();
    // The classic key code of a key (letters and digits as their upper-case
    // character, arrows 37..40, number-pad digits 96..105, ...); 0 for keys
    // the program never asks for.
    static int VbKeyCode(const QKeyEvent *k);
    // Installs the application-wide watch; harmless to call twice.
    void install();
    // The key's state as above; forgets that it went down.
    short query(int vbKeyCode);
    // For tests and for the program's own key handlers.
    void notePressed(int vbKeyCode);
    void noteReleased(int vbKeyCode);
    // Every key counts as up (a release made while another program has the
    // focus is never seen).
    void releaseAll();
    // Takes note of a key event (for a filter that takes the event before
    // the application-wide watch sees it).
    void noteKeyEvent(const QKeyEvent *k);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyState() = default;
    QSet<int> m_down;
    QSet<int> m_pressed;
    bool m_installed = false;
};

} // namespace platform
