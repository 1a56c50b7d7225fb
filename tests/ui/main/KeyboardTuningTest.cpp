// Keyboard tuning on the fake clock, with the bytes the receiver simulator
// gets: a held Up key steps at once, then every 200 ms once held half a
// second, and asks the receiver once when let go; the window system's
// repeats step nothing; losing the activation lets the key go; a plain
// letter works as its access key; Left and Right on the key-catching light
// go back to the option group last used.
#include "ReceiverPanelFixture.h"

#include "platform/ClickableLabel.h"
#include "platform/KeyState.h"
#include "platform/StatusLight.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Frames = QStringList;

class KeyboardTuning : public ReceiverPanelFixture {
protected:
    void SetUp() override
    {
        ReceiverPanelFixture::SetUp();
        platform::KeyState::instance().install();
        useReceiver(Ascii);
        setMainSetting("VFOMode", "1");               // frequency operation
        setMainSetting("RXFrequency", "0145.5000000");
        setMainSetting("TuneIncPreset", "6");         // 12.5 kHz
    }
    void TearDown() override
    {
        platform::KeyState::instance().setKeyboardQuery({});
        platform::KeyState::instance().releaseAll();
        ReceiverPanelFixture::TearDown();
    }

    // Running, with the focus parked on the key-catching light.
    frmZelvane &running()
    {
        frmZelvane &w = ReceiverPanelFixture::running();
        w.RXStatusLight->setFocus();
        QCoreApplication::processEvents();
        return w;
    }

    // A key as the window system delivers it (a repeat of a held key comes
    // as a release and a press, both marked as repeats), with the window
    // system's time stamp.
    static void key(QWidget *to, QEvent::Type type, Qt::Key k, bool repeat = false, ulong stamp = 0)
    {
        QKeyEvent e(type, k, Qt::NoModifier, QString(), repeat);
        e.setTimestamp(stamp);
        QApplication::sendEvent(to, &e);
    }

    // Lets time pass on the fake clock in ticks of the repeat timer.
    void ticks(frmZelvane &w, int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advanceMs(200);
            w.ButtonPresedTimer_Timer();
        }
    }
};

TEST_F(KeyboardTuning, HeldUpStepsOnItsTimelineAndAsksOnceAtTheRelease)
{
    frmZelvane &w = running();
    key(w.RXStatusLight, QEvent::KeyPress, Qt::Key_Up);
    ASSERT_TRUE(framesArrive(1));
    EXPECT_EQ(frames(), Frames{"RF0145512500"}); // at once
    EXPECT_TRUE(w.ButtonPresedTimer->isActive());
    EXPECT_EQ(w.ButtonPresedTimer->interval(), 200);

    // The window system's repeats of the held key step nothing.
    for (int i = 0; i < 5; ++i) {
        key(w.RXStatusLight, QEvent::KeyRelease, Qt::Key_Up, true);
        key(w.RXStatusLight, QEvent::KeyPress, Qt::Key_Up, true);
    }
    ticks(w, 2); // 0.2 s, 0.4 s: held less than half a second
    settle();
    EXPECT_EQ(frames(), Frames());
    ticks(w, 1); // 0.6 s
    ASSERT_TRUE(framesArrive(1));
    EXPECT_EQ(frames(), Frames{"RF0145525000"});
    ticks(w, 1); // 0.8 s
    ASSERT_TRUE(framesArrive(1));
    EXPECT_EQ(frames(), Frames{"RF0145537500"});

    key(w.RXStatusLight, QEvent::KeyRelease, Qt::Key_Up);
    ASSERT_TRUE(framesArrive(1));
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(frames(), Frames{"RF"}); // one read-back
    EXPECT_EQ(w.HeldArrowKey, 0);
    EXPECT_FALSE(w.ButtonPresedTimer->isActive());
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5375"));
}

// How the events of Up held for 1.95 s reach the window. The hand presses
// at 0 and lets go at 1950 ms; from 660 ms on the window system repeats the
// key every 40 ms as a release and a press with one time stamp. On a busy
// machine they come late, and a repeat's press apart from its release, so
// that neither is marked as a repeat; the order stays the window system's.
struct Delivery {
    const char *name;
    int pressLateMs;   // the press comes this late
    int repeatLateMs;  // each repeat's release comes this late
    int pairGapMs;     // and its press this long after it; -1: together, both marked
    int releaseLateMs; // the release comes this late
    int burstMs = 0;   // after the press, the events come in bursts this far apart
};

void PrintTo(const Delivery &d, std::ostream *os) { *os << d.name; }

