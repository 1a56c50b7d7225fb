#include "platform/TextLog.h"
#include "support/EventPump.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The point in the view at the left edge of a character cell (row counted
// from the top of the view).
QPoint cell(const platform::TextLog &log, int row, int column)
{
    const QFontMetrics fm = log.fontMetrics();
    return {2 + column * fm.horizontalAdvance(QLatin1Char('M')), row * fm.lineSpacing() + fm.lineSpacing() / 2};
}

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// The log shown with a few short lines, all in sight.
struct ShownLog {
    ShownLog()
    {
        log.resize(400, 200);
        log.show();
        log.activateWindow();
        pumpUntil([&] { return log.isActiveWindow(); });
        log.append(QStringLiteral("FIRMWARE REV B.03\r\nOK\r\nNEXT"));
    }
    platform::TextLog log;
};

} // namespace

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

// Dragging the mouse selects, line ends included as they came; Ctrl+C puts
// the selection on the clipboard, Shift+click extends it, Ctrl+A takes all.
TEST(TextLog, MouseSelectsAndCtrlCCopies)
{
    ShownLog s;
    platform::TextLog &log = s.log;
    QWidget *view = log.viewport();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QTest::mousePress(view, Qt::LeftButton, {}, cell(log, 0, 9));
    QTest::mouseMove(view, cell(log, 1, 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, cell(log, 1, 2));
    EXPECT_TRUE(log.hasFocus());
    EXPECT_EQ(log.selectedText(), QStringLiteral("REV B.03\r\nOK"));
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("REV B.03\r\nOK"));

    // Backwards, and beyond the end of a row or below the last one.
    QTest::mousePress(view, Qt::LeftButton, {}, cell(log, 1, 40));
    QTest::mouseMove(view, cell(log, 0, 13));
    QTest::mouseRelease(view, Qt::LeftButton, {}, cell(log, 0, 13));
    EXPECT_EQ(log.selectedText(), QStringLiteral("B.03\r\nOK"));
    // Shift+click moves the free end; the end where the drag began stays.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, cell(log, 0, 9));
    EXPECT_EQ(log.selectedText(), QStringLiteral("REV B.03\r\nOK"));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, cell(log, 7, 0));
    EXPECT_EQ(log.selectedText(), QStringLiteral("\r\nNEXT"));
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);

    // A click without a drag selects nothing, and Ctrl+C then leaves the
    // clipboard alone.
    QTest::mouseClick(view, Qt::LeftButton, {}, cell(log, 0, 3));
    EXPECT_FALSE(log.hasSelection());
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("\r\nNEXT"));

    QTest::keyClick(&log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("FIRMWARE REV B.03\r\nOK\r\nNEXT"));
}

// The context menu offers Copy, usable only with a selection.
TEST(TextLog, ContextMenuCopies)
{
    ShownLog s;
    platform::TextLog &log = s.log;
    const auto copyAction = [](QMenu &menu) -> QAction * {
        for (QAction *a : menu.actions())
            if (a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Copy")))
                return a;
        return nullptr;
    };
    {
        const std::unique_ptr<QMenu> menu(log.createStandardContextMenu());
        QAction *copy = copyAction(*menu);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->isEnabled());
    }
    QTest::mousePress(log.viewport(), Qt::LeftButton, {}, cell(log, 1, 0));
    QTest::mouseMove(log.viewport(), cell(log, 1, 2));
    QTest::mouseRelease(log.viewport(), Qt::LeftButton, {}, cell(log, 1, 2));
    const std::unique_ptr<QMenu> menu(log.createStandardContextMenu());
    QAction *copy = copyAction(*menu);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(clipboardText(), QStringLiteral("OK"));
}

// The selection stays on its characters while new text arrives and the
// oldest is dropped; what is dropped leaves the selection; while the mouse
// is selecting, new text does not move the view; clear() ends the selection.
TEST(TextLog, SelectionFollowsItsCharacters)
{
    platform::TextLog log;
    log.resize(300, 80);
    log.show();
    log.setMaximumLength(40);
    log.append(QStringLiteral("0123456789\r\n"));
    QTest::mousePress(log.viewport(), Qt::LeftButton, {}, cell(log, 0, 2));
    QTest::mouseMove(log.viewport(), cell(log, 0, 6));
    QTest::mouseRelease(log.viewport(), Qt::LeftButton, {}, cell(log, 0, 6));
    ASSERT_EQ(log.selectedText(), QStringLiteral("2345"));

    log.append(QString(28, QLatin1Char('x')));
    EXPECT_EQ(log.selectedText(), QStringLiteral("2345"));
    log.append(QStringLiteral("abcd")); // the first four characters go
    EXPECT_EQ(log.text().left(4), QStringLiteral("4567"));
    EXPECT_EQ(log.selectedText(), QStringLiteral("45"));
    log.append(QStringLiteral("efgh"));
    EXPECT_FALSE(log.hasSelection());

    log.setMaximumLength(20000);
    log.clear();
    for (int i = 0; i < 30; ++i)
        log.append(QStringLiteral("line %1\r\n").arg(i));
    QScrollBar *bar = log.verticalScrollBar();
    bar->setValue(0);
    QTest::mousePress(log.viewport(), Qt::LeftButton, {}, cell(log, 0, 0));
    log.append(QStringLiteral("line 30\r\n"));
    EXPECT_EQ(bar->value(), 0);
    QTest::mouseMove(log.viewport(), cell(log, 1, 0));
    QTest::mouseRelease(log.viewport(), Qt::LeftButton, {}, cell(log, 1, 0));
    EXPECT_EQ(log.selectedText(), QStringLiteral("line 0\r\n"));
    log.append(QStringLiteral("line 31\r\n"));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(log.selectedText(), QStringLiteral("line 0\r\n"));

    log.clear();
    EXPECT_FALSE(log.hasSelection());
}
