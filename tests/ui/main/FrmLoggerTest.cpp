// The bearing logger on the fake clock: the bytes it writes, its header
// lines, thresholds, file names, the midnight file change, its settings and
// its failures, all seen in the log folder and its status box.
#include "MainWindowFixture.h"

#include "dflink/BearingDisplay.h"
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "settings/Globals.h"
#include "support/FifoOpenWatch.h"
#include "support/FileSizeLimit.h"
#include "support/RootRun.h"
#include "support/TestEnv.h"
#include "ui/main/Logger.h"
#include "ui/main/frmLogger.h"
#include "ui/main/frmZelvane.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FrmLoggerTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        clock.setTime(QDateTime(QDate(2024, 1, 1), QTime(18, 0, 0)));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Log")));
        main = std::make_unique<frmZelvane>();
        logger = std::make_unique<frmLogger>(*main);
        resetSamples();
    }

    void TearDown() override
    {
        logger.reset();
        main.reset();
        resetSamples();
        TestEnv::TearDown();
    }

    static void resetSamples()
    {
        Logger::SMeterValue = 0;
        Logger::BearingValue = 0;
        Logger::MagnitudeValue = 0;
    }

    // "Logger.ini" with the logger switched on and the given lines.
    void writeSettings(const QStringList &lines)
    {
        writeFile(QStringLiteral("Logger.ini"), ("LoggerFeaturesEnabled=1\r\n" + lines.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    }

    // A newly loaded logger set up from these settings.
    frmLogger &initialized(const QStringList &lines = {})
    {
        logger = std::make_unique<frmLogger>(*main);
        writeSettings(lines);
        logger->InitializeLogger();
        return *logger;
    }

    // What the bearing path and the receiver give: the example sample of 45
    // degrees at half magnitude, S-meter 7, the receiver at 145.5 MHz.
    void show(double bearing = 45, double magnitude = 0.5, int sMeter = 7, const QString &mhz = QStringLiteral("145.5000"),
              bool radioOn = true)
    {
        Logger::BearingValue = bearing;
        Logger::MagnitudeValue = magnitude;
        Logger::SMeterValue = sMeter;
        main->RXFreq->setText(mhz);
        RadioOn = radioOn;
    }

    QByteArray log(const QString &name) const { return readFile(QStringLiteral("Log/") + name); }
    QStringList logFiles() const { return QDir(path(QStringLiteral("Log"))).entryList(QDir::Files); }
    QString status() const { return logger->frmDispStatus->text(); }

    std::unique_ptr<frmZelvane> main;
    std::unique_ptr<frmLogger> logger;
};

const QByteArray ExampleLine = "45292,0.7500000000,045,500,07,145.5000,\r\n";

// The shipped settings with the logger switched on: the shipped header, then
// the example sample byte for byte, on disk while the file is still open.
TEST_F(FrmLoggerTest, ShippedSettingsLogTheExampleLineAfterTheHeader)
{
    QFile shipped(QStringLiteral(TARVIX_DATA_DIR "/Logger.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray ini = shipped.readAll().replace("LoggerFeaturesEnabled=0", "LoggerFeaturesEnabled=1");
    writeFile(QStringLiteral("Logger.ini"), ini);
    logger->InitializeLogger();
    EXPECT_EQ(status(), "18:00:00-System Ready");
    EXPECT_TRUE(main->cmdLogger->isVisibleTo(main.get()));
    EXPECT_FALSE(logger->m_Logging);

    show();
    logger->StartLogging();
    ASSERT_TRUE(logger->m_Logging);
    EXPECT_EQ(status(), "18:00:00-Log Started on file None.csv");
    EXPECT_EQ(logger->NewDataPool->interval(), 1000);
    EXPECT_TRUE(logger->NewDataPool->isActive());
    logger->NewDataPool_Timer();
    EXPECT_EQ(status(), "18:00:00-New sample has been logged");
    EXPECT_EQ(log(QStringLiteral("None.csv")), "Date,Time,Bearing,Magnitude,SMeter,Frequency,\r\n" + ExampleLine);

    logger->StopLogging();
    EXPECT_FALSE(logger->NewDataPool->isActive());
    EXPECT_TRUE(logger->cmdStart->isEnabled());
    EXPECT_TRUE(logger->frmLogFileName->isEnabled());
}

// Each field's form, whatever the locale's decimal point.
TEST_F(FrmLoggerTest, LineFieldsTable)
{
    struct Case {
        QDateTime at;
        double bearing, magnitude;
        int sMeter;
        const char *mhz;
        bool radioOn;
        QByteArray line;
    } cases[] = {
        {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), 45, 0.5, 7, "145.5000", true, ExampleLine},
        // noon; the day number is the date's all day long
        {QDateTime(QDate(2024, 1, 1), QTime(12, 0)), 45, 0.5, 7, "145.5000", true, "45292,0.5000000000,045,500,07,145.5000,\r\n"},
        {QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59)), 45, 0.5, 7, "145.5000", true, "45292,0.9999884259,045,500,07,145.5000,\r\n"},
        {QDateTime(QDate(2024, 1, 2), QTime(0, 0)), 45, 0.5, 7, "145.5000", true, "45293,0.0000000000,045,500,07,145.5000,\r\n"},
        // the clock's milliseconds are not part of the time
        {QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0, 900)), 45, 0.5, 7, "145.5000", true, "45292,0.5000000000,045,500,07,145.5000,\r\n"},
        // whole numbers, halves away from zero; more digits when they come
        {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), 359.6, 1, 123, "145.5000", true, "45292,0.7500000000,360,999,123,145.5000,\r\n"},
        {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), 7.5, 0.0005, 0, "145.5000", true, "45292,0.7500000000,008,000,00,145.5000,\r\n"},
        // receiver control off, or no frequency: one blank
        {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), 45, 0.5, 7, "145.5000", false, "45292,0.7500000000,045,500,07, ,\r\n"},
        {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), 45, 0.5, 7, "0.0000", true, "45292,0.7500000000,045,500,07, ,\r\n"},
        {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), 45, 0.5, 7, "3.25", true, "45292,0.7500000000,045,500,07,3.2500,\r\n"},
    };
    const QLocale old;
    for (const QLocale &locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        for (const Case &c : cases)
            EXPECT_EQ(frmLogger::LogLine(c.at, c.bearing, c.magnitude, c.sMeter, c.radioOn, QString::fromLatin1(c.mhz)), c.line)
                << c.at.toString(Qt::ISODateWithMs).toStdString() << " " << locale.name().toStdString();
    }
    QLocale::setDefault(old);
}

