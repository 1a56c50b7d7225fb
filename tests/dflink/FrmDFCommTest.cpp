/*
 * Tests frmDFComm, the serial link to the DF processor. The tests cover how received bytes are
 * split into lines and turned into signals or network packets, how nested and failing handlers are
 * dealt with, how commands are written, and how the port is opened, changed, searched, lost,
 * reopened and chosen at start-up. Recorder turns every signal into a "Name:message" string, so a
 * whole sequence can be compared in one assertion. DfLinkTest routes network packets into a list
 * and settings-file reads into its ini map. Its TearDown unloads the singleton and clears every
 * injected hook, so no test sees another's state.
 */
#include "dflink/frmDFComm.h"

#include "dfsim/DfSimulator.h"
#include "net/Net.h"
#include "platform/MessageBox.h"
#include "settings/Globals.h"
#include "settings/StatusLine.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "support/EventPump.h"
#include "support/Pty.h"
#include "support/SimulatedProcessor.h"
#include "support/TestEnv.h"
#include "support/TimerDriver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QTimer>

#include <utility>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Every signal of a link as "Name:Message", in the order raised.
struct Recorder {
    QStringList events;
    void attach(frmDFComm &link)
    {
        QObject::connect(&link, &frmDFComm::RcvdBearingMsg, [this](const QString &m) { events << QStringLiteral("Bearing:") + m; });
        QObject::connect(&link, &frmDFComm::RcvdStatusMsg, [this](const QString &m) { events << QStringLiteral("Status:") + m; });
        QObject::connect(&link, &frmDFComm::RcvdModelMsg, [this](const QString &m) { events << QStringLiteral("Model:") + m; });
        QObject::connect(&link, &frmDFComm::RcvdAntBandMsg, [this](const QString &m) { events << QStringLiteral("AntBand:") + m; });
        QObject::connect(&link, &frmDFComm::RcvdOK, [this](const QString &m) { events << QStringLiteral("OK:") + m; });
        QObject::connect(&link, &frmDFComm::RcvdBearingMsgOK, [this](const QString &m) { events << QStringLiteral("BearingOK:") + m; });
        QObject::connect(&link, &frmDFComm::RcvdAMsgOk, [this](const QString &m) { events << QStringLiteral("A:") + m; });
    }
};

// A status line of the given total length ("S", one character, tokens).
QString statusLine(int length)
{
    // The prefix is 25 characters and is padded with 'x'. For example, statusLine(100) is the
    // prefix plus 75 x's; for lengths shorter than the prefix, left() cuts it.
    QString s = QStringLiteral("S:MODE=00 IFBW=00 BAND=05");
    while (s.size() < length)
        s += QLatin1Char('x');
    return s.left(length);
}

class DfLinkTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // Packets the link forwards to the network are collected here, for each test.
        Net::SetPacketSink([this](const QString &p) { packets << p; });
        // Only "Tarvix2.ini" is served from the ini map. Any other file reads as empty, and the
        // bool argument is ignored.
        frmDFComm::setIniReader([this](const QString &file, const QString &key, bool) { return file == QLatin1String("Tarvix2.ini") ? ini.value(key) : QString(); });
    }
    void TearDown() override
    {
        // The singleton is unloaded while the hooks are still set; the hooks are cleared
        // afterwards.
        frmDFComm::unloadInstance();
        frmDFComm::setIniReader(nullptr);
        frmDFComm::setNonModalMessage(nullptr);
        frmDFComm::setReceiverPortAccess({});
        Net::SetPacketSink(nullptr);
        TestEnv::TearDown();
    }
    QStringList packets;
    QMap<QString, QString> ini;
};

// ---------------------------------------------------------------- lines

struct LineCase {
    // A LineCase holds the bytes fed to the link in one read, the revision in MainState at that
    // time, and the exact signals and packets expected.
    const char *name;
    QByteArray bytes;
    qint32 revision;
    QStringList events;
    QStringList packets;
};

