/*
 * Edits the antenna model and band list: one line per model, the model name followed by
 * comma-separated bands "lo-hi", each with an optional "/offset". Form_Load reads the program
 * folder's data file, falling back to its backup, and shows the lines normalised and sorted, with
 * folder, file name and line count in the status bar. ParseText normalises the typed text into
 * m_lines and shows it again, and UpdateStatusBar takes the snapshot that QuerySave compares with
 * to decide whether edits are unsaved. New, Open, Exit and the close box go through QuerySave;
 * Save writes CR LF lines and sets the modified flag only for the program folder's data file.
 */
#include "ui/setup/frmAntData.h"

#include "platform/AtomicFile.h"
#include "platform/FileDialog.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/PlainFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextLines.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "ui/main/ControlFactory.h"
#include "ui/setup/DialogKeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// A lone CR breaks the message-box texts into lines; the saved file uses CrLf.
const QString Cr = QStringLiteral("\r");
const QString CrLf = QStringLiteral("\r\n");
const QString Filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
constexpr int MaxFields = 9; // the model name and eight bands
// An offset larger than this in magnitude is left out of the normalised line rather than refused.
constexpr double MaxOffset = 3599;
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

QString programFolderWithSeparator() { return platform::programFolder() + QLatin1Char('/'); }

// The same folder, however it is written (a link, a trailing separator).
bool sameFolder(const QString &a, const QString &b)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing folder never counts
    // as the same, not even as itself.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// The reader of the antenna list skips every line holding these letters, so
// a model line holding them is never offered.
bool droppedByReader(const QString &line)
{
    // The REM test is case-sensitive; a line starting with REM in any case is not counted, since
    // NormalizeLine keeps such a line as written rather than as a model line.
    return line.contains(QStringLiteral("REM")) && vb::UCase(vb::Left(line, 3)) != QStringLiteral("REM");
}

} // namespace

