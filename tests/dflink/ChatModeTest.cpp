// The serial terminal against pseudo-terminals: the byte escapes, what the
// send buttons and Enter write, what is shown of received bytes and copied
// out of the receive box, its limit, the DF processor's and the receiver's ports let go and taken
// back (by Close and by the close box), demo mode, the menu entry, and a
// screenshot.
#include "dflink/frmChatMode.h"
#include "dflink/frmDFComm.h"
#include "platform/TextLog.h"
#include "settings/Globals.h"
#include "support/EventPump.h"
#include "support/Pty.h"
#include "support/Screenshots.h"
#include "support/SimulatedProcessor.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSerialPort>
#include <QTest>

namespace {

TEST(ChatModeEscapes, TypedEscapesBecomeBytes)
{
    const struct {
        const char *typed;
        QString sent;
    } rows[] = {
        {"&h41&h42", QStringLiteral("AB")},
        {"START", QStringLiteral("START")},
        {"MODEL&h0D&h0A", QStringLiteral("MODEL\r\n")},
        {"&h00&hff&hFf", QString(QChar(0)) + QChar(0xFF) + QChar(0xFF)},
        // Anything but two hexadecimal digits stays as typed, and a byte
        // made by an escape never starts another one.
        {"&h4", QStringLiteral("&h4")},
        {"&hZZ1", QStringLiteral("&hZZ1")},
        {"&H41", QStringLiteral("&H41")},
        {"&h26h41", QStringLiteral("&h41")},
        {"&h&h41", QStringLiteral("&hA")},
        {"", QString()},
    };
    for (const auto &r : rows)
        EXPECT_EQ(frmChatMode::ASCIItoHex(QString::fromLatin1(r.typed)), r.sent) << r.typed;
}

TEST(ChatModeEscapes, ReceivedBytesInHex)
{
    EXPECT_EQ(frmChatMode::HexBCDtoASCII(QStringLiteral("OK")), QStringLiteral(" &h4F &h4B"));
    EXPECT_EQ(frmChatMode::HexBCDtoASCII(QStringLiteral("\r")), QStringLiteral(" &h0D"));
    EXPECT_EQ(frmChatMode::HexBCDtoASCII(QString(QChar(0xFF))), QStringLiteral(" &hFF"));
}

class ChatMode : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        frmDFComm::setIniReader([](const QString &, const QString &, bool) { return QString(); });
        ASSERT_TRUE(device.isValid());
        mapSerialPorts({{2, device.slavePath()}});
    }
    void TearDown() override
    {
        frmChatMode::unloadInstance();
        frmDFComm::unloadInstance();
        frmDFComm::setIniReader(nullptr);
        frmDFComm::setReceiverPortAccess({});
        TestEnv::TearDown();
    }

    // The terminal opened on a port number.
    void open(frmChatMode &t, const QString &port)
    {
        t.ComboPort->setCurrentText(port);
        t.btnOpen_Click();
    }
    // What the device on the pseudo-terminal has received once n bytes came.
    QByteArray arrived(qsizetype n)
    {
        pumpUntil([&] {
            device.poll();
            return device.received().size() >= n;
        });
        return device.takeReceived();
    }

    Pty device;
};

TEST_F(ChatMode, EscapesArriveAsBytesAndAllSendsFourLinesInOrder)
{
    frmChatMode t;
    open(t, QStringLiteral("2"));
    ASSERT_TRUE(t.PortOpen());
    EXPECT_TRUE(DemoMode);

    t.TXText1[0]->setText(QStringLiteral("&h41&h42"));
    t.btnSend_Click();
    EXPECT_EQ(arrived(2), QByteArray("AB"));

    t.LineOption[4]->setChecked(true);
    t.btnSend_Click();
    EXPECT_EQ(arrived(19), QByteArray("ABSTOPSTATUSMODEL\r\n"));

    t.btnSendPlusENT_Click();
    EXPECT_EQ(arrived(27), QByteArray("AB\r\nSTOP\r\nSTATUS\r\nMODEL\r\n\r\n"));
}