TEST_F(DfLinkTest, ClassifiesCompleteLines)
{
    const QString b15 = QStringLiteral("B123456789012345");
    const QString s100 = statusLine(100);
    const QString s105 = statusLine(105);
    const QString s97 = statusLine(97);
    const QString model = QStringLiteral("VYR-7070B DF PROCESSOR FIRMWARE REV. B.03.08");
    // A bearing line is raised as Bearing and then as BearingOK. A leading C marks an AntBand
    // reply, which is raised without the C. A status line is accepted only at the length its
    // revision requires and is raised without its first two characters. For example, 0x420301
    // accepts 105 characters but not 100, 0x420000 accepts 97 but not 96, and 0x5A0000 rejects
    // 100. Lines longer than MaxLineLength are dropped.
    const QList<LineCase> cases = {
        {"bearing: B and 15 characters raises 1 then 6", b15.toLatin1() + "\r", 0x420308, {"Bearing:" + b15, "BearingOK:" + b15}, {}},
        {"B and 16 digits is no bearing", "B1234567890123456\r", 0x420308, {}, {}},
        {"B and 14 characters is no bearing", "B12345678901234\r", 0x420308, {}, {}},
        {"OK with blanks around is trimmed", " OK \r", 0x420308, {"OK:OK"}, {}},
        {"a line beginning OK", "OKAY\r", 0x420308, {"OK:OKAY"}, {}},
        {"status of 100 characters, old firmware", s100.toLatin1() + "\r", 0x410203, {"Status:" + s100.mid(2)}, {}},
        {"status of 100 characters, new firmware", s100.toLatin1() + "\r", 0x420301, {}, {}},
        {"status of 105 characters, new firmware", s105.toLatin1() + "\r", 0x420301, {"Status:" + s105.mid(2)}, {}},
        {"status of 104 characters, new firmware", statusLine(104).toLatin1() + "\r", 0x420308, {}, {}},
        {"status of 97 characters, firmware B0", s97.toLatin1() + "\r", 0x420000, {"Status:" + s97.mid(2)}, {}},
        {"status of 96 characters, firmware B0", statusLine(96).toLatin1() + "\r", 0x420000, {}, {}},
        {"status of 97 characters, firmware B.00.01", s97.toLatin1() + "\r", 0x420001, {"Status:" + s97.mid(2)}, {}},
        {"status of 105 characters, firmware B.01.00", s105.toLatin1() + "\r", 0x420100, {"Status:" + s105.mid(2)}, {}},
        {"status of 97 characters, firmware B.03.00", s97.toLatin1() + "\r", 0x420300, {"Status:" + s97.mid(2)}, {}},
        {"status of 96 characters, firmware B.02.00", statusLine(96).toLatin1() + "\r", 0x420200, {}, {}},
        {"status, no device: needs 105", s100.toLatin1() + "\r", 0x5A0000, {}, {}},
        {"CANT UNKNOWN", "CANT UNKNOWN\r", 0x420308, {"AntBand:ANT UNKNOWN"}, {}},
        {"antenna with bands", "CXY1,20-80/3,80-200\r", 0x420308, {"AntBand:XY1,20-80/3,80-200"}, {}},
        {"model", model.toLatin1() + "\r", 0x420308, {"Model:" + model}, {}},
        {"A acknowledgement", "ACK\r", 0x420308, {"A:ACK"}, {}},
        {"D line goes to the network with CR LF", "D1234\r", 0x420308, {}, {"D1234\r\n"}},
        {"other lines are dropped", "XYZ\rVYR\r", 0x420308, {}, {}},
        {"a CR with an empty buffer does nothing", "\r\r\r", 0x420308, {}, {}},
        {"LF never enters a line", "\nO\nK\n\r\n", 0x420308, {"OK:OK"}, {}},
        {"characters outside 32..127 are dropped, 127 is kept", "O\x01K\x7f\xff\t\r", 0x420308, {"OK:OK\x7f"}, {}},
        {"blanks only", "   \r", 0x420308, {}, {}},
        {"no CR: nothing yet", "OK", 0x420308, {}, {}},
        {"the line after an overlong one is intact", QByteArray(5000, 'A') + "\rOK\r", 0x420308, {"OK:OK"}, {}},
        {"a line of the longest length is kept", "A" + QByteArray(frmDFComm::MaxLineLength - 1, 'z') + "\r", 0x420308,
         {"A:A" + QString(frmDFComm::MaxLineLength - 1, QLatin1Char('z'))}, {}},
        {"one character more is dropped", QByteArray(frmDFComm::MaxLineLength + 1, 'A') + "\r", 0x420308, {}, {}},
        {"several lines in one read, in order", "OK\rACK\rCANT UNKNOWN\r", 0x420308, {"OK:OK", "A:ACK", "AntBand:ANT UNKNOWN"}, {}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        packets.clear();
        // The revision is set for each case before the bytes go in, since status line
        // classification depends on it.
        MainState().m_lngVYR_Revision = c.revision;
        // A fresh link per case means no partial line carries over into the next case.
        frmDFComm link;
        Recorder rec;
        rec.attach(link);
        link.ReceiveBytes(c.bytes);
        EXPECT_EQ(rec.events, c.events);
        EXPECT_EQ(packets, c.packets);
    }
}

TEST_F(DfLinkTest, ALineWithoutCrWaitsForIt)
{
    frmDFComm link;
    Recorder rec;
    rec.attach(link);
    link.ReceiveBytes("O");
    link.ReceiveBytes("K");
    EXPECT_TRUE(rec.events.isEmpty());
    // Bytes without a CR wait in the line buffer across reads and are raised only when the CR
    // arrives, which also empties the buffer.
    EXPECT_EQ(link.LineBuffer(), QStringLiteral("OK"));
    link.ReceiveBytes("\r");
    EXPECT_EQ(rec.events, QStringList{QStringLiteral("OK:OK")});
    EXPECT_TRUE(link.LineBuffer().isEmpty());
}

TEST_F(DfLinkTest, HowBytesAreSplitIntoReadsDoesNotMatter)
{
    // A mixed stream with garbage, an overlong run and every kind of line.
    QByteArray stream;
    for (int i = 0; i < 40; ++i) {
        // Each line is "B2458204", two digits (10 to 49) and "S50999": 16 characters, that is B
        // plus 15, so each is a valid bearing line.
        stream += "B2458204" + QByteArray::number(10 + i) + "S50999\r\n";
        if (i % 7 == 0)
            stream += "OK\r\n";
        if (i % 11 == 0)
            stream += dfsim::DfSimulator::garbage(50, quint32(i + 1));
        if (i == 20)
            stream += QByteArray(6000, 'Q');
        if (i == 30) // the longest line kept, and one character more
            stream += "A" + QByteArray(frmDFComm::MaxLineLength - 1, 'z') + "\r" + QByteArray(frmDFComm::MaxLineLength + 1, 'A') + "\r";
        if (i % 13 == 0)
            stream += statusLine(105).toLatin1() + "\r\nCXY1,20-80\r\nACK\r\nD77\r\n";
    }
    // The leading CR ends any partial line left over, so the last event is OK:OK however the
    // stream was split.
    stream += "\rOK\r";

    // run feeds the parts to a fresh link and returns its events. Three splittings, all in one
    // piece, one byte at a time and random chunks, must give the same list.
    const auto run = [&](const std::function<QList<QByteArray>()> &split) {
        frmDFComm link;
        Recorder rec;
        rec.attach(link);
        for (const QByteArray &part : split())
            link.ReceiveBytes(part);
        return rec.events;
    };
    const QStringList whole = run([&] { return QList<QByteArray>{stream}; });
    // This guard makes sure the stream produces many events, so the equality checks below are not
    // comparing near-empty lists.
    ASSERT_GT(whole.size(), 80);
    EXPECT_EQ(whole.last(), QStringLiteral("OK:OK"));

    const QStringList single = run([&] {
        QList<QByteArray> parts;
        for (char c : stream)
            parts << QByteArray(1, c);
        return parts;
    });
    EXPECT_EQ(single, whole);

    // The fixed seed keeps the chunk sizes the same on every run. The upper bound is exclusive, so
    // chunks are 1 to 39 bytes.
    QRandomGenerator rng(42);
    const QStringList chunks = run([&] {
        QList<QByteArray> parts;
        for (qsizetype i = 0; i < stream.size();) {
            const qsizetype n = rng.bounded(1, 40);
            parts << stream.mid(i, n);
            i += n;
        }
        return parts;
    });
    EXPECT_EQ(chunks, whole);
}

TEST_F(DfLinkTest, LinesHandedOutStayAsTheyWere)
{
    frmDFComm link;
    QStringList kept;
    QObject::connect(&link, &frmDFComm::RcvdOK, [&](const QString &m) { kept << m; });
    QObject::connect(&link, &frmDFComm::RcvdAMsgOk, [&](const QString &m) { kept << m; });
    link.ReceiveBytes("OK1\r");
    link.ReceiveBytes("OK22\rA3");
    link.ReceiveBytes("\rOK4\r");
    // Each string holds only its own line. For example, "OK22\rA3" yields OK22 and leaves A3 in
    // the buffer until the next read brings its CR.
    EXPECT_EQ(kept, (QStringList{"OK1", "OK22", "A3", "OK4"}));
}

TEST_F(DfLinkTest, AResetForgetsTheLineInProgress)
{
    frmDFComm link;
    Recorder rec;
    rec.attach(link);
    link.ReceiveBytes("OK");
    // The partial "OK" is dropped, so "A1" is not appended to it.
    link.ResetReceive();
    link.ReceiveBytes("A1\r");
    link.ReceiveBytes(QByteArray(frmDFComm::MaxLineLength + 5, 'Q'));
    link.ResetReceive(); // also the rest of an overlong run
    link.ReceiveBytes("A2\rOK");
    link.ResetReceive();
    // The overlong Q run and the trailing "OK" are both cleared by resets, so only A1 and A2 are
    // raised.
    EXPECT_EQ(rec.events, (QStringList{"A:A1", "A:A2"}));
    EXPECT_EQ(link.LineBuffer(), QString());
}

TEST_F(DfLinkTest, TracesEveryCompletedLine)
{
    QStringList trace;
    SetTraceSink([&](const QString &t) { trace << t; });
    frmDFComm link;
    link.ReceiveBytes(" OK \rXYZ\r\r");
    // The line is traced trimmed, and XYZ is traced although it raises no signal. The bare CR on
    // an empty buffer leaves no trace.
    EXPECT_EQ(trace, (QStringList{QStringLiteral("VYR_RX-12:00:00:OK\r\n"), QStringLiteral("VYR_RX-12:00:00:XYZ\r\n")}));
}

// ---------------------------------------------------------------- nesting

TEST_F(DfLinkTest, BytesArrivingInsideAHandlerKeepTheirOrderAndAreSeenThere)
{
    frmDFComm link;
    Recorder rec;
    rec.attach(link);
    bool okSeenInsideHandler = false;
    bool first = true;
    bool okArrived = false;
    QObject::connect(&link, &frmDFComm::RcvdOK, [&] { okArrived = true; });
    QObject::connect(&link, &frmDFComm::RcvdBearingMsg, [&](const QString &) {
        if (!first)
            return;
        first = false;
        // As when a handler pumps events and more bytes come in meanwhile.
        link.ReceiveBytes("OK\r");
        // The nested call has already handled the OK line by the time it returns, so the flag
        // reads the result while still inside the first handler.
        okSeenInsideHandler = okArrived;
    });
    // Expected order: inside the first bearing's handler, the rest of the outer read (the second
    // bearing and both its signals) is handled before the nested OK. Only then does the first
    // line's BearingOK follow.
    link.ReceiveBytes("B111111111111111\rB222222222222222\r");
    EXPECT_TRUE(okSeenInsideHandler);
    // Bytes are taken strictly in arrival order: the rest of the first read
    // comes before the nested "OK".
    EXPECT_EQ(rec.events, (QStringList{"Bearing:B111111111111111", "Bearing:B222222222222222", "BearingOK:B222222222222222", "OK:OK",
                                       "BearingOK:B111111111111111"}));
}

TEST_F(DfLinkTest, DeepNestingIsBoundedAndLosesNothing)
{
    frmDFComm link;
    int handled = 0;
    int depth = 0;
    int maxDepth = 0;
    QObject::connect(&link, &frmDFComm::RcvdAMsgOk, [&](const QString &) {
        ++handled;
        ++depth;
        maxDepth = qMax(maxDepth, depth);
        // Each handler feeds one more line from inside itself, 30 times, so 31 lines are handled
        // in all. Depth stays between 2 and 8, so the nested lines are taken at a bounded depth,
        // with the rest handled at outer levels rather than lost.
        if (handled <= 30)
            link.ReceiveBytes("A\r");
        --depth;
    });
    link.ReceiveBytes("A\r");
    EXPECT_EQ(handled, 31);
    EXPECT_LE(maxDepth, 8);
    EXPECT_GE(maxDepth, 2);
}

TEST_F(DfLinkTest, AFailingHandlerLosesItsOwnLineOnly)
{
    frmDFComm link;
    Recorder rec;
    rec.attach(link);
    // Every "A" line fails in its handler, also when it arrives nested
    // inside the handling of a bearing line.
    QObject::connect(&link, &frmDFComm::RcvdAMsgOk, [](const QString &) { throw vb::VbError(13, "Type mismatch"); });
    bool nestedSent = false;
    QObject::connect(&link, &frmDFComm::RcvdBearingMsg, [&](const QString &) {
        // std::exchange returns the old value, so the nested bytes are fed only on the first
        // bearing.
        if (!std::exchange(nestedSent, true))
            link.ReceiveBytes("A1\rOK1\r");
    });

    QByteArray stream;
    // There are 24 failing lines, three times the largest nesting depth allowed above.
    for (int i = 0; i < 3 * 8; ++i) // far more failures than nesting levels
        stream += "A\r";
    stream += "OK2\rB111111111111111\rOK3\r";
    EXPECT_NO_THROW(link.ReceiveBytes(stream));
    for (int i = 0; i < 3 * 8; ++i)
        EXPECT_NO_THROW(link.ReceiveBytes("A\r"));
    EXPECT_NO_THROW(link.ReceiveBytes("OK4\r"));

    QStringList delivered;
    for (const QString &e : std::as_const(rec.events))
        if (!e.startsWith(QLatin1String("A:")))
            delivered << e;
    // A events are filtered out, since their slot fails anyway. The nested A1/OK1 are handled
    // after the outer OK3 but before the bearing's BearingOK, as in the nesting test above.
    EXPECT_EQ(delivered, (QStringList{"OK:OK2", "Bearing:B111111111111111", "OK:OK3", "OK:OK1", "BearingOK:B111111111111111", "OK:OK4"}));
    // Nothing is left half-read after all the failures.
    EXPECT_EQ(link.LineBuffer(), QString());
}

TEST_F(DfLinkTest, TheEndOfTheProgramInAHandlerLeavesTheLinkWhole)
{
    frmDFComm link;
    Recorder rec;
    rec.attach(link);
    int ends = 3 * 8; // more than there are nesting levels
    QObject::connect(&link, &frmDFComm::RcvdAMsgOk, [&](const QString &) {
        if (ends-- > 0)
            platform::EndProgram(1);
    });
    // Unlike other handler errors, ProgramEnded passes out of ReceiveBytes. OK1, which arrived
    // after the ending line, is kept for a later call.
    EXPECT_THROW(link.ReceiveBytes("A\rOK1\r"), platform::ProgramEnded);
    // (Only a test comes back from the end of the program.) What was
    // received after the ending line is still there, in order, and the link
    // goes on delivering lines.
    for (int i = 1; i < 3 * 8; ++i)
        EXPECT_THROW(link.ReceiveBytes("A\r"), platform::ProgramEnded);
    // With the count used up the handler returns normally, and these lines are delivered.
    link.ReceiveBytes("A\rOK2\r");
    // 27 events: A and OK1, the 23 further A lines, then A and OK2. OK1 is delivered at the next
    // call, ahead of that call's own A.
    ASSERT_EQ(rec.events.size(), 3 * 8 + 3);
    EXPECT_EQ(rec.events.mid(0, 2), (QStringList{"A:A", "OK:OK1"}));
    EXPECT_EQ(rec.events.mid(3 * 8 + 1), (QStringList{"A:A", "OK:OK2"}));
}

// ---------------------------------------------------------------- port, writing

TEST_F(DfLinkTest, SendCommandWritesOneLineOrDropsIt)
{
    Pty pty;
    ASSERT_TRUE(pty.isValid());
    // Port 2 maps to the pty's slave end, so whatever the link writes can be read back from the
    // pty.
    mapSerialPorts({{2, pty.slavePath()}});
    struct Case {
        const char *name;
        std::function<void()> set;
        bool open;
        QByteArray written;
    };
    const QList<Case> cases = {
        {"plain", [] {}, true, "MODEL\r\n"},
        {"demo mode", [] { DemoMode = true; }, true, ""},
        {"closing", [] { IsClosing = true; }, true, ""},
        {"pass-through active", [] { PassThruActive = true; }, true, ""},
        {"port closed", [] {}, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Globals are reset for each case, so the flag one case sets does not carry into the next.
        ResetGlobals();
        frmDFComm link;
        link.setSerialPort(2);
        link.setPortOpen(c.open);
        ASSERT_EQ(link.PortOpen(), c.open);
        // The flags are set after the port is opened, so only SendCommand's own checks decide
        // whether the line is dropped.
        c.set();
        link.SendCommand(QStringLiteral("MODEL"));
        pty.poll();
        EXPECT_EQ(pty.takeReceived(), c.written);
    }
    // The pass-through code goes straight to the port whatever the flags.
    frmDFComm link;
    link.setSerialPort(2);
    link.setPortOpen(true);
    PassThruActive = true;
    EXPECT_TRUE(link.WriteRaw("3K8M1P5R2T\r\n"));
    pty.poll();
    EXPECT_EQ(pty.takeReceived(), QByteArray("3K8M1P5R2T\r\n"));
    link.setPortOpen(false);
    // On a closed port WriteRaw returns false instead of writing.
    EXPECT_FALSE(link.WriteRaw("X"));
}

TEST_F(DfLinkTest, ModelQueryThroughTheSimulatorRaisesTheModelEvent)
{
    dfsim::DfSimulator sim;
    frmDFComm link;
    ASSERT_TRUE(openLinkOn(link, sim, 4));
    // openLinkOn leaves at least 500 ms of sleep on the test clock after the open.
    EXPECT_GE(clock.sleptMs(), 500); // the settling pause after opening

    QEventLoop loop;
    QString model;
    QObject::connect(&link, &frmDFComm::RcvdModelMsg, &loop, [&](const QString &m) {
        model = m;
        loop.quit();
    });
    // The 5-second timer bounds the wait: if no reply comes, the loop still ends, model stays
    // empty and the check fails.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    link.SendCommand(QStringLiteral("MODEL"));
    loop.exec();
    EXPECT_EQ(model, QStringLiteral("VYR-7070B DF PROCESSOR FIRMWARE REV. B.03.08"));
    EXPECT_EQ(sim.commands(), QStringList{QStringLiteral("MODEL")});
}

TEST_F(DfLinkTest, ACommandAwaitedInsideABearingHandlerGetsItsReply)
{
    dfsim::DfSimulator sim;
    frmDFComm link;
    ASSERT_TRUE(openLinkOn(link, sim, 3));

    bool statusReceived = false;
    bool replySeenInHandler = false;
    int bearings = 0;
    QObject::connect(&link, &frmDFComm::RcvdStatusMsg, [&](const QString &) { statusReceived = true; });
    QObject::connect(&link, &frmDFComm::RcvdBearingMsg, [&](const QString &) {
        if (++bearings != 1)
            return;
        // The device-state way: send, then poll in 10 ms waits for the flag.
        link.SendCommand(QStringLiteral("STATUS"));
        // This is up to 300 waits of 10 ms. replySeenInHandler can only be true if the reply is
        // read and raised during modUtility::Wait, while this handler is still running.
        for (int i = 0; i < 300 && !statusReceived; ++i)
            modUtility::Wait(0.01);
        replySeenInHandler = statusReceived;
    });
    // The bearing handler runs on the first line only; the later lines just increase the count.
    sim.emitBearingLines(1);
    ASSERT_TRUE(pumpUntil([&] { return bearings >= 1 && statusReceived; }));
    EXPECT_TRUE(replySeenInHandler);
    // Lines after the handler returned are still handled.
    sim.emitBearingLines(2);
    // Three lines in all: one, then two more after the handler returned.
    EXPECT_TRUE(pumpUntil([&] { return bearings == 3; }));
}

TEST_F(DfLinkTest, PortThatCannotBeOpenedShowsTheErrorAndStaysClosed)
{
    mapSerialPorts({{7, path(QStringLiteral("no-such-device"))}});
    frmDFComm link;
    // On a closed link, setting the number neither opens the port nor reports anything.
    link.setSerialPort(7); // closed: only the number changes
    EXPECT_TRUE(boxes.calls.isEmpty());
    link.setPortOpen(true);
    EXPECT_FALSE(link.PortOpen());
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("              ERROR\r\n\r\nCould not open serial port COM7."));
    EXPECT_EQ(boxes.calls[0].flags, int(platform::vbExclamation));
    // A failed open leaves no settling pause on the clock.
    EXPECT_EQ(clock.sleptMs(), 0);
    link.SendCommand(QStringLiteral("MODEL")); // dropped without a report
    // The message box count stays at one, so the dropped command raised no second report.
    EXPECT_EQ(boxes.calls.size(), 1);
}

TEST_F(DfLinkTest, FailedPortChangePutsThePreviousPortBack)
{
    Pty one, five;
    mapSerialPorts({{1, one.slavePath()}, {2, path(QStringLiteral("no-such-device"))}, {5, five.slavePath()}});
    frmDFComm link;
    link.setSerialPort(1);
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());

    // The failed change keeps port 1 as both number and open port, shows one message box, and the
    // next command still goes to port 1.
    link.setSerialPort(2);
    EXPECT_EQ(link.SerialPort(), 1);
    EXPECT_TRUE(link.PortOpen());
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt,
              QStringLiteral("                  ERROR\r\n\r\nThe selected serial port is currently\r\nunavailable.  Please select another port."));
    EXPECT_EQ(boxes.calls[0].flags, int(platform::vbExclamation));
    link.SendCommand(QStringLiteral("STOP"));
    one.poll();
    EXPECT_EQ(one.takeReceived(), QByteArray("STOP\r\n"));

    // A successful change to port 5 opens it and includes at least the 500 ms settling pause.
    const qint64 before = clock.sleptMs();
    link.setSerialPort(5);
    EXPECT_EQ(link.SerialPort(), 5);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_GE(clock.sleptMs() - before, 500);
    link.SendCommand(QStringLiteral("STOP"));
    five.poll();
    EXPECT_EQ(five.takeReceived(), QByteArray("STOP\r\n"));
    EXPECT_EQ(boxes.calls.size(), 1);
}

