// The debug trace as the receiver engine writes it: the trace file of each
// of the engine's paths (transmit, resend, receive tick, reply validation of
// a frequency and of a spectrum), byte for byte; and the same bytes as the
// trace's own record writers give for the same values, so that the engine
// and the writers cannot drift apart.
#include "ReceiverFixture.h"

#include "settings/DebugTrace.h"
#include "support/EventPump.h"
#include "support/Pty.h"

namespace {

QByteArray latin1(const QString &s) { return s.toLatin1(); }

class ReceiverTrace : public ReceiverFixture {
protected:
    void SetUp() override
    {
        ReceiverFixture::SetUp();
        clock.setTime(QDateTime(QDate(2026, 5, 14), QTime(14, 32, 9)));
        ASSERT_TRUE(pty.isValid());
        useReceiver(AsciiReceiver, pty.slavePath());
        rx->InitRadio();
        ASSERT_TRUE(rx->RXComm().PortOpen());
        ASSERT_EQ(pty.takeAtLeast(15), QByteArray("PW1\r\nLC1\r\nAI0\r\n"));
        QString error;
        ASSERT_TRUE(DebugTrace::SwitchOn(error)) << error.toStdString();
    }
    void TearDown() override
    {
        DebugTrace::SwitchOff();
        ReceiverFixture::TearDown();
    }

    // The trace file so far.
    QByteArray traceFile() const { return readFile(QStringLiteral("Debug VYR 14 May 14_32_09.txt")); }

    // What the trace's record writers give, called with the values the
    // engine had; the clock is set back to the trace's start first.
    QByteArray viaWriters(const std::function<void()> &writers)
    {
        const QDateTime now = clock.now();
        clock.setTime(QDateTime(QDate(2026, 5, 14), QTime(14, 32, 9)));
        QString records;
        SetTraceSink([&records](const QString &r) { records += r; });
        writers();
        SetTraceSink(nullptr);
        clock.setTime(now);
        return latin1(records);
    }

    // The head slot, sent and awaiting its reply, with the text received.
    void awaiting(int slot, const QString &command, const QString &type, const QString &received)
    {
        rx->CmdBufPtr = slot;
        rx->CmdsinBuf = 1;
        rx->CmdBuf[slot] = command;
        rx->CmdRespType[slot] = type;
        rx->CmdSent[slot] = true;
        rx->RXdataIN = received;
    }