// Header lines go only into a file the start creates: from number 00 up to
// the first missing key, twenty at most.
TEST_F(FrmLoggerTest, HeaderLinesOnlyOnCreate)
{
    initialized({"LogFileHeaderLine00=H0", "LogFileHeaderLine01=H1", "LogFileHeaderLine03=H3"});
    show();
    logger->StartLogging();
    logger->NewDataPool_Timer();
    logger->StopLogging();
    EXPECT_EQ(log(QStringLiteral("None.csv")), "H0\r\nH1\r\n" + ExampleLine);

    logger->StartLogging(); // the file exists now
    logger->NewDataPool_Timer();
    logger->StopLogging();
    EXPECT_EQ(log(QStringLiteral("None.csv")), "H0\r\nH1\r\n" + ExampleLine + ExampleLine);

    QStringList many;
    QByteArray twenty;
    for (int i = 0; i <= 20; ++i) {
        many << QStringLiteral("LogFileHeaderLine%1=line %1").arg(i, 2, 10, QLatin1Char('0'));
        if (i < 20)
            twenty += QStringLiteral("line %1\r\n").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
    }
    initialized(many << "LogFileDefaultName=Many");
    logger->StartLogging();
    EXPECT_EQ(log(QStringLiteral("Many.csv")), twenty);
}