TEST_F(DfLinkTest, APortHeldElsewhereCannotBeTaken)
{
    Pty one, two;
    mapSerialPorts({{1, one.slavePath()}, {2, two.slavePath()}});
    QSerialPort other;
    other.setPortName(two.slavePath());
    // Port 2 is held by another QSerialPort, so the change fails like a missing device: port 1 is
    // kept and one box is shown.
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    frmDFComm link;
    link.setSerialPort(1);
    link.setPortOpen(true);
    link.setSerialPort(2);
    EXPECT_EQ(link.SerialPort(), 1);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_EQ(boxes.calls.size(), 1);
}

// ---------------------------------------------------------------- port search

TEST_F(DfLinkTest, FindPortsListsSerialDevicesAndRestoresBothPorts)
{
    Pty one, nine;
    writeFile(QStringLiteral("plain-file"), "x");
    // Ports 1 and 9 are pseudo-terminals, 2 is a plain file and 3 does not exist; only 1 and 9 may
    // be listed.
    mapSerialPorts({{1, one.slavePath()}, {2, path(QStringLiteral("plain-file"))}, {3, path(QStringLiteral("missing"))}, {9, nine.slavePath()}});

    // The receiver holds COM9; the scan must free it and give it back.
    QSerialPort receiver;
    receiver.setPortName(nine.slavePath());
    ASSERT_TRUE(receiver.open(QIODevice::ReadWrite));
    QStringList calls;
    // The hooks give the receiver's port number and open state and let the scan set its number and
    // open or close it. The expected calls show the receiver's port is closed for the scan and
    // then given number 9 and opened again.
    frmDFComm::setReceiverPortAccess({
        [] { return 9; },
        [&] { return receiver.isOpen(); },
        [&](int n) { calls << QStringLiteral("number %1").arg(n); },
        [&](bool open) {
            calls << (open ? QStringLiteral("open") : QStringLiteral("close"));
            if (open)
                receiver.open(QIODevice::ReadWrite);
            else
                receiver.close();
        },
    });

    frmDFComm link;
    link.setSerialPort(1);
    link.setPortOpen(true);
    // ports starts as {99} and count as -1, so the results show FindPorts replaces the list and
    // count rather than adding to them.
    QList<int> ports{99};
    int count = -1;
    link.FindPorts(ports, count);
    EXPECT_EQ(ports, (QList<int>{1, 9}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(calls, (QStringList{"close", "number 9", "open"}));
    EXPECT_TRUE(receiver.isOpen());
    // The link's own port 1 is open again after the scan, and no box was shown.
    EXPECT_EQ(link.SerialPort(), 1);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_TRUE(boxes.calls.isEmpty());
}

TEST_F(DfLinkTest, NoSerialPortAtAllIsReportedAndStartUpGoesOn)
{
    PassThruMode = true;
    PassThruActive = true;
    // instance() runs start-up. No port is mapped, so the search finds nothing.
    frmDFComm &link = frmDFComm::instance();
    EXPECT_FALSE(link.PortOpen());
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("                   ERROR\r\n\r\nCould not find any available serial ports."));
    EXPECT_EQ(boxes.calls[0].flags, int(platform::vbExclamation));
    // Start-up stops before the pass-through flags.
    EXPECT_TRUE(PassThruMode);
    EXPECT_TRUE(PassThruActive);
}

// ---------------------------------------------------------------- start-up

struct PortChoiceCase {
    // stored is the registry value, or nothing when empty; chosen is the port expected; an empty
    // warning means no box is expected.
    const char *name;
    std::optional<qint32> stored;
    int chosen;
    QString warning;
};

TEST_F(DfLinkTest, StartUpChoosesTheStoredPortOrWarns)
{
    Pty one, five;
    mapSerialPorts({{1, one.slavePath()}, {5, five.slavePath()}});
    // Port 3 is not mapped, so a stored 3 falls back to COM1 with a warning. A stored 0 picks COM1
    // silently, like nothing stored.
    const QList<PortChoiceCase> cases = {
        {"nothing stored", std::nullopt, 1, QString()},
        {"stored port present", 5, 5, QString()},
        {"stored port missing", 3,  1,
         QStringLiteral("                  WARNING\r\n\r\nThe previously selected serial port (COM3)\r\nis not currently available.\r\n\r\nUsing COM1 instead.")},
        {"stored 0", 0, 1, QString()},
    };
    for (const PortChoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.calls.clear();
        // The registry file is emptied for each case, so a value saved by one case does not reach
        // the "nothing stored" case.
        writeFile(QStringLiteral("registry.ini"), "");
        if (c.stored)
            modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, QStringLiteral("COM Port"), *c.stored);
        frmDFComm &link = frmDFComm::instance();
        EXPECT_EQ(link.SerialPort(), c.chosen);
        EXPECT_TRUE(link.PortOpen());
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(boxes.calls.isEmpty());
        } else {
            ASSERT_EQ(boxes.calls.size(), 1);
            EXPECT_EQ(boxes.calls[0].prompt, c.warning);
            EXPECT_EQ(boxes.calls[0].flags, int(platform::vbExclamation));
        }
        // A second instance() call returns the same object and does not run start-up again.
        EXPECT_EQ(&frmDFComm::instance(), &link); // one instance, start-up once
        frmDFComm::unloadInstance();
        EXPECT_FALSE(frmDFComm::hasInstance());
    }
}

