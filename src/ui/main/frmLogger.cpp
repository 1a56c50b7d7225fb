#include "ui/main/frmLogger.h"

#include "platform/AppendFile.h"
#include "platform/ClickableLabel.h"
#include "platform/Clock.h"
#include "platform/ProgramExit.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowFunctions.h"
#include "settings/Globals.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/Logger.h"
#include "ui/main/frmZelvane.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <exception>

#include <sys/stat.h>
#include <unistd.h>

using namespace ControlFactory;

namespace {

const QString ManualNamePreset = QStringLiteral("Manual_Log_Name_here-Stop_Logger_First.csv");
// How far below the main window's top edge the logger window opens.
constexpr double OffsetBelowMainTwips = 4656;
// Up to this many header lines, "LogFileHeaderLine00" to "LogFileHeaderLine19".
constexpr int MaxHeaderLines = 20;
// A magnitude of exactly threshold / 999 must pass, yet threshold / 999 * 999
// can come out a rounding step below the threshold.
constexpr double MagnitudeTolerance = 1e-6;

// The clock's date and time in whole seconds, as the log and the names
// count them.
QDateTime nowWholeSeconds()
{
    const QDateTime t = platform::clock().now();
    const QTime tm = t.time();
    return QDateTime(t.date(), QTime(tm.hour(), tm.minute(), tm.second()));
}

QString readSetting(const QString &key) { return Store::ReadINI(frmLogger::SettingsFile, key, false); }

// The line end a plain file of `size` bytes, open as `fd`, needs before rows
// are added to it: none when it ends with a line end, LF when it ends
// between CR and LF, CR LF when it ends inside a line (an earlier run cut
// off by a crash or a full disk). Only its last byte is read.
QByteArray lineEndDue(int fd, qint64 size)
{
    char last = '\n';
    if (size <= 0 || ::pread(fd, &last, 1, off_t(size - 1)) != 1)
        return {};
    if (last == '\n')
        return {};
    return last == '\r' ? QByteArray("\n") : QByteArray("\r\n");
}

} // namespace