// A start that appends to a file an earlier run left cut off inside a line
// (a crash, a full disk) begins its rows on a line of their own; an empty
// file (a start that failed on a full disk) gets the header as a new one.
TEST_F(FrmLoggerTest, AppendingBeginsOnALineOfItsOwnAndAnEmptyFileGetsTheHeader)
{
    const struct {
        const char *what;
        QByteArray before, after;
    } cases[] = {
        {"cut inside a row", "H\r\n45292,0.75", "H\r\n45292,0.75\r\n" + ExampleLine},
        {"cut between CR and LF", "H\r\n" + ExampleLine.chopped(1), "H\r\n" + ExampleLine + ExampleLine},
        {"whole rows", "H\r\n" + ExampleLine, "H\r\n" + ExampleLine + ExampleLine},
        {"empty", "", "H\r\n" + ExampleLine},
    };
    initialized({"LogFileDefaultName=Plain", "LogFileHeaderLine00=H"});
    show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("Log/Plain.csv"), c.before);
        logger->StartLogging();
        ASSERT_TRUE(logger->m_Logging);
        logger->NewDataPool_Timer();
        logger->StopLogging();
        EXPECT_EQ(log(QStringLiteral("Plain.csv")), c.after);
    }
}

// A sample is logged when the S-meter and the magnitude reach their
// thresholds; a magnitude of exactly threshold / 999 counts as reaching it.
TEST_F(FrmLoggerTest, ThresholdsBelowEqualAbove)
{
    // The equal case that plain arithmetic gets wrong.
    ASSERT_LT(504 / 999.0 * 999, 504.0);
    struct Case {
        int sMeter;
        double magnitude;
        bool logged;
    } cases[] = {
        {9, 0.9, false},          // S-meter below
        {10, 0.9, true},          // S-meter equal
        {11, 0.9, true},          // above
        {50, 503.9 / 999, false}, // magnitude below
        {50, 504 / 999.0, true},  // magnitude equal
        {50, 505 / 999.0, true},  // above
    };
    initialized({"SMeterThreshold=10", "BearingMagThreshold=504"});
    logger->StartLogging();
    QByteArray expected;
    for (const Case &c : cases) {
        show(45, c.magnitude, c.sMeter);
        logger->frmDispStatus->clear();
        logger->NewDataPool_Timer();
        if (c.logged)
            expected += frmLogger::LogLine(clock.now(), 45, c.magnitude, c.sMeter, true, QStringLiteral("145.5000"));
        EXPECT_EQ(status(), c.logged ? "18:00:00-New sample has been logged" : "") << c.sMeter << " " << c.magnitude;
    }
    EXPECT_EQ(log(QStringLiteral("None.csv")), expected);

    // Nothing configured: every tick logs.
    initialized({"LogFileDefaultName=All"});
    logger->StartLogging();
    show(45, 0, 0);
    logger->NewDataPool_Timer();
    EXPECT_EQ(log(QStringLiteral("All.csv")), "45292,0.7500000000,045,000,00,145.5000,\r\n");
}

// Manual names get ".csv" where they have no extension; automatic names are
// the default name, the formatted date and time and ".csv"; in both, "," and
// "/" become "-".
TEST_F(FrmLoggerTest, FileNames)
{
    const struct {
        const char *typed, *name;
    } manual[] = {
        {"abc", "abc.csv"},          {"report.txt", "report.txt"}, {"a.CSV", "a.CSV"},   {"ab", "ab.csv"},
        {"old.csv.bak", "old.csv.bak"}, {"x,y/z", "x-y-z.csv"},   {"a/b.txt", "a-b.txt"}, {"DF 1", "DF 1.csv"},
    };
    initialized();
    logger->cmdManualFileName_Click();
    ASSERT_FALSE(logger->autoNaming());
    EXPECT_FALSE(logger->cmdManualFileName->isEnabled());
    EXPECT_TRUE(logger->cmdAutoFileName->isEnabled());
    EXPECT_EQ(logger->frmLogFileName->text(), "Manual_Log_Name_here-Stop_Logger_First.csv");
    for (const auto &c : manual) {
        logger->frmLogFileName->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(logger->MakeLogFileName(), c.name) << c.typed;
    }

    clock.setTime(QDateTime(QDate(2024, 2, 1), QTime(13, 5, 9)));
    const struct {
        QStringList settings;
        const char *name;
    } automatic[] = {
        {{}, "None.csv"},
        {{"LogFileDefaultName=DF1", "AppendDateToLogFileName=True", "AppendTimeToLogFileName=1"}, "DF1_01-02-2024_13.05.09.csv"},
        {{"LogFileDefaultName=DF1", "AppendDateToLogFileName=-1"}, "DF1_01-02-2024.csv"},
        {{"LogFileDefaultName=DF1", "AppendTimeToLogFileName=true"}, "DF1_13.05.09.csv"},
        {{"LogFileDefaultName=A,B", "AppendDateToLogFileName=1", "LogFileDateFormat= dd/mm/yy"}, "A-B 01-02-24.csv"},
        {{"AppendTimeToLogFileName=1", "LogFileTimeFormat=@HHMM"}, "None@1305.csv"},
    };
    for (const auto &c : automatic) {
        initialized(c.settings);
        EXPECT_EQ(logger->MakeLogFileName(), c.name) << c.settings.join(' ').toStdString();
    }

    // The name made is the file started.
    logger->StartLogging();
    EXPECT_EQ(logFiles(), QStringList{"None@1305.csv"});
}

