#include "support/QtMessageFilter.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

QStringList recorded;

void record(QtMsgType, const QMessageLogContext &, const QString &message) { recorded << message; }

// What a shown, resized and raised window makes the offscreen platform say.
QStringList notesOfAWindow()
{
    recorded.clear();
    QWidget w;
    w.show();
    w.setMinimumSize(120, 80);
    w.raise();
    return recorded;
}

// The offscreen platform's two notes on a window are dropped; every other
// message, even one that starts the same way, still reaches the handler the
// filter replaced.
TEST(QtMessageFilter, DropsOnlyTheOffscreenPluginsTwoNotes)
{
    const QtMessageHandler outer = qInstallMessageHandler(record);
    const QStringList unfiltered = notesOfAWindow();
    QStringList filtered;
    {
        QtMessageFilter filter;
        notesOfAWindow();
        qWarning("This plugin does not support grabbing the keyboard");
        qWarning("This plugin does not support raise() here");
        qDebug("This plugin does not support propagateSizeHints()");
        qWarning("A real warning");
        filtered = recorded;
    }
    qWarning("This plugin does not support raise()"); // the filter has ended
    qInstallMessageHandler(outer);

    EXPECT_TRUE(unfiltered.contains(QStringLiteral("This plugin does not support raise()"))) << unfiltered.join('\n').toStdString();
    EXPECT_TRUE(unfiltered.contains(QStringLiteral("This plugin does not support propagateSizeHints()")));
    EXPECT_EQ(filtered, (QStringList{"This plugin does not support grabbing the keyboard", "This plugin does not support raise() here",
                                     "This plugin does not support propagateSizeHints()", "A real warning"}));
    EXPECT_EQ(recorded.last(), QStringLiteral("This plugin does not support raise()"));
}

// A filter made within another (every test runs within the test program's
// own) passes each other message on once, to the handler before both.
TEST(QtMessageFilter, NestsWithinAnother)
{
    const QtMessageHandler outer = qInstallMessageHandler(record);
    recorded.clear();
    {
        const QtMessageFilter first;
        {
            const QtMessageFilter second;
            qWarning("This plugin does not support raise()");
            qWarning("Within both");
        }
        qWarning("Within the first");
    }
    qInstallMessageHandler(outer);
    EXPECT_EQ(recorded, (QStringList{"Within both", "Within the first"}));
}

} // namespace
