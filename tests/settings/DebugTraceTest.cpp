// The debug trace: every record format, and the trace file (name, bytes,
// appending, and what happens when the file cannot be made or written).
#include "platform/ProgramFolder.h"
#include "settings/DebugTrace.h"
#include "settings/Globals.h"
#include "support/FifoOpenWatch.h"
#include "support/FileSizeLimit.h"
#include "support/RootRun.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DebugTraceTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        clock.setTime(QDateTime(QDate(2026, 5, 14), QTime(14, 32, 9)));
    }
    void TearDown() override
    {
        DebugTrace::SwitchOff();
        TestEnv::TearDown();
    }
    QString traceName() const { return QStringLiteral("Debug VYR 14 May 14_32_09.txt"); }
    bool switchOn()
    {
        QString error;
        return DebugTrace::SwitchOn(error, [this](const QString &reason) { failures << reason; });
    }
    QStringList failures;
};

struct RecordCase {
    const char *name;
    std::function<void()> write;
    QString record;
};

void PrintTo(const RecordCase &c, std::ostream *os) { *os << c.name; }

class TraceRecordTest : public DebugTraceTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(TraceRecordTest, WrittenExactly)
{
    QStringList records;
    SetTraceSink([&](const QString &r) { records << r; });
    GetParam().write();
    EXPECT_EQ(records.join(QString()), GetParam().record);
}

using namespace DebugTrace;

INSTANTIATE_TEST_SUITE_P(
    Records, TraceRecordTest,
    ::testing::Values(
        RecordCase{"DfLine", [] { VyrRx(QStringLiteral("B20482048S70999n")); }, "VYR_RX-14:32:09:B20482048S70999n\r\n"},
        RecordCase{"DfPortEvent", [] { VyrCommEvent(9, 12); },
                   "VYR_CommEvent-14:32:09:9\r\nVYR_OutBufferCount-14:32:09:12\r\n"},
        RecordCase{"StatusCode", [] { StatusMessage(16, QStringLiteral("14:32:09> Error - cannot find receiver.")); },
                   "05/14/2026 14:32:09----ERROR----,16,14:32:09> Error - cannot find receiver.\r\n"},
        // The receiver's own text decides where its receive and retry
        // records end.
        RecordCase{"ReceiverBytes", [] { RadioRx(QStringLiteral("FR0145500000\r")); }, "Radio-RX: 14:32:09:FR0145500000\r"},
        RecordCase{"ReceiverRetry", [] { TxRetry(2, QStringLiteral("RF\r")); }, "TXretry2-14:32:09:RF\r"},
        RecordCase{"ReceiverCommand", [] { RadioTx(QStringLiteral("RF\r"), 7, 3, QStringLiteral("Freq")); },
                   "Radio-TX:14:32:09:RF\rTXCmdBufInfo-14:32:09 CmdBufPtr:07 CmdsinBuf:03 CmdRespType:Freq\r\n"},
        RecordCase{"ReplyValidation", [] { ValRespCmdBufInfo(29, 12, QString()); },
                   "ValRespCmdBufInfo-14:32:09 CmdBufPtr:29 CmdsinBuf:12 CmdRespType:\r\n"},
        RecordCase{"FrequencyReplyBefore", [] { ValRespFreqRXdataIN(QStringLiteral("RX0145.5\rxx")); },
                   "ValRespFreqRXdataIN-RX0145.5\rxx\r\n"},
        RecordCase{"FrequencyReplyAfter", [] { ValRespFreqRXdataSTRIPPED(QStringLiteral("xx")); },
                   "ValRespFreqRXdataSTRIPPED-xx\r\n"},
        RecordCase{"FrequencyDecoded", [] { ValRespFreq(145.5, 7.25, 0, 1); },
                   "ValRespFreq-14:32:09: BackF:145.500000: CurF:7.250000 CmdBufPtr:00 CmdsinBuf:01\r\n"},
        RecordCase{"FrequencyOfFiveDigits", [] { ValRespFreq(0, 12345.0000004, 3, 0); },
                   "ValRespFreq-14:32:09: BackF:0.000000: CurF:12345.000000 CmdBufPtr:03 CmdsinBuf:00\r\n"},
        RecordCase{"SpectrumBins", [] { FftSpectrum(QStringLiteral("#$%&n")); }, "FFT Spectrum-14:32:09 Data:#$%&n\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DebugTraceTest, FileNamedForTheMomentHoldsTheBytesAsWritten)
{
    EXPECT_EQ(DebugTrace::FileName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), QStringLiteral("Debug VYR 02 Jan 03_04_05.txt"));
    ASSERT_TRUE(switchOn());
    EXPECT_TRUE(DebugTrace::IsOn());
    EXPECT_TRUE(TraceOn());
    EXPECT_EQ(DebugTrace::FilePath(), path(traceName()));
    DebugTrace::VyrRx(QStringLiteral("OK"));
    // One byte per character, whatever the character.
    DebugTrace::RadioRx(QString::fromLatin1("\xE9\x00\xFF", 3));
    // Each record is in the file as soon as it is written.
    const char bytes[] = "VYR_RX-14:32:09:OK\r\nRadio-RX: 14:32:09:\xE9\x00\xFF";
    const QByteArray written(bytes, sizeof bytes - 1);
    EXPECT_EQ(readFile(traceName()), written);

    DebugTrace::SwitchOff();
    EXPECT_FALSE(DebugTrace::IsOn());
    EXPECT_FALSE(TraceOn());
    EXPECT_EQ(DebugTrace::FilePath(), QString());
    DebugTrace::VyrRx(QStringLiteral("late"));
    EXPECT_EQ(readFile(traceName()), written);
    EXPECT_TRUE(failures.isEmpty());
}

// A second start within the same second finds the same name: the first
// trace stays whole and the second follows it.
TEST_F(DebugTraceTest, ASecondStartInTheSameSecondAppends)
{
    ASSERT_TRUE(switchOn());
    DebugTrace::VyrRx(QStringLiteral("A long first line of the first trace"));
    DebugTrace::SwitchOff();
    clock.advanceMs(400);
    ASSERT_TRUE(switchOn());
    DebugTrace::VyrRx(QStringLiteral("second"));
    DebugTrace::SwitchOff();
    EXPECT_EQ(readFile(traceName()), QByteArray("VYR_RX-14:32:09:A long first line of the first trace\r\nVYR_RX-14:32:09:second\r\n"));
}

// A trace that a run as root begins is the operator's whose program folder
// it is in. (Only root can give a file away.)
TEST_F(DebugTraceTest, ATraceRootBeginsBelongsToTheFoldersOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr uid_t operatorUid = 4321;
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), operatorUid, operatorUid), 0);
    ASSERT_TRUE(switchOn());
    DebugTrace::VyrRx(QStringLiteral("OK"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path(traceName())).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, operatorUid);
    EXPECT_EQ(st.st_gid, gid_t(operatorUid));
    EXPECT_EQ(readFile(traceName()), QByteArray("VYR_RX-14:32:09:OK\r\n"));
}

