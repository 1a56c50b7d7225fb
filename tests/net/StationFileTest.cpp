// The station file QJ.INI: which masters exist, their addresses, ports and
// time to live, the station's own ID and name, and a file that is not there.
#include "StationFixture.h"

#include "platform/ProgramExit.h"
#include "settings/StatusLine.h"

#include <QFile>

#include <gtest/gtest.h>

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

// An ID beyond a byte ends the load: the stations read so far stay, the
// later ones and the station's own entries are not read.
TEST_F(StationFile, IdBeyondAByteEndsTheLoad)
{
    load("IPQJ00ID=1\r\nIPQJ00Name=Local Master\r\nIPQJ02ID=300\r\nIPQJ02Name=Bad\r\nIPQJ04ID=4\r\nIPQJ04Name=Later\r\n"
         "IPDF007ID=7\r\n");
    EXPECT_EQ(at(0).Name, QStringLiteral("Local Master"));
    EXPECT_TRUE(at(2).Name.isEmpty());
    EXPECT_TRUE(at(4).Name.isEmpty());
    EXPECT_EQ(MyStationID, 0);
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
