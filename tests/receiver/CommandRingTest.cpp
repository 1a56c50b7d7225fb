// The command ring and its transmission, with the test playing the receiver
// by hand on a pseudo-terminal and the timers on the fake clock.
#include "ReceiverFixture.h"

#include "support/EventPump.h"
#include "support/Pty.h"

namespace {

// Opens the ASCII receiver on the slave side of a pseudo-terminal, so every byte written reaches
// the test. Timers run on the fake clock, so time passes only when the test runs them.
class Ring : public ReceiverFixture {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        ASSERT_TRUE(pty.isValid());
        useReceiver(AsciiReceiver, pty.slavePath());
        // Each chunk the pty reads is stamped with the fake monotonic time. The timing test
        // compares these stamps with multiples of the 5000 ms timeout.
        QObject::connect(&pty, &Pty::bytesReceived, [this](const QByteArray &b) { arrivals << QPair<qint64, QByteArray>(clock.monotonicMs(), b); });
        // The last ring state text is kept for checks after transmission.
        QObject::connect(rx.get(), &RXControl::ringStateChanged, [this](const QString &t) { text1 = t; });
    }

    // The link started: the port open and the start strings taken.
    void start()
    {
        // InitRadio opens the port and sends the three start strings. arrivals is cleared so later
        // timings count from after them.
        rx->InitRadio();
        ASSERT_TRUE(rx->RXComm().PortOpen());
        ASSERT_EQ(written(QByteArray("PW1\r\nLC1\r\nAI0\r\n").size()), QByteArray("PW1\r\nLC1\r\nAI0\r\n"));
        arrivals.clear();
    }

    // What the receiver got, once at least n bytes are there.
    // What the receiver got, once at least n bytes are there.
    QByteArray written(qsizetype n = 0) { return pty.takeAtLeast(n); }

    // An empty type queues a command that awaits no reply. A named type makes the ring wait for
    // that reply before sending what follows.
    void queue(const QString &text, const QString &type = QString()) { rx->QueueRXCmd(text, type); }

    Pty pty;
    QList<QPair<qint64, QByteArray>> arrivals;
    QString text1;
};

TEST_F(Ring, QueuesNothingWithReceiverControlOffOrInDemoMode)
{
    start();
    // Each way of switching off is tried alone, and both are restored after each pass, so the
    // DemoMode pass runs with RadioOn back on.
    for (auto off : {std::function<void()>([] { RadioOn = false; }), std::function<void()>([] { DemoMode = true; })}) {
        off();
        queue(QStringLiteral("RF\r\n"), QStringLiteral("Freq"));
        EXPECT_EQ(rx->CmdsinBuf, 0);
        RadioOn = true;
        DemoMode = false;
    }
    EXPECT_EQ(written(), QByteArray());
}

TEST_F(Ring, TheThirtyFirstCommandIsRefusedAndTheRingKept)
{
    // Port closed: everything stays queued.
    for (int i = 0; i < 31; ++i)
        queue(QStringLiteral("C%1\r\n").arg(i));
    // The ring holds thirty slots. The 31st call is refused with status 11, and the first thirty
    // stay in order, C0 in slot 0 through C29 in slot 29.
    EXPECT_EQ(takeEvents(), QStringList{"status:11"});
    EXPECT_EQ(rx->CmdsinBuf, 30);
    EXPECT_EQ(rx->CmdBuf[29], QStringLiteral("C29\r\n"));
    EXPECT_EQ(rx->CmdBuf[0], QStringLiteral("C0\r\n"));
}

TEST_F(Ring, SlotsWrapAfterTheLast)
{
    // Starting at the last slot, 29: A lands there and B wraps to slot 0. Two CmdDone calls then
    // move the pointer from 29 to 0 to 1.
    rx->CmdBufPtr = 29;
    queue(QStringLiteral("A\r\n"));
    queue(QStringLiteral("B\r\n"));
    EXPECT_EQ(rx->CmdBuf[29], QStringLiteral("A\r\n"));
    EXPECT_EQ(rx->CmdBuf[0], QStringLiteral("B\r\n"));
    rx->CmdDone();
    rx->CmdDone();
    EXPECT_EQ(rx->CmdBufPtr, 1);
    EXPECT_EQ(rx->CmdsinBuf, 0);
    rx->CmdDone(); // empty: nothing moves
    EXPECT_EQ(rx->CmdBufPtr, 1);
    EXPECT_EQ(rx->CmdsinBuf, 0);
}

