// The main window's menu bar: every entry's caption, and what the entries
// the window handles itself do.
#include "MainWindowFixture.h"

#include "net/frmStreamEncoder.h"
#include "platform/Help.h"
#include "support/FakeAudioSystem.h"
#include "support/Screenshots.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmAboutHardware.h"
#include "ui/main/frmSplash.h"

#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

class MenusTest : public MainWindowFixture {};

TEST_F(MenusTest, CaptionsAsDesigned)
{
    // makeWindow only builds the window: it is neither loaded nor shown, which is enough to read
    // the menus, and the fixture's test-driven timers are already cut off.
    frmZelvane &w = makeWindow();
    // Separators are listed as empty strings, because the loop below turns a separator action into
    // an empty QString.
    const QList<QPair<QMenu *, QStringList>> menus = {
        {w.mnuFile, {"E&xit"}},
        {w.mnuConfig,
            {"Serial Ports...", "External Sensors...", "Streaming Monitor...", "Signal Interface...", "Display Options...", "",
                "Operating Modes...", "DF Antenna Data...", "Chat Mode", "", "Tarvix2 'ATC Mode'"}},
        {w.mnuHelp, {"Tarvix2 Help...", "", "About Tarvix2", "About Hardware"}},
    };
    QStringList titles;
    // The bar's top-level actions carry the menu titles, with the ampersand that marks each access
    // key.
    for (QAction *a : w.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Configure", "&Help"}));

    // One picture of the three menus side by side.
    QList<QImage> shots;
    for (const auto &[menu, captions] : menus) {
        QStringList shown;
        for (QAction *a : menu->actions())
            shown << (a->isSeparator() ? QString() : a->text());
        EXPECT_EQ(shown, captions) << menu->title().toStdString();
        // The menus are never popped up, so they are polished and sized before grab(), so that
        // each image has the menu's styled, laid-out size.
        menu->ensurePolished();
        menu->adjustSize();
        shots << menu->grab().toImage();
    }
    int width = 0, height = 0;
    // Each image takes its width plus an 8-pixel gap, and the height is the tallest image's: menus
    // 100, 180 and 140 wide give 444.
    for (const QImage &i : shots)
        width += i.width() + 8, height = qMax(height, i.height());
    QImage all(width, height, QImage::Format_ARGB32);
    // The white fill gives the gaps and any shorter menu a defined background.
    all.fill(Qt::white);
    QPainter p(&all);
    int x = 0;
    for (const QImage &i : shots) {
        p.drawImage(x, 0, i);
        x += i.width() + 8;
    }
    // Painting ends before the save, so the file holds the finished picture.
    p.end();
    EXPECT_TRUE(all.save(screenshotPath(QStringLiteral("menus.png"))));
}

TEST_F(MenusTest, EntriesTheWindowHandles)
{
    // Help requests go to a recording service for this scope, so the Help entry opens no viewer
    // and its file and context can be checked.
    platform::RecordingHelp help;
    platform::ScopedHelpService scopedHelp(&help);
    frmZelvane &w = start();

    w.mnuHelpHelp->trigger();
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].file, QStringLiteral("Zelvane.chm"));
    EXPECT_EQ(help.calls[0].context, 0);

    bool aboutShown = false;
    // trigger() does not return while the About box is up, so the check runs from a zero-delay
    // timer inside that wait; clicking OK ends it.
    QTimer::singleShot(0, [&] {
        aboutShown = frmSplash::instance().isVisible() && frmSplash::instance().isModal();
        frmSplash::instance().cmdOK->click();
    });
    w.mnuHelpAbout->trigger();
    EXPECT_TRUE(aboutShown);

    w.mnuHelpHardware->trigger();
    EXPECT_TRUE(frmAboutHardware::isLoaded() && frmAboutHardware::instance().isVisible());
    frmAboutHardware::instance().hide();

    // ATC mode swaps windows: the ATC window shows and the main window hides.
    w.mnuATC_Mode->trigger();
    EXPECT_TRUE(w.atc()->isVisible());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MenusTest, NetworkStationKeepsRunningOnExitAndOffersNoAtcDisplay)
{
    // With "-i 2", Exit neither calls the program-end hook nor sets IsClosing; it moves the window
    // past the work area's right edge.
    frmZelvane &w = start(QStringLiteral("-i 2"));
    w.mnuFileExit->trigger();
    EXPECT_EQ(programEnds, 0);
    EXPECT_FALSE(IsClosing);
    EXPECT_GE(w.x(), QGuiApplication::primaryScreen()->availableGeometry().right()) << "parked";
    w.mnuATC_Mode_Click(); // disabled in the menu, and refused when called
    EXPECT_FALSE(w.atc()->isVisible());
}

TEST_F(MenusTest, StreamingMonitorOnlyOnANetworkStation)
{
    frmZelvane &w = start();
    w.mnuStreamingMonitor->trigger();
    // Outside a network station the entry loads no stream encoder and stays unchecked.
    EXPECT_EQ(frmStreamEncoder::Loaded(), nullptr);
    EXPECT_FALSE(w.mnuStreamingMonitor->isChecked());
}

// A network station's Streaming Monitor shows and hides the stream window
// and ticks with it, also when the window's close box or the parking of the
// main window hides it; the shutdown ends the stream with its window.
TEST_F(MenusTest, StreamingMonitorOfANetworkStation)
{
    // The fake audio system lives for the whole test, through the encoder's loading and the
    // shutdown.
    FakeAudioSystem audio;
    frmZelvane &w = start(QStringLiteral("-i 2"));
    const auto monitorShown = [&] { return frmStreamEncoder::Loaded() && frmStreamEncoder::Loaded()->isVisible(); };
    w.mnuStreamingMonitor->trigger();
    ASSERT_TRUE(monitorShown());
    EXPECT_TRUE(w.mnuStreamingMonitor->isChecked());
    EXPECT_EQ(frmStreamEncoder::Loaded()->windowTitle(), "VoskNET - Stream Encoder");
    w.mnuStreamingMonitor->trigger();
    EXPECT_FALSE(monitorShown());
    EXPECT_FALSE(w.mnuStreamingMonitor->isChecked());

    w.mnuStreamingMonitor->trigger();
    // The close box only hides the encoder, and the menu tick follows it.
    frmStreamEncoder::Loaded()->close();
    EXPECT_FALSE(monitorShown());
    EXPECT_FALSE(w.mnuStreamingMonitor->isChecked());
    EXPECT_NE(frmStreamEncoder::Loaded(), nullptr) << "closing only hides it";

    w.mnuStreamingMonitor->trigger();
    // Exit parks the main window, which also hides the monitor and clears the tick.
    w.mnuFileExit->trigger();
    EXPECT_FALSE(monitorShown());
    EXPECT_FALSE(w.mnuStreamingMonitor->isChecked());

    // The shutdown unloads the encoder.
    w.Form_Unload();
    EXPECT_EQ(frmStreamEncoder::Loaded(), nullptr);
}

TEST_F(MenusTest, ReceiverModeListTakingTheFocusMarksTheReceiverSide)
{
    frmZelvane &w = start();
    // "0" marks the DF side; focus on the receiver list should set it to "1".
    w.RadioOpModeChg->setText(QStringLiteral("0"));
    w.RadioOpMode->setFocus();
    QCoreApplication::processEvents();
    // Some platforms never grant focus here, so the test is skipped rather than failed.
    if (!w.RadioOpMode->hasFocus())
        GTEST_SKIP() << "this platform gives no focus";
    EXPECT_EQ(w.RadioOpModeChg->text(), QStringLiteral("1"));
}
