/*
 * Tests the prompt shown when no device answers, driven through the globals AppMode, DemoMode and
 * the station name and ID. Each test sets those globals before building the dialog and calls
 * Prepare before checking its title, buttons and timer. The tests cover the network station's
 * self-retrying countdown, the normal prompt with its Exit button, DEMO MODE resizing the main
 * window from stored settings, the hidden double-click, Enter as Retry and the modal
 * QueryDemoMode.
 */
#include "ui/main/EnableDemoMode.h"

#include "platform/WorkArea.h"
#include "settings/Globals.h"
#include "support/EventPump.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// No members of its own; every test runs inside TestEnv's set-up and tear-down.
class DemoPrompt : public TestEnv {};

TEST_F(DemoPrompt, NetworkStationRetriesByItselfAfterFifteenSeconds)
{
    // With AppMode 2, Prepare hides Exit and starts the countdown, and the title pads the station
    // ID to three digits (7 becomes 007).
    AppMode = 2;
    MyStationName = QStringLiteral("North");
    MyStationID = 7;
    DemoMode = true;
    EnableDemoMode dlg(nullptr);
    dlg.Prepare();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("REZurodedu - Site: North (007)"));
    EXPECT_TRUE(dlg.ExitProg->isHidden());
    EXPECT_TRUE(dlg.Timer_REZurodedu->isActive());

    // Each tick counts down from 15: the first shows 14, and the fifteenth reaches 00, accepts as
    // Retry would, clears DemoMode and stops the timer.
    dlg.Timer_REZurodedu_Timer();
    EXPECT_EQ(dlg.OkContinue->text(), QStringLiteral("Retry - 14"));
    // Thirteen more ticks (i from 2 to 14) make fourteen in all, so the label reads 01 while the
    // dialog is still unanswered.
    for (int i = 2; i < 15; ++i)
        dlg.Timer_REZurodedu_Timer();
    EXPECT_EQ(dlg.OkContinue->text(), QStringLiteral("Retry - 01"));
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    dlg.Timer_REZurodedu_Timer();
    EXPECT_EQ(dlg.OkContinue->text(), QStringLiteral("Retry - 00"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(DemoMode);
    EXPECT_FALSE(dlg.Timer_REZurodedu->isActive());
}

TEST_F(DemoPrompt, NormalModeShowsExitAndNoCountdown)
{
    EnableDemoMode dlg(nullptr);
    dlg.Prepare();
    EXPECT_FALSE(dlg.ExitProg->isHidden());
    EXPECT_FALSE(dlg.Timer_REZurodedu->isActive());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tarvix2b"));
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("COMMUNICATION ERROR"));
    // The two sentences are joined by 141 spaces, exactly as the label holds them.
    EXPECT_EQ(dlg.Label2->text(),
              QStringLiteral("Unable to establish communications with VYR-7000B / VYR-7070B. Please check cables, connections, and "
                             "selected COM port.")
                  + QString(141, QLatin1Char(' '))
                  + QStringLiteral("If there is no VYR unit attached to the computer, please select DEMO MODE."));
    EXPECT_EQ(dlg.ExitProg->text(), QStringLiteral("Exit"));
    EXPECT_EQ(dlg.OkContinue->text(), QStringLiteral("Retry"));
    EXPECT_EQ(dlg.OkDemo->text(), QStringLiteral("DEMO MODE"));
    // Under TestEnv, ending the program surfaces as a ProgramEnded exception.
    EXPECT_THROW(dlg.ExitProg_Click(), platform::ProgramEnded);
}

// DEMO MODE turns demo on and gives the main window the stored width
// (twips), when there is one, never wider than the work area.
TEST_F(DemoPrompt, DemoModeTakesTheStoredWidth)
{
    const int area = platform::workArea().width();
    const struct {
        QByteArray settings;
        int width;
    } cases[] = {
        {"MainWidthRadio=9000\r\n", 600},
        {"MainWidthVYR=9000\r\n", 400}, // no "MainWidthRadio": unchanged
        {"MainWidthRadio=3000000\r\n", area},
        {"MainWidthRadio=2147483647\r\n", area},
        {"MainWidthRadio=1e30\r\n", area},
    };
    // 9000 twips at 15 twips a pixel give 600; the huge and overflowing values are all held to the
    // work-area width.
    for (const auto &c : cases) {
        writeFile(QStringLiteral("Tarvix2.ini"), c.settings);
        // The backup file gets the same content, so the result does not depend on which file is
        // read.
        writeFile(QStringLiteral("Tarvix2.bak"), c.settings);
        DemoMode = false;
        QWidget main;
        // The 400-pixel start shows whether a width was applied at all.
        main.resize(400, 300);
        EnableDemoMode dlg(&main);
        dlg.OkDemo_Click();
        EXPECT_TRUE(DemoMode);
        EXPECT_EQ(main.width(), c.width) << c.settings.constData();
    }
}

// The hidden double-click goes on without a device and without simulation.
TEST_F(DemoPrompt, DoubleClickGoesOnWithoutADevice)
{
    DemoMode = true;
    EnableDemoMode dlg(nullptr);
    dlg.Picture1_DblClick();
    EXPECT_FALSE(DemoMode);
    EXPECT_EQ(MainState().m_lngVYR_Revision, 0x5A0000);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// An operator who answers the prompt with Enter retries; the station does
// not end. So also where the prompt has no Exit button.
TEST_F(DemoPrompt, EnterRetries)
{
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        AppMode = mode;
        DemoMode = true;
        EnableDemoMode dlg(nullptr);
        dlg.Prepare();
        dlg.show();
        dlg.activateWindow();
        // The focus and default-button checks only hold once the dialog is the active window.
        pumpUntil([&] { return dlg.isActiveWindow(); });
        EXPECT_TRUE(dlg.OkContinue->isDefault());
        EXPECT_FALSE(dlg.ExitProg->isDefault());
        ASSERT_EQ(dlg.focusWidget(), dlg.OkContinue);
        EXPECT_NO_THROW(QTest::keyClick(dlg.focusWidget(), Qt::Key_Return));
        // endTrap counts program ends, so zero means Return did not exit.
        EXPECT_EQ(endTrap->ends, 0);
        EXPECT_FALSE(DemoMode);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
}

TEST_F(DemoPrompt, ModalPromptReturnsOnRetry)
{
    DemoMode = true;
    // The zero-delay shot runs inside QueryDemoMode's modal loop, finds the dialog and clicks
    // Retry; without it the call would block.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<EnableDemoMode *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->OkContinue->click();
    });
    EnableDemoMode::QueryDemoMode(nullptr);
    EXPECT_FALSE(DemoMode);
}

} // namespace
