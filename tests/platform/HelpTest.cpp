// The help file is handed to a viewer; without the file or any viewer the
// operator is told so.
#include "platform/Help.h"
#include "platform/ProcessLauncher.h"
#include "support/TestEnv.h"

#include <QStandardPaths>

class HelpTest : public TestEnv {};

TEST_F(HelpTest, MissingFileIsSaid)
{
    platform::RecordingProcessLauncher launcher;
    platform::setProcessLauncher(&launcher);
    platform::ShowHelp(0);
    platform::setProcessLauncher(nullptr);
    EXPECT_TRUE(launcher.started.isEmpty());
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.contains(QStringLiteral("Zelvane.chm"))) << boxes.calls[0].prompt.toStdString();
    EXPECT_EQ(boxes.calls[0].flags, platform::vbExclamation);
}

TEST_F(HelpTest, FileGoesToTheFirstViewerThatStarts)
{
    writeFile(QStringLiteral("Zelvane.chm"), "ITSF");
    platform::RecordingProcessLauncher launcher;
    launcher.result = false; // no viewer starts
    platform::setProcessLauncher(&launcher);
    platform::ShowHelp(0);
    platform::setProcessLauncher(nullptr);
    // Every viewer on the PATH was tried in turn, then the operator told.
    for (const QString &s : launcher.started)
        EXPECT_TRUE(s.endsWith(QStringLiteral(" ") + path(QStringLiteral("Zelvane.chm")))) << s.toStdString();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.startsWith(QStringLiteral("No program to show the help file")));

    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return;
    launcher.result = true;
    launcher.started.clear();
    boxes.calls.clear();
    platform::setProcessLauncher(&launcher);
    platform::ShowHelp(0);
    platform::setProcessLauncher(nullptr);
    EXPECT_EQ(launcher.started.size(), 1);
    EXPECT_TRUE(boxes.calls.isEmpty());
}
