#pragma once
// A program folder with the shipped settings files and a simulated DF
// processor on a pseudo-terminal mapped as COM1: the world the main window
// starts in.
#include "dfsim/DfSimulator.h"
#include "dflink/frmDFComm.h"
#include "net/frmStreamEncoder.h"
#include "settings/Globals.h"
#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "support/EventPump.h"
#include "support/SimulatedProcessor.h"
#include "support/TestEnv.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/EnableDemoMode.h"
#include "ui/main/MainWindowSeams.h"
#include "platform/AngularGauge.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmZelvane.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

// What shows a bearing in one window.
struct BearingReadout {
    const char *window;
    QLabel *bearing;
    QLabel *magnitude;
    platform::AngularGauge *gauge;
};

// The bearing read-outs of the main and the ATC window.
inline std::array<BearingReadout, 2> bearingReadouts(frmZelvane &w)
{
    frmATC_Zelvane &atc = *w.atc();
    return {{{"main", w.lblBearing, w.lblMagnitude, w.anggBrgDisplay}, {"ATC", atc.lblBearing, atc.lblMagnitude, atc.anggBrgDisplay}}};
}

class MainWindowFixture : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        ResetMainSeams();
        ResetReceiverConfig();
        ResetSettingsLoadState();
        ResetMemBanks();
        // Replies of the pseudo-terminal get a real moment to arrive within
        // each simulated 10 ms step.
        clock.setRealYieldUs(1000);
        const QDir data(QStringLiteral(TARVIX_DATA_DIR));
        for (const QString &name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), path(name))) << name.toStdString();
        ASSERT_TRUE(sim.isValid());
        mapSerialPorts({{1, sim.slavePath()}});
        // No bearing stream of its own: the processor answers START with one
        // bearing line, so every start and stop is seen exactly once.
        sim.setBearingRate(0.1);
        QObject::connect(&sim, &dfsim::DfSimulator::commandReceived, &sim, [this](const QString &c) {
            if (c == QLatin1String("START"))
                sim.emitBearingLines(1);
        });
    }

    void TearDown() override
    {
        closeWindow();
        ResetMainSeams();
        if (m_networkStation) {
            ApplicationMode::Reset();
            if (!m_display.isEmpty())
                qputenv("DISPLAY", m_display);
        }
        TestEnv::TearDown();
    }

    // The station made a network station of the test's own: station 7
    // ("North") with one master, ID 1, listed in QJ.INI. Without a display
    // the master's window cannot be looked for, and the station keeps
    // running; the display comes back when the test ends.
    void becomeNetworkStation()
    {
        m_networkStation = true;
        m_display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        ApplicationMode::Reset();
        writeFile(QStringLiteral("QJ.INI"),
                  "IPQJ00ID=1\r\nIPQJ00Name=Local Master\r\nIPQJ00StationPort=9\r\nIPDF007ID=7\r\nIPDF007Name=North\r\n");
    }

    // The window gone with what the program keeps beside it, so that a
    // further start within the test begins as the first did.
    void closeWindow()
    {
        if (window)
            window->EndProgram = [] {};
        window.reset();
        // Windows the program keeps one of, loaded by the test.
        frmStreamEncoder::Unload();
        frmDFComm::unloadInstance();
        ResetReceiverConfig();
        ResetSettingsLoadState();
        ResetMemBanks();
    }

    frmZelvane &makeWindow(const QString &commandLine = QString())
    {
        window = std::make_unique<frmZelvane>();
        for (QTimer *frmZelvane::*t : std::as_const(testDrivenTimers))
            QObject::disconnect(window.get()->*t, &QTimer::timeout, nullptr, nullptr);
        window->setCommandLine(commandLine);
        window->EndProgram = [this] { ++programEnds; };
        return *window;
    }

    // The program's start: load, then the window shows and becomes active.
    frmZelvane &start(const QString &commandLine = QString())
    {
        frmZelvane &w = makeWindow(commandLine);
        w.Form_Load();
        w.show();
        w.activateWindow();
        pumpUntil([&] { return w.isActiveWindow(); });
        if (!w.isActiveWindow()) // a platform without activation
            w.Form_Activate();
        firstQueueTick(w);
        return w;
    }

    // With receiver control on, the first tick of the queue timer puts the
    // antenna band on the receiver frequency: it comes now, not at some
    // moment of the test.
    static void firstQueueTick(frmZelvane &w)
    {
        if (RadioOn && !DemoMode)
            w.tmrCheckQueue_Timer();
    }

    // Lets a little real time pass on the event loop (for "nothing came").
    static void settle()
    {
        int ticks = 0;
        pumpUntil([&] { return ++ticks > 50; });
    }

    // Answers every communication-error prompt with the given action.
    void answerPrompts(std::function<void(EnableDemoMode &)> answer)
    {
        promptAnswerer = std::make_unique<QTimer>();
        QObject::connect(promptAnswerer.get(), &QTimer::timeout, [this, answer] {
            if (auto *d = qobject_cast<EnableDemoMode *>(QApplication::activeModalWidget())) {
                ++prompts;
                answer(*d);
            }
        });
        promptAnswerer->start(2);
    }

    int count(const QString &command) const { return int(sim.commands().count(command)); }

    // Timers whose ticks are the test's own: from the window's construction
    // on their real timeouts reach nothing, so that on a loaded machine no
    // tick falls between the steps of a test. The program still starts,
    // stops and sets them; a test calls the tick where it means one. A
    // click holds no button and a key press no key for any time, the mode
    // coupling and the status reads come when a test asks for them.
    QList<QTimer *frmZelvane::*> testDrivenTimers{&frmZelvane::ArrowsClicked, &frmZelvane::ButtonPresedTimer,
                                                  &frmZelvane::SlidersDraged, &frmZelvane::tmrOpModeChg,
                                                  &frmZelvane::StatusTimer,   &frmZelvane::tmrCheckStatus};

    dfsim::DfSimulator sim;
    std::unique_ptr<frmZelvane> window;
    std::unique_ptr<QTimer> promptAnswerer;
    int programEnds = 0;
    int prompts = 0;

private:
    bool m_networkStation = false;
    QByteArray m_display;
};
