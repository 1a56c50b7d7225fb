// The engine against the receiver simulator on a pseudo-terminal, for both
// shipped receivers: the ASCII one (WBR-100) and the binary one (BRX-2). The
// bytes on the wire are compared with bytes written out here by hand.
#include "ReceiverFixture.h"

#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"
#include "rxsim/RxSimulator.h"
#include "support/EventPump.h"

namespace {

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// What each receiver gets for: start, frequency 144.25 MHz set, frequency
// query, mode USB (ModeVal row 2) set, mode query.
struct Wire {
    int receiver;
    QByteArray start;
    QByteArray freqSet;
    QByteArray freqQuery;
    QByteArray modeSet;
    QByteArray modeQuery;
    const char *freqSetType; // the set's acknowledgement, if the receiver sends one
    const char *modeSetType;
};

const Wire Ascii{AsciiReceiver,
                 "PW1\r\nLC1\r\nAI0\r\n",
                 "RF0144250000\r\n",
                 "RF\r\n",
                 "MD2\r\n",
                 "MD\r\n",
                 "",
                 ""};
const Wire Binary{BinaryReceiver,
                  hex("FEFEA4E01801FD" "FEFEA4E07F01FD" "FEFEA4E01A0500FD"),
                  hex("FEFEA4E0000000254401FD"),
                  hex("FEFEA4E003FD"),
                  hex("FEFEA4E00602FD"),
                  hex("FEFEA4E004FD"),
                  "FreqAR",
                  "ModeAR"};

void PrintTo(const Wire &w, std::ostream *os) { *os << (w.receiver == AsciiReceiver ? "Ascii" : "Binary"); }

class SimulatedReceiver : public ReceiverFixture, public ::testing::WithParamInterface<Wire> {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        CurRX = GetParam().receiver;
        rxsim::Definition d;
        QString error;
        ASSERT_TRUE(rxsim::Definition::load(path(QStringLiteral("Receiver.ini")), CurRX, d, &error)) << error.toStdString();
        sim = std::make_unique<rxsim::RxSimulator>(d);
        ASSERT_TRUE(sim->isValid());
        sim->device().setClock([this] { return clock.monotonicMs(); });
        useReceiver(CurRX, sim->slavePath());
    }

    void TearDown() override
    {
        rx.reset();
        sim.reset();
        ReceiverFixture::TearDown();
    }

    // The frequency set built as the set command builder builds it.
    QString frequencySet(const QString &digits) { return *rx->FormatCmdData(def().FreqSetString, digits, QStringLiteral("f")) + def().Delimiter; }
    QString query(const QString &q) { return q + def().Delimiter; }

    bool idle() { return rx->CmdsinBuf == 0; }
    bool settle(qint64 maxMs = 2000) { return timers.runUntil([this] { return idle(); }, maxMs); }

    std::unique_ptr<rxsim::RxSimulator> sim;
};

TEST_P(SimulatedReceiver, StartsSetsAndReadsBackByteForByte)
{
    const Wire &w = GetParam();
    sim->device().setModeRow(0);
    rx->InitRadio();
    ASSERT_TRUE(rx->RXComm().PortOpen());
    EXPECT_TRUE(RXCommTimer.isActive());
    EXPECT_TRUE(tmrOpModeChg.isActive());
    EXPECT_EQ(tmrFFTupdate.interval(), 200);

    rx->setRadioOpModeIndex(0);
    rx->QueueRXCmd(frequencySet(QStringLiteral("0144250000")), QString::fromLatin1(w.freqSetType));
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    rx->QueueRXCmd(query(def().ModeVal[2].SetString), QString::fromLatin1(w.modeSetType));
    rx->QueueRXCmd(query(def().ModeVal[2].QueryString), QStringLiteral("Mode"));
    ASSERT_TRUE(settle());

    EXPECT_EQ(sim->device().wire(), w.start + w.freqSet + w.freqQuery + w.modeSet + w.modeQuery);
    EXPECT_EQ(sim->device().frequencyMHz(), 144.25);
    EXPECT_EQ(sim->device().modeRow(), 2);
    EXPECT_TRUE(sim->device().powered());
    // The read-backs: 144.25 MHz, and USB (the only receiver mode of row 2).
    EXPECT_EQ(takeEvents(), (QStringList{"freq:144.25", "mode:4"}));
    EXPECT_EQ(rx->RadioOpModeIndex(), 4);
    EXPECT_EQ(StatusLine::LightColor(), StatusLine::LightGreen);
}