frmLogger::frmLogger(frmZelvane &main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("frmLogger"));
    setWindowTitle(QStringLiteral("Logger"));

    fraLogFile = group(this, QStringLiteral("fraLogFile"), QStringLiteral("Log File Information"));
    frmLogFileName = named(new QLineEdit(fraLogFile), QStringLiteral("frmLogFileName"));
    frmLogFileName->setToolTip(QStringLiteral("Enter Custom Log File Name Here. Then Start Logger."));
    cmdManualFileName = button(fraLogFile, QStringLiteral("cmdManualFileName"), QStringLiteral("Manual Log File Name"),
                               QStringLiteral("Set a custom Log File Name. Check that Logger is Stopped."));
    cmdAutoFileName = button(fraLogFile, QStringLiteral("cmdAutoFileName"), QStringLiteral("Auto Log File Name"),
                             QStringLiteral("Use Auto Generate Log File Name configured in Logger.ini."));
    auto *fileLayout = new QVBoxLayout(fraLogFile);
    fileLayout->addWidget(frmLogFileName);
    auto *naming = new QHBoxLayout;
    naming->addWidget(cmdManualFileName);
    naming->addWidget(cmdAutoFileName);
    fileLayout->addLayout(naming);

    fraStatus = group(this, QStringLiteral("fraStatus"), QStringLiteral("Logger Status"));
    frmDispStatus = named(new QLineEdit(fraStatus), QStringLiteral("frmDispStatus"));
    frmDispStatus->setReadOnly(true);
    frmDispStatus->setToolTip(QStringLiteral("Status Information Display. Click to clear."));
    frmDispStatus->installEventFilter(this);
    (new QVBoxLayout(fraStatus))->addWidget(frmDispStatus);

    fraOperation = group(this, QStringLiteral("fraOperation"), QStringLiteral("Logger Operation"));
    cmdStart = button(fraOperation, QStringLiteral("cmdStart"), QStringLiteral("START"), QStringLiteral("Turn Logger On."));
    cmdStop = button(fraOperation, QStringLiteral("cmdStop"), QStringLiteral("STOP"), QStringLiteral("Turn Logger Off."));
    auto *operation = new QHBoxLayout(fraOperation);
    operation->addWidget(cmdStart);
    operation->addWidget(cmdStop);

    auto *all = new QVBoxLayout(this);
    all->addWidget(fraLogFile);
    all->addWidget(fraStatus);
    all->addWidget(fraOperation);
    setMinimumWidth(380);

    NewDataPool = timer(this, QStringLiteral("NewDataPool"), 1000);

    setNamingMode(true);

    connect(cmdManualFileName, &QPushButton::clicked, this, [this] { cmdManualFileName_Click(); });
    connect(cmdAutoFileName, &QPushButton::clicked, this, [this] { cmdAutoFileName_Click(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(NewDataPool, &QTimer::timeout, this, [this] { NewDataPool_Timer(); });
}

frmLogger::~frmLogger() = default;

// ---------------------------------------------------------------- set-up

void frmLogger::InitializeLogger()
{
    bool enabled = false;
    try {
        if (readSetting(QStringLiteral("LoggerFeaturesEnabled")) != QLatin1String("1")) {
            m_main.cmdLogger->setVisible(false);
            return;
        }
        enabled = true;
        readSettings();
        frmLogFileName->setText(ManualNamePreset);
        ShowStatus(QStringLiteral("-System Ready"));
        move(m_main.x(), m_main.y() + platform::twipsToPixels(OffsetBelowMainTwips));
        if (readSetting(QStringLiteral("LoggerVisibleAtStartup")) == QLatin1String("1"))
            show();
        if (readSetting(QStringLiteral("AutoRunLoggerAtStartup")) == QLatin1String("1"))
            StartLogging();
        m_main.cmdLogger->setVisible(true);
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        ShowStatus(QStringLiteral("-Error trying to Initialize Logger Module from Logger.ini!"));
        // An enabled logger keeps its button, so the operator can open the
        // window and read why it is not set up; a file that could not be
        // read at all leaves it off.
        m_main.cmdLogger->setVisible(enabled);
    }
}

void frmLogger::readSettings()
{
    m_subFolderRefused = false;
    // Keys in file order; an absent or empty key keeps its value, and a key
    // that cannot be converted ends the reading (what came before stays).
    const auto each = [](const char *key, auto &&use) {
        const QString text = readSetting(QLatin1String(key));
        if (!text.isEmpty())
            use(text);
    };
    each("LogPoolInterval", [this](const QString &t) {
        const qint32 ms = vb::CLng(vb::Val(t));
        // A timer of 0 ms would sample without pause.
        if (ms <= 0)
            throw vb::VbError(380, "Invalid property value");
        NewDataPool->setInterval(ms);
    });
    each("LogFileSubFolder", [this](const QString &t) {
        // A folder outside the program folder is no log folder of this
        // program's: the logger is not set up to write there, nor started.
        if (!StaysBelowProgramFolder(t)) {
            m_subFolderRefused = true;
            throw vb::VbError(76, "Path not found");
        }
        m_subFolder = NormaliseSubFolder(t);
    });
    each("CloseAndReopenLogFileAtMidnight", [this](const QString &t) { m_closeAtMidnight = vb::CBool(t); });
    each("LoggerWindowCaption", [this](const QString &t) { setWindowTitle(t); });
    each("LogFileDefaultName", [this](const QString &t) { m_defaultName = t; });
    each("AppendDateToLogFileName", [this](const QString &t) { m_appendDate = vb::CBool(t); });
    each("LogFileDateFormat", [this](const QString &t) { m_dateFormat = t; });
    each("AppendTimeToLogFileName", [this](const QString &t) { m_appendTime = vb::CBool(t); });
    each("LogFileTimeFormat", [this](const QString &t) { m_timeFormat = t; });

    m_headerLines.clear();
    for (int i = 0; i < MaxHeaderLines; ++i) {
        const QString line = readSetting(QStringLiteral("LogFileHeaderLine%1").arg(i, 2, 10, QLatin1Char('0')));
        if (line.isEmpty())
            break;
        m_headerLines << line;
    }

    each("SMeterThreshold", [this](const QString &t) { m_sMeterThreshold = vb::CInt(vb::Val(t)); });
    each("BearingMagThreshold", [this](const QString &t) { m_magThreshold = vb::CInt(vb::Val(t)); });
}

QString frmLogger::NormaliseSubFolder(const QString &subFolder)
{
    QString s = subFolder;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    if (!s.startsWith(QLatin1Char('/')))
        s.prepend(QLatin1Char('/'));
    return s;
}

bool frmLogger::StaysBelowProgramFolder(const QString &subFolder)
{
    QString s = subFolder;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Another machine's share ("\\server\share").
    if (s.startsWith(QLatin1String("//")))
        return false;
    const QStringList parts = s.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A drive ("C:\Log").
    if (!parts.isEmpty() && parts.first().size() == 2 && parts.first().at(1) == QLatin1Char(':'))
        return false;
    return !parts.contains(QStringLiteral(".."));
}

QString frmLogger::logFolder() const { return platform::programFolder() + m_subFolder; }

// ---------------------------------------------------------------- naming

QString frmLogger::ManualFileName(const QString &typed)
{
    if (typed.contains(QLatin1String(".csv")) || typed.contains(QLatin1String(".CSV")))
        return typed;
    // Any other three-letter extension is the operator's choice.
    if (typed.size() < 4 || typed.at(typed.size() - 4) != QLatin1Char('.'))
        return typed + QStringLiteral(".csv");
    return typed;
}

QString frmLogger::MakeLogFileName()
{
    QString name;
    if (m_autoNaming) {
        const QDateTime now = nowWholeSeconds();
        name = m_defaultName;
        if (m_appendDate)
            name += vb::Format(now, m_dateFormat);
        if (m_appendTime)
            name += vb::Format(now, m_timeFormat);
        name += QStringLiteral(".csv");
    } else {
        name = ManualFileName(frmLogFileName->text());
    }
    name.replace(QLatin1Char(','), QLatin1Char('-'));
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name;
}

void frmLogger::setNamingMode(bool automatic)
{
    m_autoNaming = automatic;
    cmdAutoFileName->setEnabled(!automatic);
    cmdManualFileName->setEnabled(automatic);
}

void frmLogger::cmdAutoFileName_Click()
{
    if (m_Logging) {
        ShowStatus(QStringLiteral("-Cannot change log file name while running! Press STOP First"));
        return;
    }
    setNamingMode(true);
}

void frmLogger::cmdManualFileName_Click()
{
    if (m_Logging) {
        ShowStatus(QStringLiteral("-Cannot change log file name while running! Press STOP First"));
        return;
    }
    setNamingMode(false);
}

// ---------------------------------------------------------------- logging

void frmLogger::StartLogging()
{
    if (m_Logging)
        return;
    const QString name = MakeLogFileName();
    const QString path = logFolder() + QLatin1Char('/') + name;

    // Only a plain file of its own is a log file: a link, a hard link or a
    // pipe at the name is refused, at once. Unbuffered: every line reaches
    // the file as it is written, so a crash or a power cut loses no sample
    // already reported as logged. The folder is not created here: a missing
    // one is a set-up fault to be seen.
    const platform::AppendFile opened = m_subFolderRefused ? platform::AppendFile() : platform::openForAppending(path);
    if (!opened.ok()
        || !m_file.open(opened.fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        if (opened.ok())
            ::close(opened.fd);
        ShowStatus(QStringLiteral("-Error trying to initiate logging!"));
        return;
    }
    // A file left empty (a start that failed on a full disk) gets the header
    // as a new one does; one that ends inside a line gets its rows on a line
    // of their own.
    const bool empty = opened.size == 0;
    m_lineEndDue = opened.readable ? lineEndDue(opened.fd, opened.size) : QByteArray();
    m_Logging = true;
    m_openName = name;
    cmdStart->setEnabled(false);
    frmLogFileName->setEnabled(false);

    if (opened.created || empty) {
        QByteArray headers;
        for (const QString &line : std::as_const(m_headerLines))
            headers += vb::toBytes(line) + "\r\n";
        if (!writeToLog(headers)) {
            StopLogging();
            ShowStatus(QStringLiteral("-Error trying to initiate logging!"));
            return;
        }
    }
    m_fileDay = nowWholeSeconds().date();
    NewDataPool->start();
    // The name of the file just opened (making it again could give the next
    // second's name).
    ShowStatus(QStringLiteral("-Log Started on file ") + name);
}

void frmLogger::StopLogging()
{
    if (!m_Logging)
        return;
    NewDataPool->stop();
    cmdStart->setEnabled(true);
    frmLogFileName->setEnabled(true);
    m_Logging = false;
    m_file.close();
    m_openName.clear();
}

// A write that fails part-way (a disk that fills up) would leave half a
// line for the next line to follow, a broken row. What it wrote is cut off
// again, so the file ends at its last whole line; where even that fails, the
// next line begins with a line end of its own.
bool frmLogger::writeToLog(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return true;
    const QByteArray out = m_lineEndDue + bytes;
    const int fd = m_file.handle();
    struct stat before {};
    const bool sized = fd >= 0 && ::fstat(fd, &before) == 0;
    const qint64 written = m_file.write(out);
    if (written == out.size()) {
        m_lineEndDue.clear();
        return true;
    }
    if (written > 0 && !(sized && ::ftruncate(fd, before.st_size) == 0))
        m_lineEndDue = "\r\n";
    return false;
}

void frmLogger::NewDataPool_Timer()
{
    if (!m_Logging)
        return;
    try {
        const QDateTime now = nowWholeSeconds();
        if (m_closeAtMidnight && m_fileDay < now.date()) {
            StopLogging();
            StartLogging();
            if (!m_Logging)
                return; // the start's error stays on show
        }
        const int sMeter = Logger::SMeterValue;
        if (sMeter < m_sMeterThreshold)
            return;
        // The gauge's values as the bearing path gives them, also while the
        // display is frozen.
        const double magnitude = Logger::MagnitudeValue;
        if (magnitude * 999 < m_magThreshold - MagnitudeTolerance)
            return;
        const QByteArray line = LogLine(now, Logger::BearingValue, magnitude, sMeter, RadioOn, m_main.RXFreq->text());
        if (!writeToLog(line))
            throw vb::VbError(75, "Path/File access error");
        ShowStatus(QStringLiteral("-New sample has been logged"));
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        ShowStatus(QStringLiteral("-Error atempting to log information on file!"));
    }
}

QByteArray frmLogger::LogLine(const QDateTime &now, double bearing, double magnitude, int sMeter, bool radioOn,
                              const QString &frequencyLabel)
{
    using Utilities::FormatDot;
    static const QDate dayZero(1899, 12, 30);
    const double day = double(dayZero.daysTo(now.date()));
    const double timeOfDay = (now.time().msecsSinceStartOfDay() / 1000) / 86400.0;
    QString line = FormatDot(day, QStringLiteral("#00000")) + QLatin1Char(',')
        + FormatDot(timeOfDay, QStringLiteral("0.0000000000")) + QLatin1Char(',')
        + FormatDot(bearing, QStringLiteral("000")) + QLatin1Char(',')
        + FormatDot(magnitude * 999, QStringLiteral("000")) + QLatin1Char(',')
        + FormatDot(sMeter, QStringLiteral("00")) + QLatin1Char(',');
    const double mhz = vb::Val(frequencyLabel);
    line += radioOn && mhz != 0 ? FormatDot(mhz, QStringLiteral("###0.0000")) : QStringLiteral(" ");
    line += QStringLiteral(",\r\n");
    return vb::toBytes(line);
}

// ---------------------------------------------------------------- status box and window

void frmLogger::ShowStatus(const QString &message)
{
    frmDispStatus->setText(vb::Format(platform::clock().now(), QStringLiteral("HH:MM:SS")) + message);
}

void frmLogger::frmDispStatus_Click() { frmDispStatus->clear(); }

bool frmLogger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == frmDispStatus && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        frmDispStatus_Click();
    return QWidget::eventFilter(watched, event);
}

void frmLogger::Unload()
{
    StopLogging();
    close();
}
