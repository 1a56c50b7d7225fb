// Starting and stopping the receiver link, and the status query.
#include "ReceiverFixture.h"

#include "dflink/frmDFComm.h"
#include "support/EventPump.h"
#include "support/Pty.h"

#include <QFile>
#include <QTimer>

namespace {

class Link : public ReceiverFixture {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        ASSERT_TRUE(pty.isValid());
        useReceiver(AsciiReceiver, pty.slavePath());
    }

    // What the receiver got, once at least n bytes are there.
    QByteArray written(qsizetype n = 0) { return pty.takeAtLeast(n); }

    Pty pty;
};

TEST_F(Link, StartSendsTurnOnAndTheInitialisationStringsUpToTheFirstEmptyOne)
{
    for (int k = 0; k < 5; ++k)
        def().InitializationString[k] = QStringLiteral("I%1").arg(k);
    def().InitializationString[6] = QStringLiteral("I6"); // after the gap: never sent
    rx->InitRadio();
    EXPECT_EQ(written(23), QByteArray("PW1\r\nI0\r\nI1\r\nI2\r\nI3\r\nI4\r\n"));
    EXPECT_TRUE(rx->RXComm().PortOpen());
    EXPECT_EQ(rx->RXComm().Settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_TRUE(RXCommTimer.isActive());
    EXPECT_TRUE(tmrOpModeChg.isActive());
    EXPECT_TRUE(tmrFFTupdate.isActive());
    EXPECT_TRUE(takeEvents().isEmpty());
}

// A string marked absent ("&h00") is a command the receiver lacks: no NUL
// goes out in its place.
TEST_F(Link, AbsentStringsAreNotSent)
{
    def().TurnOn = QString(QChar(0));
    def().InitializationString[0] = QString(QChar(0));
    rx->InitRadio();
    EXPECT_EQ(written(5), QByteArray("AI0\r\n"));
}

TEST_F(Link, StoppingTellsTheReceiverAndClosesThePort)
{
    RadioOn = false;
    rx->InitRadio();
    EXPECT_EQ(written(5), QByteArray("LC0\r\n"));
    EXPECT_FALSE(rx->RXComm().PortOpen());
    EXPECT_FALSE(RXCommTimer.isActive());

    def().DisableRemoteControl.clear();
    rx->InitRadio();
    EXPECT_EQ(written(), QByteArray());
    EXPECT_FALSE(rx->RXComm().PortOpen());
}

TEST_F(Link, InDemoModeTheStartOnlyClosesThePort)
{
    rx->InitRadio();
    written(15);
    DemoMode = true;
    rx->InitRadio();
    EXPECT_FALSE(rx->RXComm().PortOpen());
    EXPECT_EQ(written(), QByteArray());
    EXPECT_TRUE(RadioOn);
}

TEST_F(Link, APortThatCannotBeUsedTurnsReceiverControlOff)
{
    for (auto spoil : {std::function<void()>([] { mapSerialPorts({}); }), std::function<void()>([this] { def().SerialDatabits = 9; }),
                       std::function<void()>([this] { def().SerialParity = QStringLiteral("X"); })}) {
        RadioOn = true;
        useReceiver(AsciiReceiver, pty.slavePath());
        def().SerialDatabits = 8;
        def().SerialParity = QStringLiteral("N");
        spoil();
        rx->InitRadio();
        EXPECT_FALSE(RadioOn);
        EXPECT_FALSE(rx->RXComm().PortOpen());
        EXPECT_EQ(takeEvents(), QStringList{"status:1"});
        EXPECT_EQ(StatusLine::LightColor(), StatusLine::LightRed);
    }
}

TEST_F(Link, StatusQueryQueuesTheQueryOrOnlyShowsWaitingWithReceiverControlOff)
{
    RadioOn = false;
    rx->StatusQuery();
    EXPECT_EQ(StatusLine::LightColor(), StatusLine::LightYellow);
    EXPECT_EQ(rx->CmdsinBuf, 0);

    RadioOn = true;
    rx->InitRadio();
    written(15);
    rx->StatusQuery();
    EXPECT_EQ(written(4), QByteArray("ID\r\n"));
    EXPECT_EQ(rx->CmdRespType[rx->CmdBufPtr], QStringLiteral("Status"));

    // In demo mode nothing is queued; the retry tick shows the light green.
    rx->FlushRing();
    DemoMode = true;
    rx->StatusQuery();
    EXPECT_EQ(rx->CmdsinBuf, 0);
    timers.run(5000);
    EXPECT_EQ(StatusLine::LightColor(), StatusLine::LightGreen);
    EXPECT_FALSE(SerialTimeOut.isActive());
}

// What the receiver sent while nobody held its port is old: dropped when
// the link opens the port, so that no stale reply is taken for the answer
// to a command sent after it.
TEST_F(Link, BytesWaitingBeforeTheOpenAreDropped)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(pty.write("RF0144000000\r\nID\r\nRF01"));
        rx->InitRadio();
        ASSERT_TRUE(rx->RXComm().PortOpen());
        written(15);
        ASSERT_TRUE(pty.write("SQ050\r\n"));
        QString got;
        ASSERT_TRUE(pumpUntil([&] {
            got += rx->RXComm().Input();
            return got.contains(QLatin1String("\r\n"));
        }));
        EXPECT_EQ(got, QStringLiteral("SQ050\r\n"));
        rx->RXComm().close();
    }
}