TEST_F(DfLinkTest, NetworkStationSendsTheWarningToTheMessageWindow)
{
    Pty one, five;
    mapSerialPorts({{1, one.slavePath()}, {5, five.slavePath()}});
    // With AppMode 2, the warning goes to the non-modal message hook instead of a box. The title
    // holds the station name and the ID padded to three digits (7 gives "007"), and the text has
    // no leading blanks.
    AppMode = 2;
    MyStationName = QStringLiteral("North Hill");
    MyStationID = 7;
    QString title, text;
    frmDFComm::setNonModalMessage([&](const QString &t, const QString &m) {
        title = t;
        text = m;
    });
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, QStringLiteral("COM Port"), 3);
    frmDFComm &link = frmDFComm::instance();
    EXPECT_EQ(link.SerialPort(), 1);
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_EQ(title, QStringLiteral("REZurodedu - Site: North Hill (007)"));
    EXPECT_EQ(text, QStringLiteral("WARNING\r\n\r\nThe previously selected serial port (COM3)\r\nis not currently available.\r\n\r\nUsing COM1 instead."));
}

TEST_F(DfLinkTest, PassThroughModeWhenTheReceiverSharesThePort)
{
    Pty one;
    mapSerialPorts({{1, one.slavePath()}});
    struct Case {
        const char *rxOn;
        const char *rxPort;
        bool passThru;
    };
    // RxON "1" with a receiver port that matches COM1 turns pass-through mode on. "01" matches
    // too, while "5", "x", RxON "0" or empty values do not.
    const QList<Case> cases = {{"1", "1", true}, {"1", "01", true}, {"1", "5", false}, {"0", "1", false}, {"", "", false}, {"1", "x", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.rxOn) + "/" + c.rxPort);
        ini = {{QStringLiteral("RxON"), QString::fromLatin1(c.rxOn)}, {QStringLiteral("RxCOMport"), QString::fromLatin1(c.rxPort)}};
        // Both flags are set before each start-up, so the checks show that start-up clears them in
        // every case.
        PassThruActive = true;
        PassThruSwitching = true;
        frmDFComm::instance();
        EXPECT_EQ(PassThruMode, c.passThru);
        EXPECT_FALSE(PassThruActive);
        EXPECT_FALSE(PassThruSwitching);
        frmDFComm::unloadInstance();
    }
}

