#include "platform/Help.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {
HelpService *g_service = nullptr;

void openWithViewer(const QString &file, int)
{
    const QString path = programFile(file);
    if (!QFileInfo(path).isFile())
        return;
    for (const char *viewer : {"xdg-open", "xchm", "kchmviewer"}) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(viewer));
        if (!exe.isEmpty() && QProcess::startDetached(exe, {path}))
            return;
    }
}
} // namespace

QString helpFileName() { return QStringLiteral("Zelvane.chm"); }

void ShowHelp(int context)
{
    if (g_service)
        g_service->show(helpFileName(), context);
    else
        openWithViewer(helpFileName(), context);
}

void setHelpService(HelpService *service) { g_service = service; }

} // namespace platform
