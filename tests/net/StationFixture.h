#pragma once
// The station link without a window: the program's link over a host that
// keeps the listed controls in memory, masters on loopback as the stations
// of its file, and ticks run by the test (time stands still between them).
#include "net/IPremoteSlave.h"
#include "net/MemoryHost.h"
#include "settings/Globals.h"
#include "support/TestEnv.h"
#include "testmaster/TestMaster.h"

#include <QJsonArray>
#include <QTcpSocket>

#include <memory>
#include <vector>

class StationFixture : public TestEnv {
protected:
    static constexpr int StationID = 7;

    void SetUp() override
    {
        TestEnv::SetUp();
        host = std::make_unique<IPremoteSlave::MemoryHost>();
        host->relayTo(&station());
        station().setHost(host.get());
        station().InitControlsList_SLAVE();
        MyStationID = StationID;
        MyStationName = QStringLiteral("Site Seven");
    }

    void TearDown() override
    {
        station().setHost(nullptr);
        masters.clear();
        host.reset();
        TestEnv::TearDown();
    }

    static IPremoteSlave::Link &station() { return IPremoteSlave::link(); }

    // A master listening on loopback as station n of the file.
    testmaster::TestMaster &addMaster(int n, int id, const QString &name, const QString &address = QStringLiteral("127.0.0.1"))
    {
        auto m = std::make_unique<testmaster::TestMaster>(id, name);
        EXPECT_TRUE(m->listen());
        IPremoteSlave::StationRec &s = station().IPQJStations[size_t(n)];
        s.ID = quint8(id);
        s.Name = name;
        s.StationIP = address;
        s.StationPort = m->port();
        s.Time_to_Live = 90;
        masters.push_back(std::move(m));
        return *masters.back();
    }

    // The link's start, then ticks until every master has its connection.
    ::testing::AssertionResult startAndConnect()
    {
        station().InitializeIP_Remote();
        for (int i = 0; i < 200; ++i) {
            bool all = true;
            for (const auto &m : masters)
                all = all && m->connected();
            if (all)
                return ::testing::AssertionSuccess();
            tick();
            settle(10);
        }
        return ::testing::AssertionFailure() << "the masters did not all get their connection";
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            station().TimerIP_Remote();
    }

    // Lets real time pass on the event loop (bytes travel on loopback).
    static void settle(int ms = 30) { testmaster::TestMaster::pump(ms); }

    // Ticks (with the event loop running between them) until done() holds.
    bool tickUntil(const std::function<bool()> &done, int limitTicks = 100)
    {
        for (int i = 0; i < limitTicks && !done(); ++i) {
            tick();
            settle(5);
        }
        return done();
    }

    // Text that arrived on socket i, framed and dispatched tick by tick.
    void arrive(const QByteArray &bytes, int i = 0) { station().ReceiveText(i, QString::fromLatin1(bytes)); }
    void frame(int i = 0) { station().CheckIP_REMOTE_RXStream(i); }
    void dispatch(const QByteArray &packetText) { station().Process_Slave_R_String(QString::fromLatin1(packetText)); }

public:
    // A packet as a master writes it, without the "R" and CR LF.
    static QByteArray packet(const QByteArray &cmd, int from, const QByteArray &rest = {}, const QByteArray &rev = "1",
                             const QByteArray &to = "[7]")
    {
        return "{\"Rev\":" + rev + ",\"FromID\":" + QByteArray::number(from) + ",\"ToID\":" + to + ",\"Cmd\":\"" + cmd + "\""
            + rest + "}";
    }
    static QByteArray pairing(int from, int priority)
    {
        return packet("PAIRING", from, ",\"Priority\":" + QByteArray::number(priority));
    }

protected:
    // Every listed control in memory, as a station shows them after its
    // start-up, with the lists' selections recorded as their handlers do.
    void addListedControls()
    {
        host->addStationControls();
        for (const char *list : {"cboAntType", "cboAntBand", "cboOpMode", "TuneIncCombo", "AttCombo", "RadioOpMode"})
            station().UpdateComboBoxListIndex(QLatin1String(list));
    }

    IPremoteSlave::MemoryHost::Control &control(const char *name, int item = -1)
    {
        return *host->find(QLatin1String(name), item);
    }
    int row(const char *name, int item = -1) const
    {
        return station().FindControlsDBitemID(QStringLiteral("frmZelvane"), QLatin1String(name), item);
    }
    IPremoteSlave::ControlState &stored(const char *name, int item = -1) { return station().ControlsDB[size_t(row(name, item))]; }

    // The status box's text after its date and time.
    QString status() const { return host->netStatus.mid(QStringLiteral("2026-01-01 12:00:00> ").size()); }

    std::unique_ptr<IPremoteSlave::MemoryHost> host;
    std::vector<std::unique_ptr<testmaster::TestMaster>> masters;
};
