// The three window arrangements, the ATC window's QDR/QDM presentation and
// its way back to the main window, and the search for the master's window.
#include "MainWindowFixture.h"

#include "platform/AngularGauge.h"
#include "platform/InputBox.h"
#include "platform/StatusLight.h"
#include "platform/WindowSearch.h"
#include "support/Screenshots.h"
#include "support/VirtualDisplay.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QThread>

class ApplicationModeTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ApplicationMode::Reset();
        platform::setInputBoxService(&inputs);
    }
    void TearDown() override
    {
        platform::setInputBoxService(nullptr);
        ApplicationMode::Reset();
        MainWindowFixture::TearDown();
    }
    platform::RecordingInputBoxes inputs;
};

TEST(ATCBearing, QdrAndQdmTexts)
{
    const struct {
        float bearing;
        bool qdm;
        const char *text;
    } cases[] = {
        {10.0f, true, "190.0"}, {200.0f, true, "20.0"}, {360.0f, true, "180.0"}, {180.0f, true, "0.0"},
        {0.0f, true, "180.0"}, {360.0f, false, "0.0"}, {359.96f, false, "360.0"}, {180.0f, false, "180.0"},
        {0.04f, false, "0.0"}, {45.25f, false, "45.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplicationMode::ATCBearingText(c.bearing, c.qdm), QLatin1String(c.text)) << c.bearing << (c.qdm ? " QDM" : " QDR");
}

TEST_F(ApplicationModeTest, ModesArrangeTheWindows)
{
    frmZelvane &w = start();
    frmATC_Zelvane &atc = *w.atc();

    ApplicationMode::SetApplicationMode(1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(atc.isVisible());
    EXPECT_FALSE(w.mnuConfigSensors->isVisible());
    EXPECT_FALSE(w.mnuStreamingMonitor->isVisible());
    EXPECT_TRUE(atc.grab().save(screenshotPath(QStringLiteral("mode1_atc.png"))));

    ApplicationMode::SetApplicationMode(7); // no such mode: nothing changes
    EXPECT_TRUE(atc.isVisible());

    ApplicationMode::SetApplicationMode(0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(atc.isVisible());
    EXPECT_TRUE(w.FrameMemChControls->isVisibleTo(&w));
    EXPECT_TRUE(w.grab().save(screenshotPath(QStringLiteral("mode0_main.png"))));
}

TEST_F(ApplicationModeTest, NetworkStationLayout)
{
    frmZelvane &w = start(QStringLiteral("-i 3"));
    EXPECT_EQ(AppMode, 2);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(w.x(), area.left() + area.width()) << "parked beyond the work area";
    EXPECT_FALSE(w.atc()->isVisible());
    EXPECT_FALSE(w.mnuATC_Mode->isEnabled());
    EXPECT_TRUE(w.mnuConfigSensors->isVisible());
    EXPECT_TRUE(w.mnuStreamingMonitor->isVisible());
    EXPECT_FALSE(w.FrameMemChControls->isVisibleTo(&w));
    EXPECT_FALSE(w.MemBankFrame->isVisibleTo(&w));
    for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(w.Pic_LockFrame.value(i)->isVisibleTo(&w)) << i;
    EXPECT_EQ(w.fraAntType->height(), qMax(62, w.fraAntType->minimumSizeHint().height()));

    // Moved beyond the window's own area, and kept there by the layouts.
    w.resize(w.width() + 10, w.height());
    settle();
    const QList<QWidget *> moved = {w.Label6, w.ChFrame, w.VFOSelectFrame, w.fraBandwidth, w.fraTrackHold,
        w.cmdDFMode, w.cmdSpeed, w.cmdFreeze};
    for (QWidget *c : moved) {
        EXPECT_TRUE(c->isVisibleTo(&w) || c == w.cmdSpeed) << c->objectName().toStdString();
        EXPECT_GE(c->x(), w.width() - 10) << c->objectName().toStdString();
    }
    w.move(0, 0); // on screen for the picture
    EXPECT_TRUE(w.grab().save(screenshotPath(QStringLiteral("mode2_station.png"))));
}

// The ATC window offers only what acts in it: of the Configure menu the way
// back to the main window, and no Freeze button.
TEST_F(ApplicationModeTest, AtcWindowOffersOnlyWhatActs)
{
    frmZelvane &w = start();
    frmATC_Zelvane &atc = *w.atc();
    ApplicationMode::SetApplicationMode(1);
    const auto shown = [](const QMenu *menu) {
        QStringList texts;
        for (const QAction *a : menu->actions())
            if (a->isVisible())
                texts << a->text();
        return texts;
    };
    EXPECT_EQ(shown(atc.mnuConfig), QStringList{"Tarvix2 'ATC Mode'"});
    EXPECT_EQ(shown(atc.mnuFile), QStringList{"E&xit"});
    EXPECT_EQ(shown(atc.mnuHelp), (QStringList{"Tarvix2 Help...", "About Tarvix2", "About Hardware"}));
    EXPECT_FALSE(atc.cmdFreeze->isVisibleTo(&atc));
    EXPECT_TRUE(atc.fraTrackHold->isVisibleTo(&atc));
    // The main window keeps its own entries and button.
    EXPECT_EQ(shown(w.mnuConfig).size(), 8);
    EXPECT_TRUE(w.cmdFreeze->isVisibleTo(&w));

    // A picture of the window with its Configure menu open.
    atc.resize(atc.minimumSize().expandedTo(QSize(900, 640)));
    settle();
    atc.menuBar()->setActiveAction(atc.mnuConfig->menuAction());
    ASSERT_TRUE(pumpUntil([&] { return atc.mnuConfig->isVisible(); }));
    QImage shot = atc.grab().toImage();
    const QImage menu = atc.mnuConfig->grab().toImage();
    const QPoint at = atc.mnuConfig->pos() - atc.mapToGlobal(QPoint(0, 0));
    atc.mnuConfig->close();
    QPainter painter(&shot);
    painter.drawImage(at, menu);
    painter.end();
    EXPECT_TRUE(shot.save(screenshotPath(QStringLiteral("mode1_atc_configure_menu.png"))));
}

// Started as the ATC display, the program reads the processor's status and
// restarts its bearing output at the end of the start-up, as the main
// window's activation does in the normal mode: the ATC window shows the
// bearing, magnitude, volts and DF light at once, not at the first periodic
// status check.
TEST_F(ApplicationModeTest, AtcStartShowsTheBearingAtOnce)
{
    for (const char *file : {"Tarvix2.ini", "Tarvix2.bak"})
        writeFile(QLatin1String(file), readFile(QLatin1String(file)).replace("ATCMODE_Startup=0", "ATCMODE_Startup=1"));
    sim.setBearing(123.4, 600.0);
    sim.setSupplyVoltage(138);
    frmZelvane &w = makeWindow();
    w.Form_Load();
    ASSERT_EQ(AppMode, 1);
    frmATC_Zelvane &atc = *w.atc();
    EXPECT_TRUE(atc.isVisible());
    EXPECT_FALSE(w.isVisible());
    const QStringList c = sim.commands();
    const qsizetype status = c.lastIndexOf(QStringLiteral("STATUS"));
    ASSERT_GE(status, 0) << c.join(' ').toStdString();
    EXPECT_EQ(c.mid(status), (QStringList{"STATUS", "START"}));
    EXPECT_EQ(atc.picStatusLight->fillColor(), 0xFF00);
    EXPECT_EQ(atc.lblVoltage->text(), QStringLiteral("13.8 V"));
    sim.emitBearingLines(50); // the output now running
    // (The antenna band's offset moves it a little.)
    EXPECT_TRUE(pumpUntil([&] { return std::abs(atc.lblBearing->text().toDouble() - 123.4) < 1.0; }))
        << atc.lblBearing->text().toStdString();
    EXPECT_FALSE(atc.lblMagnitude->text().isEmpty());
}

TEST_F(ApplicationModeTest, QdmPaintsTheReadoutAndGauge)
{
    frmZelvane &w = start();
    frmATC_Zelvane &atc = *w.atc();
    ApplicationMode::ShowATCBearingText(10.0f);
    EXPECT_EQ(atc.lblBearing->text(), QStringLiteral("10.0"));

    atc.optQD.value(1)->setChecked(true);
    EXPECT_EQ(atc.lblBearing->text(), QString()); // cleared until the next bearing
    EXPECT_EQ(atc.lblBearing->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(atc.lblBearing->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(atc.anggBrgDisplay->bezelColor(), 255);
    ApplicationMode::ShowATCBearingText(10.0f);
    ApplicationMode::ShowATCBearingGauge(10.0f);
    EXPECT_EQ(atc.lblBearing->text(), QStringLiteral("190.0"));
    EXPECT_DOUBLE_EQ(atc.anggBrgDisplay->value(), 190.0);

    atc.optQD.value(0)->setChecked(true);
    EXPECT_EQ(atc.anggBrgDisplay->bezelColor(), 0);
    EXPECT_EQ(atc.lblBearing->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

TEST_F(ApplicationModeTest, UnlockPassword)
{
    frmZelvane &w = start();
    const struct {
        const char *password; // stored
        const char *answer;   // typed; "" also stands for Cancel
        bool unlocked;
        bool wrongBox;
    } cases[] = {
        {"", nullptr, true, false},    // no password: no question
        {"Tower", "TOWER", true, false}, // letter case does not matter
        {"Tower", "tower", true, false},
        {"Tower", "Towr", false, true},
        {"Tower", "", false, false},
    };
    for (const auto &c : cases) {
        ApplicationMode::SetApplicationMode(1);
        ApplicationMode::ATCMODE_Password = QString::fromLatin1(c.password);
        inputs.calls.clear();
        boxes.calls.clear();
        if (c.answer)
            inputs.answers = {QString::fromLatin1(c.answer)};
        w.atc()->mnuATC_Mode->trigger();
        EXPECT_EQ(w.isVisible(), c.unlocked) << c.password << "/" << (c.answer ? c.answer : "-");
        EXPECT_EQ(w.atc()->isVisible(), !c.unlocked);
        if (c.answer) {
            ASSERT_EQ(inputs.calls.size(), 1);
            EXPECT_EQ(inputs.calls[0].prompt, QStringLiteral("Input 'ATC Mode' Unlock Password"));
            EXPECT_EQ(inputs.calls[0].title, QStringLiteral("Entry Password"));
            EXPECT_EQ(inputs.calls[0].preset, QStringLiteral("*******"));
            EXPECT_TRUE(inputs.calls[0].masked);
        } else {
            EXPECT_TRUE(inputs.calls.isEmpty());
        }
        ASSERT_EQ(boxes.calls.size(), c.wrongBox ? 1 : 0);
        if (c.wrongBox) {
            EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("Wrong Password!!!"));
            EXPECT_EQ(boxes.calls[0].flags, 48);
        }
    }
}

TEST_F(ApplicationModeTest, AtcActionsReachTheMainWindowUnlessTheProgramMovesThem)
{
    frmZelvane &w = start();
    frmATC_Zelvane &atc = *w.atc();
    atc.SQLSlider->setValue(9);
    EXPECT_EQ(w.SQLSlider->value(), 9);
    atc.optTrackHold.value(1)->setChecked(true);
    EXPECT_TRUE(w.optTrackHold.value(1)->isChecked());

    SuppressCtlEvents = true;
    atc.VolSlider->setValue(11);
    SuppressCtlEvents = false;
    EXPECT_NE(w.VolSlider->value(), 11);
}

TEST_F(ApplicationModeTest, MissingPictureStartsNormally)
{
    for (const char *file : {"Tarvix2.ini", "Tarvix2.bak"})
        writeFile(QLatin1String(file), readFile(QLatin1String(file)).replace("ATCMODE_Picture=", "ATCMODE_Picture=pictures\\none.png"));
    frmZelvane &w = start();
    EXPECT_EQ(ApplicationMode::ATCMODE_Picture, QStringLiteral("pictures\\none.png"));
    EXPECT_TRUE(w.atc()->Picture1->pixmap().isNull());
    EXPECT_EQ(programEnds, 0);
}

// Needs an X server of its own: a virtual display, when one is installed.
TEST(WindowSearch, FindsTheMasterWindowOfAnotherProcessByTitle)
{
    if (!VirtualDisplay::available())
        GTEST_SKIP() << "no virtual display server";
    VirtualDisplay xvfb;
    ASSERT_TRUE(xvfb.isValid());
    const QByteArray display = xvfb.name().toLatin1();
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", display);

    const QString title = QStringLiteral("VoskMASTER - Workstation: Local Master (001)");
    EXPECT_EQ(platform::FindWindowByTitle(title), platform::WindowSearchResult::NotFound);

    QProcess master;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    master.setProcessEnvironment(env);
    master.start(QStringLiteral(TARVIX_MASTERWINDOW_PATH), {title});
    ASSERT_TRUE(master.waitForReadyRead(20000)) << "the stand-in window did not come up";
    QElapsedTimer t;
    t.start();
    while (platform::FindWindowByTitle(title) != platform::WindowSearchResult::Found && t.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_EQ(platform::FindWindowByTitle(title), platform::WindowSearchResult::Found);
    EXPECT_TRUE(ApplicationMode::IsWindowOpen(title));
    EXPECT_FALSE(ApplicationMode::IsWindowOpen(title + QLatin1Char(' '))); // exactly the title

    master.terminate();
    master.waitForFinished(10000);
    // The server destroys the window of a client that has gone a moment later.
    t.restart();
    while (platform::FindWindowByTitle(title) == platform::WindowSearchResult::Found && t.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_FALSE(ApplicationMode::IsWindowOpen(title))
        << "state " << int(master.state()) << " exit " << int(master.exitStatus()) << " code " << master.exitCode()
        << " windows: " << xvfb.windowTitles().join(QLatin1Char('|')).toStdString();

    if (saved.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", saved);
}

// Without a display there is nothing to search: the answer keeps a station
// running, and the note is given once.
TEST(WindowSearch, NoDisplayAnswersOpenAndSaysSoOnce)
{
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    ApplicationMode::Reset();
    QStringList notes;
    ApplicationMode::SetWindowSearchReporter([&](const QString &n) { notes << n; });
    EXPECT_TRUE(ApplicationMode::IsWindowOpen(QStringLiteral("anything")));
    EXPECT_TRUE(ApplicationMode::IsWindowOpen(QStringLiteral("anything")));
    EXPECT_EQ(notes.size(), 1);
    ApplicationMode::Reset();
    if (!saved.isEmpty())
        qputenv("DISPLAY", saved);
}
