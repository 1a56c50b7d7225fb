/*
 * Tests the status line that the main and ATC windows share, driving it through
 * Utilities::ShowStatusMsg, SetStatusText and DrawRXStatusLight. SetUp pins the test clock, so
 * timed messages carry the exact prefix "09:05:07> ". It also registers a label and a light for
 * each window, gives the main window a 30-second clear timer, and routes trace lines into a list.
 * A parameterised table checks each code's text, prefix, colour and light; named tests cover codes
 * with side effects, demo and AppMode behaviour, windows that arrive late or are destroyed, and
 * Reset. StatusLine state is global, so counts such as TimeoutRestarts include every call made
 * earlier in the same test.
 */
#include "platform/StatusLight.h"
#include "settings/Globals.h"
#include "settings/StatusLine.h"
#include "settings/Utilities.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QTimer>
#include <memory>

namespace {

// Sentinel for CodeCase::color: the row expects the colour left by the preceding code-13 message,
// which is red.
constexpr qint32 Kept = -1;

// One row of the code table: the code, the caption shown, whether it gets the time prefix, the
// expected colour, and whether the status light ends up drawn red.
struct CodeCase {
    int code;
    const char *text;
    bool timed;
    qint32 color; // Kept: the colour the line had before
    bool redLight;
    // Makes gtest name a failing row by its code instead of dumping the struct's bytes.
    friend std::ostream &operator<<(std::ostream &o, const CodeCase &c) { return o << "code " << c.code; }
};

// Two windows' worth of status line: labels, lights and the clear timer.
class StatusLineTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        clock.setTime(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
        mainLabel = std::make_unique<QLabel>();
        atcLabel = std::make_unique<QLabel>();
        mainLight = std::make_unique<platform::StatusLight>();
        atcLight = std::make_unique<platform::StatusLight>();
        // Only the main window receives the clear timer; the ATC window is installed without one,
        // yet both labels are expected to follow every message.
        timeout.setInterval(30000);
        StatusLine::InstallMainWindow(mainLabel.get(), mainLight.get(), &timeout);
        StatusLine::InstallATCWindow(atcLabel.get(), atcLight.get());
        // Collects every trace line the status code writes, so tests compare exact records;
        // passing nullptr later stops collection.
        SetTraceSink([this](const QString &line) { trace << line; });
    }

    // Packs the label's text colour as red | green<<8 | blue<<16 so it compares directly with
    // StatusLine colour values; for example, pure blue (0,0,255) gives 255<<16 = 16711680.
    static qint32 labelColor(const QLabel &l)
    {
        const QColor c = l.palette().color(QPalette::WindowText);
        return c.red() | (c.green() << 8) | (c.blue() << 16);
    }

    // Checks the stored text and colour and that both window labels mirror them, so a message that
    // reaches only one window fails.
    void expectLine(const QString &text, qint32 color)
    {
        EXPECT_EQ(StatusLine::Text(), text);
        EXPECT_EQ(mainLabel->text(), text);
        EXPECT_EQ(atcLabel->text(), text);
        EXPECT_EQ(StatusLine::ForeColor(), color);
        EXPECT_EQ(labelColor(*mainLabel), color);
        EXPECT_EQ(labelColor(*atcLabel), color);
    }

    std::unique_ptr<QLabel> mainLabel, atcLabel;
    std::unique_ptr<platform::StatusLight> mainLight, atcLight;
    QTimer timeout;
    QStringList trace;
};

class StatusCodeTable : public StatusLineTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(StatusCodeTable, ShowsTextPrefixColourAndLight)
{
    const CodeCase &c = GetParam();
    // A red line beforehand shows whether the colour is set or kept.
    Utilities::ShowStatusMsg(13);
    // An ASSERT stops the row here, because every Kept expectation depends on this red.
    ASSERT_EQ(StatusLine::ForeColor(), StatusLine::Red);

    Utilities::ShowStatusMsg(c.code);

