// The station file QJ.INI: which masters exist, their addresses, ports and
// time to live, the station's own ID and name, and a file that is not there.
#include "StationFixture.h"

#include "platform/ProgramExit.h"
#include "settings/StatusLine.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <cctype>

namespace {

class StationFile : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        StatusLine::Reset();
        MyStationID = 0;
        MyStationName.clear();
        AppMode = 2;
        InstanceNumber = 7;
    }
    void TearDown() override
    {
        StatusLine::Reset();
        StationFixture::TearDown();
    }

    void load(const QByteArray &file)
    {
        writeFile(QStringLiteral("QJ.INI"), file);
        station().LoadIniVoskNET_SLAVE();
    }
    const IPremoteSlave::StationRec &at(int n) const { return station().IPQJStations[size_t(n)]; }
};

TEST_F(StationFile, MastersAndTheStationsOwnEntries)
{
    load("IPQJ00ID=1\r\nIPQJ00Name=Local "
         "Master\r\nIPQJ00StationIP=10.1.1.1\r\nIPQJ00StationPort=9101\r\nIPQJ00Time_to_Live=0.5\r\n"
         "IPQJ01Name=Without ID\r\nIPQJ01StationIP=10.1.1.2\r\n"
         "IPQJ03ID=3.4\r\nIPQJ03Name=Third\r\nIPQJ03StationIP=master3.example\r\nIPQJ03StationPort=\r\nIPQJ03Time_to_Live=12\r\n"
         "IPDF007ID=7\r\nIPDF007Name=Site Seven\r\nIPDF008ID=8\r\n");
    // Station 00 is the master on this computer, whatever its address says.
    EXPECT_EQ(at(0).ID, 1);
    EXPECT_EQ(at(0).StationIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(at(0).StationPort, 9101);
    EXPECT_EQ(at(0).Time_to_Live, 90); // under one second: the default
    // Without its ID a station does not exist.
    EXPECT_TRUE(at(1).Name.isEmpty());
    EXPECT_EQ(at(3).ID, 3);
    EXPECT_EQ(at(3).StationIP, QStringLiteral("master3.example"));
    EXPECT_EQ(at(3).StationPort, 9100);
    EXPECT_EQ(at(3).Time_to_Live, 120);
    EXPECT_EQ(MyStationID, 7);
    EXPECT_EQ(MyStationName, QStringLiteral("Site Seven"));
    EXPECT_EQ(station().MasterWindowTitle(), QStringLiteral("VoskMASTER - Workstation: Local Master (001)"));
}

// One value that cannot be used costs only its own entry, wherever it
// stands: the other masters are read and connected. A time to live beyond
// what a tick count holds takes the default, as one under a second does; a
// port beyond any number leaves that master listed but never connected, as
// any port outside 1..65535 does; an ID beyond a byte leaves its master out
// (nothing else could tell its packets apart).
struct BadEntry {
    const char *key;
    const char *value;
    int station; // 0 is the first entry, 1 one in the middle
};

class StationFileEntry : public StationFile, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(StationFileEntry, AnUnusableValueCostsOnlyItsOwnEntry)
{
    const BadEntry &bad = GetParam();
    QByteArray file;
    for (int n = 0; n < 3; ++n) {
        auto m = std::make_unique<testmaster::TestMaster>(n + 1, QStringLiteral("Master %1").arg(n));
        ASSERT_TRUE(m->listen());
        const QByteArray prefix = "IPQJ0" + QByteArray::number(n);
        QMap<QByteArray, QByteArray> entry{{"ID", QByteArray::number(n + 1)},
                                           {"Name", "Master " + QByteArray::number(n)},
                                           {"StationIP", "127.0.0.1"},
                                           {"StationPort", QByteArray::number(m->port())},
                                           {"Time_to_Live", "12"}};
        if (n == bad.station)
            entry[bad.key] = bad.value;
        for (auto it = entry.cbegin(); it != entry.cend(); ++it)
            file += prefix + it.key() + "=" + it.value() + "\r\n";
        masters.push_back(std::move(m));
    }
    load(file + "IPDF007ID=7\r\nIPDF007Name=Site Seven\r\n");

    const QByteArray key(bad.key);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        if (n == bad.station && key == "ID") {
            EXPECT_TRUE(at(n).Name.isEmpty());
            continue;
        }
        EXPECT_EQ(at(n).ID, n + 1);
        EXPECT_EQ(at(n).Name, QStringLiteral("Master %1").arg(n));
        EXPECT_EQ(at(n).StationPort, n == bad.station && key == "StationPort" ? 0 : masters[size_t(n)]->port());
        EXPECT_EQ(at(n).Time_to_Live, n == bad.station && key == "Time_to_Live" ? 90 : 120);
    }
    EXPECT_EQ(MyStationID, 7);
    EXPECT_EQ(MyStationName, QStringLiteral("Site Seven"));

    host->openTitles << station().MasterWindowTitle();
    station().InitializeIP_Remote();
    const auto shouldConnect = [&](int n) { return n != bad.station || key == "Time_to_Live"; };
    EXPECT_TRUE(tickUntil(
        [&] {
            for (int n = 0; n < 3; ++n)
                if (shouldConnect(n) && !masters[size_t(n)]->connected())
                    return false;
            return true;
        },
        200));
    settle(50);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(masters[size_t(n)]->connected(), shouldConnect(n)) << n;
}

