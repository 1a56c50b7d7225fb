/*
 * Starts a program detached from this one through QProcess. A launcher set by setProcessLauncher,
 * if any, takes the call and decides the result.
 */
#include "platform/ProcessLauncher.h"

#include <QProcess>

namespace platform {

namespace {
ProcessLauncher *g_launcher = nullptr;
}

bool StartProgram(const QString &program, const QStringList &arguments)
{
    if (g_launcher)
        return g_launcher->start(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void setProcessLauncher(ProcessLauncher *launcher) { g_launcher = launcher; }

bool RecordingProcessLauncher::start(const QString &program, const QStringList &arguments)
{
    // For example, "viewer" with arguments "-a" and "b" records "viewer -a b".
    started << (QStringList{program} + arguments).join(QLatin1Char(' '));
    return result;
}

} // namespace platform