TEST_F(DfLinkTest, PassThroughSettingIsReadFromTheMainSettingsFile)
{
    Pty one, two;
    mapSerialPorts({{1, one.slavePath()}, {2, two.slavePath()}});
    // Without the reader hook, the real Tarvix2.ini is read. With the stored COM port 2 equal to
    // RxCOMport 2, pass-through mode is on.
    frmDFComm::setIniReader(nullptr);
    writeFile(QStringLiteral("Tarvix2.ini"), "RxON=1\r\nRxCOMport=2\r\n");
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, QStringLiteral("COM Port"), 2);
    frmDFComm::instance();
    EXPECT_TRUE(PassThruMode);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

TEST_F(DfLinkTest, ThePortItselfOpensTheCurrentNumbersDevice)
{
    Pty one, six;
    mapSerialPorts({{1, one.slavePath()}, {6, six.slavePath()}});
    frmDFComm link;
    link.setSerialPort(6); // closed: only the number changes
    // Opening the QSerialPort directly uses the device of the current number, 6, at 19200 baud,
    // and PortOpen reflects that open.
    ASSERT_TRUE(link.comDFDataLink().open(QIODevice::ReadWrite));
    EXPECT_TRUE(link.PortOpen());
    EXPECT_EQ(link.comDFDataLink().baudRate(), 19200);
    link.SendCommand(QStringLiteral("STATUS"));
    six.poll();
    EXPECT_EQ(six.takeReceived(), QByteArray("STATUS\r\n"));
}