INSTANTIATE_TEST_SUITE_P(StationFile, StationFileEntry,
    ::testing::Values(BadEntry{"Time_to_Live", "1e30", 0}, BadEntry{"Time_to_Live", "1e30", 1},
        BadEntry{"Time_to_Live", "99999999999", 0}, BadEntry{"Time_to_Live", "99999999999", 1},
        BadEntry{"Time_to_Live", "3276.8", 1}, BadEntry{"Time_to_Live", "1e400", 1},
        BadEntry{"StationPort", "1e30", 0}, BadEntry{"StationPort", "99999999999", 1},
        BadEntry{"ID", "300", 0}, BadEntry{"ID", "1e30", 1}, BadEntry{"ID", "-1", 1}),
    [](const ::testing::TestParamInfo<BadEntry> &info) {
        QByteArray name = QByteArray(info.param.key) + (info.param.station == 0 ? "_first_" : "_middle_") + info.param.value;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name.toStdString();
    });

// The station's own ID beyond a byte costs only that ID: the masters and the
// station's name are read.
TEST_F(StationFile, AnOwnIdBeyondAByteCostsOnlyTheId)
{
    load("IPDF007ID=300\r\nIPDF007Name=Site Seven\r\nIPQJ00ID=1\r\nIPQJ00Name=Local Master\r\n");
    EXPECT_EQ(at(0).Name, QStringLiteral("Local Master"));
    EXPECT_EQ(MyStationID, 0);
    EXPECT_EQ(MyStationName, QStringLiteral("Site Seven"));
    // (A network station shows no code 23: nobody reads its status line.)
    EXPECT_NE(StatusLine::Text(), QStringLiteral("VoskNet Configuration Error."));
}

TEST_F(StationFile, ReadOnlyByANetworkStation)
{
    AppMode = 0;
    load("IPQJ00ID=1\r\nIPQJ00Name=Local Master\r\nIPDF007ID=7\r\n");
    EXPECT_TRUE(at(0).Name.isEmpty());
    EXPECT_EQ(MyStationID, 0);
    // Ten rows without a master, and no socket ever connects.
    station().InitializeIP_Remote();
    EXPECT_EQ(host->rows.size(), 10);
    EXPECT_EQ(host->rows[0], (QStringList{"0", "", "", "0", "Spare Socket!", ""}));
    tick(3);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(IPremoteSlave::Link::SocketState(host->socket(i)), 0);
}

// Nobody sits at a network station to close a box: without its station file
// the program ends at once, its message on standard error.
TEST_F(StationFile, MissingFileEndsTheStationWithoutWaiting)
{
    QFile::remove(path(QStringLiteral("QJ.INI")));
    platform::setMessageBoxService(nullptr);
    EXPECT_THROW(station().LoadIniVoskNET_SLAVE(), platform::ProgramEnded);
    EXPECT_EQ(platform::messageBoxService(), nullptr);
    platform::setMessageBoxService(&boxes);
    EXPECT_EQ(endTrap->ends, 1);
}

} // namespace
