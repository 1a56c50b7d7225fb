#pragma once
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class frmZelvane;

// The bearing logger: once per tick of its own timer it samples the main
// window's instruments (bearing gauge, magnitude, signal meter, receiver
// frequency; the first three as the bearing path gives them, also while the
// display is frozen) and appends them as one comma-separated line to a log
// file in the log folder below the program folder. Configured from "Logger.ini";
// it never shows a message box: its errors go to its own status box.
class frmLogger : public QWidget {
    Q_OBJECT
public:
    // The window samples `main`, which must outlive it.
    explicit frmLogger(frmZelvane &main, QWidget *parent = nullptr);
    ~frmLogger() override;

    static inline const QString SettingsFile = QStringLiteral("Logger.ini");

    // True while a log file is open and sampling runs.
    bool m_Logging = false;

    // Reads "Logger.ini" and sets the window up; hides the main window's
    // logger button when the logger is not enabled.
    void InitializeLogger();
    // The file name for the naming mode in force, at the clock's time.
    QString MakeLogFileName();
    void StartLogging();
    void StopLogging();
    // At the program's end: logging stops, the file is closed and the window
    // goes. (Its close box only hides it; logging goes on meanwhile.)
    void Unload();

    // Operator events.
    void cmdAutoFileName_Click();
    void cmdManualFileName_Click();
    void cmdStart_Click() { StartLogging(); }
    void cmdStop_Click() { StopLogging(); }
    void frmDispStatus_Click();
    // One sample.
    void NewDataPool_Timer();

    // One line of the log: day number, time of day as a fraction of a day,
    // bearing, magnitude x 999, signal meter and frequency ("###0.0000" when
    // receiver control is on and the frequency label is not 0, else one
    // blank), each followed by ",", then CR LF. `now` counts in whole
    // seconds.
    static QByteArray LogLine(const QDateTime &now, double bearing, double magnitude, int sMeter, bool radioOn,
                              const QString &frequencyLabel);
    // A manual name with ".csv" added where it has no extension.
    static QString ManualFileName(const QString &typed);
    // The log folder key's text as a path below the program folder:
    // separators as "/", one leading, no trailing one.
    static QString NormaliseSubFolder(const QString &subFolder);
    // Whether the log folder key's text names a folder below the program
    // folder: no ".." in it, no drive and no other machine's share.
    static bool StaysBelowProgramFolder(const QString &subFolder);

    bool autoNaming() const { return m_autoNaming; }
    // The log folder's path.
    QString logFolder() const;
    // Name of the file open now (empty while not logging).
    QString openFileName() const { return m_openName; }

    QGroupBox *fraLogFile;
    QLineEdit *frmLogFileName;
    QPushButton *cmdManualFileName;
    QPushButton *cmdAutoFileName;
    QGroupBox *fraStatus;
    QLineEdit *frmDispStatus;
    QGroupBox *fraOperation;
    QPushButton *cmdStart;
    QPushButton *cmdStop;
    QTimer *NewDataPool;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Replaces the status text with the time and the message.
    void ShowStatus(const QString &message);
    void readSettings();
    void setNamingMode(bool automatic);
    // Writes whole lines to the open log file, or nothing of them.
    bool writeToLog(const QByteArray &bytes);

    frmZelvane &m_main;
    bool m_autoNaming = true;

    // Settings, with the values they keep when "Logger.ini" lacks the key.
    QString m_subFolder = QStringLiteral("/Log");
    bool m_subFolderRefused = false; // the settings named one outside
    bool m_closeAtMidnight = false;
    QString m_defaultName = QStringLiteral("None");
    bool m_appendDate = false;
    QString m_dateFormat = QStringLiteral("_DD-MM-YYYY");
    bool m_appendTime = false;
    QString m_timeFormat = QStringLiteral("_HH.MM.SS");
    QStringList m_headerLines;
    int m_sMeterThreshold = 0;
    int m_magThreshold = 0;

    QFile m_file;
    // The line end the open file still needs before the next row: it ends
    // inside a line (one an earlier run was cut off in, or that a failed
    // write began and that could not be cut off again), or between CR and
    // LF. Empty when it ends with a whole line.
    QByteArray m_lineEndDue;
    QString m_openName;
    QDate m_fileDay;
};
