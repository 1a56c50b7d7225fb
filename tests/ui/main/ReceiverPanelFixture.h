#pragma once
// The main window with receiver control on, the DF processor simulator on
// COM1 and the receiver simulator, playing a receiver of the shipped
// Receiver.ini, on COM2.
#include "MainWindowFixture.h"

#include "receiver/RXControl.h"
#include "rxsim/RxSimulator.h"

#include <QByteArray>
#include <QList>

class ReceiverPanelFixture : public MainWindowFixture {
protected:
    static constexpr int Ascii = 0;  // WBR-100: text lines, CR LF
    static constexpr int Binary = 1; // BRX-2: binary frames, packed BCD

    // Receiver control on with receiver n in use (before the start).
    void useReceiver(int n)
    {
        setMainSetting("RxON", "1");
        setMainSetting("RXinUse", QByteArray::number(n));
        rxsim::Definition d;
        QString error;
        ASSERT_TRUE(rxsim::Definition::load(path(QStringLiteral("Receiver.ini")), n, d, &error)) << error.toStdString();
        receiver = std::make_unique<rxsim::RxSimulator>(d);
        ASSERT_TRUE(receiver->isValid());
        mapSerialPorts({{1, sim.slavePath()}, {2, receiver->slavePath()}});
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        receiver.reset();
    }

    // A key of a settings file and of its shadow ("Mem_Bank0": Mem_Bank0.ini
    // and Mem_Bank0.bak), before the start.
    void setKey(const char *file, const char *key, const QByteArray &value)
    {
        for (const char *ending : {".ini", ".bak"}) {
            const QString name = QLatin1String(file) + QLatin1String(ending);
            QList<QByteArray> lines = readFile(name).split('\n');
            for (QByteArray &line : lines)
                if (line.startsWith(QByteArray(key) + '='))
                    line = QByteArray(key) + '=' + value + '\r';
            writeFile(name, lines.join('\n'));
        }
    }
    // A key of the main settings file and its shadow.
    void setMainSetting(const char *key, const QByteArray &value) { setKey("Tarvix2", key, value); }
    // The ASCII receiver tuned on the 10 kHz grid, the DF processor taking
    // the rest as its fine tune.
    void withDfFineTune() { setKey("Receiver", "RX0VYRFTOn", "1"); }

    // Started, every preset answered, and the mode coupling left to the
    // test (its timer runs in real time).
    frmZelvane &running()
    {
        frmZelvane &w = start();
        EXPECT_TRUE(idle(w));
        w.tmrOpModeChg->stop();
        frames();
        sim.clearCommands();
        return w;
    }

    rxsim::RxDevice &device() { return receiver->device(); }
    // Everything queued has gone out and been answered.
    bool idle(frmZelvane &w) { return pumpUntil([&] { return w.rxControl().CmdsinBuf == 0; }); }
    // The receiver's frames since the last call, each as its text (ASCII
    // receiver) or its hexadecimal bytes (binary receiver).
    QStringList frames()
    {
        QStringList out;
        const auto got = device().frames();
        for (qsizetype i = m_seen; i < got.size(); ++i)
            out << (device().definition().delimiter == "\r\n" ? QString::fromLatin1(got[i].bytes) : QString::fromLatin1(got[i].bytes.toHex().toUpper()));
        m_seen = got.size();
        return out;
    }

    // The fine-tune commands the DF processor got since the last call.
    QStringList fineTunes()
    {
        QStringList ft;
        for (const QString &c : sim.commands())
            if (c.startsWith(QLatin1String("FT=")))
                ft << c;
        sim.clearCommands();
        return ft;
    }

    // At least n frames arrive that frames() has not given yet.
    bool framesArrive(qsizetype n)
    {
        return pumpUntil([&] { return device().frames().size() - m_seen >= n; });
    }

    std::unique_ptr<rxsim::RxSimulator> receiver;

private:
    qsizetype m_seen = 0;
};
