// Stands in for the master application's workstation window: a top-level
// window with the given title, shown until the process is ended. A network
// station watches for this window by its title.
//
//   masterwindow "VoskMASTER - Workstation: Local Master (001)"
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        fprintf(stderr, "usage: %s <window title>\n", qPrintable(args.value(0)));
        return 2;
    }
    QLabel window(QStringLiteral("Master workstation stand-in"));
    window.setWindowTitle(args[1]);
    window.resize(360, 80);
    window.show();
    // Tells a waiting test that the window is up.
    printf("shown\n");
    fflush(stdout);
    return app.exec();
}
