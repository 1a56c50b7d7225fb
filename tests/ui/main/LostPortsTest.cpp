// Serial ports lost to an error (an adapter pulled) and found again on their
// names (plugged back in): the DF processor and the receiver are started
// afresh without anyone at the station, the status line says so, and
// nothing that waited on a device meanwhile is shown or relayed as new. The
// names the settings give the ports are links to the devices, removed when
// a device goes and pointed at a new one when it comes back.
#include "ReceiverPanelFixture.h"

#include "dflink/BearingDisplay.h"
#include "net/Net.h"
#include "platform/ClickableLabel.h"
#include "receiver/VFOFreqSelect.h"
#include "support/TimerDriver.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LostPorts : public ReceiverPanelFixture {
protected:
    void SetUp() override
    {
        ReceiverPanelFixture::SetUp();
        Net::SetPacketSink([this](const QString &p) { packets << p; });
    }
    void TearDown() override
    {
        Net::SetPacketSink({});
        ReceiverPanelFixture::TearDown();
    }

    QString dfName() const { return path(QStringLiteral("ttyDF")); }
    QString rxName() const { return path(QStringLiteral("ttyRX")); }
    static void pointAt(const QString &name, const QString &device)
    {
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(device, name));
    }

    // The retries of both ports and the queue tick run on the fake clock,
    // when the test lets time pass.
    void driveRetries(frmZelvane &w)
    {
        frmDFComm &link = frmDFComm::instance();
        RXControl &rx = w.rxControl();
        timers.takeOver(&link.ReopenTimer(), [&link] { link.ReopenTimer_Timer(); });
        timers.takeOver(&rx.ReopenTimer(), [&rx] { rx.ReopenTimer_Timer(); });
        timers.takeOver(w.tmrCheckQueue, [&w] { w.tmrCheckQueue_Timer(); });
    }

    // The window started on the processor behind the name "ttyDF", its
    // retries on the fake clock.
    frmZelvane &startOnTheNamedPort()
    {
        pointAt(dfName(), sim.slavePath());
        mapSerialPorts({{1, dfName()}});
        frmZelvane &w = start();
        driveRetries(w);
        return w;
    }

    // The processor's adapter pulled: the device goes, and its name with it.
    // True once the link has closed its port.
    bool unplugProcessor()
    {
        sim.vanish();
        QFile::remove(dfName());
        return pumpUntil([] { return !frmDFComm::instance().PortOpen(); });
    }

    static QString status(frmZelvane &w) { return w.StatusDisp->text(); }

    // A processor that sends one bearing line for each START.
    static void startSendsALine(dfsim::DfSimulator &df)
    {
        df.setBearingRate(0.1);
        QObject::connect(&df, &dfsim::DfSimulator::commandReceived, &df, [&df](const QString &c) {
            if (c == QLatin1String("START"))
                df.emitBearingLines(1);
        });
    }

    TimerDriver timers{clock};
    QStringList packets;
};

TEST_F(LostPorts, TheProcessorIsStartedAgainWhenItsPortIsBack)
{
    frmZelvane &w = startOnTheNamedPort();
    frmDFComm &link = frmDFComm::instance();

    ASSERT_TRUE(unplugProcessor());
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port error."))) << status(w).toStdString();
    EXPECT_EQ(w.anggBrgDisplay->caption(), QStringLiteral("No Signal"));
    timers.run(30000);
    EXPECT_FALSE(link.PortOpen());

    dfsim::DfSimulator back;
    ASSERT_TRUE(back.isValid());
    startSendsALine(back);
    back.setBearing(300, 600);
    back.emitBearingLines(20); // waiting on the device before the port opens
    back.setBearing(45, 600);
    packets.clear();
    pointAt(dfName(), back.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return back.commands().contains(QStringLiteral("START")); }, 10000));
    EXPECT_EQ(back.commands().mid(0, 3), (QStringList{"STOP", "MODEL", "START"}));
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port reopened."))) << status(w).toStdString();
    EXPECT_EQ(w.atc()->StatusDisp->text(), status(w));
    EXPECT_FALSE(w.m_blnCommandInProgress);
    EXPECT_EQ(w.m_lngVYR_Revision, 0x420308);

    // The processor's line after START: bearings again, none of the old.
    ASSERT_TRUE(pumpUntil([&] { return w.anggBrgDisplay->caption().isEmpty(); }));
    ASSERT_FALSE(packets.isEmpty());
    for (const QString &p : std::as_const(packets)) {
        DecodedBearing d;
        ASSERT_TRUE(BearingDisplay::DecodeBearingLine(QStringView(p).left(16), w.m_lngVYR_Revision, d)) << p.toStdString();
        EXPECT_NEAR(d.bearing, 45, 1) << p.toStdString();
    }
    EXPECT_NEAR(w.anggBrgDisplay->value(), 45, 1);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// A processor that does not answer on the port found again (still starting,
