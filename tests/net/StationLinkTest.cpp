// The station's connections to its masters on loopback: keeping them up,
// what goes out on them, and what a master can throw at the station.
#include "StationFixture.h"

#include "net/Net.h"
#include "settings/SettingsLoad.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using testmaster::TestMaster;

class Link : public StationFixture {
protected:
    QStringList linkTexts() const
    {
        QStringList texts;
        for (const QStringList &r : host->rows)
            texts << r.value(4);
        return texts;
    }

    // A request the station answers: the caption of the averaging label.
    static void ask(TestMaster &m)
    {
        m.sendCtrl(StationID, QStringLiteral("lblAvg"), -1, {{QStringLiteral("Caption"), QJsonValue::Null}});
    }
    bool answered(TestMaster &m, qsizetype before)
    {
        return tickUntil([&] { return m.packets(QStringLiteral("CTRL")).size() > before; }, 200);
    }
};

TEST_F(Link, ConnectsToEveryMasterAndShowsTheRows)
{
    TestMaster &a = addMaster(0, 1, QStringLiteral("Local Master"));
    TestMaster &b = addMaster(4, 5, QStringLiteral("Far Master"), QStringLiteral("localhost")); // looked up by name
    ASSERT_TRUE(startAndConnect());
    tick();
    ASSERT_EQ(host->rows.size(), 10);
    EXPECT_EQ(host->rows[0],
              (QStringList{"1", "Local Master", "127.0.0.1", QString::number(a.port()), "Connected to Server!", "UNPAIRED"}));
    EXPECT_EQ(host->rows[4],
              (QStringList{"5", "Far Master", "localhost", QString::number(b.port()), "Connected to Server!", "UNPAIRED"}));
    EXPECT_EQ(host->rows[1], (QStringList{"", "", "", "", "Spare Socket!", ""}));
}

// A master that goes away is connected again on the next ticks; one that
// refuses is tried on every tick until it listens again.
TEST_F(Link, ReconnectsWhateverEndedTheConnection)
{
    TestMaster &m = addMaster(0, 1, QStringLiteral("Local Master"));
    ASSERT_TRUE(startAndConnect());
    m.dropConnection();
    ASSERT_TRUE(tickUntil([&] { return m.connections() == 2 && m.connected(); }));

    const quint16 port = m.port();
    m.stopListening();
    ASSERT_TRUE(tickUntil([&] { return host->netStatus.contains(QStringLiteral("> Socket Error 10061: ")); }));
    const int tries = int(host->statusHistory.filter(QStringLiteral("Socket Error 10061")).size());
    tickUntil([] { return false; }, 10);
    EXPECT_GE(host->statusHistory.filter(QStringLiteral("Socket Error 10061")).size(), tries + 5); // every tick
    EXPECT_NE(linkTexts().value(0), QStringLiteral("Connected to Server!"));
    ASSERT_TRUE(m.listen(port));
    ASSERT_TRUE(tickUntil([&] { return m.connected(); }));
    tick();
    EXPECT_EQ(linkTexts().value(0), QStringLiteral("Connected to Server!"));
}

// Bearing lines go to every connected master with the station's ID after
// their first letter, paired or not, only while forwarding is on.
TEST_F(Link, ForwardsLinesToEveryConnectedMaster)
{
    TestMaster &a = addMaster(0, 1, QStringLiteral("Local Master"));
    TestMaster &b = addMaster(1, 2, QStringLiteral("Second Master"));
    ASSERT_TRUE(startAndConnect());
    NetEnabled = 1;
    Net::FowardVYRpacketToNet(QStringLiteral("B24582048S50999Z\r\n"));
    Net::FowardVYRpacketToNet(QString());
    NetEnabled = 0;
    Net::FowardVYRpacketToNet(QStringLiteral("B00000000S00999Z\r\n"));
    for (TestMaster *m : {&a, &b}) {
        m->waitFor([&] { return !m->lines().isEmpty(); }, 2000);
        settle();
        ASSERT_EQ(m->lines().size(), 1);
        EXPECT_EQ(m->lines()[0].bytes,
                  QByteArray("B\x07"
                             "24582048S50999Z"));
    }
}

