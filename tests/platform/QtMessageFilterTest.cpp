#include "support/QtMessageFilter.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QStringList recorded;

void record(QtMsgType, const QMessageLogContext &, const QString &message) { recorded << message; }

// What a shown, resized and raised window, and a list opened on it, make the
// offscreen platform say.
QStringList notesOfAWindow()
{
    recorded.clear();
    QWidget w;
    auto *list = new QComboBox(&w);
    list->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    w.show();
    w.setMinimumSize(120, 80);
    w.raise();
    list->showPopup();
    list->hidePopup();
    return recorded;
}

// The offscreen platform's three notes are dropped; every other message,
// even one that starts the same way, still reaches the handler the filter
// replaced.
TEST(QtMessageFilter, DropsOnlyTheOffscreenPluginsNotes)
{
    const QtMessageHandler outer = qInstallMessageHandler(record);
    const QStringList unfiltered = notesOfAWindow();
    QStringList filtered;
    {
        QtMessageFilter filter;
        notesOfAWindow();
        qWarning("This plugin does not support grabbing the keyboard here");
        qWarning("This plugin does not support grabbing the mouse");
        qWarning("This plugin does not support raise() here");
        qDebug("This plugin does not support propagateSizeHints()");
        qWarning("A real warning");
        filtered = recorded;
    }
    qWarning("This plugin does not support raise()"); // the filter has ended
    qInstallMessageHandler(outer);

    for (const char *note : {"This plugin does not support raise()", "This plugin does not support propagateSizeHints()",
                             "This plugin does not support grabbing the keyboard"})
        EXPECT_TRUE(unfiltered.contains(QLatin1String(note))) << note << " in\n" << unfiltered.join('\n').toStdString();
    EXPECT_EQ(filtered, (QStringList{"This plugin does not support grabbing the keyboard here",
                                     "This plugin does not support grabbing the mouse", "This plugin does not support raise() here",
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
