// The receiver engine's error traps: a run-time error inside a routine
// (here raised by what the routine calls: a handler of one of its signals or
// the status line) ends that routine where it happened and is handled by the
// routine's own trap; it never reaches the routine's caller.
#include "ReceiverFixture.h"

#include "settings/DebugTrace.h"
#include "settings/VbRules.h"
#include "support/Pty.h"

namespace {

const QString TypeMismatch = QStringLiteral("Type mismatch");

[[noreturn]] void fail() { throw vb::VbError(13, "Type mismatch"); }

class ErrorTraps : public ReceiverFixture {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        RadioOn = true;
        CurRX = AsciiReceiver;
    }
    void TearDown() override
    {
        DebugTrace::SwitchOff();
        ReceiverFixture::TearDown();
    }
    // The status line fails for this code (after recording it).
    void statusFailsFor(int failing)
    {
        rx->setStatusSink([this, failing](int code) {
            recorder.events << QStringLiteral("status:%1").arg(code);
            if (code == failing)
                fail();
        });
    }
};

// ---------------------------------------------------------------- mode coupling

// The list the routine selects in fails to take the selection: the routine
// ends there (no IF bandwidth follows); while the debug trace is on the error
// is shown in a box, otherwise it is dropped without a word.
struct CouplingCase {
    const char *name;
    const char *routine;
    std::function<void(RXControl &)> call; // from the panel state below
    int opMode, bandwidth, receiverMode;
};

void PrintTo(const CouplingCase &c, std::ostream *os) { *os << c.name; }

class CouplingTrap : public ErrorTraps, public ::testing::WithParamInterface<CouplingCase> {
protected:
    void SetUp() override
    {
        ErrorTraps::SetUp();
        IFSignalInterface = 1;
        rx->Values.OpModeEntries = {"FM/Fast", "FM/Medium", "AM/Medium", "SSB/Medium", "SSB/Slow"};
        for (auto signal : {&RXControl::dfOpModeSelected, &RXControl::receiverModeSelected})
            QObject::connect(rx.get(), signal, [](int) { fail(); });
        recorder.record(rx.get(), &RXControl::dfBandwidthSelected, QStringLiteral("bandwidth"));
    }
    void call()
    {
        const CouplingCase &c = GetParam();
        rx->Values.OpModeIndex = c.opMode;
        rx->Values.BandwidthIndex = c.bandwidth;
        rx->Values.RadioOpModeIndex = c.receiverMode;
        EXPECT_NO_THROW(c.call(*rx));
    }
};

TEST_P(CouplingTrap, ShownInABoxOnlyWhileTracing)
{
    const CouplingCase &c = GetParam();
    call();
    EXPECT_TRUE(boxes.calls.isEmpty());

    QString error;
    ASSERT_TRUE(DebugTrace::SwitchOn(error)) << error.toStdString();
    call();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QLatin1String(c.routine) + QStringLiteral(" - Error no.13 Desc: Type mismatch"));
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Debug Error"));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbOKOnly);

    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_TRUE(loggedErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Routines, CouplingTrap,
    ::testing::Values(
        // "FM 15k" asks for FM/Medium at 15 kHz, from SSB/Slow at 30 kHz.
        CouplingCase{"DfFollowsReceiver", "SetVYRModefromRadioMode", [](RXControl &r) { r.SetVYRModefromRadioMode(0); }, 4, 2, 0},
        // SSB/Slow at 15 kHz asks for LSB, from "FM 15k".
        CouplingCase{"ReceiverFollowsDf", "SetRadioModefromVYRMode", [](RXControl &r) { r.SetRadioModefromVYRMode(); }, 4, 1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- builders

// The attenuator and mode builders hand an error to the error hook with
// their place and end: the command that failed to queue is not followed by
// the rest of the builder's commands.
TEST_F(ErrorTraps, AttenuatorAndModeBuildersHandTheirErrorsToTheHook)
{
    // The port is closed: the commands wait, and the ring fills up.
    for (int i = 0; i < RXControl::RingSize; ++i)
        rx->QueueRXCmd(QStringLiteral("C%1\r\n").arg(i), QString());
    statusFailsFor(11);
    EXPECT_NO_THROW(rx->AttCmd(1, true));
    EXPECT_NO_THROW(rx->OpModeCmd(0, true));
    EXPECT_EQ(takeEvents(), (QStringList{"status:11", "status:11"}));
    EXPECT_EQ(loggedErrors, (std::vector<LoggedError>{{13, TypeMismatch, "'AttCmd' of Module 'RXControl'"}, {13, TypeMismatch, "'OpModeCmd' of Module 'RXControl'"}}));
}

// ---------------------------------------------------------------- ring and validation

class RingTraps : public ErrorTraps {
protected:
    void SetUp() override
    {
        ErrorTraps::SetUp();
        ASSERT_TRUE(pty.isValid());
        useReceiver(AsciiReceiver, pty.slavePath());
        rx->RXComm().setCommPort(RxPort);
        ASSERT_TRUE(rx->RXComm().open());
    }
    Pty pty;
};

// The display of the ring's state fails: the transmit routine reports a port
// error and ends; what it had written is out.
TEST_F(RingTraps, TheTransmitRoutineReportsAPortError)
{
    QObject::connect(rx.get(), &RXControl::ringStateChanged, [](const QString &) { fail(); });
    EXPECT_NO_THROW(rx->QueueRXCmd(QStringLiteral("AT1\r\n"), QString()));
    EXPECT_EQ(pty.takeAtLeast(5), QByteArray("AT1\r\n"));
    EXPECT_EQ(rx->CmdsinBuf, 0);
    EXPECT_EQ(takeEvents(), QStringList{"status:1"});
}

// The squelch read back fails to show: the reply is taken, the error goes to
// the hook with the validation's place and is reported as a failed exchange
// with the receiver, and the next command still goes out.
TEST_F(RingTraps, ReplyValidationReportsAndGoesOn)
{
    QObject::connect(rx.get(), &RXControl::squelchDecoded, [](int) { fail(); });
    rx->SQLCmd(0, false);
    rx->QueueRXCmd(QStringLiteral("NEXT\r\n"), QString());
    ASSERT_EQ(pty.takeAtLeast(4), QByteArray("SQ\r\n"));
    takeEvents();

    rx->RXdataIN = QStringLiteral("SQ128\r\n");
    EXPECT_NO_THROW(rx->ValidateResponse());
    EXPECT_EQ(rx->RXdataIN, QStringLiteral("\r\n"));
    EXPECT_EQ(takeEvents(), (QStringList{"squelch:50", "status:5"}));
    EXPECT_EQ(loggedErrors, (std::vector<LoggedError>{{13, TypeMismatch, "'ValidateResponse' of Module 'RXControl'"}}));
    EXPECT_EQ(pty.takeAtLeast(6), QByteArray("NEXT\r\n"));
    EXPECT_EQ(rx->CmdsinBuf, 0);
}

} // namespace