const Delivery kDeliveries[] = {
    {"Idle", 0, 0, -1, 0},
    {"RepeatsTakenApart", 0, 0, 20, 0},
    {"AllLate", 100, 100, 20, 100},
    // Held up behind other work while the timer runs on: the timer finds the
    // key up before the last repeats and the release arrive.
    {"InBurstsBehindTheTimer", 0, 0, 20, 0, 250},
};

class HeldKeyUnderLoad : public KeyboardTuning, public ::testing::WithParamInterface<Delivery> {};

// The same steps at the same pace and one read-back whatever the load: the
// keyboard, not the order of the events, says whether the key is still down.
TEST_P(HeldKeyUnderLoad, StepsAsOnAnIdleMachine)
{
    const Delivery &d = GetParam();
    frmZelvane &w = running();
    constexpr qint64 HandReleaseMs = 1950;
    constexpr ulong ServerTime = 500000; // the window system's clock at the press
    const qint64 start = clock.monotonicMs();
    const auto now = [&] { return clock.monotonicMs() - start; };
    platform::KeyState::instance().setKeyboardQuery([&](int code) -> std::optional<bool> {
        return code == 38 && now() < HandReleaseMs;
    });

    struct Event {
        qint64 at;
        QEvent::Type type;
        bool repeat;
        ulong stamp;
    };
    std::vector<Event> events;
    const auto deliver = [&](qint64 at, QEvent::Type type, bool repeat, qint64 handMs) {
        if (d.burstMs > 0 && !events.empty())
            at = (at / d.burstMs + 1) * d.burstMs + 30;
        at = events.empty() ? at : std::max(at, events.back().at);
        events.push_back({at, type, repeat, ServerTime + ulong(handMs)});
    };
    deliver(d.pressLateMs, QEvent::KeyPress, false, 0);
    for (qint64 t = 660; t < HandReleaseMs; t += 40) {
        deliver(t + d.repeatLateMs, QEvent::KeyRelease, d.pairGapMs < 0, t);
        deliver(t + d.repeatLateMs + std::max(d.pairGapMs, 0), QEvent::KeyPress, d.pairGapMs < 0, t);
    }
    deliver(HandReleaseMs + d.releaseLateMs, QEvent::KeyRelease, false, HandReleaseMs);

    // The repeat timer ticks every 200 ms from the press the window saw.
    std::vector<qint64> ticks;
    for (qint64 t = d.pressLateMs + 200; t <= events.back().at + 400; t += 200)
        ticks.push_back(t);
    const auto moveTo = [&](qint64 at) {
        if (at > now())
            clock.advanceMs(at - now());
    };
    size_t e = 0, k = 0;
    while (e < events.size() || k < ticks.size()) {
        if (e < events.size() && (k == ticks.size() || events[e].at <= ticks[k])) {
            moveTo(events[e].at);
            key(w.RXStatusLight, events[e].type, Qt::Key_Up, events[e].repeat, events[e].stamp);
            ++e;
        } else {
            moveTo(ticks[k]);
            if (w.ButtonPresedTimer->isActive())
                w.ButtonPresedTimer_Timer();
            ++k;
        }
        ASSERT_TRUE(idle(w));
    }

    // At once, then at 0.6, 0.8 ... 1.8 s: eight steps of 12.5 kHz, and
    // one read-back.
    Frames expected;
    for (int step = 1; step <= 8; ++step)
        expected << QStringLiteral("RF%1").arg(145500000 + step * 12500, 10, 10, QLatin1Char('0'));
    expected << QStringLiteral("RF");
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.6000"));
    EXPECT_EQ(w.HeldArrowKey, 0);
    EXPECT_FALSE(w.ButtonPresedTimer->isActive());
}

INSTANTIATE_TEST_SUITE_P(KeyboardTuning, HeldKeyUnderLoad, ::testing::ValuesIn(kDeliveries),
                         [](const ::testing::TestParamInfo<Delivery> &info) { return std::string(info.param.name); });

// A key let go while the window is not looking (the timer finds it up):
// the release and its read-back all the same.
TEST_F(KeyboardTuning, TheRepeatTimerFindsTheKeyUp)
{
    frmZelvane &w = running();
    key(w.RXStatusLight, QEvent::KeyPress, Qt::Key_Down);
    platform::KeyState::instance().noteReleased(40);
    ticks(w, 1);
    ASSERT_TRUE(framesArrive(2));
    EXPECT_EQ(frames(), (Frames{"RF0145487500", "RF"}));
    EXPECT_EQ(w.HeldArrowKey, 0);
}