    const QString text = QString::fromLatin1(c.text);
    // For example, code 14 (untimed) expects exactly "Channel erased.", code 1 expects "09:05:07>
    // COM port error.", and a Kept row expects red.
    expectLine(c.timed ? QStringLiteral("09:05:07> ") + text : text, c.color == Kept ? StatusLine::Red : c.color);
    EXPECT_EQ(StatusLine::LightDrawn(), c.redLight);
    EXPECT_EQ(mainLight->isDrawn(), c.redLight);
    EXPECT_EQ(atcLight->isDrawn(), c.redLight);
    // The fill colour is checked only when the light is drawn.
    if (c.redLight) {
        EXPECT_EQ(mainLight->fillColor(), StatusLine::LightRed);
        EXPECT_EQ(atcLight->fillColor(), StatusLine::LightRed);
    }
    EXPECT_TRUE(timeout.isActive());
    // Two restarts, one from the code-13 setup and one from the code under test, so every row
    // restarts the clear timer, unknown codes included.
    EXPECT_EQ(StatusLine::TimeoutRestarts(), 2);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// Codes 0, 25, 100 and -1 all fall to "Unknown Error." with the colour kept, while 99 shows
// "Overflow!!!". Codes 3, 6 and 18 have tests of their own below.
INSTANTIATE_TEST_SUITE_P(
    Codes, StatusCodeTable,
    ::testing::Values(
        CodeCase{1, "COM port error.", true, StatusLine::Black, true},
        CodeCase{2, "Err reading .ini file.", true, Kept, false},
        CodeCase{4, "Err corrupted data in Receiver.ini.", true, StatusLine::Black, false},
        CodeCase{5, "Err communicating with radio.", true, StatusLine::Black, true},
        CodeCase{7, "Err reading memory bank file.", true, StatusLine::Black, false},
        CodeCase{8, "Frequency entered err.", true, StatusLine::Black, false},
        CodeCase{9, "Name entered err.", true, StatusLine::Black, false},
        CodeCase{10, "Channel number err.", true, StatusLine::Black, false},
        CodeCase{11, "Radio not responding.", true, StatusLine::Black, false},
        CodeCase{12, "Err setting mem. ch. to radio.", true, StatusLine::Black, false},
        CodeCase{13, "Error - current ch. list is write protected - change selection.", true, StatusLine::Red, false},
        CodeCase{14, "Channel erased.", false, StatusLine::Black, false},
        CodeCase{15, "Channel written succesfully.", false, StatusLine::Black, false},
        CodeCase{16, "Error - cannot find receiver.", true, StatusLine::Red, true},
        CodeCase{17, "Error - Unknown Op. Mode received from radio.", true, StatusLine::Red, false},
        CodeCase{19, "Warning - frequency outside DF antenna range.", true, StatusLine::Orange, false},
        CodeCase{20, "Error - frequency outside receiver range.", true, StatusLine::Red, false},
        CodeCase{21, "Error - Multiple OpModeFiles found.", true, StatusLine::Red, false},
        CodeCase{22, "Demo Mode in progress.", false, StatusLine::Red, false},
        CodeCase{23, "VoskNet Configuration Error.", false, StatusLine::Red, false},
        CodeCase{StatusLine::PortReopened, "COM port reopened.", true, StatusLine::Black, false},
        CodeCase{99, "Overflow!!!", true, Kept, false},
        CodeCase{0, "Unknown Error.", true, Kept, false},
        CodeCase{25, "Unknown Error.", true, Kept, false},
        CodeCase{100, "Unknown Error.", true, Kept, false},
        CodeCase{-1, "Unknown Error.", true, Kept, false}));

// Code 6 leaves everything as code 16 set it: text, colour, light, timer, restart count and trace.
TEST_F(StatusLineTest, Code6ChangesNothingAtAll)
{
    Utilities::ShowStatusMsg(16);
    // Stopping the timer and saving the restart count lets the test see that code 6 neither
    // restarts the timer nor counts a restart.
    timeout.stop();
    const int restarts = StatusLine::TimeoutRestarts();
    trace.clear();
    DemoMode = true; // would otherwise turn the light green

    Utilities::ShowStatusMsg(6);

    expectLine(QStringLiteral("09:05:07> Error - cannot find receiver."), StatusLine::Red);
    EXPECT_EQ(StatusLine::LightColor(), StatusLine::LightRed);
    EXPECT_FALSE(timeout.isActive());
    EXPECT_EQ(StatusLine::TimeoutRestarts(), restarts);
    EXPECT_TRUE(trace.isEmpty());
}

// Code 3 shows a box and ends the program; the test environment turns the end into a ProgramEnded
// exception and counts it in endTrap.
TEST_F(StatusLineTest, Code3ShowsItsBoxAndEndsTheProgram)
{
    try {
        Utilities::ShowStatusMsg(3);
        // Reached only if ShowStatusMsg returned instead of ending the program.
        ADD_FAILURE() << "went on";
    } catch (const platform::ProgramEnded &e) {
        EXPECT_EQ(e.code, 1); // a failure status
    }
    EXPECT_EQ(endTrap->ends, 1);
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("Err no radio configuration in INI file"));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbOKOnly);
    // The line already shows code 3's shorter wording in black, so the text is set before the end
    // even though the timer is never restarted.
    expectLine(QStringLiteral("09:05:07> Err no radio config. in .ini file."), StatusLine::Black);
    EXPECT_EQ(StatusLine::TimeoutRestarts(), 0); // nothing after the end runs
}

