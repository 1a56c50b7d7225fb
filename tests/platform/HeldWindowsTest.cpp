#include "platform/HeldWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The windows loaded when the hold begins take neither a press nor the close
// box, yet the program can still close them; a window opened during the hold
// (a box the operator must answer) takes input, or the program would wait
// for an answer that cannot come. The cursor comes back with the hold's end.
TEST(HeldWindows, HoldsTheWindowsLoadedBeforeAndNoOthers)
{
    QWidget before;
    auto *held = new QPushButton(QStringLiteral("Held"), &before);
    before.show();
    int heldPresses = 0, laterPresses = 0;
    QObject::connect(held, &QPushButton::clicked, [&] { ++heldPresses; });
    {
        const platform::HeldWindows hold;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        QWidget later;
        auto *answer = new QPushButton(QStringLiteral("OK"), &later);
        QObject::connect(answer, &QPushButton::clicked, [&] { ++laterPresses; });
        later.show();
        QTest::mouseClick(held, Qt::LeftButton);
        QTest::mouseClick(answer, Qt::LeftButton);
        EXPECT_EQ(heldPresses, 0);
        EXPECT_EQ(laterPresses, 1);

        QCloseEvent closeBox;
        QCoreApplication::sendEvent(before.windowHandle(), &closeBox);
        EXPECT_TRUE(before.isVisible());
        before.close();
        EXPECT_FALSE(before.isVisible());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(held, Qt::LeftButton);
    EXPECT_EQ(heldPresses, 1);
}

} // namespace
