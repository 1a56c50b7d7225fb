// Control synchronisation: what the station keeps of each listed control,
// its reports, the master's writes and requests, the locks and the check
// value of the keep-alive, seen by a master on loopback.
#include "StationFixture.h"

#include <QJsonDocument>
#include <sstream>
#include <gtest/gtest.h>

namespace {

using testmaster::TestMaster;

const QJsonValue Ask(QJsonValue::Null);

// A station with its listed controls, paired with a master on loopback.
class PairedStation : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        addListedControls();
        master = &addMaster(0, 1, QStringLiteral("Local Master"));
        ASSERT_TRUE(startAndConnect());
        master->sendPairing(StationID, 5);
        ASSERT_TRUE(tickUntil([&] { return station().paired(); }));
        master->clearReceived();
        host->statusHistory.clear();
    }

    // Sends a CTRL and runs ticks until the station has taken it.
    void ctrl(const char *name, int item, const QJsonObject &members)
    {
        master->sendCtrl(StationID, QLatin1String(name), item, members);
        master->waitFor([] { return !station().RXBuffers[0].isEmpty(); }, 2000);
        tickUntil([] { return station().RXBuffers[0].isEmpty(); });
    }

    // The next CTRL packets from the station, as raw text.
    QStringList ctrlPackets(int n, int limitMs = 2000)
    {
        master->waitFor([&] { return master->packets(QStringLiteral("CTRL")).size() >= n; }, limitMs);
        QStringList out;
        for (const TestMaster::Item &i : master->packets(QStringLiteral("CTRL")))
            out << QString::fromLatin1(i.bytes);
        return out;
    }

    static QString head(const char *name, int item = -1)
    {
        return QStringLiteral(R"(R{"Rev":2,"FromID":7,"ToID":[1],"Cmd":"CTRL","Form":"frmZelvane","CtrlName":")")
            + QLatin1String(name) + QStringLiteral(R"(","CtrlItem":)") + QString::number(item);
    }

    TestMaster *master = nullptr;
};

QJsonObject askAll()
{
    return {{QStringLiteral("SyncToMaster"), Ask}, {QStringLiteral("LockedByMaster"), Ask}, {QStringLiteral("Enabled"), Ask},
            {QStringLiteral("Visible"), Ask},      {QStringLiteral("List"), Ask},           {QStringLiteral("ListIndex"), Ask},
            {QStringLiteral("Caption"), Ask},      {QStringLiteral("Value"), Ask},          {QStringLiteral("FillColor"), Ask}};
}

struct ReplyCase {
    const char *name;
    int item;
    const char *members; // after "CtrlItem"
};

void PrintTo(const ReplyCase &c, std::ostream *os) { *os << c.name << '(' << c.item << ')'; }

class ReplyLayout : public PairedStation, public ::testing::WithParamInterface<ReplyCase> {};

// A request for every property is answered with the header, the flags and
// the members of the control's kind, in the fixed order.
TEST_P(ReplyLayout, PerKind)
{
    const ReplyCase &c = GetParam();
    ctrl(c.name, c.item, askAll());
    const QStringList replies = ctrlPackets(1);
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0],
              head(c.name, c.item)
                  + QStringLiteral(R"(,"SyncToMaster":false,"LockedByMaster":false,"Enabled":true,"Visible":true)")
                  + QLatin1String(c.members) + QLatin1Char('}'));
}

INSTANTIATE_TEST_SUITE_P(
    Station, ReplyLayout,
    ::testing::Values(ReplyCase{"cboAntBand", -1, R"(,"List":["20-80 MHz","80-200 MHz","200-500 MHz"],"ListIndex":0)"},
                      ReplyCase{"optBandwidth", 1, R"(,"Caption":"15","Value":true)"},
                      ReplyCase{"cmdSpeed", -1, R"(,"Caption":"cmdSpeed","Value":false)"},
                      ReplyCase{"VideoGain", -1, R"(,"Caption":"&Lo","Value":"0")"}, ReplyCase{"lblAvg", -1, R"(,"Caption":"0")"},
                      ReplyCase{"hsbVidGain", -1, R"(,"Value":"8")"}, ReplyCase{"SQLSlider", -1, R"(,"Value":"10")"},
                      ReplyCase{"picStatusLight", -1, R"(,"FillColor":65280)"},
                      ReplyCase{"anggBrgDisplay", -1, R"(,"Caption":"")"}),
    [](const auto &info) { return std::string(info.param.name); });