// The naming mode stays while logging runs; the status box says why.
TEST_F(FrmLoggerTest, NamingModeCannotChangeWhileLogging)
{
    initialized();
    logger->StartLogging();
    logger->cmdManualFileName_Click();
    EXPECT_TRUE(logger->autoNaming());
    EXPECT_EQ(status(), "18:00:00-Cannot change log file name while running! Press STOP First");
    EXPECT_FALSE(logger->cmdStart->isEnabled());
    EXPECT_FALSE(logger->frmLogFileName->isEnabled());

    logger->show();
    QTest::mouseClick(logger->frmDispStatus, Qt::LeftButton);
    EXPECT_EQ(status(), "");

    logger->StopLogging();
    QTest::mouseClick(logger->cmdManualFileName, Qt::LeftButton);
    EXPECT_FALSE(logger->autoNaming());
    QTest::mouseClick(logger->cmdAutoFileName, Qt::LeftButton);
    EXPECT_TRUE(logger->autoNaming());
}

// With the midnight rule and the date in the name, the first tick of the new
// day logs into a new file that starts with the header; the old one is
// complete. Without the date the same file goes on, without a header.
TEST_F(FrmLoggerTest, NewDatedFileAfterMidnight)
{
    initialized({"CloseAndReopenLogFileAtMidnight=True", "LogFileDefaultName=DF1", "AppendDateToLogFileName=True",
                 "LogFileHeaderLine00=Date,Time,Bearing,Magnitude,SMeter,Frequency,"});
    const QByteArray header = "Date,Time,Bearing,Magnitude,SMeter,Frequency,\r\n";
    show();
    clock.setTime(QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59)));
    logger->StartLogging();
    logger->NewDataPool_Timer();
    clock.setTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0, 1)));
    logger->NewDataPool_Timer();
    EXPECT_TRUE(logger->m_Logging);
    EXPECT_EQ(logger->openFileName(), "DF1_02-01-2024.csv");
    EXPECT_EQ(status(), "00:00:01-New sample has been logged");
    EXPECT_EQ(log(QStringLiteral("DF1_01-01-2024.csv")), header + "45292,0.9999884259,045,500,07,145.5000,\r\n");
    EXPECT_EQ(log(QStringLiteral("DF1_02-01-2024.csv")), header + "45293,0.0000115741,045,500,07,145.5000,\r\n");
    logger->NewDataPool_Timer(); // the same day: the same file
    EXPECT_EQ(logFiles().size(), 2);

    initialized({"CloseAndReopenLogFileAtMidnight=1", "LogFileDefaultName=Plain", "LogFileHeaderLine00=H"});
    logger->StartLogging();
    clock.setTime(QDateTime(QDate(2024, 1, 3), QTime(0, 0, 0)));
    logger->NewDataPool_Timer();
    EXPECT_EQ(log(QStringLiteral("Plain.csv")), "H\r\n45294,0.0000000000,045,500,07,145.5000,\r\n");
}

