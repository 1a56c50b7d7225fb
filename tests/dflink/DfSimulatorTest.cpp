// The simulated DF processor, driven through the real serial link.
#include "dfsim/DfSimulator.h"

#include "dflink/frmDFComm.h"
#include "settings/Globals.h"
#include "settings/VbRules.h"
#include "support/EventPump.h"
#include "support/SimulatedProcessor.h"
#include "support/TestEnv.h"

namespace {

// Each test gets a fresh simulator and a link opened on it as port 2. Every link signal is
// recorded into events as "Name:message", so an assertion can compare a whole reply sequence at
// once.
class DfSimTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        link = std::make_unique<frmDFComm>();
        // A fatal failure in SetUp means the test body does not run, so no test talks to a link
        // that failed to open.
        ASSERT_TRUE(openLinkOn(*link, sim, 2));
        // rec makes one recording slot per signal name. The name is a string literal, so the
        // captured pointer stays valid for as long as the connections exist.
        const auto rec = [this](const char *name) {
            return [this, name](const QString &m) { events << QString::fromLatin1(name) + QLatin1Char(':') + m; };
        };
        // RcvdBearingMsgOK is not connected in this fixture, so each bearing line shows up in
        // events once, as "Bearing:".
        QObject::connect(link.get(), &frmDFComm::RcvdBearingMsg, rec("Bearing"));
        QObject::connect(link.get(), &frmDFComm::RcvdStatusMsg, rec("Status"));
        QObject::connect(link.get(), &frmDFComm::RcvdModelMsg, rec("Model"));
        QObject::connect(link.get(), &frmDFComm::RcvdAntBandMsg, rec("AntBand"));
        QObject::connect(link.get(), &frmDFComm::RcvdOK, rec("OK"));
        QObject::connect(link.get(), &frmDFComm::RcvdAMsgOk, rec("A"));
    }
    void TearDown() override
    {
        // The link is released before TestEnv::TearDown runs, which undoes SetUp in the reverse
        // order.
        link.reset();
        TestEnv::TearDown();
    }
    // Sends a command and runs the event loop until `count` more events came
    // (bounded, so a missing answer fails instead of hanging).
    QStringList ask(const QString &command, int count = 1)
    {
        // Clearing first makes both the count and the returned list relative to this command. An
        // event still in flight from an earlier command would be counted too.
        events.clear();
        link->SendCommand(command);
        // The result of pumpUntil is ignored: on a timeout the caller gets whatever arrived, and
        // its own EXPECT on that list fails.
        pumpUntil([&] { return events.size() >= count; });
        return events;
    }
    // Lets a little real time pass on the event loop (for "nothing came").
    void settle()
    {
        // The predicate counts its own calls and returns true on the 31st, so the wait does not
        // depend on anything arriving.
        int ticks = 0;
        pumpUntil([&] { return ++ticks > 30; });
    }
    QStringList statusTokens()
    {
        // An empty list comes back when no reply, more than one event, or a non-Status event
        // arrived. Callers then fail on a size check instead of indexing into a bad list.
        const QStringList got = ask(QStringLiteral("STATUS"));
        if (got.size() != 1 || !got[0].startsWith(QLatin1String("Status:")))
            return {};
        // mid(7) strips the seven-character "Status:" prefix that the recorder adds, so index 0 is
        // the first token the simulator put in its status line.
        return vb::Split(got[0].mid(7), QStringLiteral(" "));
    }

    dfsim::DfSimulator sim;
    std::unique_ptr<frmDFComm> link;
    QStringList events;
};

