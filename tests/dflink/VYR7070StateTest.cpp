/*
 * Drives VYR7070State against a simulated DF processor reached through a frmDFComm link on port 3.
 * Each test watches both the command texts the simulator receives and the time spent on a fake
 * clock that only the program's own pauses advance. Each setter sends one command, waits for its
 * kind of reply ("A" or "OK") and then pauses, and an unanswered command is tried again.
 * CheckStatus sends STATUS and resends, in a fixed order, every setting the status line reports
 * differently. Further tests cover the model and antenna queries, starting and stopping bearing
 * output, leaving pass-through, event order during waits, and registry load and save.
 */
#include "dflink/BearingDisplay.h"
#include "dflink/VYR7070State.h"
#include "dflink/frmDFComm.h"

#include "dfsim/DfSimulator.h"
#include "platform/RegistryStore.h"
#include "settings/Globals.h"
#include "support/EventPump.h"
#include "support/RegistryValues.h"
#include "support/SimulatedProcessor.h"
#include "support/TestEnv.h"

#include <QLabel>

namespace {

using Sim = dfsim::DfSimulator;

// A device state bound to a private link on the simulator's port.
class DeviceStateTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        sim = std::make_unique<Sim>();
        link = std::make_unique<frmDFComm>();
        ASSERT_TRUE(openLinkOn(*link, *sim, 3));
        // A revision above 0x420301, so by default the video attenuator takes part in status
        // comparisons.
        MainState().m_lngVYR_Revision = 0x420308;
        RadioOn = true;
        state = std::make_unique<VYR7070State>(link.get());
        // Drops anything sent while opening and constructing, so each test sees only the commands
        // its own steps cause.
        sim->clearCommands();
    }
    void TearDown() override
    {
        // The state goes first because it holds the link's raw pointer. The seams are then reset
        // so that lambdas a test installed, which capture its locals, are never called after the
        // test ends.
        state.reset();
        link.reset();
        sim.reset();
        VYR7070State::setSeams({});
        TestEnv::TearDown();
    }
    // Commands the simulator has received, once it has received n of them.
    QStringList commands(int n)
    {
        // Commands reach the simulator through the event loop, so this pumps until n have arrived
        // before the list is read.
        pumpUntil([&] { return sim->commands().size() >= n; });
        return sim->commands();
    }
    // Time on the test's fake clock, which only the program's own pauses move.
    qint64 elapsedMs(const std::function<void()> &f)
    {
        const qint64 start = clock.monotonicMs();
        f();
        return clock.monotonicMs() - start;
    }

    std::unique_ptr<Sim> sim;
    std::unique_ptr<frmDFComm> link;
    std::unique_ptr<VYR7070State> state;
};

// ---------------------------------------------------------------- commands