TEST_F(Ring, CommandsQueuedWhileThePortIsClosedGoWhenItOpens)
{
    for (const char *c : {"AT1\r\n", "MD2\r\n", "SQ100\r\n"})
        queue(QString::fromLatin1(c));
    EXPECT_EQ(rx->CmdsinBuf, 3);
    start();
    // None of the three awaits a reply, so all go out in one pass once the port is open, and the
    // last one written is kept as LastCmdSent.
    rx->TXCmdBufferHandler();
    EXPECT_EQ(written(16), QByteArray("AT1\r\nMD2\r\nSQ100\r\n"));
    EXPECT_EQ(rx->LastCmdSent, QStringLiteral("SQ100\r\n"));
    EXPECT_EQ(rx->CmdsinBuf, 0);
    EXPECT_EQ(text1, QStringLiteral("3 I 0"));
}

TEST_F(Ring, AQueryHoldsTheCommandsBehindItUntilItsReply)
{
    start();
    queue(QStringLiteral("RF\r\n"), QStringLiteral("Freq"));
    queue(QStringLiteral("AT1\r\n"));
    queue(QStringLiteral("MD2\r\n"));
    // Only the query is written; AT1 and MD2 wait behind it while the reply timer runs.
    EXPECT_EQ(written(4), QByteArray("RF\r\n"));
    EXPECT_TRUE(SerialTimeOut.isActive());
    EXPECT_EQ(rx->CmdsinBuf, 3);

    // The reply frees the ring: freq:145.5 is signalled, the held commands follow, the timer stops
    // and the light turns green.
    pty.write("RF0145500000\r\n");
    EXPECT_TRUE(timers.runUntil([&] { return rx->CmdsinBuf == 0; }, 1000));
    EXPECT_EQ(written(10), QByteArray("AT1\r\nMD2\r\n"));
    EXPECT_EQ(takeEvents(), QStringList{"freq:145.5"});
    EXPECT_FALSE(SerialTimeOut.isActive());
    EXPECT_EQ(StatusLine::LightColor(), StatusLine::LightGreen);
}

TEST_F(Ring, AListenOnlySlotWritesNothingAndItsRetryRepeatsTheLastCommand)
{
    SerialRetries = 1;
    start();
    queue(QStringLiteral("SQ100\r\n"));
    // An empty text with type SQL writes nothing and waits. The one retry at 5000 ms resends
    // SQ100, the last command written. The next timeout gives up with status 16.
    queue(QString(), QStringLiteral("SQL"));
    EXPECT_EQ(written(7), QByteArray("SQ100\r\n"));
    timers.run(5000);
    EXPECT_EQ(written(7), QByteArray("SQ100\r\n"));
    timers.run(5000);
    EXPECT_EQ(takeEvents(), (QStringList{"status:6", "status:16"}));
    EXPECT_EQ(rx->CmdsinBuf, 0);
}

// A receiver that never answers: the command goes out 1 + SerialRetries
// times, SerialTimeOut apart, then status 16, and the ring moves on.
TEST_F(Ring, ASilentReceiverIsAskedAgainThenGivenUp)
{
    SerialRetries = 2;
    start();
    const qint64 t0 = clock.monotonicMs();
    queue(QStringLiteral("RF\r\n"), QStringLiteral("Freq"));
    queue(QStringLiteral("AT1\r\n"));
    timers.run(16000);

    // With two retries, RF goes at 0, 5000 and 10000 ms. At 15000 ms it is given up and AT1 goes.
    QList<QPair<qint64, QByteArray>> expected = {{t0, "RF\r\n"}, {t0 + 5000, "RF\r\n"}, {t0 + 10000, "RF\r\n"}, {t0 + 15000, "AT1\r\n"}};
    ASSERT_EQ(arrivals.size(), expected.size());
    for (qsizetype i = 0; i < arrivals.size(); ++i) {
        // Arrival is seen within the step after the write.
        EXPECT_NEAR(double(arrivals[i].first), double(expected[i].first), 20.0) << i;
        EXPECT_EQ(arrivals[i].second, expected[i].second) << i;
    }
    EXPECT_EQ(takeEvents(), (QStringList{"status:6", "status:6", "status:16"}));
    EXPECT_EQ(StatusLine::LightColor(), StatusLine::LightRed);
    EXPECT_EQ(rx->CmdsinBuf, 0);
    EXPECT_FALSE(SerialTimeOut.isActive());
}

TEST_F(Ring, WithoutRetriesAnUnansweredCommandGoesAtTheFirstTimeOut)
{
    start();
    queue(QStringLiteral("RF\r\n"), QStringLiteral("Freq"));
    // Without retries, the first timeout at 5000 ms gives up at once: the command is still queued
    // at 4990 ms and gone by 5010 ms.
    timers.run(4990);
    EXPECT_EQ(rx->CmdsinBuf, 1);
    timers.run(20);
    EXPECT_EQ(rx->CmdsinBuf, 0);
    EXPECT_EQ(takeEvents(), QStringList{"status:16"});
    EXPECT_EQ(written(), QByteArray("RF\r\n"));
}

