// Tarvix2: the DF station program. The main window is the start-up object:
// its load brings up the devices and the settings, and its shutdown ends the
// program.
#include "platform/KeyState.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmZelvane.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvix2"));
    // The program ends through the main window's shutdown, not when its last
    // window is hidden (a network station parks its window off-screen).
    QApplication::setQuitOnLastWindowClosed(false);
    platform::KeyState::instance().install();

    auto *main = new frmZelvane;
    main->Form_Load();
    // The mode's window arrangement shows the windows; when none is shown
    // the main window is.
    if (!main->isVisible() && !(main->atc() && main->atc()->isVisible()))
        main->show();
    // Shown windows take the focus, also on a display without a window
    // manager; the activation runs the first status check.
    if (main->isVisible())
        main->activateWindow();
    return app.exec();
}
