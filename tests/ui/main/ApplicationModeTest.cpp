// The three window arrangements (what the operator sees of them: nothing cut
// off or drawn over another), the ATC window's QDR/QDM presentation and
// its way back to the main window, and the search for the master's window.
#include "ReceiverPanelFixture.h"

#include "dflink/BearingDisplay.h"
#include "net/IPremoteSlave.h"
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
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

namespace {

// The part of a control its window shows: its rectangle cut by every widget
// it lies in, in window coordinates.
QRect shownPart(const QWidget *c)
{
    const QWidget *top = c->window();
    const auto place = [top](const QWidget *x) { return x == top ? x->rect() : QRect(x->mapTo(top, QPoint(0, 0)), x->size()); };
    QRect shown = place(c);
    for (const QWidget *p = c->parentWidget(); p; p = p->parentWidget())
        shown &= place(p);
    return shown;
}

// The window's named controls that are shown, wholly or in part: Visible
// themselves and in their frames, and not wholly beyond the window. (Qt's own
// helper widgets have no name or a "qt_" one; the contents widget is larger
// than a narrow window by design.)
QList<QWidget *> shownControls(frmZelvane &w)
{
    QList<QWidget *> shown;
    for (QWidget *c : w.findChildren<QWidget *>()) {
        const QString name = c->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !c->isWindow() && c != w.content() && c->isVisibleTo(&w)
            && !shownPart(c).isEmpty())
            shown << c;
    }
    return shown;
}

QString rectText(const QRect &r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Shown controls cut off by the window or by the frame they lie in.
QStringList cutControls(frmZelvane &w)
{
    QStringList faults;
    for (QWidget *c : shownControls(w))
        if (shownPart(c).size() != c->size())
            faults << c->objectName() + QStringLiteral(" cut to ") + rectText(shownPart(c)) + QStringLiteral(" of ") + rectText(c->geometry());
    return faults;
}

// Shown controls of one frame drawn over each other.
QStringList overlappingControls(frmZelvane &w)
{
    const QList<QWidget *> shown = shownControls(w);
    QStringList faults;
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown[i]->parentWidget() == shown[j]->parentWidget() && shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << shown[i]->objectName() + QStringLiteral(" over ") + shown[j]->objectName();
    return faults;
}

// Whether a text box shows the whole of its text, from its start (as the
// box was last drawn).
bool showsWholeText(QLineEdit *box)
{
    const int middle = box->height() / 2;
    return box->cursorPositionAt(QPoint(4, middle)) == 0
        && box->cursorPositionAt(QPoint(box->width() - 5, middle)) == box->text().size();
}

bool showsTextStart(QLineEdit *box) { return box->cursorPositionAt(QPoint(4, box->height() / 2)) == 0; }

} // namespace

