// The main window's debug trace switch against a simulated DF processor: the
// trace file of a run, and the switch when the file cannot be kept.
#include "MainWindowFixture.h"

#include "settings/DebugTrace.h"
#include "settings/Utilities.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

class DebugSwitchTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        clock.setTime(QDateTime(QDate(2026, 5, 14), QTime(14, 32, 9)));
    }
    static QString traceName() { return QStringLiteral("Debug VYR 14 May 14_32_09.txt"); }
};

// One bearing line, one command with its status read-back, and one status
// code, as the file holds them.
TEST_F(DebugSwitchTest, TraceOfARunAgainstTheSimulator)
{
    frmZelvane &w = start();
    sim.setStreaming(false); // only the lines this test asks for
    sim.clearCommands();
    clock.setTime(QDateTime(QDate(2026, 5, 14), QTime(14, 32, 9)));

    w.Command2->click();
    EXPECT_EQ(w.Command2->text(), QStringLiteral("Debuging..."));
    ASSERT_TRUE(QFile::exists(path(traceName())));

    const QString bearing = sim.bearingLine();
    sim.emitBearingLines(1);
    ASSERT_TRUE(pumpUntil([&] { return readFile(traceName()).contains(bearing.toLatin1()); }));

    w.optTrackHold.value(1)->setChecked(true); // THLD=01, its OK, then STATUS and START
    ASSERT_TRUE(pumpUntil([&] { return !w.m_blnCommandInProgress && count(QStringLiteral("START")) == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return readFile(traceName()).count("\r\n") == 4; }));
    const QString status = sim.statusLine();

    Utilities::ShowStatusMsg(16);
    w.Command2->click();
    EXPECT_EQ(w.Command2->text(), QStringLiteral("Debug Off"));
    Utilities::ShowStatusMsg(11); // after the switch-off: not in the file

    const QByteArray expected = "VYR_RX-14:32:09:" + bearing.toLatin1() + "\r\n"
                                "VYR_RX-14:32:09:OK\r\n"
                                "VYR_RX-14:32:09:" + status.toLatin1() + "\r\n"
                                "VYR_RX-14:32:09:" + bearing.toLatin1() + "\r\n"
                                "05/14/2026 14:32:09----ERROR----,16,14:32:09> Error - cannot find receiver.\r\n";
    EXPECT_EQ(readFile(traceName()), expected);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

TEST_F(DebugSwitchTest, AFileThatCannotBeMadeIsReportedAndTheSwitchStaysOff)
{
    frmZelvane &w = makeWindow();
    ASSERT_TRUE(QDir(dir.path()).mkdir(traceName()));
    w.Command2->click();
    EXPECT_EQ(w.Command2->text(), QStringLiteral("Debug Off"));
    EXPECT_FALSE(TraceOn());
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.startsWith(QStringLiteral("Could not create the debug trace file.\r\n\r\n") + path(traceName())))
        << boxes.calls[0].prompt.toStdString();
    EXPECT_EQ(boxes.calls[0].flags, platform::vbExclamation);

    // The next click tries again.
    QDir(dir.path()).rmdir(traceName());
    w.Command2->click();
    EXPECT_EQ(w.Command2->text(), QStringLiteral("Debuging..."));
    EXPECT_TRUE(TraceOn());
}

TEST_F(DebugSwitchTest, AFailedWriteTurnsTheSwitchOffWithOneReport)
{
    frmZelvane &w = makeWindow();
    w.Command2->click();
    ASSERT_EQ(w.Command2->text(), QStringLiteral("Debuging..."));
    {
        const FileSizeLimit noRoomLeft(0);
        ASSERT_TRUE(noRoomLeft.isSet());
        Utilities::ShowStatusMsg(16);
        Utilities::ShowStatusMsg(11);
    }
    ASSERT_TRUE(pumpUntil([&] { return w.Command2->text() == QLatin1String("Debug Off"); }));
    EXPECT_FALSE(TraceOn());
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.startsWith(QStringLiteral("Could not write to the debug trace file.\r\n\r\n")));
    EXPECT_TRUE(boxes.calls[0].prompt.endsWith(QStringLiteral("\r\n\r\nThe trace is switched off.")));
}

} // namespace