TEST_F(DeviceStateTest, EachSettingSendsItsCommandText)
{
    struct Case {
        const char *name;
        std::function<bool(VYR7070State &)> set;
        QStringList sent;
        // The value the lambda should return. Some lambdas return the setter's result directly;
        // others invert a refusal and also check that the stored value stayed 0.
        bool acknowledged;
    };
    const QList<Case> cases = {
        {"band as two digits", [](VYR7070State &s) { return s.setAntBand(7); }, {"BAND=07"}, true},
        {"band 12", [](VYR7070State &s) { return s.setAntBand(12); }, {"BAND=12"}, true},
        {"band beyond two digits is refused", [](VYR7070State &s) { return s.setAntBand(100); }, {}, false},
        {"fine tune, receiver on", [](VYR7070State &s) { return s.setFineTune(95); }, {"FT=0095"}, true},
        {"fine tune, receiver off sends 100",
         [](VYR7070State &s) {
             // With the receiver off, the fine tune is replaced by 100, both in the text sent and
             // in StoredFineTune. RadioOn is restored so later cases see the receiver on.
             RadioOn = false;
             const bool ok = s.setFineTune(95);
             RadioOn = true;
             return ok && s.StoredFineTune() == 100;
         },
         {"FT=0100"}, true},
        {"video slider gain", [](VYR7070State &s) { return s.setVideoSliderGain(5); }, {"GAIN=05"}, true},
        {"video gain 0 sends VATN=01", [](VYR7070State &s) { return s.setVideoGain(0); }, {"VATN=01"}, true},
        {"video gain 1 sends VATN=00", [](VYR7070State &s) { return s.setVideoGain(1); }, {"VATN=00"}, true},
        {"audio", [](VYR7070State &s) { return s.setAudioOutput(1); }, {"MUTE=01"}, true},
        {"axis tones", [](VYR7070State &s) { return s.setAxisTones(3); }, {"TONE=03"}, true},
        {"DF on/off", [](VYR7070State &s) { return s.setDFOperMode(1); }, {"DOFF=01"}, true},
        {"IF bandwidth", [](VYR7070State &s) { return s.setIFBandwidth(2); }, {"IFBW=02"}, true},
        {"IF bandwidth 4 is ignored",
         [](VYR7070State &s) { return !s.setIFBandwidth(4) && s.IFBandwidth() == 0; }, {}, true},
        {"mode 14", [](VYR7070State &s) { return s.setDFMode(14); }, {"MODE=14"}, true},
        {"mode 15 is refused", [](VYR7070State &s) { return !s.setDFMode(15) && s.DFMode() == 0; }, {}, true},
        {"integration time", [](VYR7070State &s) { return s.setIntegTime(3); }, {"BINT=03"}, true},
        {"integration time 8 is refused", [](VYR7070State &s) { return !s.setIntegTime(8) && s.IntegTime() == 0; }, {}, true},
        {"negative index is refused", [](VYR7070State &s) { return !s.setTrackHold(-1) && s.TrackHold() == 0; }, {}, true},
        {"track and hold", [](VYR7070State &s) { return s.setTrackHold(1); }, {"THLD=01"}, true},
        {"averaging on, again, integration time while on, off",
         [](VYR7070State &s) {
             bool ok = s.setAveraging(true);
             ok = s.setAveraging(true) && ok; // unchanged: nothing sent
             ok = s.setIntegTime(3) && ok;    // remembered, BINT=07 sent
             ok = s.setAveraging(false) && ok;
             return ok && s.IntegTime() == 3;
         },
         {"BINT=07", "BINT=07", "BINT=03"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state per case, so a refused setting can be checked against the starting value 0
        // and averaging starts off.
        state = std::make_unique<VYR7070State>(link.get());
        sim->clearCommands();
        EXPECT_EQ(c.set(*state), c.acknowledged);
        EXPECT_EQ(sim->commands(), c.sent);
    }
}

TEST_F(DeviceStateTest, ASettingReturnsAfterTheReplyAndItsPause)
{
    // BAND: "A" reply, then 0.35 s.
    bool ok = false;
    // BAND waits for an "A" line and then 350 ms; finishing under 1000 ms shows that no second try
    // happened.
    const qint64 ms = elapsedMs([&] { ok = state->setAntBand(7); });
    EXPECT_TRUE(ok);
    EXPECT_GE(ms, 350);
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(sim->setting(QStringLiteral("BAND")), QStringLiteral("07"));

    // FT: "OK" reply, then 0.08 s.
    const qint64 ft = elapsedMs([&] { ok = state->setFineTune(120); });
    EXPECT_TRUE(ok);
    EXPECT_GE(ft, 80);
    // FT must finish under 350 ms, so it gets a shorter pause than BAND.
    EXPECT_LT(ft, 350);
}

TEST_F(DeviceStateTest, ASilentDeviceGetsThreeTriesOfOneSecond)
{
    sim->setReplies(Sim::Replies::Silent);
    bool ok = true;
    // Three tries of one second each give at least 3000 ms, and the ceiling leaves no room for a
    // fourth.
    const qint64 ms = elapsedMs([&] { ok = state->setAntBand(7); });
    EXPECT_FALSE(ok);
    EXPECT_GE(ms, 3000);
    EXPECT_LT(ms, 3200);
    EXPECT_EQ(commands(3), (QStringList{"BAND=07", "BAND=07", "BAND=07"}));
}

TEST_F(DeviceStateTest, AReplyOfTheOtherKindDoesNotEndTheWait)
{
    // MODE awaits an "A" line; an "OK" does not count.
    sim->setUnanswered({QStringLiteral("MODE")});
    // Only a stray "OK" answers MODE, so the wait runs out on each of the three tries and
    // setDFMode fails.
    QObject::connect(sim.get(), &Sim::commandReceived, sim.get(), [this](const QString &c) {
        if (c.startsWith(QLatin1String("MODE")))
            sim->sendLine(QStringLiteral("OK"));
    });
    EXPECT_FALSE(state->setDFMode(3));
    EXPECT_EQ(sim->commands().size(), 3);
}

// ---------------------------------------------------------------- status

TEST_F(DeviceStateTest, StatusReadBackResendsDifferingSettingsInOrder)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QStringList resent;
    };
    const QList<Case> cases = {
        {"device agrees", [] {}, {}},
        {"DF off differs", [this] { sim->overrideStatusToken(QStringLiteral("DOFF"), QStringLiteral("DOFF=01")); }, {"DOFF=00"}},
        {"band read as a number: 05 is 5",
         [this] {
             state->setAntBand(5);
             // 5 is stored and the device reports BAND=5. The values compare as numbers, so 05 and
             // 5 agree and nothing is resent.
             sim->overrideStatusToken(QStringLiteral("BAND"), QStringLiteral("BAND=5"));
         },
         {}},
        {"band differs",
         [this] {
             state->setAntBand(5);
             sim->overrideStatusToken(QStringLiteral("BAND"), QStringLiteral("BAND=07"));
         },
         {"BAND=05"}},
        {"mode 14 reported as MODE=14 is confirmed", [this] { state->setDFMode(14); }, {}},
        {"averaging compares BINT=07",
         [this] {
             state->setIntegTime(2);
             state->setAveraging(true);
             // With averaging on, the wanted BINT is 07 whatever the remembered integration time 2
             // is, so a device reporting 02 gets BINT=07.
             sim->overrideStatusToken(QStringLiteral("BINT"), QStringLiteral("BINT=02"));
         },
         {"BINT=07"}},
        {"receiver off compares FT=0100",
         [this] {
             state->setFineTune(120);
             RadioOn = false;
         },
         {"FT=0100"}},
        {"every setting differs: the order of the read-back",
         [this] {
             // With the receiver off, the wanted fine tune is 100. Every device setting is made to
             // differ, so the resend list fixes the comparison order, with GAIN's wanted value 16.
             RadioOn = false;
             for (const auto &[k, v] : std::initializer_list<std::pair<const char *, const char *>>{{"DOFF", "01"},
                                                                                                    {"THLD", "01"},
                                                                                                    {"BINT", "05"},
                                                                                                    {"MODE", "03"},
                                                                                                    {"TONE", "02"},
                                                                                                    {"IFBW", "02"},
                                                                                                    {"VATN", "01"},
                                                                                                    {"GAIN", "20"},
                                                                                                    {"MUTE", "01"},
                                                                                                    {"BAND", "04"},
                                                                                                    {"FT", "0090"}})
                 sim->setSetting(QString::fromLatin1(k), QString::fromLatin1(v));
         },
         {"DOFF=00", "THLD=00", "BINT=00", "MODE=00", "TONE=00", "IFBW=00", "VATN=00", "GAIN=16", "MUTE=00", "BAND=00", "FT=0100"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RadioOn = true;
        // Each case rebuilds the simulator, link and state, so one case's overrides and device
        // settings cannot leak into the next.
        sim = std::make_unique<Sim>();
        // Maps COM3 to the new simulator's device path, so a new link on port 3 reaches it.
        writeFile(QStringLiteral("SerialPorts.ini"), "COM3=" + sim->slavePath().toLocal8Bit() + "\r\n");
        // The old state goes before its link is replaced, since it holds that link's raw pointer.
        state.reset();
        link = std::make_unique<frmDFComm>();
        link->setSerialPort(3);
        link->setPortOpen(true);
        state = std::make_unique<VYR7070State>(link.get());
        // The device starts where the state starts.
        sim->setSetting(QStringLiteral("BAND"), QStringLiteral("00"));
        sim->setSetting(QStringLiteral("FT"), QStringLiteral("0000"));
        c.arrange();
        sim->clearCommands();
        EXPECT_TRUE(state->CheckStatus());
        // STATUS comes first, followed by exactly the case's resends; waiting for that count lets
        // the asynchronous resends arrive.
        EXPECT_EQ(commands(1 + int(c.resent.size())), QStringList{QStringLiteral("STATUS")} + c.resent);
    }
}

TEST_F(DeviceStateTest, MissingStatusTokensAreSentAgainAndAMissingBandReadsAsZero)
{
    // STATUS is left to the handler below, which answers with a hand-built line.
    sim->setUnanswered({QStringLiteral("STATUS")});
    QObject::connect(sim.get(), &Sim::commandReceived, sim.get(), [this](const QString &c) {
        if (c == QLatin1String("STATUS")) {
            QString line = QStringLiteral("S:MODE=00 IFBW=00 ");
            // Pads the line to 105 characters with filler. Only MODE and IFBW are in it, and both
            // match the state's zeros, so neither is resent.
            line += QString(105 - line.size(), QLatin1Char('x'));
            sim->sendLine(line);
        }
    });
    // With the receiver off, the wanted fine tune is 100, which is resent as FT=0100.
    RadioOn = false;
    EXPECT_TRUE(state->CheckStatus());
    // No BAND: the band token reads as 0, which is the band wanted.
    EXPECT_EQ(commands(9), (QStringList{"STATUS", "DOFF=00", "THLD=00", "BINT=00", "TONE=00", "VATN=00", "GAIN=16", "MUTE=00", "FT=0100"}));
}

TEST_F(DeviceStateTest, VideoAttenuatorIsComparedFromFirmwareB0301Only)
{
    for (const qint32 revision : {0x420301, 0x420300}) {
        SCOPED_TRACE(revision);
        sim->overrideStatusToken(QStringLiteral("VATN"), QStringLiteral("VATN=01"));
        MainState().m_lngVYR_Revision = 0x420301; // the status line is taken as one
        // The comparison then runs under the firmware code of the case.
        const auto flip = QObject::connect(link.get(), &frmDFComm::RcvdStatusMsg, link.get(), [revision] { MainState().m_lngVYR_Revision = revision; });
        sim->clearCommands();
        RadioOn = false;
        EXPECT_TRUE(state->CheckStatus());
        QObject::disconnect(flip);
        // The band (device 01, wanted 00) is resent after the attenuator.
        ASSERT_TRUE(pumpUntil([this] { return sim->commands().contains(QStringLiteral("BAND=00")); }));
        const QStringList sent = sim->commands();
        // VATN=00 is resent only under 0x420301; under 0x420300 the attenuator is left out of the
        // comparison.
        EXPECT_EQ(sent.contains(QStringLiteral("VATN=00")), revision == 0x420301) << sent.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(DeviceStateTest, StatusReadBackWithoutAnswerOrInDemoMode)
{
    sim->setReplies(Sim::Replies::Silent);
    bool ok = true;
    // Three unanswered STATUS tries of one second each.
    const qint64 ms = elapsedMs([&] { ok = state->CheckStatus(); });
    EXPECT_FALSE(ok);
    EXPECT_GE(ms, 3000);
    EXPECT_LT(ms, 3200);
    EXPECT_EQ(commands(3), (QStringList{"STATUS", "STATUS", "STATUS"}));

    sim->clearCommands();
    // Demo mode and pass-through both make CheckStatus report success without sending anything.
    DemoMode = true;
    EXPECT_TRUE(state->CheckStatus());
    DemoMode = false;
    PassThruActive = true;
    EXPECT_TRUE(state->CheckStatus());
    PassThruActive = false;
    EXPECT_TRUE(sim->commands().isEmpty());
}

// A command the link does not send (demo mode, the processor relaying the
// receiver, the port closed, the program closing) can get no reply: every
// operation returns at once, with the outcome its unanswered tries give.
TEST_F(DeviceStateTest, ACommandThatIsNotSentIsNotWaitedFor)
{
    struct Condition {
        const char *name;
        std::function<void()> enter;
        bool statusResult; // CheckStatus
    };
    const QList<Condition> conditions = {
        {"demo mode", [] { DemoMode = true; }, true},
        {"pass-through", [] { PassThruActive = true; }, true},
        {"port closed", [this] { link->setPortOpen(false); }, false},
        {"closing", [] { IsClosing = true; }, false},
    };
    struct Operation {
        const char *name;
        std::function<QString(VYR7070State &)> run;
        QString outcome;
    };
    const auto yes = [](bool b) { return QString::fromLatin1(b ? "true" : "false"); };
    // An action that reports through its Success flag, the flag set to the
    // other outcome first so that one left untouched shows.
    const auto flagOf = [&](void (VYR7070State::*action)(bool &), bool before) {
        return [=](VYR7070State &s) {
            bool ok = before;
            (s.*action)(ok);
            return yes(ok);
        };
    };
    const QList<Operation> operations = {
        {"setting",
         [&](VYR7070State &s) {
             // The band is stored even though nothing goes out, so AntBand reads 7 while the call
             // returns false.
             const bool ok = s.setAntBand(7);
             return yes(ok) + QStringLiteral(" band %1").arg(s.AntBand());
         },
         "false band 7"},
        {"setting by table",
         [&](VYR7070State &s) {
             const bool ok = s.setTrackHold(1);
             return yes(ok) + QStringLiteral(" %1").arg(s.TrackHold());
         },
         "false 1"},
        {"fine tune", [&](VYR7070State &s) { return yes(s.setFineTune(95)); }, "false"},
        {"model",
         [&](VYR7070State &s) {
             QString model;
             bool ok = true;
             s.GetModelInfo(model, ok);
             return model + QLatin1Char(' ') + yes(ok);
         },
         "UNKNOWN false"},
        {"antenna",
         [&](VYR7070State &s) {
             QString name;
             int count = -1;
             QStringList bands;
             s.GetAntBands(name, count, bands);
             return name + QStringLiteral(" %1 %2").arg(count).arg(bands.size());
         },
         "UNKANT 0 1"},
        {"start", flagOf(&VYR7070State::GetStart, true), "false"},
        // No bearing line can follow a STOP that was not sent.
        {"stop", flagOf(&VYR7070State::GetStop, false), "true"},
    };
    // Undoes every condition, so the next pair starts from an open port with all flags cleared.
    const auto leave = [this] {
        DemoMode = PassThruActive = IsClosing = false;
        link->setPortOpen(true);
    };
    for (const Condition &c : conditions) {
        for (const Operation &op : operations) {
            SCOPED_TRACE(std::string(c.name) + ", " + op.name);
            // A fresh state for each pair, so values stored by earlier operations cannot change
            // the outcome.
            state = std::make_unique<VYR7070State>(link.get());
            c.enter();
            sim->clearCommands();
            QString outcome;
            // Zero fake milliseconds means no reply wait and no pause was taken.
            EXPECT_EQ(elapsedMs([&] { outcome = op.run(*state); }), 0);
            EXPECT_EQ(outcome, op.outcome);
            leave();
        }
        SCOPED_TRACE(std::string(c.name) + ", status");
        c.enter();
        // Starts at the opposite of the expected result, so a value left unset fails the check.
        bool result = !c.statusResult;
        // (One 10 ms step lets pending events run before the first try.)
        EXPECT_LE(elapsedMs([&] { result = state->CheckStatus(); }), 10);
        EXPECT_EQ(result, c.statusResult);
        leave();
        // Nothing from the last operation or from the status check reached the simulator.
        const QStringList sent = commandsSoFar(*link, *sim);
        EXPECT_TRUE(sent.isEmpty()) << sent.join(QLatin1Char(' ')).toStdString();
    }
}

// ---------------------------------------------------------------- queries

TEST_F(DeviceStateTest, AntennaReplies)
{
    struct Case {
        const char *name;
        QString reply;
        QString name_;
        QStringList bands;
        int tries;
        qint64 maxMs;
    };
    // A reply of "XY1,20-80/3,80-200" splits at the commas into the name XY1 and two bands, each
    // given " MHz" before any "/" suffix. "ANT UNKNOWN" and a reply without a comma both give
    // UNKANT, a count of 0 and one empty band entry: the first after three quick tries, the second
    // after three full waits.
    const QList<Case> cases = {
        {"name and bands", QStringLiteral("XY1,20-80/3,80-200"), QStringLiteral("XY1"), {"20-80 MHz/3", "80-200 MHz"}, 1, 500},
        {"name is trimmed", QStringLiteral(" AB 2 ,100-500"), QStringLiteral("AB 2"), {"100-500 MHz"}, 1, 500},
        {"ANT UNKNOWN: three quick tries", QStringLiteral("ANT UNKNOWN"), QStringLiteral("UNKANT"), {""}, 3, 500},
        {"no comma: no antenna, three full waits", QStringLiteral("XY1"), QStringLiteral("UNKANT"), {""}, 3, 24100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim->setAntennaReply(c.reply);
        sim->clearCommands();
        QString name;
        int count = -1;
        QStringList bands;
        const qint64 ms = elapsedMs([&] { state->GetAntBands(name, count, bands); });
        EXPECT_EQ(name, c.name_);
        EXPECT_EQ(count, c.name_ == QLatin1String("UNKANT") ? 0 : int(c.bands.size()));
        EXPECT_EQ(bands, c.bands);
        // Each try is sent as BAND=00, the current band.
        EXPECT_EQ(commands(c.tries), QStringList(c.tries, QStringLiteral("BAND=00")));
        EXPECT_LT(ms, c.maxMs);
    }
}

TEST_F(DeviceStateTest, ModelQuery)
{
    QString model;
    bool ok = false;
    state->GetModelInfo(model, ok);
    EXPECT_TRUE(ok);
    // The simulator's model line is passed through unchanged.
    EXPECT_EQ(model, QStringLiteral("VYR-7070B DF PROCESSOR FIRMWARE REV. B.03.08"));

    sim->setReplies(Sim::Replies::Silent);
    sim->clearCommands();
    state->GetModelInfo(model, ok);
    EXPECT_FALSE(ok);
    // Three unanswered MODEL tries leave the text UNKNOWN and a false flag.
    EXPECT_EQ(model, QStringLiteral("UNKNOWN"));
    EXPECT_EQ(commands(3), QStringList(3, QStringLiteral("MODEL")));
}

TEST_F(DeviceStateTest, StartAndStopTheBearingOutput)
{
    sim->setBearingRate(2000); // lines arrive within the fake second
    bool ok = false;
    state->GetStart(ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sim->streaming());
    // Lines still under way right after STOP do not make the stop fail.
    state->GetStop(ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(sim->streaming());

    sim->setReplies(Sim::Replies::Silent);
    state->GetStart(ok);
    // A silent device makes the start fail.
    EXPECT_FALSE(ok);
}

TEST_F(DeviceStateTest, LeavingPassThrough)
{
    int receiverPortClosed = 0;
    bool hold = false;
    // The first seam counts closings of the receiver port, and the second holds EndRadioCommand
    // back while it returns true; the third is left empty.
    VYR7070State::setSeams({[&] { ++receiverPortClosed; }, [&] { return hold; }, {}});
    sim->setBearingRate(2000);
    sim->setStreaming(true);
    // Sends the pass-through code straight to the simulator, which then reports passThruActive.
    ASSERT_TRUE(link->WriteRaw("T2R5P1M8K3\r\n"));
    ASSERT_TRUE(pumpUntil([&] { return sim->passThruActive(); }));
    link->setPortOpen(false); // the receiver holds the port meanwhile
    PassThruMode = true;
    PassThruActive = true;
    // Marks a command as running, so the test can see EndRadioCommand clear the mark.
    MainState().m_blnCommandInProgress = true;

    hold = true; // a receiver command is being queued: stay
    // While the second seam returns true, EndRadioCommand leaves pass-through and the ports as
    // they were.
    state->EndRadioCommand();
    EXPECT_TRUE(PassThruActive);
    EXPECT_EQ(receiverPortClosed, 0);

    hold = false;
    // Now pass-through ends: the flag and the command-in-progress mark are cleared, the receiver
    // port is closed once, the link port is reopened and the end code goes out once.
    state->EndRadioCommand();
    EXPECT_FALSE(PassThruActive);
    EXPECT_FALSE(MainState().m_blnCommandInProgress);
    EXPECT_EQ(receiverPortClosed, 1);
    EXPECT_TRUE(link->PortOpen());
    EXPECT_FALSE(sim->passThruActive());
    EXPECT_EQ(sim->commands().count(QStringLiteral("3K8M1P5R2T")), 1);
}

// With the bearing output stopped no bearing line can confirm the end of
// pass-through: the end code goes once (a second one would reach the
// processor itself, which knows no such command), and nothing waits for a
// line. A port that cannot be written gets no wait either.
TEST_F(DeviceStateTest, LeavingPassThroughWithTheBearingOutputStopped)
{
    sim->setBearingRate(2000);
    bool stopped = false;
    // Start and then stop, so the bearing output is off before the loop.
    state->GetStart(stopped);
    state->GetStop(stopped);
    ASSERT_TRUE(stopped);
    ASSERT_FALSE(sim->streaming());

    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "port writable" : "port does not open");
        ASSERT_TRUE(link->OpenPortNoWait());
        ASSERT_TRUE(link->WriteRaw("T2R5P1M8K3\r\n"));
        ASSERT_TRUE(pumpUntil([&] { return sim->passThruActive(); }));
        link->setPortOpen(false); // the receiver holds the port meanwhile
        // An empty port map makes port 3 unopenable, so the end code cannot be written.
        if (!writable)
            mapSerialPorts({});
        PassThruMode = true;
        PassThruActive = true;
        sim->clearCommands();

        // The pause of 0.15 s before the code, and 0.03 s after one that
        // went out.
        EXPECT_EQ(elapsedMs([&] { state->EndRadioCommand(); }), writable ? 180 : 150);
        EXPECT_FALSE(PassThruActive);
        if (!writable)
            mapSerialPorts({{3, sim->slavePath()}});
        EXPECT_EQ(commandsSoFar(*link, *sim), writable ? QStringList{QStringLiteral("3K8M1P5R2T")} : QStringList{});
        // The simulator leaves pass-through only when the end code reached it.
        EXPECT_EQ(sim->passThruActive(), !writable);
        if (writable) {
            EXPECT_TRUE(state->setDFMode(3)); // the processor answers for itself again
        }
    }
}

TEST_F(DeviceStateTest, LeavingPassThroughGivesUpAfterFiveTries)
{
    sim->setReplies(Sim::Replies::Silent);
    PassThruMode = true;
    PassThruActive = true;
    // Five unanswered tries of the end code after the 150 ms pause take at least 5150 ms, and
    // PassThruActive is cleared even though no reply came.
    const qint64 ms = elapsedMs([&] { state->EndRadioCommand(); });
    EXPECT_FALSE(PassThruActive);
    EXPECT_GE(ms, 5150);
    EXPECT_LT(ms, 5400);
    EXPECT_EQ(commands(5), QStringList(5, QStringLiteral("3K8M1P5R2T")));
}

TEST_F(DeviceStateTest, LinesArrivingDuringAWaitAreHandledInOrder)
{
    // The display handles bearing and status lines, and the voltage label shows what the status
    // handler wrote.
    BearingDisplay display(link.get());
    QLabel voltage;
    BearingDisplayView view;
    view.main.lblVoltage = &voltage;
    display.setView(view);
    QStringList order;
    QObject::connect(link.get(), &frmDFComm::RcvdBearingMsg, link.get(), [&](const QString &) { order << QStringLiteral("bearing ") + QString::number(display.MsgCount()); });
    QObject::connect(link.get(), &frmDFComm::RcvdStatusMsg, link.get(), [&](const QString &) { order << QStringLiteral("status ") + voltage.text(); });
    QObject::connect(link.get(), &frmDFComm::RcvdAMsgOk, link.get(), [&](const QString &) { order << QStringLiteral("reply"); });
    // A supply of 123 must appear as "12.3 V" on the label.
    sim->setSupplyVoltage(123);
    QObject::connect(sim.get(), &Sim::commandReceived, sim.get(), [this](const QString &c) {
        // On BAND=07 the simulator sends a bearing line and a status line before its reply, so all
        // three arrive while setAntBand waits.
        if (c == QLatin1String("BAND=07")) {
            sim->emitBearingLines(1);
            sim->sendLine(sim->statusLine());
        }
    });
    EXPECT_TRUE(state->setAntBand(7));
    // The lines are handled in arrival order inside the wait: the bearing count is already 1 when
    // the status arrives, and the reply comes last.
    EXPECT_EQ(order, (QStringList{"bearing 1", "status 12.3 V", "reply"}));
}

// ---------------------------------------------------------------- registry

TEST_F(DeviceStateTest, RegistryValuesAreLoadedCheckedAndSavedBack)
{
    struct Case {
        int bandwidth, offset, meter, audio, track;
        int wantBandwidth, wantOffset, wantMeter;
    };
    // Three cases. In-range values are kept (bandwidth 2, offset -1799, meter 1). Bandwidth 4,
    // offset 1801 and meter 2 are all rejected to 0. Bandwidth -1 and meter -1 are rejected while
    // offset 1800 is kept.
    for (const Case &c : {Case{2, -1799, 1, 1, 1, 2, -1799, 1}, Case{4, 1801, 2, 1, 1, 0, 0, 0}, Case{-1, 1800, -1, 0, 0, 0, 1800, 0}}) {
        // The fixture's state is destroyed first, so its own write-back cannot overwrite the
        // values put next.
        state.reset();
        putRegLong("Bandwidth", c.bandwidth);
        putRegLong("Brg Offset", c.offset);
        putRegLong("Meter Type", c.meter);
        putRegLong("Audio Out", c.audio);    // not taken over
        putRegLong("Track & Hold", c.track); // not taken over
        putRegLong("Video Gain", 0);         // not read
        {
            // Its destructor at the end of this block writes the values back.
            VYR7070State s(link.get());
            EXPECT_EQ(s.IFBandwidth(), c.wantBandwidth);
            EXPECT_EQ(s.BrgOffset(), c.wantOffset);
            EXPECT_EQ(s.MeterType(), c.wantMeter);
            EXPECT_EQ(s.AudioOutput(), 0);
            EXPECT_EQ(s.TrackHold(), 0);
            EXPECT_EQ(s.StoredVideoGain(), 1);
            EXPECT_EQ(s.VideoGain(), 0); // the video gain box is hidden
            // The slider gain starts at 16, the value behind GAIN=16 in the status tests.
            EXPECT_EQ(s.VideoSliderGain(), 16);
        }
        EXPECT_EQ(regLong("Bandwidth"), c.wantBandwidth);
        EXPECT_EQ(regLong("Brg Offset"), c.wantOffset);
        EXPECT_EQ(regLong("Meter Type"), c.wantMeter);
        // Audio output and track-and-hold are saved as 0 even though 1 was stored before.
        EXPECT_EQ(regLong("Audio Out"), 0);
        EXPECT_EQ(regLong("Track & Hold"), 0);
        // Video Gain is saved as the stored value 1, not the 0 put before construction.
        EXPECT_EQ(regLong("Video Gain"), 1);
    }
}

} // namespace
