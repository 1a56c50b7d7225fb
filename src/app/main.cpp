// Tarvix2: the DF station program. The main window is the start-up object:
// its load brings up the devices and the settings, and its shutdown ends the
// program.
#include "platform/FileIdentity.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignals.h"
#include "settings/Globals.h"
#include "settings/Store.h"
#include "ui/main/ProgramBoundary.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmZelvane.h"
#include "ui/setup/SetupMenus.h"

#include <QSessionManager>

#include <memory>

int main(int argc, char *argv[])
{
    TarvixApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvix2"));
    // The program ends through the main window's shutdown, not when its last
    // window is hidden (a network station parks its window off-screen).
    QApplication::setQuitOnLastWindowClosed(false);
    // A run as root does its file work as the owners of the program folder
    // and of the user's settings folder; who they are is taken now, before
    // any file is touched, and kept.
    platform::rememberFileOwners();
    platform::KeyState::instance().install();
    // Temporary files of settings writes that a crash or a kill cut short.
    Store::RemoveStaleTemporaries();

    // A program started by a test answers its boxes into a file instead of
    // waiting for someone to press a button.
    std::unique_ptr<platform::LoggingMessageBoxes> loggedBoxes;
    if (const QString log = qEnvironmentVariable("TARVIX_MESSAGE_LOG"); !log.isEmpty()) {
        loggedBoxes = std::make_unique<platform::LoggingMessageBoxes>(log);
        platform::setMessageBoxService(loggedBoxes.get());
    }

    auto *main = new frmZelvane;
    // The start-up already fills some dialogs (the offset, the capture
    // devices), so they are attached before the load.
    AttachSetupDialogs(*main);
    // A stop request from the system or the end of the desktop session goes
    // the way of the window's close: the shutdown saves the receiver presets
    // and switches the receiver off, then ends the program.
    platform::TerminationSignals stopRequests;
    QObject::connect(&stopRequests, &platform::TerminationSignals::terminationRequested, main, [main] { main->EndSession(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, main, [main](QSessionManager &) { main->EndSession(); });

    // A start-up that fails ends the program the one way every end takes,
    // so that the ports it opened are released.
    try {
        main->Form_Load();
    } catch (const std::exception &e) {
        ProgramBoundary::ReportStartupError(ProgramBoundary::RunTimeErrorText(e));
        platform::EndProgram(1);
    } catch (...) {
        ProgramBoundary::ReportStartupError(ProgramBoundary::RunTimeErrorText());
        platform::EndProgram(1);
    }
    // The mode's window arrangement shows the windows; when none is shown
    // the main window is.
    if (!main->isVisible() && !(main->atc() && main->atc()->isVisible()))
        main->show();
    // Shown windows take the focus, also on a display without a window
    // manager; the activation runs the first status check.
    if (main->isVisible())
        main->activateWindow();
    app.exec();
    // Leaving the event loop by any other way than the shutdown still runs it.
    main->EndSession();
    platform::EndProgram(0);
}
