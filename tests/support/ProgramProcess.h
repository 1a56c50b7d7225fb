#pragma once
// The real program run as a child process from a private copy of its folder
// (program, shipped settings files, its own home for the registry), with
// message boxes answered into a file instead of shown, and its error output
// without the offscreen platform's notes.
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class ProgramProcess {
public:
    ProgramProcess();
    ~ProgramProcess();

    bool isValid() const { return m_valid; }
    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const;
    QByteArray readFile(const QString &name) const;
    void writeFile(const QString &name, const QByteArray &bytes);
    void removeFile(const QString &name);
    // Replaces the line of a key in the main settings file and its shadow.
    void setMainSetting(const QString &key, const QString &value);

    // Sets a variable of the program's environment (before start).
    void setEnvironment(const QString &name, const QString &value);
    void start(const QStringList &arguments = {});
    // Lets the test's own event loop run (a simulator in the test process
    // must answer) until the predicate holds or the real-time limit passes.
    bool pumpUntil(const std::function<bool()> &done, int limitMs);
    // Waits for the end; false when it did not end within the limit.
    bool waitForExit(int limitMs);
    void sendSignal(int signalNumber);
    // A signal sent to the program that it has not yet taken (its handler
    // has not run); false once the program has ended.
    bool signalPending(int signalNumber) const;

    QProcess &process() { return m_process; }
    // The boxes the program would have shown: "title<TAB>flags<TAB>prompt".
    QStringList messageBoxes() const;

    // The lock files of a serial device ("/dev/pts/3": "LCK..pts_3") in the
    // folders where a serial port may keep one; a port held open has one.
    static QStringList serialLockFiles(const QString &device);

private:
    // The program's error output, passed on line by line without the
    // offscreen platform's notes.
    void passErrorOutput(bool toTheEnd);

    QTemporaryDir m_dir;
    QByteArray m_errorOutput;
    QProcess m_process;
    bool m_valid = false;
};