// The log folder is not made: without it the start fails, visibly, and the
// logger stays ready.
TEST_F(FrmLoggerTest, MissingFolderIsReported)
{
    initialized({"LogFileSubFolder=Missing\\"});
    EXPECT_EQ(logger->logFolder(), dir.path() + "/Missing");
    logger->StartLogging();
    EXPECT_FALSE(logger->m_Logging);
    EXPECT_EQ(status(), "18:00:00-Error trying to initiate logging!");
    EXPECT_FALSE(logger->NewDataPool->isActive());
    EXPECT_TRUE(logger->cmdStart->isEnabled());
    EXPECT_FALSE(QDir(path(QStringLiteral("Missing"))).exists());

    // Made by the operator, it works.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Missing")));
    logger->StartLogging();
    EXPECT_TRUE(logger->m_Logging);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Missing/None.csv"))));
}

// A log file that a run as root begins is the operator's whose log folder
// it is in, so that the operator's own runs can append to it. (Only root
// can give a file away.)
TEST_F(FrmLoggerTest, ALogFileRootBeginsBelongsToTheLogFoldersOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr uid_t operatorUid = 4321;
    ASSERT_EQ(::chown(QFile::encodeName(path(QStringLiteral("Log"))).constData(), operatorUid, operatorUid), 0);
    initialized({"LogFileDefaultName=Plain", "LogFileHeaderLine00=H"});
    logger->StartLogging();
    ASSERT_TRUE(logger->m_Logging);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("Log/Plain.csv"))).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, operatorUid);
    EXPECT_EQ(st.st_gid, gid_t(operatorUid));
    EXPECT_EQ(log(QStringLiteral("Plain.csv")), "H\r\n");
}