// A label sends no ListIndex: a request for it alone is answered with the
// header only; the caption written in the same packet is stored and, with
// the label following the master, shown.
TEST_F(PairedStation, WriteAndRequestInOnePacket)
{
    ctrl("lblAvg", -1,
         {{QStringLiteral("SyncToMaster"), true},
          {QStringLiteral("Caption"), QStringLiteral("Avg 2.5")},
          {QStringLiteral("ListIndex"), Ask}});
    EXPECT_EQ(ctrlPackets(1), QStringList{head("lblAvg") + QLatin1Char('}')});
    EXPECT_EQ(control("lblAvg").state.caption, QStringLiteral("Avg 2.5"));
    ctrl("lblAvg", -1, {{QStringLiteral("Caption"), Ask}});
    EXPECT_EQ(ctrlPackets(2).value(1), head("lblAvg") + QStringLiteral(R"(,"Caption":"Avg 2.5"})"));
}

// A caption longer than the limit is cut to it (never within a character
// written as two halves): stored, shown and given back cut, and the next
// comparison finds nothing changed to report.
TEST_F(PairedStation, LongCaptionsAreCutToTheLimit)
{
    const auto write = [&](const QByteArray &caption) {
        arrive("R" + packet("CTRL", 1, R"(,"Form":"frmZelvane","CtrlName":"lblAvg","CtrlItem":-1,"SyncToMaster":true,"Caption":")" + caption + "\"}", "2") + "\r\n");
        frame();
    };
    write(QByteArray(14000, 'W'));
    const QString cut(IPremoteSlave::MaxCaption, QLatin1Char('W'));
    // (Compared as a whole: a failure shows the lengths, not the texts.)
    EXPECT_TRUE(stored("lblAvg").Caption == cut) << stored("lblAvg").Caption.size();
    EXPECT_TRUE(control("lblAvg").state.caption == cut) << control("lblAvg").state.caption.size();
    tick(2);
    settle();
    EXPECT_TRUE(master->packets(QStringLiteral("CTRL")).isEmpty());
    ctrl("lblAvg", -1, {{QStringLiteral("Caption"), Ask}});
    EXPECT_EQ(ctrlPackets(1), QStringList{head("lblAvg") + QStringLiteral(R"(,"Caption":")") + cut + QStringLiteral("\"}")});

    write(QByteArray(IPremoteSlave::MaxCaption - 1, 'W') + R"(\ud83d\ude00 and more)");
    EXPECT_EQ(control("lblAvg").state.caption, QString(IPremoteSlave::MaxCaption - 1, QLatin1Char('W')));
    EXPECT_TRUE(host->statusHistory.isEmpty());
}

// A write to a control that does not follow the master is answered from the
// stored state, and the station's own state wins at the next comparison.
TEST_F(PairedStation, WriteToAControlNotFollowing)
{
    ctrl("lblAvg", -1, {{QStringLiteral("Caption"), QStringLiteral("Avg 2.5")}, {QStringLiteral("Caption"), Ask}});
    ctrl("lblAvg", -1, {{QStringLiteral("Caption"), QStringLiteral("Avg 2.5")}, {QStringLiteral("Visible"), Ask}});
    EXPECT_EQ(control("lblAvg").state.caption, QStringLiteral("0"));
    EXPECT_EQ(stored("lblAvg").Caption, QStringLiteral("0"));
    EXPECT_EQ(ctrlPackets(2).value(1), head("lblAvg") + QStringLiteral(R"(,"Visible":true})"));
}