// Enter sends the line with CR LF and goes on to the next one, from Line4 to
// Line1; without a port there is nothing to send, but it still goes on.
TEST_F(ChatMode, EnterSendsTheLineAndMovesOn)
{
    frmChatMode t;
    t.show();
    t.activateWindow();
    QTest::keyClick(t.TXText1[1], Qt::Key_Return);
    EXPECT_TRUE(t.LineOption[2]->isChecked());
    pumpUntil([&] { return t.TXText1[2]->hasFocus(); });
    EXPECT_TRUE(t.TXText1[2]->hasFocus());
    QTest::keyClick(t.TXText1[3], Qt::Key_Enter);
    EXPECT_TRUE(t.LineOption[0]->isChecked());
    pumpUntil([&] { return t.TXText1[0]->hasFocus(); });
    EXPECT_TRUE(t.TXText1[0]->hasFocus());
    EXPECT_EQ(t.TXText1[3]->text(), QStringLiteral("MODEL&h0D&h0A"));

    open(t, QStringLiteral("2"));
    QTest::keyClick(t.TXText1[3], Qt::Key_Return);
    EXPECT_EQ(arrived(9), QByteArray("MODEL\r\n\r\n"));
    EXPECT_TRUE(t.LineOption[0]->isChecked());
    pumpUntil([&] { return t.TXText1[0]->hasFocus(); });
    EXPECT_TRUE(t.TXText1[0]->hasFocus());
    QTest::keyClick(t.TXText1[0], Qt::Key_Enter);
    EXPECT_EQ(arrived(7), QByteArray("START\r\n"));
    EXPECT_TRUE(t.LineOption[1]->isChecked());
    t.close();
}

TEST_F(ChatMode, ReceivedBytesAreShownAsTextOrHex)
{
    frmChatMode t;
    open(t, QStringLiteral("2"));
    device.write("OK\r");
    pumpUntil([&] { return t.ReceivedText().size() >= 3; });
    device.write(QByteArray("\nA\xE9", 3));
    pumpUntil([&] { return t.ReceivedText().size() >= 6; });
    EXPECT_EQ(t.ReceivedText(), QStringLiteral("OK\r\nA") + QChar(0xE9));
    // One line end, although CR and LF came in two reads.
    EXPECT_EQ(t.RXText->rows(), (QStringList{"OK", QStringLiteral("A") + QChar(0xE9)}));
    // What came can be copied out as it came.
    QTest::keyClick(t.RXText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(t.RXText, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), t.ReceivedText());

    t.ClearBuff_Click();
    EXPECT_EQ(t.ReceivedText(), QString());
    EXPECT_FALSE(t.RXText->hasSelection());
    t.RXHexDecode->setChecked(true);
    device.write("OK");
    pumpUntil([&] { return t.ReceivedText().size() >= 10; });
    EXPECT_EQ(t.ReceivedText(), QStringLiteral(" &h4F &h4B"));
}

TEST_F(ChatMode, ReceiveBoxKeepsTheNewest20000Characters)
{
    frmChatMode t;
    open(t, QStringLiteral("2"));
    // 25 blocks of 1000 bytes, each of its own letter; each block is taken
    // before the next is written (the pseudo-terminal holds only so much).
    QByteArray burst;
    for (int k = 0; k < 25; ++k) {
        const QByteArray block(1000, char('A' + k));
        burst += block;
        device.write(block);
        ASSERT_TRUE(pumpUntil([&] { return t.ReceivedText().endsWith(QString::fromLatin1(block)); })) << k;
    }
    EXPECT_EQ(t.ReceivedText(), QString::fromLatin1(burst.right(frmChatMode::MaxReceiveChars)));
    // The box shows the end.
    EXPECT_EQ(t.RXText->verticalScrollBar()->value(), t.RXText->verticalScrollBar()->maximum());
}

