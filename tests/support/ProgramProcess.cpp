/*
 * Copies the program and its shipped data files into a temporary folder and runs that copy as a
 * child process whose home, config folder, runtime folder and message-box log all point inside the
 * copy. The constructor prepares the folder and the environment, setEnvironment and setMainSetting
 * adjust them, and start launches the program. Standard output goes straight through, while
 * standard error is gathered and passed on line by line by passErrorOutput on each chunk, on
 * finish and once more in the destructor. These signals are only delivered while the test's event
 * loop runs, as pumpUntil and waitForExit do.
 */
#include "support/ProgramProcess.h"
#include "support/EventPump.h"
#include "support/QtMessageFilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

namespace {
const char *const kBoxLog = "boxes.log";
}

ProgramProcess::ProgramProcess()
{
    // Without a temporary folder nothing is set up: m_valid stays false and no program is set.
    if (!m_dir.isValid())
        return;
    // Everyone may read and enter the folder: the tests also run as an
    // unprivileged user.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther | QFile::ExeOther);
    const QDir data(QStringLiteral(TARVIX_DATA_DIR));
    // Each later step is joined with &&, so after the first failure ok stays false and the
    // remaining copies are skipped; the program is always copied under the name "Tarvix2".
    bool ok = QFile::copy(QStringLiteral(TARVIX_PROGRAM_PATH), path(QStringLiteral("Tarvix2")));
    for (const QString &name : data.entryList(QDir::Files))
        ok = ok && QFile::copy(data.filePath(name), path(name));
    ok = ok && QDir(m_dir.path()).mkpath(QStringLiteral("home/.config")) && QDir(m_dir.path()).mkpath(QStringLiteral("run"));
    // Owner-only (0700) is the mode an XDG runtime folder is expected to have; XDG_RUNTIME_DIR
    // points here below.
    QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only the copies and the two folders count toward validity; the permission calls' results are
    // not checked.
    m_valid = ok;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen lets the program make windows with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
    env.insert(QStringLiteral("TARVIX_MESSAGE_LOG"), path(QLatin1String(kBoxLog)));
    m_process.setProcessEnvironment(env);
    m_process.setProgram(path(QStringLiteral("Tarvix2")));
    m_process.setWorkingDirectory(m_dir.path());
    // Only standard output is forwarded; standard error stays in the pipe so passErrorOutput can
    // filter it.
    m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { passErrorOutput(false); });
    // On finish the remaining bytes are flushed even when the last line has no newline.
    QObject::connect(&m_process, &QProcess::finished, [this] { passErrorOutput(true); });
}

ProgramProcess::~ProgramProcess()
{
    // Kills a still-running child and waits up to 5 s, so it is gone before the temporary folder
    // is removed with m_dir.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    passErrorOutput(true);
}

void ProgramProcess::passErrorOutput(bool toTheEnd)
{
    // A partial line stays in m_errorOutput until its newline arrives or toTheEnd is set.
    m_errorOutput += m_process.readAllStandardError();
    qsizetype end;
    // Example: with "a\nb" buffered and toTheEnd false, "a\n" is written and "b" is kept; with
    // toTheEnd true, "b" is written as well.
    while ((end = m_errorOutput.indexOf('\n')) >= 0 || (toTheEnd && !m_errorOutput.isEmpty())) {
        const QByteArray line = end >= 0 ? m_errorOutput.left(end + 1) : m_errorOutput;
        m_errorOutput.remove(0, line.size());
        // The line is trimmed only for the comparison; the line that is written keeps its newline.
        if (!isOffscreenPluginNote(QString::fromLocal8Bit(line.trimmed())))
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
}

QString ProgramProcess::path(const QString &name) const { return m_dir.filePath(name); }

QByteArray ProgramProcess::readFile(const QString &name) const
{
    QFile f(path(name));
    // A missing or unreadable file gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ProgramProcess::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(path(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void ProgramProcess::removeFile(const QString &name) { QFile::remove(path(name)); }

void ProgramProcess::setMainSetting(const QString &key, const QString &value)
{
    // A missing file reads as empty and is written back as an empty file; a key with no line of
    // its own is not added.
    for (const char *name : {"Tarvix2.ini", "Tarvix2.bak"}) {
        QList<QByteArray> lines = readFile(QLatin1String(name)).split('\n');
        for (QByteArray &line : lines)
            if (line.startsWith(key.toLatin1() + '='))
                line = key.toLatin1() + '=' + value.toLatin1() + '\r';
        writeFile(QLatin1String(name), lines.join('\n'));
    }
}

void ProgramProcess::setEnvironment(const QString &name, const QString &value)
{
    // The change takes effect only at the next start.
    QProcessEnvironment env = m_process.processEnvironment();
    env.insert(name, value);
    m_process.setProcessEnvironment(env);
}

void ProgramProcess::start(const QStringList &arguments)
{
    m_process.setArguments(arguments);
    m_process.start();
    // Blocks up to 10 s for the launch; the result is not returned, so a caller can check
    // process().state().
    m_process.waitForStarted(10000);
}

// Qualified with :: to reach the free function from EventPump rather than this member of the same
// name.
bool ProgramProcess::pumpUntil(const std::function<bool()> &done, int limitMs) { return ::pumpUntil(done, limitMs); }

bool ProgramProcess::waitForExit(int limitMs)
{
    // Pumps events instead of blocking, so the finished slot runs and a simulator in the test
    // process keeps answering.
    return pumpUntil([this] { return m_process.state() == QProcess::NotRunning; }, limitMs);
}

void ProgramProcess::sendSignal(int signalNumber)
{
    // processId is 0 when no child is running, so no signal is sent then.
    if (m_process.processId() > 0)
        ::kill(pid_t(m_process.processId()), signalNumber);
}

bool ProgramProcess::signalPending(int signalNumber) const
{
    if (m_process.processId() <= 0)
        return false;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // SigPnd (thread) and ShdPnd (process-wide) are hexadecimal masks in which bit n-1 stands for
    // signal n, so SIGTERM (15) is 0x4000; mid(7) skips the seven-character label.
    const quint64 bit = quint64(1) << (signalNumber - 1);
    for (const QByteArray &line : status.readAll().split('\n'))
        if ((line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) && (line.mid(7).trimmed().toULongLong(nullptr, 16) & bit))
            return true;
    return false;
}

QStringList ProgramProcess::serialLockFiles(const QString &device)
{
    // Example: "/dev/ttyUSB0" becomes "LCK..ttyUSB0"; any remaining '/' becomes '_'.
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name = QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList found;
    // Every folder is checked, so the list may hold several files or none.
    for (const char *folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp",
                               "/var/lock/lockdev", "/run/lock"}) {
        const QString file = QLatin1String(folder) + QLatin1Char('/') + name;
        if (QFileInfo::exists(file))
            found << file;
    }
    return found;
}

QStringList ProgramProcess::messageBoxes() const
{
    QStringList boxes;
    // One box per non-empty line; a missing log gives an empty list.
    for (const QByteArray &line : readFile(QLatin1String(kBoxLog)).split('\n'))
        if (!line.isEmpty())
            boxes << QString::fromUtf8(line);
    return boxes;
}
