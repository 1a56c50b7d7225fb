// dfsim: a simulated DF processor on a pseudo-terminal. Prints the device
// path to open (as the program's serial port) and serves it until killed.
#include "dfsim/DfSimulator.h"
#include "rxsim/RxDevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dfsim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated DF processor on a pseudo-terminal; prints the device path."));
    p.addHelpOption();
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model name (default VYR-7070B)."), QStringLiteral("name"));
    const QCommandLineOption firmware(QStringLiteral("firmware"), QStringLiteral("Firmware text (default B.03.08)."), QStringLiteral("rev"));
    const QCommandLineOption rate(QStringLiteral("rate"), QStringLiteral("Bearing lines per second (default 20)."), QStringLiteral("n"));
    const QCommandLineOption antenna(QStringLiteral("antenna"), QStringLiteral("Antenna reply after C (default XY1,20-80/3,80-200)."),
                                     QStringLiteral("text"));
    const QCommandLineOption bearing(QStringLiteral("bearing"), QStringLiteral("Bearing in degrees (default 45)."), QStringLiteral("deg"));
    const QCommandLineOption turn(QStringLiteral("turn"), QStringLiteral("Degrees the bearing turns after each line, a circling target (default 0)."),
                                  QStringLiteral("deg"));
    const QCommandLineOption length(QStringLiteral("length"), QStringLiteral("Bearing vector length (default 200)."), QStringLiteral("n"));
    const QCommandLineOption stream(QStringLiteral("stream"), QStringLiteral("Send bearing lines from the start, without START."));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Answer nothing."));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Print every received command on stderr."));
    const QCommandLineOption receiver(QStringLiteral("receiver"), QStringLiteral("Relay pass-through to a simulated receiver (see --ini, --rx)."));
    // With these defaults, p.value(ini) gives "Receiver.ini" and p.value(rx) gives "0" when the
    // options are absent.
    const QCommandLineOption ini(QStringLiteral("ini"), QStringLiteral("The receiver's description file (default Receiver.ini)."), QStringLiteral("file"),
                                 QStringLiteral("Receiver.ini"));
    const QCommandLineOption rx(QStringLiteral("rx"), QStringLiteral("The receiver's number in it (default 0)."), QStringLiteral("n"), QStringLiteral("0"));
    p.addOptions({model, firmware, rate, antenna, bearing, turn, length, stream, silent, verbose, receiver, ini, rx});
    p.process(app);

    // Declared before sim so it is destroyed after it; the receiver callback set below holds a
    // reference to it for as long as sim lives.
    rxsim::RxDevice device;
    // Without --receiver the device gets no definition and is never called.
    if (p.isSet(receiver)) {
        rxsim::Definition d;
        QString error;
        // A description that cannot be loaded ends with status 1 and the loader's message, before
        // any pseudo-terminal exists.
        if (!rxsim::Definition::load(p.value(ini), p.value(rx).toInt(), d, &error)) {
            QTextStream(stderr) << "dfsim: " << error << "\n";
            return 1;
        }
        device.setDefinition(d);
    }

    dfsim::DfSimulator sim;
    if (!sim.isValid()) {
        QTextStream(stderr) << "dfsim: no pseudo-terminal available\n";
        return 1;
    }
    if (p.isSet(model))
        sim.setModel(p.value(model));
    if (p.isSet(firmware))
        sim.setFirmware(p.value(firmware));
    // Text that is not a number gives 0, which setBearingRate raises to 0.1 lines per second.
    if (p.isSet(rate))
        sim.setBearingRate(p.value(rate).toDouble());
    if (p.isSet(antenna))
        sim.setAntennaReply(p.value(antenna));
    // Always set, with the simulator's own defaults; unreadable text becomes 0 like any other
    // number option here.
    sim.setBearing(p.isSet(bearing) ? p.value(bearing).toDouble() : 45.0, p.isSet(length) ? p.value(length).toDouble() : 200.0);
    if (p.isSet(turn))
        sim.setBearingTurn(p.value(turn).toDouble());
    if (p.isSet(silent))
        sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    // The pass-through end code is printed too, since it is signalled like a command.
    if (p.isSet(verbose))
        QObject::connect(&sim, &dfsim::DfSimulator::commandReceived, [](const QString &c) { QTextStream(stderr) << "dfsim< " << c << "\n"; });
    // Starts the timer, but lines go out only once the event loop runs; with --silent as well,
    // none are sent.
    if (p.isSet(stream))
        sim.setStreaming(true);
    if (p.isSet(receiver))
        sim.setReceiver([&device](const QByteArray &bytes) { return device.receive(bytes); });

    // When stdout is a pipe the path may sit in the stdio buffer; flushing hands it to a waiting
    // reader before the event loop blocks.
    QTextStream(stdout) << sim.slavePath() << "\n";
    fflush(stdout);
    // Serves until the process is killed; exec() returns only if the loop is quit.
    return app.exec();
}
