#pragma once
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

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
    // The key's state as above; forgets that it went down. Down now is what
    // the keyboard says where the window system can tell (for a key it held
    // down at its press), else what the key events said.
    short query(int vbKeyCode);
    // For tests and for the program's own key handlers.
    void notePressed(int vbKeyCode);
    void noteReleased(int vbKeyCode);
    // Every key counts as up (a release made while another program has the
    // focus is never seen).
    void releaseAll();
    // Takes note of a key event (for a filter that takes the event before
    // the application-wide watch sees it). False when the event is part of
    // a held key's repeat and changes nothing: one Qt marks as a repeat; a
    // release of a key the keyboard still reports down; a press stamped
    // with the time of that key's last release (the window system repeats
    // a held key as a release and a press with one time stamp, which Qt
    // pairs only when both have arrived; on a busy machine they come apart,
    // and the press may come after the key was let go). The keyboard is
    // asked about keys it held down at their press. Noting the same event
    // again gives the same answer.
    bool noteKeyEvent(const QKeyEvent *k);

    // What the keyboard itself says of a key now: down (true), up (false),
    // or nothing where the window system cannot tell (then the key events
    // are all there is).
    using KeyboardQuery = std::function<std::optional<bool>(int vbKeyCode)>;
    // Replaces the window system's keyboard query (tests); an empty one puts
    // it back.
    void setKeyboardQuery(KeyboardQuery q);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyState() = default;
    std::optional<bool> keyboardSaysDown(int vbKeyCode) const;
    bool isDown(int vbKeyCode) const;

    QSet<int> m_down;
    QSet<int> m_pressed;
    bool m_installed = false;
    KeyboardQuery m_keyboard;
    // The window system's own code of each key seen, for its keyboard query.
    QHash<int, quint32> m_nativeCodes;
    // The time stamp of each key's last release.
    QHash<int, quint64> m_releasedAt;
    // Keys the keyboard held down at their last press: it has the last word
    // on them.
    QSet<int> m_keyboardHeld;
};

} // namespace platform
