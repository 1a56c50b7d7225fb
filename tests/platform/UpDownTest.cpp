#include "platform/UpDown.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using platform::UpDown;

// Arrow clicks at and inside the ends, with and without Wrap; Change comes
// only when the value moved.
TEST(UpDown, ArrowsStayOrWrapAtTheEnds)
{
    const struct {
        bool wrap;
        int start;
        bool up;
        int value;
        int changes;
    } rows[] = {
        {false, 50, true, 50, 0},  {false, 0, false, 0, 0},  {false, 7, true, 8, 1},
        {true, 1800, true, -1799, 1}, {true, -1799, false, 1800, 1}, {true, 0, false, -1, 1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.wrap << " " << r.start << " " << r.up);
        UpDown u;
        u.setRange(r.wrap ? -1799 : 0, r.wrap ? 1800 : 50);
        u.setWrap(r.wrap);
        u.setValue(r.start);
        int changes = 0;
        QObject::connect(&u, &UpDown::Change, [&] { ++changes; });
        QTest::mouseClick(r.up ? u.upButton() : u.downButton(), Qt::LeftButton);
        EXPECT_EQ(u.Value(), r.value);
        EXPECT_EQ(changes, r.changes);
    }
}

// A value set by the program is held within the range; the same value again
// raises no Change.
TEST(UpDown, SetValueKeepsTheRange)
{
    UpDown u;
    u.setRange(0, 50);
    int changes = 0;
    QObject::connect(&u, &UpDown::Change, [&] { ++changes; });
    u.setValue(75);
    EXPECT_EQ(u.Value(), 50);
    u.setValue(50);
    u.setValue(-3);
    EXPECT_EQ(u.Value(), 0);
    EXPECT_EQ(changes, 2);
}

} // namespace