// With a program-wide box installed, code 18 asks through it with exclamation flags and the title
// "Advisory Message", raises the advisory hook once, and keeps the previous line.
TEST_F(StatusLineTest, Code18AsksThroughTheProgramWideBoxAndLeavesTheLine)
{
    Utilities::ShowStatusMsg(13);
    QStringList asked;
    int advisoryRaised = 0;
    StatusLine::SetProgramMessageBox([&](const QString &prompt, int flags, const QString &title) {
        asked << prompt << QString::number(flags) << title;
        return platform::vbOK;
    });
    StatusLine::SetBWAdvisoryShownHook([&] { ++advisoryRaised; });

    Utilities::ShowStatusMsg(18);

    EXPECT_EQ(asked, (QStringList{QStringLiteral("Caution - Selected VYR IF Bandwidth is much wider than selected "
                                                 "receiver RX Mode IF Bandwidth."),
                                  QString::number(platform::vbExclamation), QStringLiteral("Advisory Message")}));
    EXPECT_EQ(advisoryRaised, 1);
    expectLine(QStringLiteral("09:05:07> Error - current ch. list is write protected - change selection."),
               StatusLine::Red);
    // Code 13 and code 18 each restart the timer, although code 18 leaves the text alone.
    EXPECT_EQ(StatusLine::TimeoutRestarts(), 2);
}

// Without SetProgramMessageBox, the box goes to the test environment's local recorder.
TEST_F(StatusLineTest, Code18WithoutANetworkLinkShowsTheBoxLocally)
{
    Utilities::ShowStatusMsg(18);
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Advisory Message"));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbExclamation);
}

// Only code 19 calls the antenna-range hold hook; the neighbouring code 20 does not.
TEST_F(StatusLineTest, Code19HoldsTheAntennaRangeCheck)
{
    int held = 0;
    StatusLine::SetAntRangeCheckHoldHook([&] { ++held; });
    Utilities::ShowStatusMsg(20);
    EXPECT_EQ(held, 0);
    Utilities::ShowStatusMsg(19);
    EXPECT_EQ(held, 1);
}

TEST_F(StatusLineTest, Code23OnANetworkStationShowsNothingButTracesAndRestarts)
{
    Utilities::ShowStatusMsg(11);
    // With AppMode set to 2, code 23 leaves the previous line, traces it under code 23 and still
    // restarts the stopped timer.
    AppMode = 2;
    trace.clear();
    timeout.stop();

    Utilities::ShowStatusMsg(23);

    expectLine(QStringLiteral("09:05:07> Radio not responding."), StatusLine::Black);
    // Record layout: date and time, "----ERROR----", the code, then the line exactly as shown,
    // ended by CR LF.
    EXPECT_EQ(trace, QStringList{QStringLiteral("03/04/2026 09:05:07----ERROR----,23,09:05:07> Radio not responding.\r\n")});
    EXPECT_TRUE(timeout.isActive());
}

