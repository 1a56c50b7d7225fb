// The small windows around the main window: the splash and About box, the
// hardware window with its model question, the non-modal message window and
// the network station's taskbar window.
#include "MainWindowFixture.h"

#include "platform/KeyState.h"
#include "platform/ProcessLauncher.h"
#include "platform/RegistryStore.h"
#include "platform/WorkArea.h"
#include "receiver/RXControl.h"
#include "rxsim/RxSimulator.h"
#include "settings/modUtility.h"
#include "support/RegistryValues.h"
#include "ui/main/frmAboutHardware.h"
#include "ui/main/frmMsgBoxNonModal.h"
#include "ui/main/frmShowTaskbarBut.h"
#include "ui/main/frmSplash.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// ---------------------------------------------------------------- splash

class SplashTest : public TestEnv {
protected:
    // The key-state tracker is installed before each test, so the key presses that QTest sends to
    // the splash are what its keyboard check reads.
    void SetUp() override
    {
        TestEnv::SetUp();
        platform::KeyState::instance().install();
    }
    // The splash is unloaded and Esc's state queried before the environment's own teardown, so no
    // splash or noted Esc press is left for the next test.
    void TearDown() override
    {
        frmSplash::Unload();
        platform::KeyState::instance().query(27);
        TestEnv::TearDown();
    }
};

TEST_F(SplashTest, EscWhileTheProgramComesUpEndsIt)
{
    platform::KeyState::instance().notePressed(27); // before the splash: no abort
    frmSplash::ShowWait();
    frmSplash &s = frmSplash::instance();
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(s.isModal());
    EXPECT_TRUE(s.lblInitializing->isVisible());
    EXPECT_EQ(s.lblInitializing->text(), QStringLiteral("Initializing; please wait...   press <Esc> to abort"));
    EXPECT_FALSE(s.cmdOK->isVisible());
    EXPECT_EQ(s.cursor().shape(), Qt::WaitCursor);
    // While the program comes up, the keyboard is checked every 20 ms by this timer, not by the
    // window's key events.
    EXPECT_TRUE(s.CaptureKeyboard->isActive());
    EXPECT_EQ(s.CaptureKeyboard->interval(), 20);

    // This first check ends nothing, although Esc was noted pressed at the start: a press from
    // before the splash was shown does not count.
    s.CaptureKeyboard_Timer();
    EXPECT_EQ(endTrap->ends, 0);
    // Esc held down when the check comes (a tap between two checks, down
    // and up again, goes unseen: only the state at each check counts).
    QTest::keyPress(&s, Qt::Key_Escape);
    EXPECT_TRUE(s.isVisible()); // the window itself does not close on Esc
    // The end of the program arrives as a thrown platform::ProgramEnded with exit code 0; if the
    // check returns instead, Esc went unseen and the test fails.
    try {
        s.CaptureKeyboard_Timer();
        ADD_FAILURE() << "Esc did not end the program";
    } catch (const platform::ProgramEnded &e) {
        EXPECT_EQ(e.code, 0);
    }
    // Esc is released so that the key is not left held down.
    QTest::keyRelease(&s, Qt::Key_Escape);
}