TEST_F(DfSimTest, EverySettingIsAcknowledgedAndShowsInTheStatusLine)
{
    // The link classifies status lines by this revision. At this value it accepts the
    // 105-character line the simulator produces, as the final length check confirms.
    MainState().m_lngVYR_Revision = 0x420308;
    struct Case {
        const char *command;
        const char *ack;
        int token;
    };
    // Token 9 is checked separately after the loop, as DCV=123, and token 10 is not checked in
    // this test. MODE, IFBW, BAND and DOFF are acknowledged with "A:ACK", the others with "OK:OK".
    const QList<Case> cases = {
        {"MODE=07", "A:ACK", 0}, {"IFBW=02", "A:ACK", 1}, {"BAND=05", "A:ACK", 2}, {"GAIN=05", "OK:OK", 3}, {"THLD=01", "OK:OK", 4},
        {"MUTE=01", "OK:OK", 5}, {"DOFF=01", "A:ACK", 6}, {"TONE=03", "OK:OK", 7}, {"BINT=07", "OK:OK", 8}, {"FT=0095", "OK:OK", 11},
        {"VATN=01", "OK:OK", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(ask(QString::fromLatin1(c.command)), QStringList{QString::fromLatin1(c.ack)});
        // Status is read after every setting, so a command that moved or changed another token
        // fails at its own step. The ASSERT guards the index.
        const QStringList tokens = statusTokens();
        ASSERT_GT(tokens.size(), c.token);
        EXPECT_EQ(tokens[c.token], QString::fromLatin1(c.command));
    }
    const QStringList tokens = statusTokens();
    // At the end there are 13 tokens, at positions 0 to 12. The highest, VATN, is at 12.
    ASSERT_EQ(tokens.size(), 13);
    EXPECT_EQ(tokens[9], QStringLiteral("DCV=123"));
    // The simulator's own line must be 105 characters long, the length the link needs at this
    // revision.
    EXPECT_EQ(sim.statusLine().size(), 105);
}

TEST_F(DfSimTest, StatusLengthAndVideoTokenFollowTheFirmware)
{
    struct Case {
        const char *firmware;
        qint32 code;
        int length;
        bool vatn;
    };
    // Each case pairs a firmware text with the code the simulator must report for it, the status
    // line length, and whether a VATN token appears. B.03.08 and B.03.01 give 105 characters with
    // VATN; B.02.05 gives 97 without it.
    const QList<Case> cases = {{"B.03.08", 0x420308, 105, true}, {"B.03.01", 0x420301, 105, true}, {"B.02.05", 0x420205, 97, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firmware);
        sim.setFirmware(QString::fromLatin1(c.firmware));
        EXPECT_EQ(sim.firmwareCode(), c.code);
        const QString line = sim.statusLine();
        EXPECT_EQ(line.size(), c.length);
        EXPECT_EQ(line.contains(QLatin1String("VATN=")), c.vatn);
        // Comparing with trimmed() checks that the length comes from tokens alone, with no padding
        // blanks at either end.
        EXPECT_EQ(line, line.trimmed());
    }
    // Model reply text carries the firmware the program reads back.
    sim.setModel(QStringLiteral("VYR-7000B"));
    // The firmware is set after the model, and both appear in the one reply text, so the two
    // setters do not overwrite each other.
    sim.setFirmware(QStringLiteral("B.03.01"));
    EXPECT_EQ(ask(QStringLiteral("MODEL")), QStringList{QStringLiteral("Model:VYR-7000B DF PROCESSOR FIRMWARE REV. B.03.01")});
}

TEST_F(DfSimTest, AntennaQueryAndOverriddenTokens)
{
    MainState().m_lngVYR_Revision = 0x420308;
    // The band query is answered as an AntBand event, not an acknowledgement.
    EXPECT_EQ(ask(QStringLiteral("BAND=00")), QStringList{QStringLiteral("AntBand:XY1,20-80/3,80-200")});
    sim.setAntennaReply(QStringLiteral("ANT UNKNOWN"));
    EXPECT_EQ(ask(QStringLiteral("BAND=00")), QStringList{QStringLiteral("AntBand:ANT UNKNOWN")});
    EXPECT_EQ(sim.setting(QStringLiteral("BAND")), QStringLiteral("01")); // the query sets no band

    // The override fixes what STATUS shows for DOFF, so after DOFF=00 position 6 still reads
    // DOFF=01. value(6) gives an empty string rather than failing when there are fewer tokens.
    sim.overrideStatusToken(QStringLiteral("DOFF"), QStringLiteral("DOFF=01"));
    ask(QStringLiteral("DOFF=00"));
    EXPECT_EQ(statusTokens().value(6), QStringLiteral("DOFF=01"));
}

TEST_F(DfSimTest, BearingStreamBetweenStartAndStop)
{
    sim.setBearing(90.0, 200.0);
    EXPECT_EQ(sim.bearingLine(), QStringLiteral("B24582048S509990"));
    // Only characters 1 to 8 are compared for 270. The stream check below shows that the rest of
    // the line matches the line for 90.
    sim.setBearing(270.0, 200.0);
    EXPECT_EQ(sim.bearingLine().mid(1, 8), QStringLiteral("16382048"));

    sim.setBearingRate(500);
    events.clear();
    link->SendCommand(QStringLiteral("START"));
    // Requiring three events shows that START produces a repeating stream, not a single reply.
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 3; }));
    EXPECT_TRUE(sim.streaming());
    // Every event must be this same bearing line, so START raised no OK or A event among them.
    for (const QString &e : std::as_const(events))
        EXPECT_EQ(e, QStringLiteral("Bearing:B16382048S509990"));
    link->SendCommand(QStringLiteral("STOP"));
    ASSERT_TRUE(pumpUntil([&] { return !sim.streaming(); }));
    // The count is taken once streaming has stopped. The settle that follows shows that no further
    // line is sent.
    const qint64 sent = sim.bearingLinesSent();
    settle();
    EXPECT_EQ(sim.bearingLinesSent(), sent);
    // commands() lists what the simulator received, in order: nothing but START and STOP was sent.
    EXPECT_EQ(sim.commands(), (QStringList{"START", "STOP"}));
}