// The log folder stays below the program folder: a sub-folder that climbs
// out of it, or names a drive or another machine, ends the set-up with its
// error, and the logger does not start, neither at start-up nor from its
// button; nothing is made outside.
TEST_F(FrmLoggerTest, ASubFolderOutsideTheProgramFolderIsRefused)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString climb = QDir(dir.path()).relativeFilePath(outside.path()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    ASSERT_TRUE(climb.startsWith(QLatin1String("..\\")));
    for (const QString &folder : {climb, QStringLiteral("\\Log\\..\\") + climb, QStringLiteral("Log\\..\\x"),
                                  QStringLiteral(".."), QStringLiteral("C:\\Log"), QStringLiteral("\\\\server\\share")}) {
        SCOPED_TRACE(folder.toStdString());
        initialized({"LogFileSubFolder=" + folder, "LogFileHeaderLine00=Owner's header", "AutoRunLoggerAtStartup=1"});
        EXPECT_EQ(status(), "18:00:00-Error trying to Initialize Logger Module from Logger.ini!");
        EXPECT_FALSE(logger->m_Logging);
        logger->StartLogging();
        EXPECT_FALSE(logger->m_Logging);
        EXPECT_EQ(status(), "18:00:00-Error trying to initiate logging!");
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
    // Below the program folder it logs.
    initialized({"LogFileSubFolder=.\\Log\\", "AutoRunLoggerAtStartup=1"});
    EXPECT_TRUE(logger->m_Logging);
    EXPECT_EQ(logFiles(), QStringList{"None.csv"});
}

// A pipe at the log file's name (no one reading it) is no log file: the
// start is refused at once instead of waiting for a reader for ever.
TEST_F(FrmLoggerTest, APipeAtTheLogFilesNameIsRefusedWithoutWaiting)
{
    const QString fifo = path(QStringLiteral("Log/None.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    initialized({"LogFileHeaderLine00=H"});
    {
        const FifoOpenWatch watch(fifo);
        logger->StartLogging();
        EXPECT_FALSE(watch.blocked()) << "the start waited for a reader of the pipe";
    }
    EXPECT_FALSE(logger->m_Logging);
    EXPECT_EQ(status(), "18:00:00-Error trying to initiate logging!");
}

// A run as root in a program folder an ordinary user owns: a log file that
// the owner planted as a link (to a name not there yet in a folder of
// root's, or to a file of root's) or as a hard link of root's file is no
// log file of the owner's. The start is refused, and root's folders come
// out as they went in.
TEST_F(FrmLoggerTest, ALogFilePlantedByTheFoldersOwnerIsRefusedToRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a run as root";
    forEachPlantingAgainstRoot(dir.path(), QFile::encodeName(path(QStringLiteral("Log/None.csv"))), QStringLiteral("new.csv"), [&] {
        initialized({"LogFileHeaderLine00=Owner's header"});
        logger->StartLogging();
        EXPECT_FALSE(logger->m_Logging);
        EXPECT_EQ(status(), "18:00:00-Error trying to initiate logging!");
    });
}

// A line that cannot be written is reported, and logging goes on.
TEST_F(FrmLoggerTest, WriteFailureKeepsLogging)
{
    initialized();
    logger->cmdManualFileName_Click();
    logger->frmLogFileName->setText(QStringLiteral("full"));
    logger->StartLogging();
    ASSERT_TRUE(logger->m_Logging);
    show();
    // A disk with no room left.
    const FileSizeLimit limit(0);
    ASSERT_TRUE(limit.isSet());
    for (int tick = 0; tick < 2; ++tick) {
        logger->frmDispStatus->clear();
        logger->NewDataPool_Timer();
        EXPECT_EQ(status(), "18:00:00-Error atempting to log information on file!");
        EXPECT_TRUE(logger->m_Logging);
        EXPECT_TRUE(logger->NewDataPool->isActive());
    }
}

// A line is written whole or not at all: after a write that failed
// part-way the file ends at its last whole line, and the next good tick
// writes its line after it, whole.
TEST_F(FrmLoggerTest, AWriteFailingPartWayLeavesNoHalfLine)
{
    initialized({"LogFileDefaultName=Plain", "LogFileHeaderLine00=H"});
    show();
    logger->StartLogging();
    ASSERT_TRUE(logger->m_Logging);
    logger->NewDataPool_Timer();
    const QByteArray whole = "H\r\n" + ExampleLine;
    ASSERT_EQ(log(QStringLiteral("Plain.csv")), whole);

    for (int room : {20, 0}) {
        SCOPED_TRACE(room);
        {
            FileSizeLimit limit(rlim_t(whole.size() + room));
            ASSERT_TRUE(limit.isSet());
            logger->NewDataPool_Timer();
        }
        EXPECT_EQ(status(), "18:00:00-Error atempting to log information on file!");
        EXPECT_TRUE(logger->m_Logging);
        EXPECT_TRUE(logger->NewDataPool->isActive());
        EXPECT_EQ(log(QStringLiteral("Plain.csv")), whole);
    }
    logger->NewDataPool_Timer();
    EXPECT_EQ(status(), "18:00:00-New sample has been logged");
    EXPECT_EQ(log(QStringLiteral("Plain.csv")), whole + ExampleLine);
}

// A value that cannot be used ends the set-up with its error; what was read
// before it stays, the button still opens the window, and an interval of 0
// or less never makes a timer without pause.
TEST_F(FrmLoggerTest, SetUpErrors)
{
    const struct {
        QStringList settings;
        bool fails;
        int interval;
    } cases[] = {
        {{"LogPoolInterval=250"}, false, 250},
        {{"LogPoolInterval=0"}, true, 1000},
        {{"LogPoolInterval=-5"}, true, 1000},
        {{"LogPoolInterval=abc"}, true, 1000},
        {{"SMeterThreshold=40000"}, true, 1000},
        {{"BearingMagThreshold=x", "AppendDateToLogFileName=maybe"}, true, 1000},
    };
    for (const auto &c : cases) {
        main->cmdLogger->setVisible(false);
        initialized(c.settings);
        EXPECT_EQ(status(), c.fails ? "18:00:00-Error trying to Initialize Logger Module from Logger.ini!"
                                    : "18:00:00-System Ready")
            << c.settings.join(' ').toStdString();
        EXPECT_EQ(logger->NewDataPool->interval(), c.interval);
        EXPECT_TRUE(main->cmdLogger->isVisibleTo(main.get()));
    }

    // The keys before the bad one are in force, those after it are not.
    initialized({"LogFileSubFolder=\\Other", "CloseAndReopenLogFileAtMidnight=sometimes", "LoggerWindowCaption=DF Log"});
    EXPECT_TRUE(logger->logFolder().endsWith("/Other"));
    EXPECT_EQ(logger->windowTitle(), "Logger");
}

// Switched off, or with no settings file at all, the logger stays off and
// its button hidden.
TEST_F(FrmLoggerTest, OffWithoutItsSwitch)
{
    writeFile(QStringLiteral("Logger.ini"), "LoggerFeaturesEnabled=0\r\nLoggerVisibleAtStartup=1\r\nAutoRunLoggerAtStartup=1\r\n");
    logger->InitializeLogger();
    EXPECT_FALSE(main->cmdLogger->isVisibleTo(main.get()));
    EXPECT_FALSE(logger->isVisible());
    EXPECT_FALSE(logger->m_Logging);
    EXPECT_EQ(status(), "");

    QFile::remove(path(QStringLiteral("Logger.ini")));
    main->cmdLogger->setVisible(true);
    logger->InitializeLogger();
    EXPECT_FALSE(main->cmdLogger->isVisibleTo(main.get()));
    EXPECT_EQ(status(), "18:00:00-Error trying to Initialize Logger Module from Logger.ini!");
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// Start-up options: the window below the main window, its caption, and
// logging from the start.
TEST_F(FrmLoggerTest, ShownAndRunningFromStartUp)
{
    main->move(40, 30);
    initialized({"LoggerWindowCaption=DF Log", "LoggerVisibleAtStartup=1", "AutoRunLoggerAtStartup=1"});
    EXPECT_TRUE(logger->isVisible());
    EXPECT_EQ(logger->windowTitle(), "DF Log");
    EXPECT_EQ(logger->pos(), QPoint(main->x(), main->y() + 310)); // 4656 twips
    EXPECT_TRUE(logger->m_Logging);
    EXPECT_EQ(status(), "18:00:00-Log Started on file None.csv");
}

// A clock that moves on a second each time it is read.
class TickingClock : public platform::FakeClock {
public:
    using FakeClock::FakeClock;
    QDateTime now() override
    {
        const QDateTime t = FakeClock::now();
        advanceMs(1000);
        return t;
    }
};

// The status names the file opened, also when the name carries the time and
// the second changes while starting.
TEST_F(FrmLoggerTest, StatusNamesTheFileOpened)
{
    initialized({"AppendTimeToLogFileName=1"});
    TickingClock ticking(QDateTime(QDate(2024, 1, 1), QTime(18, 0, 0)));
    platform::setClock(&ticking);
    logger->StartLogging();
    platform::setClock(&clock);
    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(status().endsWith("-Log Started on file " + files.first())) << status().toStdString();
    EXPECT_EQ(logger->openFileName(), files.first());
}

// The close box hides the window and logging goes on; the program's end
// stops logging and closes the file.
TEST_F(FrmLoggerTest, CloseHidesAndShutdownCloses)
{
    initialized({"LoggerVisibleAtStartup=1", "AutoRunLoggerAtStartup=1"});
    logger->close();
    EXPECT_FALSE(logger->isVisible());
    EXPECT_TRUE(logger->m_Logging);

    logger->Unload();
    EXPECT_FALSE(logger->m_Logging);
    EXPECT_FALSE(logger->NewDataPool->isActive());
}


class LoggerInMainWindowTest : public MainWindowFixture {
protected:
    // The shipped settings with the logger switched on and started with the
    // program.
    void loggingFromStartUp()
    {
        QByteArray ini = readFile(QStringLiteral("Logger.ini"));
        ini.replace("LoggerFeaturesEnabled=0", "LoggerFeaturesEnabled=1").replace("AutoRunLoggerAtStartup=0", "AutoRunLoggerAtStartup=1");
        writeFile(QStringLiteral("Logger.ini"), ini);
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Log")));
    }
    // Bearing, magnitude and S-meter of each sample logged so far.
    QList<QList<QByteArray>> samples() const
    {
        QList<QList<QByteArray>> out;
        const QList<QByteArray> lines = readFile(QStringLiteral("Log/None.csv")).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines[i].isEmpty())
                out << lines[i].split(',').mid(2, 3);
        return out;
    }
};

// Switched on and started with the program: the logger button shows and
// hides its window, a sample carries what the processor's bearing line put
// on the display, the status check warns at every failure while logging, and
// the program's end closes the file.
TEST_F(LoggerInMainWindowTest, LogsTheDisplayFromStartUpToShutdown)
{
    loggingFromStartUp();
    frmZelvane &w = start();
    frmLogger *logger = w.logger();
    ASSERT_NE(logger, nullptr);
    EXPECT_TRUE(logger->m_Logging);
    EXPECT_TRUE(w.cmdLogger->isVisible());
    EXPECT_FALSE(logger->isVisible());
    QTest::mouseClick(w.cmdLogger, Qt::LeftButton);
    EXPECT_TRUE(logger->isVisible());
    QTest::mouseClick(w.cmdLogger, Qt::LeftButton);
    EXPECT_FALSE(logger->isVisible());

    sim.setBearing(123.0, 600.0);
    sim.setLevel(QLatin1Char('S'), 70);
    pumpUntil([&] {
        sim.emitBearingLines(1);
        return std::abs(w.anggBrgDisplay->value() - 123) < 1;
    });
    logger->NewDataPool_Timer();
    const QList<QByteArray> lines = readFile(QStringLiteral("Log/None.csv")).split('\n');
    ASSERT_EQ(lines.size(), 3) << readFile(QStringLiteral("Log/None.csv")).toStdString();
    EXPECT_EQ(lines[0], "Date,Time,Bearing,Magnitude,SMeter,Frequency,\r");
    const QList<QByteArray> fields = lines[1].split(',');
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[2], "123");
    EXPECT_EQ(fields[3], "758"); // the simulated vector of 600 as the gauge shows it
    EXPECT_EQ(fields[4], "71");
    EXPECT_EQ(fields[5], " "); // no receiver control in the shipped settings

    w.Form_Unload();
    EXPECT_FALSE(logger->m_Logging);
    EXPECT_FALSE(logger->NewDataPool->isActive());
}

// Freezing stops the display, not the record: while the display is frozen a
// sample carries the bearing, magnitude and S-meter the processor's lines
// give now, just as the live display would show them, and no magnitude once
// the signal has gone.
TEST_F(LoggerInMainWindowTest, LogsTheLiveBearingWhileTheDisplayIsFrozen)
{
    loggingFromStartUp();
    frmZelvane &w = start();
    frmLogger &logger = *w.logger();
    ASSERT_TRUE(logger.m_Logging);
    const auto gaugeAt = [&](double bearing) { return std::abs(w.anggBrgDisplay->value() - bearing) < 1; };
    sim.setBearing(123.0, 600.0);
    sim.setLevel(QLatin1Char('S'), 70);
    ASSERT_TRUE(pumpUntil([&] {
        sim.emitBearingLines(1);
        return gaugeAt(123);
    }));
    logger.NewDataPool_Timer();

    w.cmdFreeze_Click();
    sim.setBearing(250.0, 300.0);
    sim.setLevel(QLatin1Char('S'), 40);
    const int before = w.m_clsBrgDisplay->MsgCount();
    sim.emitBearingLines(40);
    ASSERT_TRUE(pumpUntil([&] { return w.m_clsBrgDisplay->MsgCount() >= before + 40; }));
    ASSERT_TRUE(gaugeAt(123)) << "the display is frozen";
    logger.NewDataPool_Timer();

    // The processor falls silent: the data-rate watch finds no signal.
    clock.advanceMs(1000);
    w.m_clsBrgDisplay->CheckDataRate();
    clock.advanceMs(1000);
    w.m_clsBrgDisplay->CheckDataRate();
    ASSERT_EQ(w.anggBrgDisplay->caption(), QStringLiteral("No Signal"));
    logger.NewDataPool_Timer();

    // The same lines on the display resumed give the live values.
    w.cmdFreeze_Click();
    ASSERT_TRUE(pumpUntil([&] {
        sim.emitBearingLines(1);
        return gaugeAt(250);
    }));
    logger.NewDataPool_Timer();

    const QList<QList<QByteArray>> s = samples();
    ASSERT_EQ(s.size(), 4) << readFile(QStringLiteral("Log/None.csv")).toStdString();
    EXPECT_EQ(s[0], (QList<QByteArray>{"123", "758", "71"}));
    EXPECT_EQ(s[1], s[3]) << "frozen: " << s[1].join(',').toStdString();
    EXPECT_EQ(s[3][0], QByteArray("250"));
    EXPECT_EQ(s[3][2], QByteArray("40"));
    EXPECT_EQ(s[2][1], QByteArray("000")) << "no signal: " << s[2].join(',').toStdString();
}

} // namespace