// A selection by the master runs the list's handler once, as the
// operator's would; the same selection again runs nothing.
TEST_F(PairedStation, ListSelectionRunsTheHandlerOnChange)
{
    ctrl("cboAntBand", -1, {{QStringLiteral("SyncToMaster"), true}, {QStringLiteral("ListIndex"), 2}});
    EXPECT_EQ(control("cboAntBand").state.listIndex, 2);
    EXPECT_EQ(control("cboAntBand").handlerRuns, 1);
    ctrl("cboAntBand", -1, {{QStringLiteral("ListIndex"), 2}});
    EXPECT_EQ(control("cboAntBand").handlerRuns, 1);
    // A combo box keeps its own entries.
    ctrl("cboAntBand", -1, {{QStringLiteral("List"), QJsonArray{QStringLiteral("x")}}});
    EXPECT_EQ(control("cboAntBand").state.items.size(), 3);
    EXPECT_EQ(stored("cboAntBand").List.size(), 3);
    EXPECT_TRUE(host->statusHistory.isEmpty());
}

// A button is pressed when the packet asks for it and the button follows the
// master; a later packet for the same button does not press it again.
TEST_F(PairedStation, ButtonPressedOncePerRequest)
{
    ctrl("cmdGetStatus", -1, {{QStringLiteral("Value"), true}});
    EXPECT_EQ(control("cmdGetStatus").presses, 0);
    ctrl("cmdGetStatus", -1, {{QStringLiteral("SyncToMaster"), true}, {QStringLiteral("Value"), true}});
    EXPECT_EQ(control("cmdGetStatus").presses, 1);
    ctrl("cmdGetStatus", -1, {{QStringLiteral("Caption"), Ask}});
    ctrl("cmdGetStatus", -1, {{QStringLiteral("Value"), Ask}});
    EXPECT_EQ(control("cmdGetStatus").presses, 1);
    EXPECT_EQ(ctrlPackets(2).value(1), head("cmdGetStatus") + QStringLiteral(R"(,"Value":false})"));
}