// The device goes away: the port is closed, the loss traced, told once on
// the status line as a port error and once to whoever listens.
TEST_F(DfLinkTest, ADeviceThatGoesAwayClosesThePortAndIsReported)
{
    QStringList trace;
    SetTraceSink([&](const QString &t) { trace << t; });
    auto pty = std::make_unique<Pty>();
    mapSerialPorts({{1, pty->slavePath()}});
    frmDFComm link;
    int lost = 0;
    QObject::connect(&link, &frmDFComm::PortLost, [&lost] { ++lost; });
    link.setSerialPort(1);
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());
    // The trace is cleared here so only entries caused by the loss are inspected.
    trace.clear();
    pty.reset(); // the other end hangs up
    EXPECT_TRUE(pumpUntil([&] { return !link.PortOpen(); }));
    ASSERT_GE(trace.size(), 2);
    EXPECT_TRUE(trace[0].startsWith(QLatin1String("VYR_CommEvent-12:00:00:")));
    EXPECT_TRUE(trace[1].startsWith(QLatin1String("VYR_OutBufferCount-12:00:00:")));
    link.SendCommand(QStringLiteral("MODEL")); // dropped, no failure
    // Whatever the error's repeats queued before this has run.
    bool after = false;
    // A queued call runs after the events already queued, so once after is true any repeated error
    // notifications have been handled, and lost must still be 1.
    QMetaObject::invokeMethod(&link, [&after] { after = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(pumpUntil([&after] { return after; }));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(StatusLine::Text(), QStringLiteral("12:00:00> COM port error."));
}

// What the processor sent while nobody held its port (before the start, or
// while the port was lost) is old: dropped at the open, not raised or
// relayed as if it had just come. What comes after the open is taken.
TEST_F(DfLinkTest, BytesWaitingBeforeTheOpenAreDropped)
{
    Pty pty;
    mapSerialPorts({{1, pty.slavePath()}});
    frmDFComm link;
    Recorder r;
    r.attach(link);
    link.setSerialPort(1);
    // The old bytes hold a bearing line, a D line, OK, and a partial "B2048" with no CR. None of
    // them may be raised or sent as a packet.
    const QByteArray old = dfsim::DfSimulator::BearingLine(90, 600).toLatin1() + "\r\nD+12300000-045150000G\r\nOK\r\nB2048";
    // The second round shows that bytes queued while the port was closed are also discarded when
    // it is reopened.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        r.events.clear();
        ASSERT_TRUE(pty.write(old));
        link.setPortOpen(true);
        ASSERT_TRUE(link.PortOpen());
        ASSERT_TRUE(pty.write("A\r\n"));
        ASSERT_TRUE(pumpUntil([&] { return !r.events.isEmpty(); }));
        // Only the A line is raised, so the partial "B2048" was dropped too; otherwise it would
        // have been joined to the A line.
        EXPECT_EQ(r.events, QStringList{"A:A"});
        EXPECT_TRUE(packets.isEmpty());
        link.setPortOpen(false);
    }
}