// or another device): nothing it says is taken for the processor's, and
// the port is tried again until the processor answers.
TEST_F(LostPorts, ADeviceThatDoesNotAnswerOnThePortFoundAgainIsTriedAgain)
{
    frmZelvane &w = startOnTheNamedPort();
    frmDFComm &link = frmDFComm::instance();
    ASSERT_TRUE(unplugProcessor());

    dfsim::DfSimulator back;
    startSendsALine(back);
    back.setReplies(dfsim::DfSimulator::Replies::Silent);
    pointAt(dfName(), back.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return back.commands().contains(QStringLiteral("MODEL")); }, 10000));
    timers.run(2000);
    EXPECT_EQ(w.m_lngVYR_Revision, 0x420308);
    EXPECT_FALSE(status(w).endsWith(QLatin1String("> COM port reopened.")));
    EXPECT_FALSE(w.m_blnCommandInProgress);

    back.setReplies(dfsim::DfSimulator::Replies::Normal);
    back.clearCommands();
    ASSERT_TRUE(timers.runUntil([&] { return back.commands().contains(QStringLiteral("START")); }, 20000));
    EXPECT_TRUE(link.PortOpen());
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port reopened."))) << status(w).toStdString();
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// The adapter pulled again while the processor is being started on the port
// found again (a loose plug): that start is no restart, the status line says
// the port is lost, and the port is tried again until the processor is back.
TEST_F(LostPorts, APortLostAgainWhileTheProcessorIsStartedIsTriedAgain)
{
    frmZelvane &w = startOnTheNamedPort();
    frmDFComm &link = frmDFComm::instance();
    ASSERT_TRUE(unplugProcessor());

    dfsim::DfSimulator loose;
    QObject::connect(&loose, &dfsim::DfSimulator::commandReceived, &loose, [&](const QString &c) {
        if (c == QLatin1String("START")) {
            loose.vanish();
            QFile::remove(dfName());
        }
    });
    pointAt(dfName(), loose.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return loose.commands().contains(QStringLiteral("START")); }, 10000));
    ASSERT_TRUE(pumpUntil([&] { return !link.PortOpen(); }));
    timers.run(2000);
    EXPECT_TRUE(link.Lost());
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port error."))) << status(w).toStdString();
    EXPECT_FALSE(w.m_blnCommandInProgress);

    dfsim::DfSimulator back;
    startSendsALine(back);
    pointAt(dfName(), back.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return back.commands().contains(QStringLiteral("START")); }, 10000));
    EXPECT_TRUE(link.PortOpen());
    EXPECT_FALSE(link.Lost());
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port reopened."))) << status(w).toStdString();
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// In demo mode the port is opened again too, and the status line says so;
// nothing is asked of the processor and the simulated display runs on.
TEST_F(LostPorts, InDemoModeThePortIsOpenedAgainAndTheDemoRunsOn)
{
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    answerPrompts([](EnableDemoMode &d) { d.OkDemo_Click(); });
    frmZelvane &w = startOnTheNamedPort();
    ASSERT_TRUE(DemoMode);
    frmDFComm &link = frmDFComm::instance();
    ASSERT_TRUE(unplugProcessor());

    dfsim::DfSimulator back;
    pointAt(dfName(), back.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return link.PortOpen(); }, 10000));
    settle();
    EXPECT_FALSE(link.Lost());
    EXPECT_TRUE(back.commands().isEmpty()) << back.commands().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port reopened."))) << status(w).toStdString();
    EXPECT_EQ(w.anggBrgDisplay->caption(), QString());
    EXPECT_EQ(w.lblMagnitude->text(), QStringLiteral("68"));
}

