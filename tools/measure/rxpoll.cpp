// rxpoll: the program's receiver and DF links, without windows, polling the
// receiver every second (frequency, mode and squelch queries) while the DF
// processor streams bearing lines; prints the CPU this costs. Run by
// receiver_poll.sh against the two simulators.
//
//   rxpoll <program folder> <receiver number> <seconds>
//
// The folder holds the settings files and a SerialPorts.ini that maps COM1
// to the DF processor and COM2 to the receiver.
#include "dflink/frmDFComm.h"
#include "platform/ProgramFolder.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

namespace {
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: rxpoll <program folder> <receiver number> <seconds>\n";
        return 2;
    }
    platform::setProgramFolder(args[1]);
    Store::LoadReceiverConfig();
    CurRX = args[2].toInt();
    RadioOn = true;
    RXCommPort = 2;
    SerialRetries = 0;

    frmDFComm link;
    link.setSerialPort(1);
    link.setPortOpen(true);
    qint64 bearings = 0;
    QObject::connect(&link, &frmDFComm::RcvdBearingMsg, [&](const QString &) { ++bearings; });

    QTimer rxComm, serialTimeOut, opMode, fft, poll;
    rxComm.setInterval(50);
    serialTimeOut.setInterval(5000);
    opMode.setInterval(1000); // the main window's; nothing is connected to it here
    RXControl rx;
    rx.setTimers({&rxComm, &serialTimeOut, &opMode, &fft});
    QObject::connect(&rxComm, &QTimer::timeout, &rx, &RXControl::RXCommTimer_Timer);
    QObject::connect(&serialTimeOut, &QTimer::timeout, &rx, &RXControl::SerialTimeOut_Timer);
    qint64 replies = 0, failures = 0;
    QObject::connect(&rx, &RXControl::frequencyChanged, [&] { ++replies; });
    rx.setStatusSink([&](int code) { failures += code == 16 || code == 1; });
    rx.InitRadio();
    if (!rx.RXComm().PortOpen() || !link.PortOpen()) {
        QTextStream(stderr) << "rxpoll: the ports did not open\n";
        return 1;
    }

    const RadioDef &r = Radio()[CurRX];
    rx.setRadioOpModeIndex(-1);
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++polls;
        rx.QueueRXCmd(r.FreqQueryString + r.Delimiter, QStringLiteral("Freq"));
        rx.QueueRXCmd(r.ModeVal[0].QueryString + r.Delimiter, QStringLiteral("Mode"));
        rx.QueueRXCmd(r.SQLQueryString + r.Delimiter, QStringLiteral("SQL"));
    });
    poll.start(1000);

    const double c0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(args[3].toInt() * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = cpuSeconds() - c0;
    const double seconds = wall.elapsed() / 1000.0;
    QTextStream(stdout) << QStringLiteral("receiver %1 (%2): %3 polls, %4 frequency replies, %5 failures, %6 bearing lines; CPU %7 % of one core over %8 s\n")
                               .arg(CurRX)
                               .arg(r.Name)
                               .arg(polls)
                               .arg(replies)
                               .arg(failures)
                               .arg(bearings)
                               .arg(100.0 * cpu / seconds, 0, 'f', 2)
                               .arg(seconds, 0, 'f', 1);
    return 0;
}