class ApplicationModeTest : public ReceiverPanelFixture {
protected:
    void SetUp() override
    {
        ReceiverPanelFixture::SetUp();
        ApplicationMode::Reset();
        platform::setInputBoxService(&inputs);
    }
    void TearDown() override
    {
        platform::setInputBoxService(nullptr);
        ApplicationMode::Reset();
        ReceiverPanelFixture::TearDown();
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

// The network station with and without receiver control: the two widths of
// its window.
class NetworkStationLayout : public ApplicationModeTest, public testing::WithParamInterface<bool> {};

TEST_P(NetworkStationLayout, FitsTheStationListAndKeepsMovedControlsOutOfSight)
{
    const bool receiver = GetParam();
    if (receiver)
        useReceiver(Ascii);
    // Station 1: one that the shipped station file describes.
    frmZelvane &w = start(QStringLiteral("-i 1"));
    const QString picture = receiver ? QStringLiteral("mode2_station_receiver") : QStringLiteral("mode2_station");
    EXPECT_EQ(AppMode, 2);
    EXPECT_EQ(RadioOn, receiver);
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

    // At the stored size: the station list below the panels, nothing of
    // them cut or drawn over another, and the whole of a status message.
    // The station's one note that it cannot watch the master's window on
    // this display comes from its own timer: let it come first, so that it
    // does not replace the message looked at here.
    ApplicationMode::IsWindowOpen(QStringLiteral("VoskMASTER"));
    settle();
    IPremoteSlave::ShowNetStatusMessage(QStringLiteral("Socket Error 10061: Connection refused"));
    settle();
    w.move(0, 0); // on screen for the picture
    EXPECT_TRUE(w.grab().save(screenshotPath(picture + QStringLiteral(".png"))));
    EXPECT_EQ(cutControls(w), QStringList());
    EXPECT_EQ(overlappingControls(w), QStringList());
    ASSERT_TRUE(w.ListView_ConStatus->isVisibleTo(&w));
    EXPECT_EQ(shownPart(w.ListView_ConStatus).size(), w.ListView_ConStatus->size());
    const int listTop = w.ListView_ConStatus->mapTo(&w, QPoint(0, 0)).y();
    for (QWidget *gauge : {static_cast<QWidget *>(w.anggBrgDisplay), static_cast<QWidget *>(w.anggMeter)}) {
        EXPECT_EQ(shownPart(gauge).size(), gauge->size()) << gauge->objectName().toStdString();
        EXPECT_LT(shownPart(gauge).bottom(), listTop) << gauge->objectName().toStdString();
    }
    EXPECT_TRUE(w.txtStatus->text().endsWith(QStringLiteral("> Socket Error 10061: Connection refused")));
    EXPECT_TRUE(showsWholeText(w.txtStatus)) << w.txtStatus->width();
    // A message longer than the box shows its start, the time first.
    IPremoteSlave::ShowNetStatusMessage(QStringLiteral("Windows cannot be listed on this display: the station does not watch the "
                                                       "master's window."));
    settle();
    w.grab();
    EXPECT_TRUE(showsTextStart(w.txtStatus));

    // Moved out of sight at every size, yet present and Visible (the speed
    // button is hidden on this processor) for the network link that drives
    // them. A window narrower than its contents cuts them off on the right,
    // by design; at least as wide, it cuts nothing.
    const QSize stored = w.size();
    const QSize whole = w.content()->sizeHint() + QSize(0, w.menuBar()->height());
    const QList<QWidget *> moved = {w.Label6, w.ChFrame, w.VFOSelectFrame, w.fraBandwidth, w.fraTrackHold,
        w.cmdDFMode, w.cmdSpeed, w.cmdFreeze};
    const QSize sizes[] = {stored + QSize(10, 0), stored + QSize(400, 0), QSize(1600, 1000), QSize(300, 200), stored};
    for (const QSize &size : sizes) {
        w.resize(size);
        settle();
        if (size == stored + QSize(400, 0)) {
            EXPECT_TRUE(w.grab().save(screenshotPath(picture + QStringLiteral("_wide.png"))));
        }
        for (QWidget *c : moved) {
            const std::string name = c->objectName().toStdString();
            EXPECT_EQ(w.findChild<QWidget *>(c->objectName()), c) << name;
            EXPECT_EQ(c->isHidden(), c == w.cmdSpeed) << name;
            EXPECT_TRUE(shownPart(c).isEmpty()) << name << " at " << size.width() << "x" << size.height();
        }
        EXPECT_EQ(overlappingControls(w), QStringList()) << size.width() << "x" << size.height();
        if (size.width() >= whole.width() && size.height() >= whole.height()) {
            EXPECT_EQ(cutControls(w), QStringList()) << size.width() << "x" << size.height();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Receiver, NetworkStationLayout, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &i) { return i.param ? "On" : "Off"; });

// Without the receiver the window is as wide as the DF side: the status line
// is too.
TEST_F(ApplicationModeTest, StatusLineFitsTheDesignWidth)
{
    frmZelvane &w = start();
    ASSERT_FALSE(RadioOn);
    settle();
    w.grab();
    EXPECT_EQ(cutControls(w), QStringList());
    EXPECT_EQ(overlappingControls(w), QStringList());
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Status > Running..."));
    EXPECT_EQ(shownPart(w.txtStatus).size(), w.txtStatus->size());
    EXPECT_TRUE(showsWholeText(w.txtStatus));
}

// The ATC window offers only what acts in it: of the Configure menu the way
// back to the main window.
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
    EXPECT_TRUE(atc.cmdFreeze->isVisibleTo(&atc));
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

// A display frozen on the main window stays frozen in the ATC mode, and the
// ATC window's freeze button says so and resumes it: its click is the main
// window's, whose caption and tip it shows. The ATC operator needs no way
// back to the main window (a password may bar it) to see the target again.
TEST_F(ApplicationModeTest, AtcFreezeButtonIsTheMainWindowsFreeze)
{
    frmZelvane &w = start();
    frmATC_Zelvane &atc = *w.atc();
    const auto atcShows = [&](double bearing) {
        return std::abs(atc.lblBearing->text().toDouble() - bearing) < 1.5 && std::abs(atc.anggBrgDisplay->value() - bearing) < 1.5;
    };
    const auto follows = [&](double bearing) {
        sim.setBearing(bearing, 600.0);
        return pumpUntil([&] {
            sim.emitBearingLines(1);
            return atcShows(bearing);
        });
    };
    const auto captions = [&] {
        return QStringList{w.cmdFreeze->text(), w.cmdFreeze->toolTip(), atc.cmdFreeze->text(), atc.cmdFreeze->toolTip()};
    };
    const QStringList frozen = {"&Resume", "Resume display updates.", "&Resume", "Resume display updates."};
    const QStringList live = {"F&reeze", "Stop display updates.", "F&reeze", "Stop display updates."};
    ASSERT_TRUE(follows(191.0)) << atc.lblBearing->text().toStdString();
    QTest::mouseClick(w.cmdFreeze, Qt::LeftButton);
    ApplicationMode::ATCMODE_Password = QStringLiteral("Tower");
    ApplicationMode::SetApplicationMode(1);
    ASSERT_TRUE(atc.isVisible());

    // The target moves on, the frozen display does not, and its button says so.
    sim.setBearing(201.0, 600.0);
    const int before = w.m_clsBrgDisplay->MsgCount();
    sim.emitBearingLines(40);
    ASSERT_TRUE(pumpUntil([&] { return w.m_clsBrgDisplay->MsgCount() >= before + 40; }));
    EXPECT_TRUE(atcShows(191.0)) << atc.lblBearing->text().toStdString();
    EXPECT_TRUE(atc.cmdFreeze->isVisible());
    EXPECT_EQ(captions(), frozen);

    QTest::mouseClick(atc.cmdFreeze, Qt::LeftButton);
    EXPECT_EQ(captions(), live);
    EXPECT_TRUE(follows(201.0)) << atc.lblBearing->text().toStdString();
    QTest::mouseClick(atc.cmdFreeze, Qt::LeftButton);
    EXPECT_EQ(captions(), frozen);
    EXPECT_FALSE(w.m_clsBrgDisplay->Enabled());
    // DF on, from the main window or a master, starts the display here too.
    w.cmdDFMode_Click();
    w.cmdDFMode_Click();
    EXPECT_EQ(captions(), live);
}

TEST_F(ApplicationModeTest, AtcActionsReachTheMainWindowUnlessTheProgramMovesThem)
{
    frmZelvane &w = start();
    frmATC_Zelvane &atc = *w.atc();
    atc.SQLSlider->setValue(9);
    EXPECT_EQ(w.SQLSlider->value(), 9);
    atc.optTrackHold.value(1)->setChecked(true);
    EXPECT_TRUE(w.optTrackHold.value(1)->isChecked());
    const int meter = w.optMeterType.value(0)->isChecked() ? 1 : 0;
    atc.optMeterType.value(meter)->setChecked(true);
    EXPECT_TRUE(w.optMeterType.value(meter)->isChecked());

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
    while (platform::FindWindowByTitle(title) != platform::WindowSearchResult::Found && t.elapsed() < 60000)
        QThread::msleep(20);
    EXPECT_EQ(platform::FindWindowByTitle(title), platform::WindowSearchResult::Found);
    EXPECT_TRUE(ApplicationMode::IsWindowOpen(title));
    EXPECT_FALSE(ApplicationMode::IsWindowOpen(title + QLatin1Char(' '))); // exactly the title

    master.terminate();
    master.waitForFinished(10000);
    // The server destroys the window of a client that has gone a moment later.
    t.restart();
    while (platform::FindWindowByTitle(title) == platform::WindowSearchResult::Found && t.elapsed() < 60000)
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