TEST_F(SplashTest, AboutBoxWaitsForOkAndIgnoresEsc)
{
    bool checked = false;
    // ShowAbout returns only after the box closes (checked must already be true when it returns),
    // so the checks are queued with a zero-delay timer that fires inside the box's modal run.
    QTimer::singleShot(0, [&] {
        frmSplash &s = frmSplash::instance();
        EXPECT_TRUE(s.isModal());
        EXPECT_TRUE(s.cmdOK->isVisible());
        EXPECT_FALSE(s.lblInitializing->isVisible());
        EXPECT_FALSE(s.CaptureKeyboard->isActive());
        // Unlike the splash during start-up, the About box neither closes nor ends the program on
        // Esc, even after the pending events are processed.
        QTest::keyClick(&s, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(endTrap->ends, 0);
        checked = true;
        // OK comes last: it closes the box, ShowAbout returns and the window is unloaded.
        s.cmdOK->click();
    });
    frmSplash::ShowAbout();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(frmSplash::isLoaded()); // OK unloads it
}

TEST_F(SplashTest, NamesTheProgramItsVersionAndPlatform)
{
    frmSplash &s = frmSplash::instance();
    s.grab(); // lays the window out
    EXPECT_EQ(s.lblProductName->text(), QStringLiteral("Tarvix2"));
    EXPECT_EQ(s.lblVersion->text(), QStringLiteral("Version 1.0.0"));
    EXPECT_EQ(s.lblPlatform->text(), QStringLiteral("Runs under Linux with Qt %1.").arg(QString::fromLatin1(qVersion())));
    EXPECT_EQ(s.lblProductDescr->text(),
              QStringLiteral("Interface Program for the Marvetta VYR-7000B / VYR-7070B DF Processor and Host Radio Receiver."));
    // The version label's centre, mapped into the About frame, must lie within one pixel of the
    // frame's middle.
    const QPoint centre = s.lblVersion->mapTo(s.fraAbout, s.lblVersion->rect().center());
    EXPECT_NEAR(centre.x(), s.fraAbout->width() / 2, 1);
}

// ---------------------------------------------------------------- hardware window

class HardwareWindowTest : public MainWindowFixture {
protected:
    // The hardware window is unloaded before the fixture's teardown, so every test starts with a
    // fresh instance and a fresh model question.
    void TearDown() override
    {
        frmAboutHardware::Unload();
        MainWindowFixture::TearDown();
    }
    static frmAboutHardware &hw() { return frmAboutHardware::instance(); }
    // The processor's version text stays empty until the model question ends, with the model's
    // name or with UNKNOWN, so a non-empty text means the question is over.
    static bool answered() { return frmAboutHardware::isLoaded() && !hw().VYRVersionData->text().isEmpty(); }
};

TEST_F(HardwareWindowTest, ShowsTheProcessorsModelThenAsksTheReceiver)
{
    frmZelvane &w = start();
    // The start-up's commands are cleared so that the later check sees only what this window sends
    // to the processor.
    sim.clearCommands();
    // A receiver on the receiver's port, receiver control on.
    rxsim::Definition d;
    ASSERT_TRUE(rxsim::Definition::load(path(QStringLiteral("Receiver.ini")), 0, d));
    rxsim::RxSimulator receiver(d);
    receiver.device().setStatusText("V&&1.2");
    // Port 1 leads to the DF simulator and port 2 to the receiver simulator; receiver control then
    // opens port 2 and its comm timer is started.
    mapSerialPorts({{1, sim.slavePath()}, {2, receiver.slavePath()}});
    RadioOn = true;
    w.rxControl().AntRangeCheckHold = true; // no antenna band chosen meanwhile
    w.rxControl().RXComm().setCommPort(2);
    ASSERT_TRUE(w.rxControl().RXComm().open());
    w.RXCommTimer->start();

    frmAboutHardware::ShowHardware();
    EXPECT_EQ(hw().windowTitle(), QStringLiteral("About Current Hardware"));
    EXPECT_EQ(hw().SoftVersionData->text(), QStringLiteral("Version 1.0.0"));
    ASSERT_TRUE(pumpUntil(answered));
    EXPECT_EQ(hw().VYRVersionData->text(), QStringLiteral("VYR-7070B DF PROCESSOR FIRMWARE REV. B.03.08"));
    ASSERT_TRUE(pumpUntil([] { return !hw().RadioVersionData->text().isEmpty(); }));
    EXPECT_EQ(hw().RadioVersionData->text(), QStringLiteral("WBR-100 / V&1.2"));
    // Asked once; its answer sets the receiver up again.
    const QByteArray wire("ID\r\nLC1\r\nAI0\r\n");
    // The wait ends once at least the expected bytes have reached the receiver; the exact
    // comparison then shows that the receiver was asked only once.
    pumpUntil([&] { return receiver.device().wire().size() >= wire.size(); });
    EXPECT_EQ(receiver.device().wire(), wire);
    EXPECT_EQ(sim.commands(), QStringList{QStringLiteral("MODEL")});
    // The DF exchange for MODEL has ended, so the main window no longer holds the processor busy.
    EXPECT_FALSE(w.m_blnCommandInProgress);

    // A receiver reply after the window was closed goes nowhere.
    hw().cmdOK->click();
    EXPECT_FALSE(hw().isVisible());
    // A receiver version set after OK leaves the label as it was.
    frmAboutHardware::SetRadioVersionData(QStringLiteral("late"));
    EXPECT_EQ(hw().RadioVersionData->text(), QStringLiteral("WBR-100 / V&1.2"));
}

TEST_F(HardwareWindowTest, SilentProcessorGivesUnknownAfterThreeSeconds)
{
    start();
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    sim.clearCommands();
    // With no replies, MODEL is sent three times; the elapsed time on the fixture's clock must
    // fall between 3000 and 3500 ms before UNKNOWN is shown.
    const qint64 before = clock.monotonicMs();
    frmAboutHardware::ShowHardware();
    ASSERT_TRUE(pumpUntil(answered));
    EXPECT_EQ(hw().VYRVersionData->text(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(count(QStringLiteral("MODEL")), 3);
    EXPECT_GE(clock.monotonicMs() - before, 3000);
    EXPECT_LT(clock.monotonicMs() - before, 3500);
}

// The question is asked once per showing, never inside another DF exchange.
TEST_F(HardwareWindowTest, AsksOncePerShowingAndOnlyWhenTheProcessorIsFree)
{
    frmZelvane &w = start();
    sim.clearCommands();
    // Each entry pairs a description with a flag of the window or the program whose being set must
    // keep the model question from going out.
    struct Hold {
        const char *what;
        bool *flag;
    };
    const Hold holds[] = {{"a DF command awaits its reply", &w.m_blnCommandInProgress},
                          {"the receiver is relayed", &PassThruActive},
                          {"the relay is being switched", &PassThruSwitching},
                          {"the program is closing", &IsClosing}};
    // Each flag is cleared before the next is set, with no events processed in between, so the
    // processor is never free until the loop ends; modelQueryDue shows that the question was
    // postponed, not dropped.
    for (const Hold &h : holds) {
        *h.flag = true;
        // Only the first pass opens the window; the later ones find it already showing.
        if (!hw().isVisible())
            frmAboutHardware::ShowHardware();
        settle();
        EXPECT_EQ(count(QStringLiteral("MODEL")), 0) << h.what;
        EXPECT_TRUE(hw().modelQueryDue()) << h.what;
        *h.flag = false;
    }
    ASSERT_TRUE(pumpUntil(answered));
    EXPECT_EQ(count(QStringLiteral("MODEL")), 1);

    // Going to the main window and back asks nothing.
    w.activateWindow();
    pumpUntil([&] { return w.isActiveWindow(); });
    hw().activateWindow();
    pumpUntil([&] { return hw().isActiveWindow(); });
    frmAboutHardware::ShowHardware(); // already showing
    settle();
    EXPECT_EQ(count(QStringLiteral("MODEL")), 1);

    // A new showing asks again.
    hw().cmdOK_Click();
    frmAboutHardware::ShowHardware();
    EXPECT_EQ(hw().VYRVersionData->text(), QString());
    ASSERT_TRUE(pumpUntil(answered));
    EXPECT_EQ(count(QStringLiteral("MODEL")), 2);
}

// While the processor is asked, a DF setting waits in the main window's
// queue and goes out after the answer.
TEST_F(HardwareWindowTest, DfSettingsWaitForTheModelQuestion)
{
    frmZelvane &w = start();
    // MODEL goes unanswered, so the question runs all three tries before it ends as UNKNOWN.
    sim.setUnanswered({QStringLiteral("MODEL")});
    sim.clearCommands();
    bool clicked = false;
    // At the first MODEL the operator's track-hold choice is made, while the question still waits
    // for its reply.
    QObject::connect(&sim, &dfsim::DfSimulator::commandReceived, &sim, [&](const QString &c) {
        if (c == QLatin1String("MODEL") && !clicked) {
            clicked = true;
            w.optTrackHold.value(1)->setChecked(true); // the operator, while the question waits
        }
    });
    frmAboutHardware::ShowHardware();
    ASSERT_TRUE(pumpUntil(answered));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(hw().VYRVersionData->text(), QStringLiteral("UNKNOWN"));
    // THLD=01 is sent once, only after all three MODEL tries, and never between them.
    ASSERT_TRUE(pumpUntil([&] { return count(QStringLiteral("THLD=01")) == 1; }));
    const QStringList c = sim.commands();
    EXPECT_EQ(c.mid(0, 4), (QStringList{"MODEL", "MODEL", "MODEL", "THLD=01"}));
}

// Closed and shown again while its question still waits: the new showing
// asks once more, after the first question has ended.
TEST_F(HardwareWindowTest, ShowingAgainDuringTheQuestionAsksAfterIt)
{
    start();
    sim.setUnanswered({QStringLiteral("MODEL")});
    sim.clearCommands();
    bool reopened = false;
    // At the first MODEL the window is closed and shown again from inside the exchange; the second
    // showing's question must wait until the first has ended.
    QObject::connect(&sim, &dfsim::DfSimulator::commandReceived, &sim, [&](const QString &c) {
        if (c == QLatin1String("MODEL") && !reopened) {
            reopened = true;
            hw().cmdOK->click();
            frmAboutHardware::ShowHardware();
        }
    });
    frmAboutHardware::ShowHardware();
    // Six MODEL commands means three tries for each of the two showings; after both, no question
    // is left due.
    ASSERT_TRUE(pumpUntil([&] { return count(QStringLiteral("MODEL")) == 6 && answered(); }));
    EXPECT_TRUE(reopened);
    EXPECT_FALSE(hw().modelQueryDue());
}

// A case's stored value is written to the registry only when valid; found and shown are
// GetKeyValue's expected result and the value it leaves behind.
struct RegistryCase {
    const char *name;
    QVariant stored; // invalid: no value
    bool found;
    QString shown;
};

// Failure messages name the case by its name instead of dumping its fields.
void PrintTo(const RegistryCase &c, std::ostream *os) { *os << c.name; }

class GetKeyValueTest : public TestEnv, public ::testing::WithParamInterface<RegistryCase> {};

// The value starts as "before", so the Missing and TooLong cases show that a failed read empties
// it.
TEST_P(GetKeyValueTest, ReadsTextAndNumbers)
{
    const RegistryCase &c = GetParam();
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    if (c.stored.isValid())
        platform::RegistryStore::write(modUtility::KeyPath(modUtility::HKEY_LOCAL_MACHINE, key), QStringLiteral("PATH"), c.stored);
    QString value = QStringLiteral("before");
    EXPECT_EQ(frmAboutHardware::GetKeyValue(modUtility::HKEY_LOCAL_MACHINE, key, QStringLiteral("PATH"), value), c.found);
    EXPECT_EQ(value, c.shown);
}

// Each byte is written as hex without its leading zero but keeps one digit: 0 gives four bytes of
// 0, so &h0000, and -2 is the bytes FF FF FF FE.
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueTest,
    ::testing::Values(RegistryCase{"Text", QStringLiteral("/opt/tools/sysinfo"), true, QStringLiteral("/opt/tools/sysinfo")},
                      // Each byte from the last to the first, without leading zeros.
                      RegistryCase{"Number", 0x0102A00F, true, QStringLiteral("&h12A0F")},
                      RegistryCase{"Zero", 0, true, QStringLiteral("&h0000")},
                      RegistryCase{"Negative", -2, true, QStringLiteral("&hFFFFFFFE")},
                      RegistryCase{"TooLong", QString(1024, QLatin1Char('x')), false, QString()},
                      RegistryCase{"Missing", QVariant(), false, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// Which program the System Info button starts, or the box when none.
class SysInfoTest : public TestEnv {
protected:
    // PATH is narrowed to the test's own bin folder, so a system tool is found only if the test
    // installs it; the recording launcher takes every start.
    void SetUp() override
    {
        TestEnv::SetUp();
        savedPath = qgetenv("PATH");
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bin")));
        qputenv("PATH", path(QStringLiteral("bin")).toLocal8Bit());
        platform::setProcessLauncher(&launcher);
    }
    void TearDown() override
    {
        platform::setProcessLauncher(nullptr);
        qputenv("PATH", savedPath);
        frmAboutHardware::Unload();
        TestEnv::TearDown();
    }
    // Writes a text value under the machine key, as the System Info button looks for it.
    static void store(const char *key, const char *name, const QString &value)
    {
        platform::RegistryStore::write(modUtility::KeyPath(modUtility::HKEY_LOCAL_MACHINE, QString::fromLatin1(key)),
                                       QString::fromLatin1(name), value);
    }
    // Creates bin/hardinfo as an owner-executable script, so the lookup on PATH finds it.
    void installTool()
    {
        QFile tool(path(QStringLiteral("bin/hardinfo")));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
        tool.close();
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
    }
    // Each message box shown so far, as its prompt and its flags, in the order shown.
    QStringList unavailable() const
    {
        QStringList shown;
        for (const auto &b : boxes.calls)
            shown << b.prompt + QLatin1Char('|') + QString::number(b.flags);
        return shown;
    }
    QByteArray savedPath;
    platform::RecordingProcessLauncher launcher;
    const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time|0");
};

// The stored path is started without a check that the file exists, and it is preferred to the
// hardinfo on PATH.
TEST_F(SysInfoTest, StoredToolPathIsStartedAsItIs)
{
    installTool();
    store("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", QStringLiteral("/opt/msinfo/run"));
    frmAboutHardware::instance().cmdSysInfo->click();
    EXPECT_EQ(launcher.started, QStringList{QStringLiteral("/opt/msinfo/run")});
    EXPECT_TRUE(boxes.calls.isEmpty());
}

TEST_F(SysInfoTest, StoredToolFolderNeedsTheProgramInIt)
{
    installTool();
    store("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", path(QStringLiteral("bin")));
    frmAboutHardware::instance().StartSysInfo();
    EXPECT_TRUE(launcher.started.isEmpty()); // a stored folder without the program: nothing else is tried
    EXPECT_EQ(unavailable(), QStringList{Unavailable});

    // An empty file of that name in the stored folder is enough for it to be started.
    QFile program(path(QStringLiteral("bin/MSINFO32.EXE")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    frmAboutHardware::instance().StartSysInfo();
    EXPECT_EQ(launcher.started, QStringList{path(QStringLiteral("bin/MSINFO32.EXE"))});
}

TEST_F(SysInfoTest, WithoutStoredPathsTheSystemsToolIsStarted)
{
    frmAboutHardware::instance().StartSysInfo();
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_EQ(unavailable(), QStringList{Unavailable});

    installTool();
    frmAboutHardware::instance().StartSysInfo();
    EXPECT_EQ(launcher.started, QStringList{path(QStringLiteral("bin/hardinfo"))});

    // The tool is found, but a failed start gives the same box; the list holds both boxes of this
    // test.
    launcher.result = false; // found, but it would not start
    frmAboutHardware::instance().StartSysInfo();
    EXPECT_EQ(unavailable(), (QStringList{Unavailable, Unavailable}));
}

// ---------------------------------------------------------------- non-modal message window

using MessageWindowTest = MainWindowFixture;

// A network station's start-up warns of the missing port in the non-modal
// window and goes on; OK hides the window, and the next message reuses it.
TEST_F(MessageWindowTest, StationStartUpWarningDoesNotStopTheStartUp)
{
    // The stored port is COM3, and the station file gains station 7, which the -i7 argument
    // selects.
    putRegLong(QStringLiteral("COM Port"), 3);
    // Station 7 of the station file.
    writeFile(QStringLiteral("QJ.INI"), readFile(QStringLiteral("QJ.INI")) + "IPDF007ID=7\r\nIPDF007Name=North\r\n");
    frmZelvane &w = makeWindow(QStringLiteral("-i7"));
    w.Form_Load();
    // The start-up goes on, no modal box is shown, and the warning appears only in the non-modal
    // window.
    EXPECT_TRUE(w.m_blnRunning);
    EXPECT_TRUE(boxes.calls.isEmpty());
    ASSERT_TRUE(frmMsgBoxNonModal::isLoaded());
    frmMsgBoxNonModal &box = frmMsgBoxNonModal::instance();
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isModal());
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("REZurodedu - Site: North (007)"));
    EXPECT_EQ(box.Label_Txt->text(), QStringLiteral("WARNING\n\nThe previously selected serial port (COM3)\nis not currently "
                                                    "available.\n\nUsing COM1 instead."));

    // OK hides the window but keeps it loaded, so ShowMessage reuses the same instance, and its
    // CR-LF pairs become single line breaks in the label.
    box.OKButton->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(frmMsgBoxNonModal::isLoaded());
    frmMsgBoxNonModal::ShowMessage(QStringLiteral("Second"), QStringLiteral("Another\r\nmessage"));
    EXPECT_EQ(&frmMsgBoxNonModal::instance(), &box);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Second"));
    EXPECT_EQ(box.Label_Txt->text(), QStringLiteral("Another\nmessage"));
}

// ---------------------------------------------------------------- taskbar window

using TaskbarWindowTest = MainWindowFixture;

// Shown beyond the work area; its activation (the operator's click on its
// taskbar button) brings the parked main window back.
TEST_F(TaskbarWindowTest, ActivationBringsTheParkedMainWindowBack)
{
    frmZelvane &w = makeWindow();
    AppMode = 2;
    const QRect area = platform::workArea();
    // The parked x is the work area's right edge, just beyond the area.
    const int parked = area.left() + area.width();
    w.show();

    frmShowTaskbarBut::ShowParked();
    frmShowTaskbarBut &t = frmShowTaskbarBut::instance();
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.x(), parked);
    EXPECT_TRUE(t.testAttribute(Qt::WA_ShowWithoutActivating)); // (this test platform activates it anyway)

    // Another window is activated first, so the taskbar window's activation is a real change of
    // the active window.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return elsewhere.isActiveWindow(); }));
    // The main window is parked beyond the work area before the taskbar window is activated.
    w.move(parked, 50);
    t.activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return t.isActiveWindow(); }));
    // Centred again; a window wider than the work area keeps its left edge
    // (and its menus) in it.
    if (w.frameGeometry().width() <= area.width()) {
        EXPECT_NEAR(w.x() + w.frameGeometry().width() / 2, area.left() + area.width() / 2, 2);
    } else {
        EXPECT_EQ(w.x(), area.left());
    }

    // HideWindow hides the taskbar window again.
    frmShowTaskbarBut::HideWindow();
    EXPECT_FALSE(t.isVisible());
}

} // namespace
