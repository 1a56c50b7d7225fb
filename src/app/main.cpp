#include "platform/KeyState.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvix2"));
    platform::KeyState::instance().install();
    QTextStream(stdout) << "Tarvix2: the main window is not built yet; the DF processor link, settings helpers and the "
                           "DF processor simulator (tools/dfsim) are what exists so far.\n";
    return 0;
}