// A pipe at the trace file's name (no one reading it) is no trace file: the
// switch is refused at once instead of waiting for a reader for ever.
TEST_F(DebugTraceTest, APipeAtTheTraceFilesNameIsRefusedWithoutWaiting)
{
    const QString fifo = path(traceName());
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    {
        const FifoOpenWatch watch(fifo);
        EXPECT_FALSE(DebugTrace::SwitchOn(error));
        EXPECT_FALSE(watch.blocked()) << "the switch waited for a reader of the pipe";
    }
    EXPECT_FALSE(DebugTrace::IsOn());
    EXPECT_TRUE(error.startsWith(fifo + QStringLiteral(": "))) << error.toStdString();
}

// The trace's name is known to the second. In a run as root in a program
// folder an ordinary user owns, a trace file the owner planted as a link
// (to a name not there yet in a folder of root's, or to a file of root's)
// or as a hard link of root's file is refused, and root's folders come out
// as they went in.
TEST_F(DebugTraceTest, ATraceFilePlantedByTheFoldersOwnerIsRefusedToRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a run as root";
    forEachPlantingAgainstRoot(dir.path(), QFile::encodeName(path(traceName())), QStringLiteral("new.txt"), [&] {
        EXPECT_FALSE(switchOn());
        DebugTrace::VyrRx(QStringLiteral("OK"));
        DebugTrace::SwitchOff();
    });
}

TEST_F(DebugTraceTest, AFileThatCannotBeMadeLeavesTheTraceOff)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(traceName())); // the name is taken by a folder
    QString error;
    EXPECT_FALSE(DebugTrace::SwitchOn(error));
    EXPECT_TRUE(error.startsWith(path(traceName()) + QStringLiteral(": "))) << error.toStdString();
    EXPECT_FALSE(DebugTrace::IsOn());
    EXPECT_FALSE(TraceOn());
}

// A full disk: the writer goes on undisturbed, the trace goes off from the
// event loop and the failure is reported once.
TEST_F(DebugTraceTest, AFailingWriteSwitchesTheTraceOffAndReportsOnce)
{
    ASSERT_TRUE(switchOn());
    {
        const FileSizeLimit noRoomLeft(0);
        ASSERT_TRUE(noRoomLeft.isSet());
        DebugTrace::VyrRx(QStringLiteral("OK"));
        DebugTrace::VyrRx(QStringLiteral("OK"));
    }
    EXPECT_TRUE(failures.isEmpty()); // not inside the writer
    QCoreApplication::processEvents();
    EXPECT_FALSE(DebugTrace::IsOn());
    EXPECT_FALSE(TraceOn());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(path(traceName()) + QStringLiteral(": "))) << failures[0].toStdString();
}

TEST_F(DebugTraceTest, ModeCouplingErrorsAreShownOnlyWhileTracing)
{
    DebugTrace::ModeCouplingError(QStringLiteral("SetVYRModefromRadioMode"), 9, QStringLiteral("Subscript out of range"));
    EXPECT_TRUE(boxes.calls.isEmpty());
    ASSERT_TRUE(switchOn());
    DebugTrace::ModeCouplingError(QStringLiteral("SetRadioModefromVYRMode"), 13, QStringLiteral("Type mismatch"));
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("SetRadioModefromVYRMode - Error no.13 Desc: Type mismatch"));
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Debug Error"));
    EXPECT_EQ(boxes.calls[0].flags, 0);
}

} // namespace