struct RefusedCase {
    const char *name;
    const char *control;
    QJsonObject write;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class RefusedWrites : public PairedStation, public ::testing::WithParamInterface<RefusedCase> {};

// A value the control cannot take changes nothing, runs no handler and is
// reported on the status box; the station goes on.
TEST_P(RefusedWrites, ChangeNothing)
{
    const RefusedCase &c = GetParam();
    ctrl(c.control, -1, {{QStringLiteral("SyncToMaster"), true}});
    const IPremoteSlave::ControlState before = stored(c.control);
    const IPremoteSlave::MemoryHost::Control live = control(c.control);
    host->statusHistory.clear();
    ctrl(c.control, -1, c.write);
    const IPremoteSlave::ControlState after = stored(c.control);
    EXPECT_EQ(after.ListIndex, before.ListIndex);
    EXPECT_EQ(after.Value, before.Value);
    EXPECT_EQ(after.FillColor, before.FillColor);
    EXPECT_EQ(after.Enabled, before.Enabled);
    EXPECT_EQ(control(c.control).state.listIndex, live.state.listIndex);
    EXPECT_EQ(control(c.control).state.value, live.state.value);
    EXPECT_EQ(control(c.control).state.fillColor, live.state.fillColor);
    EXPECT_EQ(control(c.control).handlerRuns, live.handlerRuns);
    EXPECT_EQ(status(), QStringLiteral("Error processing 'CTRL' properties in 'R' Packet"));
}

INSTANTIATE_TEST_SUITE_P(
    Station, RefusedWrites,
    ::testing::Values(RefusedCase{"EntryBeyondTheList", "cboAntBand", {{QStringLiteral("ListIndex"), 3}}},
                      RefusedCase{"NoEntry", "cboAntBand", {{QStringLiteral("ListIndex"), -1}}},
                      RefusedCase{"EntryAsWord", "cboOpMode", {{QStringLiteral("ListIndex"), QStringLiteral("two")}}},
                      RefusedCase{"EntryBeyondWholeNumbers", "cboOpMode", {{QStringLiteral("ListIndex"), 1e300}}},
                      RefusedCase{"PositionBeyondTheEnd", "hsbVidGain", {{QStringLiteral("Value"), QStringLiteral("16")}}},
                      RefusedCase{"PositionBelowTheStart", "FFTspanF_Slider", {{QStringLiteral("Value"), 9}}},
                      RefusedCase{"PositionAsWord", "VolSlider", {{QStringLiteral("Value"), QStringLiteral("loud")}}},
                      RefusedCase{"PositionAsObject", "VolSlider", {{QStringLiteral("Value"), QJsonObject{}}}},
                      RefusedCase{"CheckBoxBeyondChecked", "VideoGain", {{QStringLiteral("Value"), QStringLiteral("2")}}},
                      RefusedCase{"ColourBeyondColours", "picStatusLight", {{QStringLiteral("FillColor"), 0x1000000}}},
                      RefusedCase{"NegativeColour", "picStatusLight", {{QStringLiteral("FillColor"), -1}}},
                      RefusedCase{"EnabledAsWord", "cmdSpeed", {{QStringLiteral("Enabled"), QStringLiteral("perhaps")}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Each flag the master writes is stored as that flag and no other, shown on
// the control, and given back under its own name.
TEST_F(PairedStation, EachFlagIsStoredAsItself)
{
    using State = IPremoteSlave::ControlState;
    struct Flag {
        const char *key;
        bool State::*stored;
        bool written;
    };
    // Following the master first, so that the station's own state does not
    // win over the later flags at the next comparison.
    const Flag flags[] = {{"SyncToMaster", &State::SyncToMaster, true},
                          {"LockedByMaster", &State::LockedByMaster, true},
                          {"Enabled", &State::Enabled, false},
                          {"Visible", &State::Visible, false}};
    State expected = stored("cmdSpeed");
    for (const Flag &f : flags) {
        SCOPED_TRACE(f.key);
        ASSERT_NE(expected.*f.stored, f.written);
        expected.*f.stored = f.written;
        master->clearReceived();
        ctrl("cmdSpeed", -1, {{QLatin1String(f.key), f.written}});
        const State now = stored("cmdSpeed");
        for (const Flag &g : flags)
            EXPECT_EQ(now.*g.stored, expected.*g.stored) << g.key;
        ctrl("cmdSpeed", -1, {{QLatin1String(f.key), Ask}});
        EXPECT_EQ(ctrlPackets(1), QStringList{head("cmdSpeed") + QStringLiteral(R"(,"%1":%2})").arg(QLatin1String(f.key),
                                                                                                  f.written ? "true" : "false")});
    }
    EXPECT_FALSE(control("cmdSpeed").state.enabled);
    EXPECT_FALSE(control("cmdSpeed").state.visible);
}

TEST_F(PairedStation, PositionWithinTheEndsIsTakenToTheNearestWhole)
{
    ctrl("VolSlider", -1, {{QStringLiteral("SyncToMaster"), true}, {QStringLiteral("Value"), QStringLiteral("62.5")}});
    EXPECT_EQ(control("VolSlider").state.value, QStringLiteral("62"));
    EXPECT_EQ(control("VolSlider").handlerRuns, 1);
    EXPECT_TRUE(host->statusHistory.isEmpty());
}

// ---------------------------------------------------------------- change reports

TEST_F(PairedStation, LocalChangesOfFollowingControlsAreReported)
{
    ctrl("lblVoltage", -1, {{QStringLiteral("SyncToMaster"), true}});
    ctrl("lblBearingOffset", -1, {{QStringLiteral("SyncToMaster"), false}});
    control("lblVoltage").state.caption = QStringLiteral("12.3");
    control("lblBearingOffset").state.caption = QStringLiteral("Ofs 5.0");
    tick();
    EXPECT_EQ(ctrlPackets(1),
              QStringList{head("lblVoltage")
                          + QStringLiteral(
                              R"(,"SyncToMaster":true,"LockedByMaster":false,"Enabled":true,"Visible":true,"Caption":"12.3"})")});
    // Tracked all the same.
    EXPECT_EQ(stored("lblBearingOffset").Caption, QStringLiteral("Ofs 5.0"));
    // Nothing more while nothing changes.
    tick(3);
    settle();
    EXPECT_EQ(master->packets(QStringLiteral("CTRL")).size(), 1);
}

// Enabled alone is no report (the check value shows it); Visible is. A
// control in a disabled frame keeps its stored Enabled.
TEST_F(PairedStation, EnabledAndVisible)
{
    ctrl("cmdSpeed", -1, {{QStringLiteral("SyncToMaster"), true}});
    IPremoteSlave::LiveControl &c = control("cmdSpeed").state;
    c.enabled = false;
    tick();
    EXPECT_FALSE(stored("cmdSpeed").Enabled);
    c.enabled = true;
    c.containerEnabled = false;
    tick();
    EXPECT_FALSE(stored("cmdSpeed").Enabled);
    c.containerEnabled = true;
    tick();
    EXPECT_TRUE(stored("cmdSpeed").Enabled);
    settle();
    EXPECT_TRUE(master->packets(QStringLiteral("CTRL")).isEmpty());
    c.visible = false;
    tick();
    EXPECT_EQ(ctrlPackets(1).size(), 1);
    EXPECT_FALSE(stored("cmdSpeed").Visible);
}

// Of a longer list the first 30 entries are kept, sent and hashed.
TEST_F(PairedStation, ListsAreCutToThirtyEntries)
{
    QStringList modes;
    for (int i = 0; i < 40; ++i)
        modes << QStringLiteral("Mode %1").arg(i);
    control("cboOpMode").state.items = modes;
    tick();
    ctrl("cboOpMode", -1, {{QStringLiteral("SyncToMaster"), true}, {QStringLiteral("List"), Ask}});
    ctrlPackets(1);
    const QJsonObject reply = master->packets(QStringLiteral("CTRL")).value(0).packet;
    EXPECT_EQ(reply.value(QStringLiteral("List")).toArray().size(), 30);
    EXPECT_EQ(stored("cboOpMode").ListCount, 40);
    EXPECT_EQ(station().StringDataOfCtrl_SLAVE(row("cboOpMode")),
              QStringLiteral("TrueTrue") + modes.mid(0, 30).join(QString()) + QStringLiteral("1"));
}

// ---------------------------------------------------------------- state texts and the check value

struct StateTextCase {
    const char *name;
    int item;
    const char *text;
};

void PrintTo(const StateTextCase &c, std::ostream *os) { *os << c.name; }

class StateTexts : public StationFixture, public ::testing::WithParamInterface<StateTextCase> {};

TEST_P(StateTexts, PerKind)
{
    addListedControls();
    station().UpdateControlsDB_SLAVE(0);
    EXPECT_EQ(station().StringDataOfCtrl_SLAVE(row(GetParam().name, GetParam().item)), QLatin1String(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Station, StateTexts,
    ::testing::Values(StateTextCase{"cboAntBand", -1, "TrueTrue20-80 MHz80-200 MHz200-500 MHz0"},
                      StateTextCase{"optBandwidth", 1, "TrueTrue15True"}, StateTextCase{"optAntOrient", 1, "TrueTrueAirFalse"},
                      StateTextCase{"cmdSpeed", -1, "TrueTruecmdSpeed"}, StateTextCase{"VideoGain", -1, "TrueTrue&Lo0"},
                      StateTextCase{"lblAvg", -1, "TrueTrue0"}, StateTextCase{"hsbVidGain", -1, "TrueTrue8"},
                      StateTextCase{"picStatusLight", -1, "TrueTrue65280"}, StateTextCase{"anggBrgDisplay", -1, "TrueTrue"}),
    [](const auto &info) { return std::string(info.param.name) + std::to_string(info.param.item + 1); });

TEST_F(StationFixture, KeepAliveOfAStationWithoutFollowingControls)
{
    station().InitializeIP_Remote();
    EXPECT_EQ(station().CreatePkt_SLAVE_CRC32(),
              QStringLiteral(R"(R{"Rev":2,"FromID":7,"ToID":[999],"Cmd":"CRC32","MasterPairedStationID":999,"Priority":0,)"
                             R"("CRC":"C63AE6DD4FC9F9DDA66970E827D13F7C73FE841C"})"
                             "\r\n"));
    // While a complete packet waits, forty F.
    arrive("R{\"Rev\":1}\r\n", 4);
    EXPECT_EQ(station().CalcCRC160_SLAVE(), QString(40, QLatin1Char('F')));
}

// Every twelfth tick, the first on the twelfth, to every connected master,
// paired or not; the check value is the one the master computes from what
// it learned.
TEST_F(PairedStation, KeepAliveEveryTwelfthTickWithTheMastersCheckValue)
{
    TestMaster &other = addMaster(1, 2, QStringLiteral("Second Master"));
    tickUntil([&] { return other.connected(); });
    master->follow(StationID, QStringLiteral("cboAntBand"), -1);
    master->follow(StationID, QStringLiteral("optBandwidth"), 1);
    master->follow(StationID, QStringLiteral("hsbVidGain"), -1);
    master->follow(StationID, QStringLiteral("picStatusLight"), -1);
    tickUntil([&] { return master->packets(QStringLiteral("CTRL")).size() == 4 && station().RXBuffers[0].isEmpty(); });
    control("picStatusLight").state.fillColor = 0xFF;
    master->clearReceived();
    other.clearReceived();
    station().KeepAliveTicks = 0;
    for (int t = 1; t <= 36; ++t) {
        tick();
        settle(2);
        const qsizetype expected = t / 12;
        master->waitFor([&] { return master->keepAlives().size() == expected; }, 500);
        EXPECT_EQ(master->keepAlives().size(), expected) << "tick " << t;
    }
    other.waitFor([&] { return other.keepAlives().size() == 3; }, 1000);
    EXPECT_EQ(other.keepAlives().size(), 3);
    for (const TestMaster::KeepAlive &k : master->keepAlives()) {
        EXPECT_FALSE(k.pending);
        EXPECT_EQ(k.crc, k.expected);
    }
    EXPECT_NE(master->keepAlives()[0].crc, QStringLiteral("C63AE6DD4FC9F9DDA66970E827D13F7C73FE841C"));
    EXPECT_EQ(master->packets(QStringLiteral("CRC32")).value(0).packet.value(QStringLiteral("MasterPairedStationID")).toInt(), 1);
}

// ---------------------------------------------------------------- locks

TEST_F(PairedStation, LocksFollowTheMasterAndEndWithThePairing)
{
    ctrl("cboAntBand", -1, {{QStringLiteral("SyncToMaster"), true}, {QStringLiteral("LockedByMaster"), true}});
    ctrl("cboOpMode", -1, {{QStringLiteral("LockedByMaster"), true}}); // not following: no lock
    ctrl("lblAvg", -1, {{QStringLiteral("SyncToMaster"), true}, {QStringLiteral("LockedByMaster"), true}});
    EXPECT_TRUE(control("cboAntBand").locked);
    EXPECT_FALSE(control("cboOpMode").locked);
    EXPECT_TRUE(control("lblAvg").locked); // every kind of control locks
    EXPECT_TRUE(control("cboAntBand").state.enabled);

    master->sendPairing(StationID, 999);
    tickUntil([] { return !station().paired(); });
    EXPECT_FALSE(control("cboAntBand").locked);
    EXPECT_FALSE(stored("cboAntBand").SyncToMaster);
    EXPECT_FALSE(stored("cboAntBand").LockedByMaster);
}

// How a master's pairing ends.
enum class PairingEnd { Released, MasterFellSilent, LinkDropped };

void PrintTo(PairingEnd e, std::ostream *os)
{
    *os << (e == PairingEnd::Released ? "Released" : e == PairingEnd::MasterFellSilent ? "MasterFellSilent" : "LinkDropped");
}

class MasterLeaves : public PairedStation, public ::testing::WithParamInterface<PairingEnd> {
protected:
    void endPairing()
    {
        switch (GetParam()) {
        case PairingEnd::Released:
            master->sendPairing(StationID, 999);
            break;
        case PairingEnd::MasterFellSilent:
            break;
        case PairingEnd::LinkDropped:
            master->stopListening();
            break;
        }
        ASSERT_TRUE(tickUntil([] { return !station().paired(); }, 200));
    }
};

// Whatever ends the pairing, every control whose Enabled or Visible the
// master set takes back the station's own: what the master disabled or hid
// is usable again, what the station itself disabled or hid (an option its
// settings leave off, the speed button they hide) stays so, and a change
// the station made itself while the master held the control stands.
TEST_P(MasterLeaves, ControlsTakeBackTheStationsOwnState)
{
    control("optBandwidth", 3).state.enabled = false;
    control("cmdSpeed").state.visible = false;
    tick();
    const auto write = [&](const char *name, int item, const char *flag, bool value) {
        ctrl(name, item, {{QStringLiteral("SyncToMaster"), true}, {QLatin1String(flag), value}});
    };
    write("cboAntBand", -1, "Enabled", false);
    write("cmdAntChk", -1, "Enabled", false);
    write("hsbVidGain", -1, "Visible", false);
    write("optBandwidth", 3, "Enabled", true);
    write("cmdSpeed", -1, "Visible", true);
    write("cmdDFMode", -1, "Enabled", false);
    ASSERT_FALSE(control("cboAntBand").state.enabled);
    ASSERT_FALSE(control("cmdAntChk").state.enabled);
    ASSERT_FALSE(control("hsbVidGain").state.visible);
    ASSERT_TRUE(control("optBandwidth", 3).state.enabled);
    ASSERT_TRUE(control("cmdSpeed").state.visible);
    // The station's own change while the master holds the control, and a
    // later write of the master's to that control.
    control("cmdDFMode").state.enabled = true;
    tick();
    write("cmdDFMode", -1, "Visible", true);

    endPairing();
    EXPECT_TRUE(control("cboAntBand").state.enabled);
    EXPECT_TRUE(control("cmdAntChk").state.enabled);
    EXPECT_TRUE(control("hsbVidGain").state.visible);
    EXPECT_FALSE(control("optBandwidth", 3).state.enabled);
    EXPECT_FALSE(control("cmdSpeed").state.visible);
    EXPECT_TRUE(control("cmdDFMode").state.enabled);
    // Controls the master never changed keep theirs.
    EXPECT_TRUE(control("cboOpMode").state.enabled);
    EXPECT_TRUE(control("cboOpMode").state.visible);
}

INSTANTIATE_TEST_SUITE_P(Station, MasterLeaves,
                         ::testing::Values(PairingEnd::Released, PairingEnd::MasterFellSilent, PairingEnd::LinkDropped),
                         [](const auto &info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// A take-over keeps what follows: the new master finds the rows as they
// were, with the locks applied for it.
TEST_F(PairedStation, TakeOverKeepsTheFollowingControls)
{
    ctrl("cboAntBand", -1, {{QStringLiteral("SyncToMaster"), true}, {QStringLiteral("LockedByMaster"), true}});
    dispatch(pairing(3, 6));
    EXPECT_EQ(station().MasterPairedStationID, 3);
    EXPECT_TRUE(stored("cboAntBand").SyncToMaster);
    EXPECT_TRUE(control("cboAntBand").locked);
}

} // namespace