TEST_P(SimulatedReceiver, FindsRepliesInNoiseEchoAndDuplicates)
{
    rx->InitRadio();
    sim->device().setNoise(40, 25);
    sim->device().setDuplicate(true);
    sim->device().setEcho(true);
    for (const double mhz : {118.1, 1296.5}) {
        sim->device().setFrequencyMHz(mhz);
        rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
        ASSERT_TRUE(settle());
        EXPECT_EQ(takeEvents(), QStringList{QStringLiteral("freq:%1").arg(mhz)});
        EXPECT_LE(rx->RXdataIN.size(), RXControl::MaxRXdataIN);
    }
}

TEST_P(SimulatedReceiver, WaitsForAReplyThatComesOneBytePerTick)
{
    rx->InitRadio();
    timers.run(100);
    sim->setHoldReplies(true);
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    ASSERT_TRUE(timers.runUntil([&] { return sim->held() > 0; }, 500));
    const int needed = RXControl::MatchedLength(def().FreqQueryResponse);
    for (int sent = 1; sim->held() > 0; ++sent) {
        sim->release(1);
        timers.run(50);
        const QStringList got = takeEvents();
        if (sent < needed) {
            ASSERT_TRUE(got.isEmpty()) << sent;
        } else if (sent == needed) {
            ASSERT_EQ(got, QStringList{"freq:145.5"});
        }
    }
    EXPECT_TRUE(idle());
}

// A late answer after a resend, and then a duplicate of it: taken once, and
// the stale copy does not answer the next query.
TEST_P(SimulatedReceiver, ALateReplyIsTakenOnceAndNeverAnswersTheNextQuery)
{
    SerialRetries = 1;
    rx->InitRadio();
    sim->setHoldReplies(true);
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    timers.run(5100); // resent
    const QByteArray q = GetParam().freqQuery.chopped(def().Delimiter.size());
    ASSERT_EQ(std::count_if(sim->device().frames().cbegin(), sim->device().frames().cend(), [&](const auto &f) { return f.bytes == q; }), 2);
    sim->release(); // both answers at once
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeEvents(), (QStringList{"status:6", "freq:145.5"}));

    sim->setHoldReplies(false);
    sim->device().setFrequencyMHz(7.1);
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeEvents(), QStringList{"freq:7.1"});
}

TEST_P(SimulatedReceiver, IgnoresUnsolicitedChatterWhileAReplyIsAwaited)
{
    rx->InitRadio();
    sim->setHoldReplies(true);
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    timers.run(100);
    ASSERT_GT(sim->held(), 0);
    // A mode report and an acknowledgement nobody asked for, and junk.
    sim->sendRaw(sim->device().modeReply() + sim->device().acknowledgement() + rxsim::RxDevice::garbage(64, 3));
    timers.run(200);
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_EQ(rx->CmdsinBuf, 1);
    sim->release();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeEvents(), QStringList{"freq:145.5"});
}

TEST_P(SimulatedReceiver, GarbledFrequencyRepliesNeverBecomeAFrequency)
{
    rx->InitRadio();
    sim->device().setBadFrequency(true);
    CurF = 433.92;
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    ASSERT_TRUE(settle(6000)); // given up at the time-out
    EXPECT_EQ(takeEvents(), QStringList{"status:16"});
    EXPECT_EQ(CurF, 433.92);
}

TEST_P(SimulatedReceiver, ARandomAnswerIsNeverTakenForAReply)
{
    rx->InitRadio();
    sim->device().setReplies(rxsim::RxDevice::Replies::Garbage);
    CurF = 433.92;
    for (const char *type : {"Freq", "Mode", "Status"}) {
        const QString q = QString::fromLatin1(type) == QLatin1String("Freq")   ? def().FreqQueryString
                          : QString::fromLatin1(type) == QLatin1String("Mode") ? def().ModeVal[0].QueryString
                                                                               : def().StatusCheckQueryString;
        rx->QueueRXCmd(query(q), QString::fromLatin1(type));
    }
    ASSERT_TRUE(settle(16000));
    EXPECT_EQ(takeEvents(), (QStringList{"status:16", "status:16", "status:16"}));
    EXPECT_EQ(CurF, 433.92);
    EXPECT_LE(rx->RXdataIN.size(), RXControl::MaxRXdataIN);
}