// After the ring is emptied (another receiver chosen, the port dialog), no
// retry may send a freed command: perhaps one of the previous receiver.
TEST_F(Ring, AFlushedRingIsNotRetried)
{
    SerialRetries = 3;
    start();
    queue(QStringLiteral("RF\r\n"), QStringLiteral("Freq"));
    ASSERT_TRUE(SerialTimeOut.isActive());
    // A mid-retry state is set up by hand: retry count 2 and part of a reply. The flush must clear
    // both, along with the ring and the timer.
    rx->TXRetryCount = 2;
    rx->RXdataIN = QStringLiteral("RF01");
    rx->FlushRing();
    EXPECT_EQ(rx->CmdsinBuf, 0);
    EXPECT_FALSE(SerialTimeOut.isActive());
    EXPECT_EQ(rx->TXRetryCount, 0);
    EXPECT_EQ(rx->RXdataIN, QString());

    // Emptied slot by slot, as older code does: the retry tick stops itself.
    queue(QStringLiteral("MD\r\n"), QStringLiteral("Mode"));
    // The ring is emptied through CmdDone alone, so the timer has to notice the empty ring by
    // itself. Twenty seconds later, nothing more has been written.
    for (int i = 0; i < RXControl::RingSize; ++i)
        rx->CmdDone();
    timers.run(20000);
    EXPECT_FALSE(SerialTimeOut.isActive());
    EXPECT_EQ(written(), QByteArray("RF\r\nMD\r\n"));
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(Ring, FrequencyCommandsInTheRingHoldBackReadBacks)
{
    struct Row {
        int receiver;
        QString text;
        QString type;
        bool sent;
        bool none; // NoFreqCmdQueued
    };
    const QString bcdSet = QString::fromLatin1("\xFE\xFE\xA4\xE0\x00\x00\x00\x25\x44\x01\xFD", 11);
    const QList<Row> rows = {
        {AsciiReceiver, "RF0145500000\r\n", "", false, false},
        {AsciiReceiver, "RF0145500000\r\n", "FreqAR", true, false},
        {AsciiReceiver, "RF\r\n", "Freq", true, false},
        {AsciiReceiver, "RF\r\n", "", false, true}, // the query text is no set
        {AsciiReceiver, "MD2\r\n", "Mode", true, true},
        {BinaryReceiver, bcdSet, "", false, false},
        {BinaryReceiver, bcdSet, "FreqAR", true, false},
        {BinaryReceiver, QString::fromLatin1("\xFE\xFE\xA4\xE0\x03\xFD"), "", false, true},
    };
    for (const Row &r : rows) {
        CurRX = r.receiver;
        // Each row puts AT1 in slot 7 and the row's command in slot 8, with two queued, so the
        // check must look past the first slot. A frequency set counts whether sent or not. The RF
        // query counts only with the Freq type.
        rx->CmdBufPtr = 7;
        rx->CmdsinBuf = 2;
        rx->CmdBuf[7] = QStringLiteral("AT1\r\n");
        rx->CmdRespType[7] = QString();
        rx->CmdBuf[8] = r.text;
        rx->CmdRespType[8] = r.type;
        rx->CmdSent[8] = r.sent;
        EXPECT_EQ(rx->NoFreqCmdQueued(), r.none) << r.text.toLatin1().toHex(' ').toStdString() << " " << r.type.toStdString();
    }
    // An empty ring holds no frequency command.
    rx->CmdsinBuf = 0;
    EXPECT_TRUE(rx->NoFreqCmdQueued());
}

TEST_F(Ring, ReceivedTextIsBoundedAndAReplyAfterAFloodStillFound)
{
    start();
    queue(QStringLiteral("RF\r\n"), QStringLiteral("Freq"));
    written(4);
    QByteArray flood;
    // 5000 bytes of a repeating pattern contain no reply. The received text must stay within
    // MaxRXdataIN, and the real reply written afterwards must still be matched.
    for (int i = 0; i < 5000; ++i)
        flood.append(char((i * 37) & 0xFF));
    pty.write(flood);
    timers.run(200);
    EXPECT_LE(rx->RXdataIN.size(), RXControl::MaxRXdataIN);
    pty.write("RF0145500000\r\n");
    EXPECT_TRUE(timers.runUntil([&] { return rx->CmdsinBuf == 0; }, 1000));
    EXPECT_EQ(takeEvents(), QStringList{"freq:145.5"});
}

} // namespace
