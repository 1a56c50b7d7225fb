#include "platform/TextLog.h"

#include <QScrollBar>
#include <gtest/gtest.h>

// Every kind of line end ends one line, also when CR and LF come in two
// pieces; a line wider than the view wraps; only the newest characters stay.
TEST(TextLog, LinesWrapsAndLimit)
{
    platform::TextLog log;
    log.resize(300, 120);
    log.show();
    const int cols = log.columns();
    ASSERT_GT(cols, 5);

    log.append(QStringLiteral("OK\r"));
    log.append(QStringLiteral("\nA\rB\nC"));
    EXPECT_EQ(log.rows(), (QStringList{"OK", "A", "B", "C"}));
    EXPECT_EQ(log.text(), QStringLiteral("OK\r\nA\rB\nC"));

    log.clear();
    const QString longLine(cols * 2 + 3, QLatin1Char('x'));
    log.append(longLine + QStringLiteral("\r\n"));
    EXPECT_EQ(log.rows(), (QStringList{QString(cols, QLatin1Char('x')), QString(cols, QLatin1Char('x')), "xxx", ""}));

    log.clear();
    log.setMaximumLength(10);
    log.append(QStringLiteral("0123456789AB"));
    EXPECT_EQ(log.text(), QStringLiteral("23456789AB"));
    log.append(QStringLiteral("CD"));
    EXPECT_EQ(log.text(), QStringLiteral("456789ABCD"));
}

// New text scrolls the view to the end.
TEST(TextLog, FollowsTheEnd)
{
    platform::TextLog log;
    log.resize(300, 80);
    log.show();
    for (int i = 0; i < 50; ++i)
        log.append(QStringLiteral("line %1\r\n").arg(i));
    QScrollBar *bar = log.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}
