#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Starts another program on its own, with a normal window; the program does
// not wait for it. Tests replace the launcher so nothing is started.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // True when the program was started.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
};

bool StartProgram(const QString &program, const QStringList &arguments = {});

// nullptr restores the real launcher.
void setProcessLauncher(ProcessLauncher *launcher);

// For tests: records every start and answers with `result`.
class RecordingProcessLauncher : public ProcessLauncher {
public:
    bool start(const QString &program, const QStringList &arguments) override;
    QStringList started; // program and arguments joined by blanks
    bool result = true;
};

} // namespace platform
