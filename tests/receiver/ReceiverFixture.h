#pragma once
// The receiver engine in a test's private world: the shipped receiver
// descriptions loaded, plain timers driven on the fake clock, status codes
// and decoded values recorded in order.
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/StatusLine.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "support/SignalRecorder.h"
#include "support/SimulatedProcessor.h"
#include "support/TestEnv.h"
#include "support/TimerDriver.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <memory>

// Receivers of the shipped Receiver.ini.
constexpr int AsciiReceiver = 0;  // WBR-100: ";"-less ASCII lines ending CR LF
constexpr int BinaryReceiver = 1; // BRX-2: framed binary, packed BCD, FD end byte

// Serial port numbers of the tests.
constexpr int DfPort = 1;
constexpr int RxPort = 2;

class ReceiverFixture : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        ResetReceiverConfig();
        ResetSettingsLoadState();
        ResetMemBanks();
        const QDir data(QStringLiteral(TARVIX_DATA_DIR));
        for (const QString &name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), path(name))) << name.toStdString();
        // Reading the descriptions takes a while (a file read per key): once
        // per test program, then copied.
        static const std::array<RadioDef, RadioCount> shipped = [] {
            Store::LoadReceiverConfig();
            return Radio();
        }();
        Radio() = shipped;
        ASSERT_FALSE(Radio()[BinaryReceiver].Name.isEmpty());

        RXCommTimer.setInterval(50);
        SerialTimeOut.setInterval(5000);
        tmrOpModeChg.setInterval(1000);
        tmrFFTupdate.setInterval(200);
        rx = std::make_unique<RXControl>();
        rx->setTimers({&RXCommTimer, &SerialTimeOut, &tmrOpModeChg, &tmrFFTupdate});
        rx->setStatusSink([this](int code) {
            recorder.events << QStringLiteral("status:%1").arg(code);
            Utilities::ShowStatusMsg(code);
        });
        recorder.record(rx.get(), &RXControl::squelchDecoded, QStringLiteral("squelch"));
        recorder.record(rx.get(), &RXControl::volumeDecoded, QStringLiteral("volume"));
        recorder.record(rx.get(), &RXControl::attenuatorDecoded, QStringLiteral("attenuator"));
        recorder.record(rx.get(), &RXControl::receiverModeDecoded, QStringLiteral("mode"));
        recorder.record(rx.get(), &RXControl::frequencyChanged, QStringLiteral("freq"));
        recorder.record(rx.get(), &RXControl::statusInfoDecoded, QStringLiteral("info"));
        recorder.record(rx.get(), &RXControl::spectrumDecoded, QStringLiteral("spectrum"));
        timers.add(&RXCommTimer, [this] { rx->RXCommTimer_Timer(); });
        timers.add(&SerialTimeOut, [this] { rx->SerialTimeOut_Timer(); });
        // Replies on a pseudo-terminal get a real moment within each step.
        clock.setRealYieldUs(300);
    }

    void TearDown() override
    {
        rx.reset();
        ResetReceiverConfig();
        ResetSettingsLoadState();
        ResetMemBanks();
        TestEnv::TearDown();
    }

    RadioDef &def() { return Radio()[CurRX]; }

    // Decoded values ("freq:145.5") and status codes ("status:16") in the
    // order they came; taken (cleared) by the call.
    QStringList takeEvents()
    {
        QStringList all;
        all.swap(recorder.events);
        return all;
    }
    // The status codes among them, all taken.
    QStringList takeStatus()
    {
        QStringList status;
        for (const QString &e : takeEvents())
            if (e.startsWith(QLatin1String("status")))
                status << e;
        return status;
    }

    // The commands waiting in the ring, head first, as "text|reply type":
    // the text without its delimiter, as it is when printable, else as
    // upper-case hexadecimal bytes.
    QStringList queued() const
    {
        QStringList out;
        for (int i = 0; i < rx->CmdsinBuf; ++i) {
            const int slot = (rx->CmdBufPtr + i) % RXControl::RingSize;
            QString text = rx->CmdBuf[slot];
            const QString &delimiter = Radio()[CurRX].Delimiter;
            if (!delimiter.isEmpty() && text.endsWith(delimiter))
                text.chop(delimiter.size());
            bool printable = true;
            for (QChar c : text)
                printable = printable && c.unicode() >= 32 && c.unicode() < 127;
            out << (printable ? text : QString::fromLatin1(text.toLatin1().toHex().toUpper())) + QLatin1Char('|') + rx->CmdRespType[slot];
        }
        return out;
    }

    // Receiver control on, the receiver's port mapped to a device.
    void useReceiver(int n, const QString &device)
    {
        CurRX = n;
        RadioOn = true;
        RXCommPort = RxPort;
        SerialRetries = 0;
        mapSerialPorts({{RxPort, device}});
    }

    QTimer RXCommTimer, SerialTimeOut, tmrOpModeChg, tmrFFTupdate;
    TimerDriver timers{clock};
    std::unique_ptr<RXControl> rx;
    SignalRecorder recorder;
};