// The trace takes the shown caption for a table code (14) and the description passed in for a code
// given with one (102).
TEST_F(StatusLineTest, TraceRecordsTheShownCaptionOrTheErrorDescription)
{
    Utilities::ShowStatusMsg(14);
    Utilities::ShowStatusMsg(102, QStringLiteral("Device not available"));
    EXPECT_EQ(trace, (QStringList{QStringLiteral("03/04/2026 09:05:07----ERROR----,14,Channel erased.\r\n"),
                                  QStringLiteral("03/04/2026 09:05:07----ERROR----,102,Device not available\r\n")}));
    // A null sink turns tracing off, so the next message adds no line.
    SetTraceSink(nullptr);
    Utilities::ShowStatusMsg(14);
    EXPECT_EQ(trace.size(), 2);
}

// In demo mode the light is drawn red for code 16 and then redrawn green on both windows, while
// the text and colour stay as code 16 sets them.
TEST_F(StatusLineTest, DemoModeEndsEveryMessageWithAGreenLight)
{
    DemoMode = true;
    Utilities::ShowStatusMsg(16); // draws red, then green
    EXPECT_EQ(StatusLine::LightColor(), StatusLine::LightGreen);
    EXPECT_EQ(mainLight->fillColor(), StatusLine::LightGreen);
    EXPECT_EQ(atcLight->fillColor(), StatusLine::LightGreen);
    expectLine(QStringLiteral("09:05:07> Error - cannot find receiver."), StatusLine::Red);
}

// Code 11 does not touch the light, so the yellow drawn beforehand stays on both windows.
TEST_F(StatusLineTest, Code11LeavesTheLightAsItWas)
{
    Utilities::DrawRXStatusLight(StatusLine::LightYellow);
    Utilities::ShowStatusMsg(11);
    EXPECT_EQ(mainLight->fillColor(), StatusLine::LightYellow);
    EXPECT_EQ(atcLight->fillColor(), StatusLine::LightYellow);
}

// An empty text clears both labels, keeps code 19's orange and does not restart the stopped timer.
TEST_F(StatusLineTest, SetStatusTextWritesBothLinesAndKeepsTheColour)
{
    Utilities::ShowStatusMsg(19);
    timeout.stop();
    Utilities::SetStatusText(QString());
    expectLine(QString(), StatusLine::Orange);
    EXPECT_FALSE(timeout.isActive());
}

TEST_F(StatusLineTest, AWindowCreatedLaterShowsTheCurrentLineAndAGoneWindowIsSkipped)
{
    Utilities::ShowStatusMsg(13);
    Utilities::DrawRXStatusLight(StatusLine::LightGreen);
    QLabel late;
    platform::StatusLight lateLight;
    // Installing a window after messages copies the current text, colour and light into it.
    StatusLine::InstallATCWindow(&late, &lateLight);
    EXPECT_EQ(late.text(), StatusLine::Text());
    EXPECT_EQ(labelColor(late), StatusLine::Red);
    EXPECT_EQ(lateLight.fillColor(), StatusLine::LightGreen);

    // Destroying the main label and light must not break later messages: the remaining window
    // still receives text and light.
    mainLabel.reset();
    mainLight.reset();
    Utilities::ShowStatusMsg(14);
    Utilities::DrawRXStatusLight(StatusLine::LightRed);
    EXPECT_EQ(late.text(), QStringLiteral("Channel erased."));
    EXPECT_EQ(lateLight.fillColor(), StatusLine::LightRed);
}

// Reset restores InitialText, black and an undrawn light, and also drops the registered windows,
// so the main label still shows code 16's line after code 14.
TEST_F(StatusLineTest, ResetReturnsToTheDesignState)
{
    Utilities::ShowStatusMsg(16);
    StatusLine::Reset();
    EXPECT_EQ(StatusLine::Text(), StatusLine::InitialText);
    EXPECT_EQ(StatusLine::ForeColor(), StatusLine::Black);
    EXPECT_FALSE(StatusLine::LightDrawn());
    Utilities::ShowStatusMsg(14); // no window registered any more
    EXPECT_EQ(mainLabel->text(), QStringLiteral("09:05:07> Error - cannot find receiver."));
}

} // namespace
