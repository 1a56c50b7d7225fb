// rxsim: a simulated host receiver on a pseudo-terminal, played from a
// Receiver.ini entry. Prints the device path to open (as the program's
// receiver port) and serves it until killed.
#include "rxsim/RxSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Parses the options, loads receiver rx from the description file, opens the simulator, applies
// the device and timing options, prints the slave path on stdout and serves until killed; a failed
// load or no pseudo-terminal ends with exit code 1 and a message on stderr.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rxsim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated host receiver on a pseudo-terminal; prints the device path."));
    p.addHelpOption();
    const QCommandLineOption ini(QStringLiteral("ini"), QStringLiteral("Receiver description file (default Receiver.ini)."), QStringLiteral("file"),
                                 QStringLiteral("Receiver.ini"));
    // Read with toInt(), so a value that is no number becomes receiver 0.
    const QCommandLineOption rx(QStringLiteral("rx"), QStringLiteral("Receiver number 0..9 (default 0)."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption opMode(QStringLiteral("opmode"), QStringLiteral("Operating-mode file (default: the first beside the description)."),
                                    QStringLiteral("file"));
    const QCommandLineOption freq(QStringLiteral("freq"), QStringLiteral("Frequency at start, MHz (default 145.5)."), QStringLiteral("mhz"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Answer nothing."));
    const QCommandLineOption garbage(QStringLiteral("garbage"), QStringLiteral("Answer with random bytes."));
    const QCommandLineOption noise(QStringLiteral("noise"), QStringLiteral("Random bytes before and after every answer."), QStringLiteral("n"));
    const QCommandLineOption twice(QStringLiteral("twice"), QStringLiteral("Send every answer twice."));
    const QCommandLineOption echo(QStringLiteral("echo"), QStringLiteral("Echo every command first."));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Answer after this many ms."), QStringLiteral("ms"));
    const QCommandLineOption bytes(QStringLiteral("byte-delay"), QStringLiteral("Send one byte every this many ms."), QStringLiteral("ms"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Print every received command on stderr (hex)."));
    p.addOptions({ini, rx, opMode, freq, silent, garbage, noise, twice, echo, delay, bytes, verbose});
    p.process(app);

    rxsim::Definition def;
    QString error;
    // p.value(opMode) is empty when --opmode is absent.
    if (!rxsim::Definition::load(p.value(ini), p.value(rx).toInt(), def, &error, p.value(opMode))) {
        QTextStream(stderr) << "rxsim: " << error << "\n";
        return 1;
    }
    rxsim::RxSimulator sim(def);
    if (!sim.isValid()) {
        QTextStream(stderr) << "rxsim: no pseudo-terminal available\n";
        return 1;
    }
    rxsim::RxDevice &dev = sim.device();
    if (p.isSet(freq))
        dev.setFrequencyMHz(p.value(freq).toDouble());
    if (p.isSet(silent))
        dev.setReplies(rxsim::RxDevice::Replies::Silent);
    // With both --silent and --garbage, garbage is set last and so wins.
    if (p.isSet(garbage))
        dev.setReplies(rxsim::RxDevice::Replies::Garbage);
    // The one count goes to both arguments: --noise 4 passes 4 and 4.
    if (p.isSet(noise))
        dev.setNoise(p.value(noise).toInt(), p.value(noise).toInt());
    // Set unconditionally, so both are explicitly off unless their flags are given.
    dev.setDuplicate(p.isSet(twice));
    dev.setEcho(p.isSet(echo));
    // setReplyDelay turns a negative value into 0.
    if (p.isSet(delay))
        sim.setReplyDelay(p.value(delay).toInt());
    if (p.isSet(bytes))
        sim.setBytePacing(p.value(bytes).toInt());
    // Each command shows as space-separated lowercase hex: bytes 0x41 0x0D print as "41 0d".
    if (p.isSet(verbose))
        QObject::connect(&sim, &rxsim::RxSimulator::frameReceived, [](const QByteArray &f) {
            QTextStream(stderr) << "rxsim< " << f.toHex(' ') << "\n";
        });

    QTextStream(stdout) << sim.slavePath() << "\n";
    // Flushed at once so that a parent reading a pipe gets the path before the event loop starts;
    // piped stdout is otherwise buffered.
    fflush(stdout);
    return app.exec();
}
