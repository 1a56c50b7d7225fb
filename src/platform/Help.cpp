/*
 * Sends help requests to an installed HelpService or, when none is set, to openWithViewer().
 * openWithViewer() finds the help file in the program folder, says in a box when it is missing,
 * and tries the viewers in a fixed order.
 */
#include "platform/Help.h"

#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
HelpService *g_service = nullptr;

// The context is unused, because these viewers open the file at its default topic.
void openWithViewer(const QString &file, int)
{
    const QString path = programFile(file);
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("The help file '") + path + QStringLiteral("' was not found."), vbExclamation);
        return;
    }
    // The first viewer that is found and starts ends the search; a failed start moves on to the
    // next viewer.
    for (const char *viewer : {"xdg-open", "xchm", "kchmviewer"}) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(viewer));
        if (!exe.isEmpty() && StartProgram(exe, {path}))
            return;
    }
    MsgBox(QStringLiteral("No program to show the help file '") + path
            + QStringLiteral("' was found. Install the desktop's file opener (xdg-utils) or a CHM viewer such as xchm."),
        vbExclamation);
}
} // namespace

QString helpFileName() { return QStringLiteral("Zelvane.chm"); }

void ShowHelp(int context)
{
    // g_service comes from setHelpService(); while it is null, the real viewer is used.
    if (g_service)
        g_service->show(helpFileName(), context);
    else
        openWithViewer(helpFileName(), context);
}

void setHelpService(HelpService *service) { g_service = service; }

} // namespace platform