TEST_F(DfSimTest, PassThroughRelaysToTheReceiverUntilTheEndCode)
{
    // The receiver stub answers only "FA;"; any other input gets an empty reply.
    sim.setReceiver([](const QByteArray &in) { return in == "FA;" ? QByteArray("FA00014250000;\r") : QByteArray(); });
    // Streaming is on before the switch, so the test can show that bearing lines stop while
    // relaying and resume afterwards.
    sim.setStreaming(true);
    sim.setBearingRate(500);
    // WriteRaw bypasses SendCommand's checks. The simulator takes this code as the switch into
    // pass-through, which the test sees by polling passThruActive.
    ASSERT_TRUE(link->WriteRaw("T2R5P1M8K3\r\n"));
    ASSERT_TRUE(pumpUntil([&] { return sim.passThruActive(); }));
    events.clear();
    link->WriteRaw("FA;");
    ASSERT_TRUE(pumpUntil([&] { return sim.relayed() == "FA;"; }));
    // No bearing lines while relaying, and commands are not taken as such.
    link->WriteRaw("MODEL\r\n");
    settle();
    EXPECT_TRUE(events.isEmpty());
    // The end code is split over two writes. The simulator must join the parts, as its command
    // list below shows the code as one entry.
    link->WriteRaw("3K8M");
    link->WriteRaw("1P5R2T\r\n");
    ASSERT_TRUE(pumpUntil([&] { return !sim.passThruActive(); }));
    // The relayed bytes hold neither the start code nor the end code, only what came between them.
    EXPECT_EQ(sim.relayed(), QByteArray("FA;MODEL\r\n"));
    ASSERT_TRUE(pumpUntil([&] { return !events.isEmpty(); }));
    EXPECT_TRUE(events[0].startsWith(QLatin1String("Bearing:")));
    // Only the two codes count as commands; the relayed FA; and MODEL do not.
    EXPECT_EQ(sim.commands(), (QStringList{"T2R5P1M8K3", "3K8M1P5R2T"}));
}

TEST_F(DfSimTest, SilenceGarbageAndUnansweredCommands)
{
    // In Silent mode the command is recorded but nothing comes back, so the bounded wait is on the
    // simulator's count rather than on an event.
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    link->SendCommand(QStringLiteral("MODEL"));
    ASSERT_TRUE(pumpUntil([&] { return sim.commands().size() == 1; }));
    settle();
    EXPECT_TRUE(events.isEmpty());

    sim.setReplies(dfsim::DfSimulator::Replies::Garbage);
    for (int i = 0; i < 20; ++i)
        link->SendCommand(QStringLiteral("STATUS"));
    // 21 is the earlier MODEL plus the twenty STATUS commands.
    ASSERT_TRUE(pumpUntil([&] { return sim.commands().size() == 21; }));
    settle();

    // The link is still in step afterwards.
    sim.setReplies(dfsim::DfSimulator::Replies::Normal);
    // A lone CR ends any partial line that the garbage left in the link's buffer, so the next
    // reply starts on a fresh line.
    sim.sendRaw("\r");
    // GAIN commands are applied but not answered. This keeps GAIN's reply from arriving after ask
    // clears events, so the only event ask sees is MUTE's OK.
    sim.setUnanswered({QStringLiteral("GAIN")});
    link->SendCommand(QStringLiteral("GAIN=05"));
    EXPECT_EQ(ask(QStringLiteral("MUTE=01")), QStringList{QStringLiteral("OK:OK")});
    EXPECT_EQ(sim.setting(QStringLiteral("GAIN")), QStringLiteral("05"));
}

} // namespace