TEST_F(KeyboardTuning, LosingTheActivationLetsTheKeyGo)
{
    frmZelvane &w = running();
    if (!w.isActiveWindow())
        GTEST_SKIP() << "this platform does not activate windows";
    key(w.RXStatusLight, QEvent::KeyPress, Qt::Key_Up);
    ASSERT_TRUE(framesArrive(1));
    frames();
    w.atc()->show();
    w.atc()->activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return !w.isActiveWindow(); }));
    ASSERT_TRUE(framesArrive(1));
    EXPECT_EQ(frames(), Frames{"RF"});
    EXPECT_EQ(w.HeldArrowKey, 0);
    ticks(w, 5);
    settle();
    EXPECT_EQ(frames(), Frames()); // no more steps
}

// The time of day falls back to 0 at midnight: a key held across it is not
// repeated until it is pressed again.
TEST_F(KeyboardTuning, AKeyHeldAcrossMidnightRepeatsNoMore)
{
    frmZelvane &w = running();
    clock.setTime(QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59, 700)));
    key(w.RXStatusLight, QEvent::KeyPress, Qt::Key_Up);
    ASSERT_TRUE(framesArrive(1));
    frames();
    ticks(w, 5); // 0:00:00.7 at the end
    settle();
    EXPECT_EQ(frames(), Frames());
    key(w.RXStatusLight, QEvent::KeyRelease, Qt::Key_Up);
    ASSERT_TRUE(framesArrive(1));
    EXPECT_EQ(frames(), Frames{"RF"});
}

// Qt's own arrow handling of lists and sliders would send device commands:
// in this window the arrows tune the receiver wherever the focus is.
TEST_F(KeyboardTuning, ArrowsOnListsAndSlidersTuneInstead)
{
    frmZelvane &w = running();
    const int band = w.cboAntBand->currentIndex();
    const int squelch = w.SQLSlider->value();
    w.cboAntBand->setFocus();
    QTest::keyClick(w.cboAntBand, Qt::Key_Down);
    w.SQLSlider->setFocus();
    QTest::keyClick(w.SQLSlider, Qt::Key_Up);
    ASSERT_TRUE(framesArrive(4));
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(w.cboAntBand->currentIndex(), band);
    EXPECT_EQ(w.SQLSlider->value(), squelch);
    EXPECT_EQ(frames(), (Frames{"RF0145487500", "RF", "RF0145500000", "RF"}));
    EXPECT_FALSE(sim.commands().contains(QStringLiteral("BAND=00")));
}

// A plain letter presses the control whose caption has it as access key,
// once, on the key-down; with Shift it is left to the control.
TEST_F(KeyboardTuning, ALetterIsItsAccessKey)
{
    frmZelvane &w = running();
    QTest::keyPress(w.RXStatusLight, Qt::Key_S); // "VYR &Status"
    pumpUntil([&] { return sim.commands().contains(QStringLiteral("STATUS")); });
    QTest::keyRelease(w.RXStatusLight, Qt::Key_S);
    ASSERT_TRUE(pumpUntil([&] { return !w.m_blnCommandInProgress; }));
    EXPECT_EQ(sim.commands().count(QStringLiteral("STATUS")), 1);

    sim.clearCommands();
    QTest::keyClick(w.RXStatusLight, Qt::Key_S, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(sim.commands().count(QStringLiteral("STATUS")), 0);
}

TEST_F(KeyboardTuning, LeftOrRightOnTheLightReturnsToTheGroupLastUsed)
{
    frmZelvane &w = running();
    QRadioButton *selected = nullptr;
    for (QRadioButton *b : w.optTrackHold)
        if (b->isChecked())
            selected = b;
    ASSERT_NE(selected, nullptr);
    selected->setFocus();
    QCoreApplication::processEvents();
    if (!selected->hasFocus())
        GTEST_SKIP() << "this platform gives no focus";
    EXPECT_EQ(w.KeyboardFocusGroup, 1);
    // A click parks the focus on the light; the group is remembered until
    // the light loses the focus again.
    w.RXStatusLight->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.KeyboardFocusGroup, 1);
    QTest::keyClick(w.RXStatusLight, Qt::Key_Left);
    EXPECT_TRUE(selected->hasFocus());

    // No group: nothing moves.
    w.RXStatusLight->setFocus();
    QCoreApplication::processEvents();
    w.KeyboardFocusGroup = 0;
    QTest::keyClick(w.RXStatusLight, Qt::Key_Right);
    EXPECT_TRUE(w.RXStatusLight->hasFocus());
}

} // namespace