// The receiver's device goes away and comes back on its name (an adapter
// pulled and plugged in again; here a link the port's name points at): the
// loss is told once, the name is tried again every few seconds, and once it
// opens the engine says the port is back, with nothing old waiting on it.
// Receiver control switched off meanwhile ends the retries.
TEST_F(Link, ALostPortIsOpenedAgainOnItsNameWhenTheDeviceIsBack)
{
    const QString name = path(QStringLiteral("ttyRX"));
    timers.takeOver(&rx->ReopenTimer(), [this] { rx->ReopenTimer_Timer(); });
    int back = 0;
    QObject::connect(rx.get(), &RXControl::portBack, [&back] { ++back; });
    auto device = std::make_unique<Pty>();
    ASSERT_TRUE(QFile::link(device->slavePath(), name));
    useReceiver(AsciiReceiver, name);
    rx->InitRadio();
    ASSERT_TRUE(rx->RXComm().PortOpen());

    device.reset();
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(pumpUntil([&] { return !rx->RXComm().PortOpen(); }));
    timers.run(30000);
    EXPECT_FALSE(rx->RXComm().PortOpen());
    EXPECT_EQ(takeStatus(), QStringList{"status:1"});
    EXPECT_EQ(back, 0);

    Pty again;
    ASSERT_TRUE(again.write("RF0144000000\r\n")); // old
    ASSERT_TRUE(QFile::link(again.slavePath(), name));
    const qint64 pluggedAt = clock.monotonicMs();
    ASSERT_TRUE(timers.runUntil([&] { return rx->RXComm().PortOpen(); }, 10000));
    EXPECT_LE(clock.monotonicMs() - pluggedAt, RXControl::ReopenIntervalMs + 10);
    EXPECT_EQ(back, 1);
    ASSERT_TRUE(again.write("SQ050\r\n"));
    QString got;
    ASSERT_TRUE(pumpUntil([&] {
        got += rx->RXComm().Input();
        return got.contains(QLatin1String("\r\n"));
    }));
    EXPECT_EQ(got, QStringLiteral("SQ050\r\n"));
    timers.run(10000);
    EXPECT_EQ(back, 1);
    EXPECT_TRUE(takeStatus().isEmpty());

    // Lost again, and receiver control switched off before it is back.
    rx->RXComm().close();
    QFile::remove(name);
    auto third = std::make_unique<Pty>();
    ASSERT_TRUE(QFile::link(third->slavePath(), name));
    rx->InitRadio();
    ASSERT_TRUE(rx->RXComm().PortOpen());
    third.reset();
    ASSERT_TRUE(pumpUntil([&] { return !rx->RXComm().PortOpen(); }));
    RadioOn = false;
    timers.run(10000);
    EXPECT_FALSE(rx->ReopenTimer().isActive());
    EXPECT_EQ(back, 1);
}

TEST_F(Link, PassThroughIsEnteredOnlyOnce)
{
    PassThruMode = true;
    for (bool *flag : {&PassThruActive, &PassThruSwitching}) {
        *flag = true;
        rx->EnterPassThru();
        EXPECT_FALSE(MainState().m_blnCommandInProgress);
        EXPECT_FALSE(rx->RXComm().PortOpen());
        *flag = false;
    }
}

} // namespace

namespace {

// The serial terminal borrows the receiver's port through the engine: it
// learns the port and whether it is open, closes it and opens it again.
TEST_F(Link, TheTerminalReachesTheReceiverPortThroughTheEngine)
{
    rx->InitRadio();
    const frmDFComm::ReceiverPortAccess &access = frmDFComm::receiverPortAccess();
    ASSERT_TRUE(access.number && access.isOpen && access.setNumber && access.setOpen);
    EXPECT_EQ(access.number(), RxPort);
    EXPECT_TRUE(access.isOpen());
    access.setOpen(false);
    EXPECT_FALSE(rx->RXComm().PortOpen());
    EXPECT_FALSE(access.isOpen());
    access.setOpen(true);
    EXPECT_TRUE(rx->RXComm().PortOpen());
    rx.reset();
    EXPECT_FALSE(frmDFComm::receiverPortAccess().isOpen); // gone with the engine
}

} // namespace