TEST_F(LostPorts, TheReceiverIsStartedAgainWhenItsPortIsBack)
{
    useReceiver(Ascii);
    setMainSetting("VFOMode", "1");
    pointAt(rxName(), receiver->slavePath());
    mapSerialPorts({{1, sim.slavePath()}, {2, rxName()}});
    frmZelvane &w = running();
    driveRetries(w);
    RXControl &rx = w.rxControl();
    w.RXFreq_MouseDown();
    w.vfoFreqSelect().VFOFreq->setText(QStringLiteral("145.5"));
    w.vfoFreqSelect().OK->click();
    ASSERT_TRUE(idle(w));

    receiver->vanish();
    QFile::remove(rxName());
    ASSERT_TRUE(pumpUntil([&] { return !rx.RXComm().PortOpen(); }));
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port error."))) << status(w).toStdString();
    timers.run(30000);
    EXPECT_FALSE(rx.RXComm().PortOpen());
    EXPECT_TRUE(RadioOn);

    // The receiver comes back from a power cycle: somewhere else, and with
    // an old reply still waiting on the line.
    rxsim::RxSimulator back(receiver->device().definition());
    ASSERT_TRUE(back.isValid());
    back.device().setFrequencyMHz(100.0);
    pointAt(rxName(), back.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return rx.RXComm().PortOpen(); }, 10000));
    ASSERT_TRUE(idle(w));
    settle();
    EXPECT_TRUE(back.device().wire().startsWith("PW1\r\nLC1\r\nAI0\r\n")) << back.device().wire().left(40).constData();
    EXPECT_DOUBLE_EQ(back.device().frequencyMHz(), 145.5);
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("145.5000"));
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port reopened."))) << status(w).toStdString();
    EXPECT_TRUE(RadioOn);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// The receiver behind the processor goes with the processor's port: when
// the port is back, the processor is started and the receiver initialised
// through it, and the processor answers for itself again after that.
TEST_F(LostPorts, AReceiverBehindTheProcessorIsStartedAgainThroughIt)
{
    useReceiver(Ascii);
    setMainSetting("RxCOMport", "1");
    rxsim::RxDevice behind(device().definition());
    sim.setReceiver([&behind](const QByteArray &b) { return behind.receive(b); });
    pointAt(dfName(), sim.slavePath());
    mapSerialPorts({{1, dfName()}});
    frmZelvane &w = start();
    ASSERT_TRUE(PassThruMode);
    ASSERT_TRUE(pumpUntil([&] { return w.rxControl().CmdsinBuf == 0 && !PassThruActive; }));
    driveRetries(w);
    frmDFComm &link = frmDFComm::instance();

    ASSERT_TRUE(unplugProcessor());
    w.rxControl().StatusQuery(); // waits: nothing relays while the port is gone
    timers.run(30000);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(w.rxControl().RXComm().PortOpen());

    dfsim::DfSimulator back;
    startSendsALine(back);
    QObject::connect(&back, &dfsim::DfSimulator::commandReceived, &back, [&back](const QString &c) {
        if (c == QLatin1String(dfsim::DfSimulator::PassThruEndCode))
            back.emitBearingLines(1);
    });
    rxsim::RxDevice behindAgain(device().definition());
    back.setReceiver([&behindAgain](const QByteArray &b) { return behindAgain.receive(b); });
    pointAt(dfName(), back.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return back.commands().contains(QStringLiteral("START")); }, 10000));
    ASSERT_TRUE(pumpUntil([&] { return w.rxControl().CmdsinBuf == 0 && !PassThruActive && !back.passThruActive(); }));
    const QStringList c = back.commands();
    ASSERT_GE(c.size(), 5);
    EXPECT_EQ(c.mid(0, 4), (QStringList{"STOP", "MODEL", "START", "T2R5P1M8K3"}));
    EXPECT_TRUE(behindAgain.wire().startsWith("PW1\r\nLC1\r\nAI0\r\n")) << behindAgain.wire().left(40).constData();
    EXPECT_TRUE(link.PortOpen());
    EXPECT_TRUE(RadioOn);
    EXPECT_TRUE(status(w).contains(QLatin1String("> COM port reopened."))) << status(w).toStdString();
    for (const auto &b : boxes.calls)
        ADD_FAILURE() << b.title.toStdString() << ": " << b.prompt.toStdString();
}