// A receiver that answers nothing: asked 1 + SerialRetries times, the
// time-out apart, then given up; the DF processor's bearings flow all along.
TEST_P(SimulatedReceiver, ASilentReceiverIsGivenUpWhileTheDFSideKeepsWorking)
{
    dfsim::DfSimulator df;
    ASSERT_TRUE(df.isValid());
    mapSerialPorts({{DfPort, df.slavePath()}, {RxPort, sim->slavePath()}});
    frmDFComm link;
    link.setSerialPort(DfPort);
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());
    int bearings = 0;
    QObject::connect(&link, &frmDFComm::RcvdBearingMsg, [&](const QString &) { ++bearings; });

    SerialRetries = 3;
    rx->InitRadio();
    timers.run(100);
    sim->device().setReplies(rxsim::RxDevice::Replies::Silent);
    sim->device().clearFrames();
    const qint64 t0 = clock.monotonicMs();
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    rx->QueueRXCmd(query(def().ModeVal[0].QueryString), QStringLiteral("Mode"));
    for (int s = 0; s < 20; ++s) {
        df.emitBearingLines(1);
        timers.run(1000, 50);
    }

    const QList<rxsim::RxDevice::Frame> frames = sim->device().frames();
    ASSERT_GE(frames.size(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[i].bytes + def().Delimiter.toLatin1(), GetParam().freqQuery) << i;
        EXPECT_NEAR(double(frames[i].ms - t0), 5000.0 * i, 60.0) << i;
    }
    EXPECT_EQ(frames[4].bytes + def().Delimiter.toLatin1(), GetParam().modeQuery);
    EXPECT_NEAR(double(frames[4].ms - t0), 20000.0, 60.0);
    const QStringList got = takeEvents();
    EXPECT_EQ(got.mid(0, 4), (QStringList{"status:6", "status:6", "status:6", "status:16"}));
    EXPECT_EQ(bearings, 20);
}

// The receiver goes away in the middle of a command: reported once, the
// retries run out without writing, the ring stays bounded, nothing spins.
TEST_P(SimulatedReceiver, AVanishedReceiverIsReportedOnceAndTheRingStaysBounded)
{
    SerialRetries = 2;
    rx->InitRadio();
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    sim->setHoldReplies(true);
    timers.run(100);
    sim->vanish();
    timers.run(16000, 50);
    EXPECT_FALSE(rx->RXComm().PortOpen());
    EXPECT_EQ(takeEvents(), (QStringList{"status:1", "status:6", "status:6", "status:16"}));
    for (int i = 0; i < RXControl::RingSize + 1; ++i)
        rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    EXPECT_EQ(rx->CmdsinBuf, RXControl::RingSize);
    EXPECT_EQ(takeEvents(), QStringList{"status:11"});
    timers.run(1000, 50);
    EXPECT_TRUE(takeEvents().isEmpty());
}

// Pass-through: the DF processor relays the receiver. Each burst of receiver
// traffic opens with the ten-character code on the DF processor's port, runs
// on that same port as the receiver's, and ends with the code reversed.
TEST_P(SimulatedReceiver, ReachesTheReceiverThroughTheDFProcessor)
{
    const Wire &w = GetParam();
    dfsim::DfSimulator df;
    ASSERT_TRUE(df.isValid());
    rxsim::RxDevice &dev = sim->device();
    df.setReceiver([&dev](const QByteArray &b) { return dev.receive(b); });
    // The processor's first bearing line after pass-through ends.
    QObject::connect(&df, &dfsim::DfSimulator::commandReceived, &df, [&df](const QString &c) {
        if (c == QLatin1String(dfsim::DfSimulator::PassThruEndCode))
            df.emitBearingLines(1);
    });
    mapSerialPorts({{DfPort, df.slavePath()}});
    frmDFComm link;
    link.setSerialPort(DfPort);
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());
    VYR7070State state(&link);
    rx->setDFLink(&link);
    rx->setDeviceState(&state);
    RXCommPort = DfPort;
    PassThruMode = true;

    rx->InitRadio();
    EXPECT_FALSE(PassThruActive);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_FALSE(rx->RXComm().PortOpen());
    EXPECT_EQ(df.commands(), (QStringList{"T2R5P1M8K3", "3K8M1P5R2T"}));
    EXPECT_EQ(dev.wire(), w.start);

    df.clearCommands();
    rx->QueueRXCmd(query(def().FreqQueryString), QStringLiteral("Freq"));
    // Relaying: the receiver's port is the DF processor's, which is closed.
    EXPECT_TRUE(PassThruActive);
    EXPECT_TRUE(rx->RXComm().PortOpen());
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(MainState().m_blnCommandInProgress);
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeEvents(), QStringList{"freq:145.5"});
    // And back: the DF processor has its port again.
    EXPECT_FALSE(PassThruActive);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_FALSE(rx->RXComm().PortOpen());
    EXPECT_FALSE(MainState().m_blnCommandInProgress);
    EXPECT_EQ(df.commands(), (QStringList{"T2R5P1M8K3", "3K8M1P5R2T"}));
    EXPECT_EQ(df.relayed(), w.start + w.freqQuery);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SimulatedReceiver, ::testing::Values(Ascii, Binary),
                         [](const auto &info) { return std::string(info.param.receiver == AsciiReceiver ? "Ascii" : "Binary"); });

} // namespace
