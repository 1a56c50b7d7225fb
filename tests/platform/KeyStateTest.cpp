#include "platform/KeyState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::KeyState;

// What happens to a key between two queries, as the application sees it.
enum Step { Press, Release, RepeatPair, Deactivate };

class KeyStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keys().install();
        keys().releaseAll();
        for (int code : {1, 27, int('S')})
            keys().query(code);
    }
    void TearDown() override
    {
        keys().setKeyboardQuery({});
        SetUp();
    }
    static KeyState &keys() { return KeyState::instance(); }

    // Delivers the steps for a key (Qt key) or, with Qt::Key_unknown, for
    // the left mouse button, through the application as real input is.
    void run(int qtKey, const std::vector<Step> &steps)
    {
        const QPointF at(5, 5);
        const auto send = [&](QEvent::Type type, bool autoRepeat = false) {
            if (qtKey == Qt::Key_unknown) {
                const QEvent::Type mouse = type == QEvent::KeyPress ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
                QMouseEvent e(mouse, at, at, Qt::LeftButton, mouse == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&target, &e);
            } else {
                QKeyEvent e(type, qtKey, Qt::NoModifier, QString(), autoRepeat);
                QCoreApplication::sendEvent(&target, &e);
            }
        };
        for (Step s : steps) {
            switch (s) {
            case Press: send(QEvent::KeyPress); break;
            case Release: send(QEvent::KeyRelease); break;
            case RepeatPair:
                send(QEvent::KeyRelease, true);
                send(QEvent::KeyPress, true);
                break;
            case Deactivate: {
                QEvent e(QEvent::ApplicationDeactivate);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &e);
                break;
            }
            }
        }
    }

    QObject target;
};

struct KeyCase {
    const char *what;
    std::vector<Step> before; // before the first query
    short first;
    std::vector<Step> between; // between the first and the second query
    short second;
    bool keysOnly = false; // the mouse button has no auto-repeat
};

TEST_F(KeyStateTest, DownNowAndPressedSinceTheLastQuery)
{
    const KeyCase cases[] = {
        {"pressed and held", {Press}, KeyState::DownAndPressed, {}, KeyState::Down},
        {"pressed and let go before the query", {Press, Release}, KeyState::PressedButUp, {}, KeyState::Up},
        {"held, then let go", {Press}, KeyState::DownAndPressed, {Release}, KeyState::Up},
        {"let go and pressed again", {Press, Release, Press}, KeyState::DownAndPressed, {Release, Press}, KeyState::DownAndPressed},
        {"auto-repeat of a held key is no new press", {Press}, KeyState::DownAndPressed, {RepeatPair, RepeatPair}, KeyState::Down, true},
        {"a release while another program is active", {Press}, KeyState::DownAndPressed, {Deactivate}, KeyState::Up},
        {"never touched", {}, KeyState::Up, {}, KeyState::Up},
    };
    const struct {
        int qtKey;
        int code;
    } keysUnderTest[] = {{Qt::Key_Escape, 27}, {Qt::Key_S, 'S'}, {Qt::Key_unknown, 1}};
    for (const auto &k : keysUnderTest) {
        for (const KeyCase &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", code " + std::to_string(k.code));
            if (k.qtKey == Qt::Key_unknown && c.keysOnly)
                continue;
            SetUp();
            run(k.qtKey, c.before);
            EXPECT_EQ(keys().query(k.code), c.first);
            run(k.qtKey, c.between);
            EXPECT_EQ(keys().query(k.code), c.second);
        }
    }
}

TEST_F(KeyStateTest, EachKeyKeepsItsOwnState)
{
    run(Qt::Key_Escape, {Press});
    run(Qt::Key_S, {Press, Release});
    EXPECT_EQ(keys().query(1), KeyState::Up);
    EXPECT_EQ(keys().query('S'), KeyState::PressedButUp);
    EXPECT_EQ(keys().query(27), KeyState::DownAndPressed);
}

// Where the window system can tell, the keyboard has the last word on a key
// it held down at its press: a release of a key it still reports down is a
// repeat's, whose press comes apart from it; a press stamped with the time
// of the key's last release is that repeat's press, also when the key was
// let go before it came.
TEST_F(KeyStateTest, TheKeyboardHasTheLastWord)
{
    struct Event {
        QEvent::Type type;
        ulong stamp;
        bool keyboardDown; // what the keyboard says when the event is taken
        bool change;       // what noting it says
    };
    struct Case {
        const char *what;
        std::vector<Event> events;
        bool downAtQuery;
        short query;
    };
    constexpr QEvent::Type P = QEvent::KeyPress, R = QEvent::KeyRelease;
    const Case cases[] = {
        {"a repeat's release and press apart, the key held", {{P, 100, true, true}, {R, 760, true, false}, {P, 760, true, false}}, true,
         KeyState::DownAndPressed},
        {"held, then let go", {{P, 100, true, true}, {R, 900, false, true}}, false, KeyState::PressedButUp},
        {"a repeat's press after the key was let go", {{P, 100, true, true}, {R, 760, false, true}, {P, 760, false, false}}, false,
         KeyState::PressedButUp},
        {"let go and pressed again", {{P, 100, true, true}, {R, 760, false, true}, {P, 820, true, true}}, true, KeyState::DownAndPressed},
        {"events without time stamps pair nothing", {{P, 0, true, true}, {R, 0, false, true}, {P, 0, true, true}}, true,
         KeyState::DownAndPressed},
        {"up by the keyboard, though no release came", {{P, 100, true, true}}, false, KeyState::PressedButUp},
        // Sent by another program: no key moved, the events are all there is.
        {"a press the keyboard did not see", {{P, 100, false, true}}, false, KeyState::DownAndPressed},
        {"a press and release the keyboard did not see", {{P, 100, false, true}, {R, 100, false, true}, {P, 100, false, true}}, false,
         KeyState::DownAndPressed},
        {"a key held before the window saw it", {}, true, KeyState::Up},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        bool down = false;
        keys().setKeyboardQuery([&](int code) -> std::optional<bool> { return code == 38 && down; });
        for (const Event &e : c.events) {
            down = e.keyboardDown;
            QKeyEvent k(e.type, Qt::Key_Up, Qt::NoModifier);
            k.setTimestamp(e.stamp);
            EXPECT_EQ(keys().noteKeyEvent(&k), e.change) << (e.type == P ? "press " : "release ") << e.stamp;
            EXPECT_EQ(keys().noteKeyEvent(&k), e.change) << "noted again";
        }
        down = c.downAtQuery;
        EXPECT_EQ(keys().query(38), c.query);
    }
}

} // namespace