// A device that goes away and comes back on its name (an adapter pulled and
// plugged in again; here a link the port's name points at, removed and then
// pointed at a new device): the link tries the name again every few seconds
// and, once it opens, says the port is back, with nothing old waiting on it;
// whoever starts the processor there says when it has.
TEST_F(DfLinkTest, ALostPortIsOpenedAgainOnItsNameWhenTheDeviceIsBack)
{
    const QString name = path(QStringLiteral("ttyDF"));
    auto first = std::make_unique<Pty>();
    // The port's name is a symbolic link to the first pty. Removing it and linking it to a new pty
    // stands in for a device that goes away and comes back.
    ASSERT_TRUE(QFile::link(first->slavePath(), name));
    mapSerialPorts({{1, name}});
    frmDFComm link;
    Recorder r;
    r.attach(link);
    int lost = 0, back = 0;
    QObject::connect(&link, &frmDFComm::PortLost, [&lost] { ++lost; });
    QObject::connect(&link, &frmDFComm::PortBack, [&back] { ++back; });
    TimerDriver timers(clock);
    // The reopen timer is driven on the test clock, with ReopenTimer_Timer called for each of its
    // ticks.
    timers.takeOver(&link.ReopenTimer(), [&link] { link.ReopenTimer_Timer(); });
    link.setSerialPort(1);
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());

    first.reset();
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(pumpUntil([&] { return lost == 1; }));
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(link.Lost());
    EXPECT_FALSE(link.OpenPortNoWait()); // not for a pass-through switch either
    // For 30 seconds of retries the name points nowhere, so the port stays closed and PortBack is
    // not raised.
    timers.run(30000);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(back, 0);

    Pty second;
    // Bytes written before the link reopens count as old and must be dropped; the only event later
    // is the A line written after the reopen.
    ASSERT_TRUE(second.write(dfsim::DfSimulator::BearingLine(90, 600).toLatin1() + "\r\nOK\r\n")); // old
    ASSERT_TRUE(QFile::link(second.slavePath(), name));
    const qint64 pluggedAt = clock.monotonicMs();
    ASSERT_TRUE(timers.runUntil([&] { return link.PortOpen(); }, 10000));
    // The reopen happens within one retry interval, plus 10 ms, of the device coming back.
    EXPECT_LE(clock.monotonicMs() - pluggedAt, frmDFComm::ReopenIntervalMs + 10);
    EXPECT_EQ(back, 1);
    // Not yet for a pass-through switch: the processor is started first.
    EXPECT_TRUE(link.Lost());
    EXPECT_FALSE(link.OpenPortNoWait());
    // Restarted clears Lost; only after that does OpenPortNoWait succeed.
    link.Restarted();
    EXPECT_FALSE(link.Lost());
    EXPECT_TRUE(link.OpenPortNoWait());
    EXPECT_EQ(link.SerialPort(), 1);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(link.SendCommand(QStringLiteral("MODEL")));
    second.poll();
    EXPECT_EQ(second.takeReceived(), QByteArray("MODEL\r\n"));
    ASSERT_TRUE(second.write("A\r\n"));
    ASSERT_TRUE(pumpUntil([&] { return !r.events.isEmpty(); }));
    EXPECT_EQ(r.events, QStringList{"A:A"});
    // Another 10 seconds of timer ticks raise no second PortBack, so the retries ended with the
    // reopen.
    timers.run(10000);
    EXPECT_EQ(back, 1);
}