// The station's own warnings reach the paired master as EVENT_MBOX, and its
// spectra as FFT, member for member.
TEST_F(Link, MessageBoxAndSpectrumPackets)
{
    TestMaster &m = addMaster(0, 1, QStringLiteral("Local Master"));
    TestMaster &other = addMaster(1, 2, QStringLiteral("Second Master"));
    AppMode = 2;
    host->openTitles << station().MasterWindowTitle();
    ASSERT_TRUE(startAndConnect());
    // Unpaired: nothing goes out.
    EXPECT_EQ(IPremoteSlave::MsgBoxEvent_SLAVE(QStringLiteral("Lost"), 48), 1);
    IPremoteSlave::SendFFTspectrum_SLAVE(0.1, 30, 3, QStringLiteral("abc"));
    m.sendPairing(StationID, 5);
    ASSERT_TRUE(tickUntil([] { return station().paired(); }));

    EXPECT_EQ(IPremoteSlave::MsgBoxEvent_SLAVE(QStringLiteral("WARNING\r\r\"Could not\" confirm"), 48,
                                               QStringLiteral("Hardware Communication")),
              1);
    EXPECT_EQ(station().MsgBoxEvent_SLAVE(QStringLiteral("Help?"), 0, std::nullopt, QStringLiteral("Zelvane.chm"), 12), 1);
    IPremoteSlave::SendFFTspectrum_SLAVE(0.1, 30, 5, QStringLiteral("a\"b\\c/"));
    for (TestMaster *t : {&m, &other}) {
        t->waitFor([&] { return t->packets(QStringLiteral("FFT")).size() == 1; }, 2000);
        QList<QByteArray> sent;
        for (const TestMaster::Item &i : t->packets())
            if (i.packet.value(QStringLiteral("Cmd")).toString() != QLatin1String("CRC32"))
                sent << i.bytes;
        EXPECT_EQ(
            sent,
            (QList<QByteArray>{
                R"(R{"Rev":1,"FromID":7,"ToID":[1],"Cmd":"EVENT_MBOX","Prompt":"WARNING\r\r\"Could not\" confirm","Buttons":48,"Title":"Hardware Communication"})",
                R"(R{"Rev":1,"FromID":7,"ToID":[1],"Cmd":"EVENT_MBOX","Prompt":"Help?","Buttons":0,"HelpFile":"Zelvane.chm","Context":12})",
                R"(R{"Rev":1,"FromID":7,"ToID":[1],"Cmd":"FFT","SF":"0000100000","EF":"0030000000","DtaBins":5,"Dta":"a#b]c0"})"}));
    }
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// A master that stops reading would let the lines pile up without end: past
// the bound its connection is dropped, and the next ticks connect afresh.
TEST_F(Link, MasterThatStopsReadingLosesItsConnection)
{
    TestMaster &m = addMaster(0, 1, QStringLiteral("Local Master"));
    ASSERT_TRUE(startAndConnect());
    QTcpSocket *s = host->socket(0);
    const QString line = QStringLiteral("D") + QString(1000, QLatin1Char('x')) + QStringLiteral("\r\n");
    // No event loop in between: nothing leaves the socket's own buffer.
    for (int i = 0; i < 300 && IPremoteSlave::Link::SocketState(s) == 7; ++i)
        station().Send_VoskNet_Packet(line);
    EXPECT_EQ(IPremoteSlave::Link::SocketState(s), 0);
    EXPECT_EQ(s->bytesToWrite(), 0);
    ASSERT_TRUE(tickUntil([&] { return m.connections() == 2 && m.connected(); }));
}

// What a master left unfinished when its connection ended is not glued to
// what it sends on the next one.
TEST_F(Link, DisconnectMidPacketLosesOnlyThatPacket)
{
    TestMaster &m = addMaster(0, 1, QStringLiteral("Local Master"));
    ASSERT_TRUE(startAndConnect());
    m.sendPairing(StationID, 5);
    m.sendRaw("R{\"Rev\":1,\"FromID\":1,\"ToID\":[7],\"Cmd\":\"PAI");
    settle();
    m.dropConnection();
    ASSERT_TRUE(tickUntil([&] { return m.connections() == 2 && m.connected() && station().paired(); }));
    const qsizetype before = m.packets(QStringLiteral("CTRL")).size();
    ask(m);
    EXPECT_TRUE(answered(m, before));
}

// A master that writes the station IDs and the revision as texts is
// understood: the numbers in them compare by their value. A revision that is
// no number is a fault of the packet's properties, not a newer revision.
TEST_F(Link, HeaderMembersWrittenAsNumberTexts)
{
    TestMaster &m = addMaster(0, 1, QStringLiteral("Local Master"));
    ASSERT_TRUE(startAndConnect());
    m.sendRaw(R"(R{"Rev":"1","FromID":"1","ToID":["7"],"Cmd":"PAIRING","Priority":5})"
              "\r\n");
    ASSERT_TRUE(tickUntil([] { return station().paired(); }));
    EXPECT_EQ(station().MasterPairedStationID, 1);
    EXPECT_EQ(station().Priority, 5);

    const auto request = [](const QByteArray &rev) {
        return "R{\"Rev\":" + rev + R"(,"FromID":"1","ToID":["2","999"],"Cmd":"CTRL","Form":"frmZelvane",)"
            + R"("CtrlName":"lblAvg","CtrlItem":-1,"Caption":null})" + "\r\n";
    };
    const qsizetype before = m.packets(QStringLiteral("CTRL")).size();
    m.sendRaw(request("\"2\""));
    EXPECT_TRUE(answered(m, before));

    m.sendRaw(request("\"two\""));
    ASSERT_TRUE(tickUntil([&] { return status() == QLatin1String("Error processing 'CTRL' properties in 'R' Packet"); }));
    tickUntil([] { return false; }, 5);
    EXPECT_EQ(m.packets(QStringLiteral("CTRL")).size(), before + 1);
    EXPECT_TRUE(host->statusHistory.filter(QStringLiteral("too new")).isEmpty());
    EXPECT_EQ(station().MasterPairedStationID, 1);
}

// Every hostile packet from the paired master leaves the pairing, the
// controls and their stored states as they were; the next good packet is
// answered.
TEST_F(Link, HostilePacketsChangeNothing)
{
    addListedControls();
    TestMaster &m = addMaster(0, 1, QStringLiteral("Local Master"));
    ASSERT_TRUE(startAndConnect());
    m.sendPairing(StationID, 5);
    ASSERT_TRUE(tickUntil([] { return station().paired(); }));
    station().IPQJStations[0].Time_to_Live = 30000; // the pairing outlives the many ticks here
    for (const char *name : {"cboAntBand", "cboOpMode", "cboAntType", "hsbVidGain", "VolSlider", "picStatusLight", "lblAvg",
                             "cmdSpeed", "VideoGain"})
        m.follow(StationID, QLatin1String(name), -1);
    ASSERT_TRUE(tickUntil([&] { return m.packets(QStringLiteral("CTRL")).size() == 9 && station().RXBuffers[0].isEmpty(); }));

    for (const testmaster::Hostile &h : testmaster::HostilePackets(StationID, 1)) {
        SCOPED_TRACE(h.name);
        const auto before = station().ControlsDB;
        const IPremoteSlave::LiveControl band = control("cboAntBand").state;
        m.sendRaw(h.bytes);
        m.sendRaw("\r\n"); // ends a packet left open
        settle(5);
        const qsizetype replies = m.packets(QStringLiteral("CTRL")).size();
        ask(m);
        ASSERT_TRUE(answered(m, replies));
        EXPECT_EQ(station().MasterPairedStationID, 1);
        EXPECT_EQ(station().Priority, 5);
        EXPECT_LE(station().RXBuffers[0].size(), IPremoteSlave::OverrunLength);
        for (size_t r = 0; r < 33; ++r) {
            const IPremoteSlave::ControlState &a = before[r], &b = station().ControlsDB[r];
            EXPECT_TRUE(a.SyncToMaster == b.SyncToMaster && a.LockedByMaster == b.LockedByMaster && a.Enabled == b.Enabled
                        && a.Visible == b.Visible && a.List == b.List && a.ListIndex == b.ListIndex && a.Caption == b.Caption
                        && a.Value == b.Value && a.FillColor == b.FillColor)
                << "row " << r;
        }
        EXPECT_EQ(control("cboAntBand").state.listIndex, band.listIndex);
        EXPECT_EQ(control("cboAntBand").handlerRuns, 0);
        EXPECT_TRUE(host->messages.isEmpty());
    }
}

// Packets from every master at once, far more than the ticks take: the
// buffers stay bounded, and the next good packet is taken.
TEST_F(Link, FloodFromEveryMaster)
{
    std::vector<TestMaster *> all;
    for (int n = 0; n < 3; ++n)
        all.push_back(&addMaster(n, n + 1, QStringLiteral("Master %1").arg(n + 1)));
    ASSERT_TRUE(startAndConnect());
    all[0]->sendPairing(StationID, 5);
    ASSERT_TRUE(tickUntil([] { return station().paired(); }));
    for (TestMaster *m : all) {
        QJsonObject p = m->header(QStringLiteral("PAIRING"), 1, {StationID});
        p.insert(QStringLiteral("Priority"), 5);
        m->sendRaw(TestMaster::framed(p).repeated(3000));
    }
    settle(300);
    for (const QString &b : station().RXBuffers)
        EXPECT_LE(b.size(), IPremoteSlave::OverrunLength);
    EXPECT_FALSE(host->statusHistory.filter(QStringLiteral("TCP Buffer over-run warning")).isEmpty());
    all[2]->sendPairing(StationID, 9);
    ASSERT_TRUE(tickUntil([] { return station().MasterPairedStationID == 3; }, 1000));
    ask(*all[2]);
    EXPECT_TRUE(answered(*all[2], 0));
}

} // namespace