// The terminal on the DF processor's own port: the link lets it go while the
// terminal holds it and takes it back afterwards; the receiver port likewise
// (receiver control on), and demo mode comes back to what it was.
TEST_F(ChatMode, DfAndReceiverPortsAreLetGoAndTakenBack)
{
    dfsim::DfSimulator sim;
    ASSERT_TRUE(sim.isValid());
    mapSerialPorts({{1, sim.slavePath()}, {2, device.slavePath()}});
    frmDFComm &link = frmDFComm::instance();
    ASSERT_TRUE(link.PortOpen());
    ASSERT_EQ(link.SerialPort(), 1);

    bool receiverOpen = true;
    QStringList receiverCalls;
    frmDFComm::setReceiverPortAccess({[] { return 2; }, [&] { return receiverOpen; }, [](int) {},
                                      [&](bool on) {
                                          receiverOpen = on;
                                          receiverCalls << (on ? "open" : "close");
                                      }});
    RadioOn = true;

    for (const bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox ? "close box" : "Close");
        frmChatMode t;
        t.OrigDemoModeState = false;
        t.show();
        open(t, QStringLiteral("1"));
        ASSERT_TRUE(t.PortOpen());
        EXPECT_FALSE(link.PortOpen());
        EXPECT_FALSE(receiverOpen);
        EXPECT_TRUE(DemoMode);

        // The processor answers the terminal.
        sim.clearCommands();
        t.TXText1[2]->setText(QStringLiteral("STATUS"));
        t.LineOption[2]->setChecked(true);
        t.btnSendPlusENT_Click();
        pumpUntil([&] { return t.ReceivedText().contains(QStringLiteral("\r\n")); });
        EXPECT_EQ(sim.commands(), QStringList{"STATUS"});
        EXPECT_TRUE(t.ReceivedText().startsWith(QStringLiteral("S:")));

        if (byCloseBox)
            t.close();
        else
            t.btnClose_Click();
        EXPECT_FALSE(t.PortOpen());
        EXPECT_TRUE(link.PortOpen());
        EXPECT_TRUE(receiverOpen);
        EXPECT_FALSE(DemoMode);
        EXPECT_TRUE(t.btnOpen->isEnabled());
        EXPECT_FALSE(t.btnSend->isEnabled());
    }
    EXPECT_EQ(receiverCalls, (QStringList{"close", "open", "close", "open"}));

    // A terminal started in demo mode leaves the DF port closed.
    frmChatMode t;
    t.OrigDemoModeState = true;
    open(t, QStringLiteral("2"));
    t.btnClose_Click();
    EXPECT_TRUE(DemoMode);
    EXPECT_FALSE(link.PortOpen());
}

// A port that will not open is reported; demo mode stays on and the devices
// stay let go until the window closes, which gives them back.
TEST_F(ChatMode, PortThatWillNotOpenIsReported)
{
    frmChatMode t;
    t.show();
    for (const QString &port : {QStringLiteral("9"), QStringLiteral("x")}) {
        open(t, port);
        ASSERT_EQ(boxes.calls.size(), 1);
        EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("Port does not exist, or is been used by another application"));
        EXPECT_EQ(boxes.calls[0].title, QStringLiteral("COM Error"));
        EXPECT_TRUE(DemoMode);
        EXPECT_TRUE(t.btnOpen->isEnabled());
        boxes.calls.clear();
    }
    t.ComboPort->setCurrentText(QStringLiteral("2"));
    t.ComboBaud->setCurrentText(QStringLiteral("fast"));
    t.btnOpen_Click();
    EXPECT_EQ(boxes.calls.size(), 1);

    t.close();
    EXPECT_FALSE(DemoMode);
}

// The menu entry: a box outside demo mode only; a second choice while the
// window is open only brings it forward, so the state kept from before the
// terminal took the ports stays.
TEST_F(ChatMode, MenuEntryRaisesAnOpenWindow)
{
    frmChatMode &t = frmChatMode::instance();
    t.OpenFromMenu();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Entering into DemoMode"));
    EXPECT_EQ(boxes.calls[0].prompt,
              QStringLiteral("ChatMode is only available in DemoMode. Tarvix2b is going to enter DemoMode when 'Open' is selected, "
                             "and will exit when 'Close' is selected, or the Chat Window is exit by the user."));
    EXPECT_TRUE(t.isVisible());
    EXPECT_FALSE(t.OrigDemoModeState);

    open(t, QStringLiteral("2"));
    ASSERT_TRUE(DemoMode);
    t.OpenFromMenu();
    EXPECT_EQ(boxes.calls.size(), 1);
    EXPECT_FALSE(t.OrigDemoModeState);
    EXPECT_EQ(&frmChatMode::instance(), &t);

    t.close();
    EXPECT_FALSE(DemoMode);

    // Already in demo mode: no box.
    DemoMode = true;
    t.OpenFromMenu();
    EXPECT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(t.OrigDemoModeState);
    t.close();
}

TEST_F(ChatMode, Screenshot)
{
    frmChatMode t;
    open(t, QStringLiteral("2"));
    device.write("VYR-7070B DF PROCESSOR FIRMWARE REV. B.03.08\r\nOK\r\n");
    pumpUntil([&] { return t.ReceivedText().endsWith(QStringLiteral("OK\r\n")); });
    t.resize(560, 420);
    EXPECT_TRUE(t.grab().save(screenshotPath(QStringLiteral("frmChatMode.png"))));
}

} // namespace