// The port lost while the processor relays the receiver (the receiver's
// end holds the device then): told once as the processor's loss, nothing
// counts as relaying any more, and the processor's port is what is tried
// again and started.
TEST_F(LostPorts, ThePortLostWhileTheProcessorRelaysIsTheProcessorsLoss)
{
    useReceiver(Ascii);
    setMainSetting("RxCOMport", "1");
    frmZelvane &w = startOnTheNamedPort();
    ASSERT_TRUE(PassThruMode);
    frmDFComm &link = frmDFComm::instance();
    w.rxControl().StatusQuery(); // no receiver behind: the processor relays while it is retried
    ASSERT_TRUE(pumpUntil([&] { return PassThruActive && w.rxControl().RXComm().PortOpen(); }));
    const QString before = status(w);

    ASSERT_TRUE(unplugProcessor());
    ASSERT_TRUE(pumpUntil([&] { return link.Lost(); }));
    settle();
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port error."))) << status(w).toStdString();
    EXPECT_NE(status(w), before);
    EXPECT_FALSE(PassThruActive);
    EXPECT_FALSE(w.m_blnCommandInProgress);
    EXPECT_FALSE(w.rxControl().RXComm().PortOpen());
    EXPECT_EQ(w.anggBrgDisplay->caption(), QStringLiteral("No Signal"));

    dfsim::DfSimulator back;
    startSendsALine(back);
    pointAt(dfName(), back.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return back.commands().contains(QStringLiteral("START")); }, 10000));
    EXPECT_EQ(back.commands().mid(0, 3), (QStringList{"STOP", "MODEL", "START"}));
    EXPECT_TRUE(RadioOn);
    for (const auto &b : boxes.calls)
        ADD_FAILURE() << b.title.toStdString() << ": " << b.prompt.toStdString();
}

// A network station, parked, nobody at it: both adapters pulled (a hub
// unplugged) and plugged back in. Both links start again by themselves, and
// nothing waits for an answer from the station.
class LostPortsAtANetworkStation : public LostPorts {
protected:
    void SetUp() override
    {
        LostPorts::SetUp();
        becomeNetworkStation();
    }
};

TEST_F(LostPortsAtANetworkStation, BothPortsComeBackByThemselves)
{
    useReceiver(Ascii);
    setMainSetting("VFOMode", "1");
    pointAt(dfName(), sim.slavePath());
    pointAt(rxName(), receiver->slavePath());
    mapSerialPorts({{1, dfName()}, {2, rxName()}});
    frmZelvane &w = start(QStringLiteral("-i7"));
    ASSERT_EQ(AppMode, 2);
    w.IPremoteTmr->stop();
    ASSERT_TRUE(idle(w));
    w.mnuFileExit_Click(); // parked
    driveRetries(w);
    frmDFComm &link = frmDFComm::instance();
    RXControl &rx = w.rxControl();

    ASSERT_TRUE(unplugProcessor());
    receiver->vanish();
    QFile::remove(rxName());
    ASSERT_TRUE(pumpUntil([&] { return !link.PortOpen() && !rx.RXComm().PortOpen(); }));
    timers.run(60000);

    dfsim::DfSimulator df;
    startSendsALine(df);
    rxsim::RxSimulator radio(receiver->device().definition());
    pointAt(dfName(), df.slavePath());
    pointAt(rxName(), radio.slavePath());
    ASSERT_TRUE(timers.runUntil([&] { return df.commands().contains(QStringLiteral("START")) && rx.RXComm().PortOpen(); }, 10000));
    ASSERT_TRUE(idle(w));
    ASSERT_TRUE(pumpUntil([&] { return w.anggBrgDisplay->caption().isEmpty(); }));
    EXPECT_EQ(df.commands().mid(0, 3), (QStringList{"STOP", "MODEL", "START"}));
    EXPECT_TRUE(radio.device().wire().startsWith("PW1\r\nLC1\r\nAI0\r\n")) << radio.device().wire().left(40).constData();
    EXPECT_TRUE(status(w).endsWith(QLatin1String("> COM port reopened."))) << status(w).toStdString();
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(prompts, 0);
    for (const auto &b : boxes.calls)
        ADD_FAILURE() << b.title.toStdString() << ": " << b.prompt.toStdString();
}

} // namespace