frmAntData::frmAntData(QWidget *parent) : QDialog(parent)
{
    using namespace ControlFactory;
    setObjectName(QStringLiteral("frmAntData"));
    setWindowTitle(QStringLiteral(" DF Antenna Model and Frequency Band Data"));
    setModal(true);

    menuBar = named(new QMenuBar(this), QStringLiteral("menuBar"));
    mnuFile = menu(menuBar, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuFileNew = action(mnuFile, QStringLiteral("mnuFileNew"), QStringLiteral("&New"));
    mnuFileOpen = action(mnuFile, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open..."));
    mnuFileSave = action(mnuFile, QStringLiteral("mnuFileSave"), QStringLiteral("&Save..."));
    mnuFileSep = separator(mnuFile, QStringLiteral("mnuFileSep"));
    mnuFileExit = action(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"));
    // A menu title without entries is a command of its own.
    mnuHelp = named(menuBar->addAction(QStringLiteral("&Help")), QStringLiteral("mnuHelp"));

    txtAntData = named(new QPlainTextEdit(this), QStringLiteral("txtAntData"));
    txtAntData->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    txtAntData->setFont(mono);
    // The filter upper-cases typed characters; see eventFilter.
    txtAntData->installEventFilter(this);
    txtAntData->setMinimumSize(520, 300);

    sbrStatus = named(new QStatusBar(this), QStringLiteral("sbrStatus"));
    sbrStatus->setSizeGripEnabled(false);
    // Panels 1, 2 and 4 show these texts only until Form_Load's ShowLines and UpdateStatusBar
    // replace them; the spring panel is emptied at once below.
    const QStringList designTexts = {QStringLiteral("Folder"), QStringLiteral("FileName"), QStringLiteral("Spring"), QStringLiteral("Lines")};
    for (int i = 0; i < 4; ++i) {
        auto *panel = named(new QLabel(designTexts[i], sbrStatus), QStringLiteral("Panel") + QString::number(i + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setTextFormat(Qt::PlainText);
        // The third panel is the spring that takes up the room left over.
        sbrStatus->addWidget(panel, i == 2 ? 1 : 0);
        m_panels << panel;
    }
    m_panels[2]->setText(QString());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(txtAntData, 1);
    layout->addWidget(sbrStatus);

    // The editor has no Cancel button: Esc closes it as the close box does,
    // asking first about edits not saved.
    DialogKeys::plainDialog(this, nullptr);

    connect(mnuFileNew, &QAction::triggered, this, [this] { mnuFileNew_Click(); });
    connect(mnuFileOpen, &QAction::triggered, this, [this] { mnuFileOpen_Click(); });
    connect(mnuFileSave, &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });
}

// Panels are numbered from 1; a number outside 1 to 4 gives an empty string.
QString frmAntData::PanelText(int panel) const { return m_panels.value(panel - 1) ? m_panels[panel - 1]->text() : QString(); }

// ---------------------------------------------------------------- normal form

QString frmAntData::NormalizeLine(const QString &line)
{
    // A remark line comes back trimmed but otherwise as written, and a blank line comes back empty
    // so the callers drop it.
    const QString t = vb::Trim(line);
    if (vb::UCase(vb::Left(t, 3)) == QStringLiteral("REM"))
        return t;
    if (t.isEmpty())
        return {};
    // Trace: "ant1,100-200,300" gives "ANT1, 100-200, 300-300": the name is upper-cased, a single
    // value becomes a range of itself, and blank fields are dropped. Splitting stops at MaxFields
    // pieces.
    const QStringList fields = vb::Split(t, QStringLiteral(","), MaxFields);
    QString out = vb::UCase(vb::Trim(fields[0]));
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString &f = fields[i];
        if (vb::Trim(f).isEmpty())
            continue;
        int lo = 0;
        int hi = 0;
        if (const qsizetype dash = f.indexOf(QLatin1Char('-')); dash >= 0) {
            // vb::CInt throws vb::VbError for a value outside its range; ParseText then refuses
            // the whole text, and LoadFile keeps the line as written.
            lo = vb::CInt(vb::Val(f.left(dash)));
            hi = vb::CInt(vb::Val(f.mid(dash + 1)));
        } else {
            lo = hi = vb::CInt(vb::Val(f));
        }
        QString suffix;
        if (const qsizetype slash = f.indexOf(QLatin1Char('/')); slash >= 0) {
            const double offset = vb::Val(f.mid(slash + 1));
            // Only the offset is dropped when out of range; the band itself is still written.
            if (std::fabs(offset) <= MaxOffset)
                suffix = QLatin1Char('/') + Utilities::FormatDot(offset, QStringLiteral("#000"));
        }
        out += QStringLiteral(", ") + QString::number(lo) + QLatin1Char('-') + QString::number(hi) + suffix;
    }
    return out;
}

void frmAntData::SortLines(QStringList &lines)
{
    // A selection sort in QString order: each position from the first, unless its line contains
    // REM, takes the smallest line at or after it. A REM line is left where it is when its own
    // turn comes, but a later search can still pick it as the smallest and move it.
    const qsizetype n = lines.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (lines[i].contains(QStringLiteral("REM")))
            continue;
        qsizetype smallest = i;
        for (qsizetype j = i + 1; j < n; ++j)
            if (lines[j] < lines[smallest])
                smallest = j;
        if (smallest != i)
            std::swap(lines[i], lines[smallest]);
    }
}

// ---------------------------------------------------------------- text box and list

bool frmAntData::ParseText(bool &Cancel)
{
    // Cancel is only ever set here, never cleared; on a bad line m_lines and the text box stay as
    // they were, so the operator can mend the line.
    QStringList lines;
    // The text box ends its lines with LF; a pasted text may bring CR LF or
    // CR, and every one of them ends a line.
    for (const QString &piece : platform::splitLines(vb::Trim(txtAntData->toPlainText()))) {
        QString normal;
        try {
            normal = NormalizeLine(piece);
        } catch (const vb::VbError &) {
            platform::MsgBox(QStringLiteral("A band limit of this line is not a whole number from -32768 to 32767:") + CrLf + CrLf
                                 + vb::Trim(piece),
                             platform::vbExclamation);
            Cancel = true;
            return false;
        }
        if (!normal.isEmpty())
            lines << normal;
    }
    // The list is replaced only after every line has normalised.
    m_lines = std::move(lines);
    SortLines(m_lines);
    ShowLines();
    // Compares the text just shown, normalised and sorted, with the last snapshot.
    return txtAntData->toPlainText() != m_snapshot;
}

void frmAntData::ShowLines()
{
    QString text;
    for (const QString &line : std::as_const(m_lines))
        text += line + QLatin1Char('\n');
    txtAntData->setPlainText(text);
    // The line count panel follows every redisplay, and remark lines are counted too.
    m_panels[3]->setText(QStringLiteral(" ") + QString::number(m_lines.size()) + QStringLiteral(" Lines  "));
}

void frmAntData::UpdateStatusBar()
{
    // Whatever is shown now counts as saved; QuerySave compares after normalising, so an edit that
    // normalises back to the same text raises no question.
    m_snapshot = txtAntData->toPlainText();
    m_panels[0]->setText(QStringLiteral(" ") + m_folder + QStringLiteral("  "));
    m_panels[1]->setText(QStringLiteral(" ") + m_fileName + QStringLiteral("  "));
}

// ---------------------------------------------------------------- files

bool frmAntData::LoadFile()
{
    // Cleared first, so a file that cannot be read leaves an empty list.
    m_lines.clear();
    const platform::PlainFileRead file = platform::readPlainFile(m_folder + m_fileName, MaxFileBytes);
    if (!file.ok())
        return false;
    // Lines may end in CR, LF or CR LF; a line that cannot be normalised is kept trimmed, and
    // blank lines are dropped.
    for (const QString &line : platform::splitLines(vb::fromBytes(file.bytes))) {
        QString normal;
        try {
            normal = NormalizeLine(line);
        } catch (const vb::VbError &) {
            // Shown as it stands, so the operator sees it and mends it; the
            // save then insists on a number that fits.
            normal = vb::Trim(line);
        }
        if (!normal.isEmpty())
            m_lines << normal;
    }
    SortLines(m_lines);
    return true;
}

void frmAntData::SaveFile(bool &Cancel)
{
    Cancel = false;
    // The lines the antenna list's reader would skip, listed for the operator before anything is
    // written.
    QStringList unread;
    for (const QString &line : std::as_const(m_lines))
        if (droppedByReader(line))
            unread << line;
    if (!unread.isEmpty()
        && platform::MsgBox(QStringLiteral("The antenna list skips every line that contains the letters REM, so these "
                                           "models will not be offered:")
                                + CrLf + CrLf + unread.join(CrLf) + CrLf + CrLf + QStringLiteral("Save anyway?"),
                            platform::vbOKCancel | platform::vbExclamation, QStringLiteral("Please Note"))
               == platform::vbCancel) {
        Cancel = true;
        return;
    }

    const QString note = QStringLiteral("Remember, in order to be used by this program, ") + Cr + QStringLiteral("the DF antenna model/band data file must be ")
        + Cr + QStringLiteral("named ") + DataFile + QStringLiteral(" and be must be located ") + Cr + QStringLiteral("in the same folder as Zelvane.exe.")
        + Cr + Cr + QStringLiteral("However, you may use any name and location ") + Cr + QStringLiteral("you wish at this time. ");
    if (platform::MsgBox(note, platform::vbOKCancel | platform::vbInformation, QStringLiteral("Please Note")) == platform::vbCancel) {
        Cancel = true;
        return;
    }

    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save As");
    request.flags = platform::cdlOFNOverwritePrompt | platform::cdlOFNHideReadOnly | platform::cdlOFNNoChangeDir | platform::cdlOFNPathMustExist;
    request.filter = Filter;
    request.defaultExt = QStringLiteral(".txt");
    request.initialFolder = m_folder;
    // An untitled text is offered under the data file's name.
    request.initialFileName = m_fileName == Untitled ? DataFile : m_fileName;
    const std::optional<QString> chosen = platform::ShowFileDialog(request);
    if (!chosen || chosen->isEmpty()) {
        Cancel = true;
        return;
    }
    // Trace: "/data/ant.txt" gives name "ant.txt" and folder "/data/", the folder keeping its
    // trailing separator as m_folder does everywhere here.
    const QString name = QFileInfo(*chosen).fileName();
    const QString folder = chosen->left(chosen->size() - name.size());

    QByteArray bytes;
    // Each line is written with CR LF, whatever line ends the file had when it was read.
    for (const QString &line : std::as_const(m_lines))
        bytes += vb::toBytes(line + CrLf);
    // An empty name or a failed write cancels and leaves the file name, folder and snapshot as
    // they were, so the edits still count as unsaved.
    if (name.isEmpty() || !platform::replaceFileAtomically(*chosen, bytes)) {
        platform::MsgBox(QStringLiteral("The file could not be saved:") + CrLf + *chosen, platform::vbExclamation);
        Cancel = true;
        return;
    }
    m_fileName = name;
    m_folder = folder;
    // Only a save over the program folder's data file sets m_modified; only Form_Load clears it,
    // so once set it stays set until the next load.
    if (sameFolder(m_folder, programFolderWithSeparator()) && m_fileName == DataFile)
        m_modified = true;
    UpdateStatusBar();
}

void frmAntData::QuerySave(const QString &prompt, const QString &title, bool &Cancel)
{
    Cancel = false;
    // The text counts as changed when it is no longer the one last loaded or
    // saved: normalised when it can be, as typed when a line cannot be. Such
    // a line is named, but must not keep the operator from throwing the
    // edits away.
    bool unreadable = false;
    ParseText(unreadable);
    if (txtAntData->toPlainText() == m_snapshot)
        return;
    // Yes saves, or shows the bad line again; No goes on without saving and leaves Cancel false;
    // Cancel stops the caller.
    switch (platform::MsgBox(prompt, platform::vbYesNoCancel, title)) {
    case platform::vbCancel: Cancel = true; break;
    case platform::vbYes:
        // Such a text cannot be saved: Save's own refusal names the line
        // again, and the editor stays as it is for mending.
        if (unreadable)
            ParseText(Cancel);
        else
            SaveFile(Cancel);
        break;
    default: break;
    }
}

bool frmAntData::copyInProgramFolder(const QString &from, const QString &to)
{
    // Both names are taken inside the program folder, whatever m_folder holds at the time.
    const platform::PlainFileRead file = platform::readPlainFile(platform::programFile(from), MaxFileBytes);
    return file.ok() && platform::replaceFileAtomically(platform::programFile(to), file.bytes);
}

// ---------------------------------------------------------------- load and unload

void frmAntData::Form_Load()
{
    // m_folder always ends with a separator, so m_folder + m_fileName is a full path.
    m_folder = programFolderWithSeparator();
    m_fileName = DataFile;
    // The backup lives beside the file, made in one step so that a good
    // backup is never half overwritten, and never from a file without a
    // line in it.
    if (LoadFile()) {
        // Trace: a data file that reads but holds no lines is shown empty and leaves the backup
        // alone; a data file that cannot be read is replaced from a readable backup, and with
        // neither readable the text starts untitled.
        if (!m_lines.isEmpty())
            copyInProgramFolder(DataFile, BackupFile);
    } else {
        m_fileName = BackupFile;
        if (LoadFile()) {
            copyInProgramFolder(BackupFile, DataFile);
            m_fileName = DataFile;
        } else {
            m_fileName = Untitled;
        }
    }
    ShowLines();
    UpdateStatusBar();
    // Each load starts unmodified and with the close question armed.
    m_modified = false;
    m_unloading = false;
}

void frmAntData::Form_Unload()
{
    // Clears the text state when the window closes; the next opening runs Form_Load again.
    m_lines.clear();
    m_snapshot.clear();
    m_folder.clear();
    m_fileName.clear();
}

// ---------------------------------------------------------------- menus and window

void frmAntData::mnuFileNew_Click()
{
    bool cancel = false;
    QuerySave(QStringLiteral(" Save current data before creating a new file? "), QStringLiteral("New File"), cancel);
    if (cancel)
        return;
    // m_folder is kept, so the next Save or Open dialog starts in the same folder.
    m_lines.clear();
    ShowLines();
    m_fileName = Untitled;
    UpdateStatusBar();
}

void frmAntData::mnuFileOpen_Click()
{
    bool cancel = false;
    QuerySave(QStringLiteral(" Save current data before opening new file? "), QStringLiteral("Open File"), cancel);
    if (cancel)
        return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.title = QStringLiteral("Open");
    request.flags = platform::cdlOFNHideReadOnly | platform::cdlOFNNoChangeDir | platform::cdlOFNFileMustExist;
    request.filter = Filter;
    request.defaultExt = QStringLiteral(".txt");
    request.initialFolder = m_folder;
    request.initialFileName = m_fileName == Untitled ? DataFile : m_fileName;
    const std::optional<QString> chosen = platform::ShowFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return;
    m_fileName = QFileInfo(*chosen).fileName();
    // Splits the chosen path into name and folder as SaveFile does.
    m_folder = chosen->left(chosen->size() - m_fileName.size());
    LoadFile(); // a file that cannot be read shows as an empty text under its name
    ShowLines();
    UpdateStatusBar();
}

void frmAntData::mnuFileSave_Click()
{
    bool cancel = false;
    // A line that cannot be normalised sets cancel and is named, and then nothing is saved.
    ParseText(cancel);
    if (!cancel)
        SaveFile(cancel);
}

void frmAntData::mnuFileExit_Click()
{
    bool cancel = false;
    QuerySave(QStringLiteral(" Save your changes before exiting? "), QStringLiteral("Exit Editor"), cancel);
    if (cancel)
        return;
    // Tells closeEvent that the question has already been asked, so it is not asked twice.
    m_unloading = true;
    close();
}

void frmAntData::mnuHelp_Click() { platform::ShowHelp(4); }

void frmAntData::closeEvent(QCloseEvent *event)
{
    // The close box and Esc arrive here without the flag and ask; ignoring the event keeps the
    // editor open.
    if (!m_unloading) {
        bool cancel = false;
        QuerySave(QStringLiteral(" Save your changes before exiting? "), QStringLiteral("Exit Editor"), cancel);
        if (cancel) {
            event->ignore();
            return;
        }
    }
    // Reset, so a later close asks again.
    m_unloading = false;
    Form_Unload();
    QDialog::closeEvent(event);
}

bool frmAntData::eventFilter(QObject *watched, QEvent *event)
{
    // Typed characters go in upper case (pasted text stays as it is).
    if (watched == txtAntData && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Combinations with Ctrl, Alt or Meta pass unchanged, so shortcuts keep working.
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Only a single printable character whose upper case differs is replaced; returning true
        // keeps the original key from reaching the text box.
        if (!command && text.size() == 1 && text[0].isPrint() && vb::UCase(text) != text) {
            txtAntData->insertPlainText(vb::UCase(text));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