// The retries end when the port is opened or moved by other means (the
// operator's Serial Ports), or closed on purpose; what opened it then
// starts the processor, so the link does not say the port is back.
TEST_F(DfLinkTest, OpeningOrMovingTheLostPortEndsItsRetries)
{
    const QString name = path(QStringLiteral("ttyDF"));
    Pty other;
    // Way 0 reopens the lost port, way 1 moves to port 2, and way 2 closes the port. Each ends
    // Lost at once, and PortBack never follows.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        auto device = std::make_unique<Pty>();
        // Any link left from the previous round is removed before the new one is made.
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(device->slavePath(), name));
        mapSerialPorts({{1, name}, {2, other.slavePath()}});
        frmDFComm link;
        int back = 0;
        QObject::connect(&link, &frmDFComm::PortBack, [&back] { ++back; });
        TimerDriver timers(clock);
        timers.takeOver(&link.ReopenTimer(), [&link] { link.ReopenTimer_Timer(); });
        link.setSerialPort(1);
        link.setPortOpen(true);
        device.reset();
        ASSERT_TRUE(pumpUntil([&] { return link.Lost(); }));
        Pty again;
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(again.slavePath(), name));
        if (way == 0) {
            link.setPortOpen(true);
            EXPECT_TRUE(link.PortOpen());
        } else if (way == 1) {
            link.setSerialPort(2);
        } else {
            link.setPortOpen(false);
        }
        EXPECT_FALSE(link.Lost());
        // Running the timer for 10 more seconds shows no retry is still pending.
        timers.run(10000);
        EXPECT_EQ(back, 0);
        EXPECT_EQ(link.PortOpen(), way == 0);
        EXPECT_EQ(link.SerialPort(), way == 1 ? 2 : 1);
    }
}

TEST_F(DfLinkTest, UnloadingClosesThePort)
{
    Pty one;
    mapSerialPorts({{1, one.slavePath()}});
    frmDFComm::instance();
    ASSERT_TRUE(frmDFComm::instance().PortOpen());
    // Unloading the singleton must close the port it opened at start-up.
    frmDFComm::unloadInstance();
    // Closed, so another user can take it now.
    QSerialPort again;
    again.setPortName(one.slavePath());
    EXPECT_TRUE(again.open(QIODevice::ReadWrite));
}

} // namespace