    Pty pty;
};

// A query goes out, is resent, and finally given up; the command behind it
// then goes out. The resend record has no line end of its own: the
// command's CR LF ends it.
TEST_F(ReceiverTrace, TransmitResendAndGiveUp)
{
    SerialRetries = 1;
    rx->FreqCmd(0, false);
    rx->QueueRXCmd(QStringLiteral("AT1\r\n"), QString());
    clock.advanceMs(5000);
    rx->SerialTimeOut_Timer();
    clock.advanceMs(5000);
    rx->SerialTimeOut_Timer();
    ASSERT_EQ(rx->CmdsinBuf, 0);

    const QByteArray expected = "Radio-TX:14:32:09:RF\r\nTXCmdBufInfo-14:32:09 CmdBufPtr:00 CmdsinBuf:01 CmdRespType:Freq\r\n"
                                "TXretry0-14:32:14:RF\r\n"
                                "05/14/2026 14:32:19----ERROR----,16,14:32:19> Error - cannot find receiver.\r\n"
                                "Radio-TX:14:32:19:AT1\r\nTXCmdBufInfo-14:32:19 CmdBufPtr:01 CmdsinBuf:01 CmdRespType:\r\n";
    EXPECT_EQ(traceFile(), expected);
    EXPECT_EQ(traceFile(), viaWriters([this] {
                  DebugTrace::RadioTx(QStringLiteral("RF\r\n"), 0, 1, QStringLiteral("Freq"));
                  clock.advanceMs(5000);
                  DebugTrace::TxRetry(0, QStringLiteral("RF\r\n"));
                  clock.advanceMs(5000);
                  DebugTrace::StatusMessage(16, QStringLiteral("14:32:19> Error - cannot find receiver."));
                  DebugTrace::RadioTx(QStringLiteral("AT1\r\n"), 1, 1, QString());
              }));
}

// Each receive tick that brings bytes writes the whole kept buffer, with
// no line end added.
TEST_F(ReceiverTrace, ReceiveTicksWriteTheWholeBuffer)
{
    const auto receive = [this](const QByteArray &bytes, qsizetype kept) {
        ASSERT_TRUE(pty.write(bytes));
        ASSERT_TRUE(pumpUntil([&] {
            rx->RXCommTimer_Timer();
            return rx->RXdataIN.size() == kept;
        }));
    };
    receive("RF0145500000\r\n", 14);
    clock.advanceMs(1000);
    receive(QByteArray("\xE9\x00\xFF", 3), 17);

    const QByteArray expected = QByteArray("Radio-RX: 14:32:09:RF0145500000\r\n") + "Radio-RX: 14:32:10:RF0145500000\r\n" + QByteArray("\xE9\x00\xFF", 3);
    EXPECT_EQ(traceFile(), expected);
    EXPECT_EQ(traceFile(), viaWriters([this] {
                  DebugTrace::RadioRx(QStringLiteral("RF0145500000\r\n"));
                  clock.advanceMs(1000);
                  DebugTrace::RadioRx(QStringLiteral("RF0145500000\r\n") + QString::fromLatin1("\xE9\x00\xFF", 3));
              }));
}

// A frequency reply: the ring state, the received text before and after the
// reply is cut out, and the frequency read back beside the current one.
TEST_F(ReceiverTrace, FrequencyReply)
{
    CurF = 7.25;
    awaiting(29, QStringLiteral("RF\r\n"), QStringLiteral("Freq"), QStringLiteral("zRF0145500000\r\nAB"));
    rx->ValidateResponse();
    ASSERT_EQ(rx->CmdsinBuf, 0);

    const QByteArray expected = "ValRespCmdBufInfo-14:32:09 CmdBufPtr:29 CmdsinBuf:01 CmdRespType:Freq\r\n"
                                "ValRespFreqRXdataIN-zRF0145500000\r\nAB\r\n"
                                "ValRespFreqRXdataSTRIPPED-\r\nAB\r\n"
                                "ValRespFreq-14:32:09: BackF:145.500000: CurF:7.250000 CmdBufPtr:00 CmdsinBuf:00\r\n";
    EXPECT_EQ(traceFile(), expected);
    EXPECT_EQ(traceFile(), viaWriters([] {
                  DebugTrace::ValRespCmdBufInfo(29, 1, QStringLiteral("Freq"));
                  DebugTrace::ValRespFreqRXdataIN(QStringLiteral("zRF0145500000\r\nAB"));
                  DebugTrace::ValRespFreqRXdataSTRIPPED(QStringLiteral("\r\nAB"));
                  DebugTrace::ValRespFreq(145.5, 7.25, 0, 0);
              }));
}

// A spectrum reply: its 160 bins, one byte each, whatever their value.
TEST_F(ReceiverTrace, SpectrumReply)
{
    def().FFTQueryResponseDecodeHandler = QString::fromLatin1(RXControl::SpectrumDecoder);
    const QString bins = QString(160, QLatin1Char('A')).replace(0, 4, QString::fromLatin1("\0\x7F\x80\xFF", 4));
    awaiting(3, QStringLiteral("FQ\r\n"), def().FFTQueryResponseDecodeHandler, QStringLiteral("FD 00") + bins + QStringLiteral("\r"));
    rx->ValidateResponse();
    ASSERT_EQ(rx->CmdsinBuf, 0);

    const QByteArray expected = "ValRespCmdBufInfo-14:32:09 CmdBufPtr:03 CmdsinBuf:01 CmdRespType:FFT_AR2300\r\n"
                                "FFT Spectrum-14:32:09 Data:"
                                + latin1(bins) + "\r\n";
    EXPECT_EQ(traceFile(), expected);
    EXPECT_EQ(traceFile(), viaWriters([&bins] {
                  DebugTrace::ValRespCmdBufInfo(3, 1, QStringLiteral("FFT_AR2300"));
                  DebugTrace::FftSpectrum(bins);
              }));
}

} // namespace
