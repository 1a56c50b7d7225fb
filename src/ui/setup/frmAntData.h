#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;

// The editor of the DF antenna model and band file, "DFAntenna.txt" in the
// program folder: one model per line, brought into one normal form and
// sorted. It keeps a backup copy of the file it opened (DFAntenna_old.txt,
// which also brings back a lost main file) and saves through the Save As
// dialog. The main window shows it modally and reloads its antenna list when
// Modified says the program's own file was saved.
class frmAntData : public QDialog {
    Q_OBJECT
public:
    explicit frmAntData(QWidget *parent = nullptr);

    static inline const QString DataFile = QStringLiteral("DFAntenna.txt");
    static inline const QString BackupFile = QStringLiteral("DFAntenna_old.txt");
    static inline const QString Untitled = QStringLiteral("(untitled)");

    // The load: opens the program folder's file (or brings it back from the
    // backup), refreshes the backup, shows the lines and clears Modified.
    void Form_Load();

    // True once this showing saved the program folder's "DFAntenna.txt";
    // readable after the dialog has closed, reset by the next load.
    bool Modified() const { return m_modified; }

    // The normal form of one line: remark lines ("REM" in any letter case
    // first) kept as typed, blank lines "", otherwise the upper-case model
    // name and up to eight bands ", lo-hi" with an offset "/###" where one in
    // -3599..3599 is given. Throws vb::VbError 6 when a band limit is no
    // 16-bit whole number.
    static QString NormalizeLine(const QString &line);
    // Ascending by character code; a position whose line holds "REM" keeps
    // its line.
    static void SortLines(QStringList &lines);

    // The line list, numbered from 0 here: what Save writes.
    const QStringList &Lines() const { return m_lines; }
    QString FolderName() const { return m_folder; }
    QString FileName() const { return m_fileName; }
    // Text of a status bar panel, 1 to 4.
    QString PanelText(int panel) const;

    QMenuBar *menuBar;
    QMenu *mnuFile;
    QAction *mnuFileNew;
    QAction *mnuFileOpen;
    QAction *mnuFileSave;
    QAction *mnuFileSep;
    QAction *mnuFileExit;
    QAction *mnuHelp;
    QPlainTextEdit *txtAntData;
    QStatusBar *sbrStatus;

    // Menu handlers, public for tests.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileExit_Click();
    void mnuHelp_Click();

    // The text box into the line list, normalised, sorted and shown again.
    // True when the text differs from the snapshot of the last load or save.
    // A line that cannot be normalised is named in a box, nothing changes
    // and Cancel is set.
    bool ParseText(bool &Cancel);
    // The line list into a file chosen in the Save As dialog. Cancel is set
    // when the operator cancels or the file cannot be written (which is
    // reported, and the editor keeps its text and its file name).
    void SaveFile(bool &Cancel);

protected:
    void closeEvent(class QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool LoadFile();
    void ShowLines();
    void UpdateStatusBar();
    void QuerySave(const QString &prompt, const QString &title, bool &Cancel);
    void Form_Unload();
    // Copies a program-folder file over another one in one step.
    static bool copyInProgramFolder(const QString &from, const QString &to);

    QList<QLabel *> m_panels; // panels 1..4 at 0..3
    QStringList m_lines;
    QString m_snapshot;
    QString m_folder;
    QString m_fileName;
    bool m_modified = false;
    bool m_unloading = false;
};
