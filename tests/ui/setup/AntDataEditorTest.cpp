// The antenna data file editor on its own: the normal form of a line, the
// sort, loading with the backup and its restore, saving (bytes, Modified,
// failures), the questions before edits are discarded, typing, and a
// screenshot. The main window's reload after the editor is in
// EditorMenusTest.
#include "platform/FileDialog.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "settings/VbRules.h"
#include "support/Screenshots.h"
#include "support/TestEnv.h"
#include "ui/setup/frmAntData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

class AntDataEditor : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        platform::setFileDialogService(&dialogs);
        platform::setHelpService(&help);
    }
    void TearDown() override
    {
        platform::setHelpService(nullptr);
        platform::setFileDialogService(nullptr);
        TestEnv::TearDown();
    }

    QString programFolder() const { return dir.path() + QLatin1Char('/'); }
    QString text(const frmAntData &e) const { return e.txtAntData->toPlainText(); }
    // Every file of the program folder, to see that nothing is left over.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Save through the menu: "Please Note" answered OK, then the Save As
    // dialog answered with the path.
    void saveAs(frmAntData &e, const QString &path)
    {
        boxes.answers = {platform::vbOK};
        dialogs.answers = {path};
        e.mnuFileSave_Click();
    }

    platform::RecordingFileDialogs dialogs;
    platform::RecordingHelp help;
};

// ---------------------------------------------------------------- normal form and sort

TEST(AntDataNormalForm, LinesBecomeTheirNormalForm)
{
    const struct {
        const char *typed;
        const char *normal;
    } rows[] = {
        {"ant-2 , 118-136/12, , 200", "ANT-2, 118-136/012, 200-200"},
        {"rem spare", "rem spare"},
        {"  REM DFA list  ", "REM DFA list"},
        {"ReMark, 1-2", "ReMark, 1-2"}, // a remark by its first three letters
        {"", ""},
        {"     ", ""},
        {"XY1,30-88/3600", "XY1, 30-88"},
        {"XY1,30-88/-15", "XY1, 30-88/-015"},
        {"XY1,30-88/-3599", "XY1, 30-88/-3599"},
        {"XY1,30-88/0", "XY1, 30-88/000"},
        {"XY1,144", "XY1, 144-144"},
        {"XY1,136/12", "XY1, 136-136/012"},
        {"XY1, 118.5 - 136.5", "XY1, 118-136"},   // halves to the even neighbour
        {"XY1,80-250/12.5", "XY1, 80-250/013"},   // the offset rounds half away from zero
        {"XY1,abc", "XY1, 0-0"},
        {"premium,80-250", "PREMIUM, 80-250"},
        {"only name", "ONLY NAME"},
        // Twelve bands: eight are kept, the eighth read from the start of the
        // rest of the line, its offset from the first "/" in it.
        {"A,1-2,3-4,5-6,7-8,9-10,11-12,13-14,15-16/7,17-18/9,19-20", "A, 1-2, 3-4, 5-6, 7-8, 9-10, 11-12, 13-14, 15-16/007"},
        {"A,1-2,3-4,5-6,7-8,9-10,11-12,13-14,15-16,17-18/9", "A, 1-2, 3-4, 5-6, 7-8, 9-10, 11-12, 13-14, 15-16/009"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(frmAntData::NormalizeLine(QString::fromLatin1(r.typed)), QString::fromLatin1(r.normal)) << r.typed;
}

TEST(AntDataNormalForm, BandLimitBeyondSixteenBitsIsAnError)
{
    EXPECT_THROW(frmAntData::NormalizeLine(QStringLiteral("X,40000-50000")), vb::VbError);
    EXPECT_THROW(frmAntData::NormalizeLine(QStringLiteral("X,-32769")), vb::VbError);
    EXPECT_EQ(frmAntData::NormalizeLine(QStringLiteral("X,0-32767")), QStringLiteral("X, 0-32767"));
    EXPECT_EQ(frmAntData::NormalizeLine(QStringLiteral("X,-5")), QStringLiteral("X, 0-5")); // the first "-" splits
}

TEST(AntDataNormalForm, SortKeepsRemarkPositionsAndCanMoveARemarkUp)
{
    const struct {
        QStringList in;
        QStringList out;
    } rows[] = {
        // A leading remark stays first, a remark further down keeps its place
        // when nothing before it sorts after it.
        {{"REM top", "B, 1-1", "REM mid", "A, 1-1"}, {"REM top", "A, 1-1", "REM mid", "B, 1-1"}},
        // A remark that sorts before the line at a position is moved up there.
        {{"Z, 1-1", "REM x", "Y, 1-1"}, {"REM x", "Y, 1-1", "Z, 1-1"}},
        // Lower-case "rem" is no remark to the sort.
        {{"rem note", "B, 1-1"}, {"B, 1-1", "rem note"}},
        // Character codes, not letter case: upper case first.
        {{"b, 1-1", "C, 1-1", "A, 1-1"}, {"A, 1-1", "C, 1-1", "b, 1-1"}},
        {{}, {}},
    };
    for (const auto &r : rows) {
        QStringList lines = r.in;
        frmAntData::SortLines(lines);
        EXPECT_EQ(lines, r.out) << r.in.join(QStringLiteral(" | ")).toStdString();
    }
}

// ---------------------------------------------------------------- load, backup, restore

TEST_F(AntDataEditor, LoadShowsSortedNormalFormAndMakesTheBackup)
{
    const QByteArray file = "REM antennas\r\nzeta , 80-250/12\r\n\r\nalpha,27-88,80-220\r\n";
    writeFile(QStringLiteral("DFAntenna.txt"), file);
    frmAntData e;
    e.Form_Load();
    EXPECT_EQ(e.Lines(), (QStringList{"REM antennas", "ALPHA, 27-88, 80-220", "ZETA, 80-250/012"}));
    EXPECT_EQ(text(e), QStringLiteral("REM antennas\nALPHA, 27-88, 80-220\nZETA, 80-250/012\n"));
    EXPECT_EQ(e.PanelText(1), QStringLiteral(" ") + programFolder() + QStringLiteral("  "));
    EXPECT_EQ(e.PanelText(2), QStringLiteral(" DFAntenna.txt  "));
    EXPECT_EQ(e.PanelText(4), QStringLiteral(" 3 Lines  "));
    EXPECT_FALSE(e.Modified());
    // The backup is the file as it was, byte for byte, in the program folder.
    EXPECT_EQ(readFile(QStringLiteral("DFAntenna_old.txt")), file);
    EXPECT_EQ(files().filter(QStringLiteral("DFAntenna")), (QStringList{"DFAntenna.txt", "DFAntenna_old.txt"}));
}

TEST_F(AntDataEditor, MissingFileIsRestoredFromTheBackup)
{
    writeFile(QStringLiteral("DFAntenna_old.txt"), "b,1-2\r\na,3-4\r\n");
    frmAntData e;
    e.Form_Load();
    EXPECT_EQ(e.FileName(), QStringLiteral("DFAntenna.txt"));
    EXPECT_EQ(e.Lines(), (QStringList{"A, 3-4", "B, 1-2"}));
    EXPECT_EQ(readFile(QStringLiteral("DFAntenna.txt")), QByteArray("b,1-2\r\na,3-4\r\n"));
    EXPECT_EQ(files().filter(QStringLiteral(".tmp")), QStringList());
}

TEST_F(AntDataEditor, NeitherFileGivesAnEmptyUntitledText)
{
    frmAntData e;
    e.Form_Load();
    EXPECT_EQ(e.FileName(), QStringLiteral("(untitled)"));
    EXPECT_TRUE(e.Lines().isEmpty());
    EXPECT_EQ(text(e), QString());
    EXPECT_EQ(e.PanelText(4), QStringLiteral(" 0 Lines  "));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DFAntenna_old.txt"))));
}

TEST_F(AntDataEditor, EmptyFileNeverReplacesAGoodBackup)
{
    const QByteArray good = "DFA-1,80-250\r\n";
    writeFile(QStringLiteral("DFAntenna_old.txt"), good);
    for (const QByteArray &empty : {QByteArray(), QByteArray("  \r\n\r\n")}) {
        writeFile(QStringLiteral("DFAntenna.txt"), empty);
        frmAntData e;
        e.Form_Load();
        EXPECT_EQ(e.FileName(), QStringLiteral("DFAntenna.txt"));
        EXPECT_EQ(readFile(QStringLiteral("DFAntenna_old.txt")), good);
    }
}

// A file with other line ends is read line by line and saved with CR LF;
// reading the saved file gives the same lines.
TEST_F(AntDataEditor, LinuxAndOldMacLineEndsRoundTrip)
{
    for (const QByteArray &file : {QByteArray("beta,1-2\nalpha,3-4/5\nREM x"), QByteArray("beta,1-2\ralpha,3-4/5\rREM x\r")}) {
        writeFile(QStringLiteral("DFAntenna.txt"), file);
        frmAntData e;
        e.Form_Load();
        const QStringList expected = {"ALPHA, 3-4/005", "BETA, 1-2", "REM x"};
        EXPECT_EQ(e.Lines(), expected);
        saveAs(e, path(QStringLiteral("DFAntenna.txt")));
        EXPECT_EQ(readFile(QStringLiteral("DFAntenna.txt")), QByteArray("ALPHA, 3-4/005\r\nBETA, 1-2\r\nREM x\r\n"));
        frmAntData again;
        again.Form_Load();
        EXPECT_EQ(again.Lines(), expected);
    }
}

// ---------------------------------------------------------------- save

TEST_F(AntDataEditor, SaveWritesTheListWithCrLfAndAsksAsItShould)
{
    writeFile(QStringLiteral("DFAntenna.txt"), "A,1-2\r\n");
    frmAntData e;
    e.Form_Load();
    e.txtAntData->setPlainText(QStringLiteral("zed,  30-88/-15\nant-2 , 118-136/12, , 200\nrem spare\n"));
    saveAs(e, path(QStringLiteral("DFAntenna.txt")));

    EXPECT_EQ(readFile(QStringLiteral("DFAntenna.txt")), QByteArray("ANT-2, 118-136/012, 200-200\r\nZED, 30-88/-015\r\nrem spare\r\n"));
    EXPECT_TRUE(e.Modified());
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Please Note"));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbOKCancel | platform::vbInformation);
    EXPECT_EQ(boxes.calls[0].prompt,
              QStringLiteral("Remember, in order to be used by this program, \rthe DF antenna model/band data file must be \rnamed "
                             "DFAntenna.txt and be must be located \rin the same folder as Zelvane.exe.\r\rHowever, you may use "
                             "any name and location \ryou wish at this time. "));
    ASSERT_EQ(dialogs.calls.size(), 1);
    const platform::FileDialogRequest &r = dialogs.calls[0];
    EXPECT_EQ(r.kind, platform::FileDialogRequest::Kind::Save);
    EXPECT_EQ(r.title, QStringLiteral("Save As"));
    EXPECT_EQ(r.flags, 2062);
    EXPECT_EQ(r.filter, QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    EXPECT_EQ(r.defaultExt, QStringLiteral(".txt"));
    EXPECT_EQ(r.initialFolder, programFolder());
    EXPECT_EQ(r.initialFileName, QStringLiteral("DFAntenna.txt"));
    EXPECT_EQ(e.PanelText(4), QStringLiteral(" 3 Lines  "));
    EXPECT_EQ(files().filter(QStringLiteral(".tmp")), QStringList());
}

TEST_F(AntDataEditor, ModifiedOnlyForTheProgramFoldersOwnFile)
{
    QTemporaryDir other;
    const struct {
        QString target;
        bool modified;
    } rows[] = {
        {path(QStringLiteral("dfantenna.txt")), false},
        {path(QStringLiteral("Antennas.txt")), false},
        {other.path() + QStringLiteral("/DFAntenna.txt"), false},
        {path(QStringLiteral("DFAntenna.txt")), true},
    };
    for (const auto &r : rows) {
        frmAntData e;
        e.Form_Load();
        e.txtAntData->setPlainText(QStringLiteral("X,1-2"));
        saveAs(e, r.target);
        QFile written(r.target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << r.target.toStdString();
        EXPECT_EQ(written.readAll(), QByteArray("X, 1-2\r\n"));
        EXPECT_EQ(e.Modified(), r.modified) << r.target.toStdString();
        EXPECT_EQ(e.FileName(), QFileInfo(r.target).fileName());
    }
}

TEST_F(AntDataEditor, CancelledSaveWritesNothing)
{
    writeFile(QStringLiteral("DFAntenna.txt"), "A,1-2\r\n");
    frmAntData e;
    e.Form_Load();
    e.txtAntData->setPlainText(QStringLiteral("B,3-4"));

    boxes.answers = {platform::vbCancel}; // "Please Note"
    e.mnuFileSave_Click();
    EXPECT_TRUE(dialogs.calls.isEmpty());

    boxes.answers = {platform::vbOK};
    dialogs.answers = {std::nullopt}; // Save As cancelled
    e.mnuFileSave_Click();

    EXPECT_EQ(readFile(QStringLiteral("DFAntenna.txt")), QByteArray("A,1-2\r\n"));
    EXPECT_FALSE(e.Modified());
}

// A file that cannot be written is reported; the editor keeps its text and
// its file, and Exit does not close it.
TEST_F(AntDataEditor, FailedWriteIsReportedAndKeepsTheEditorOpen)
{
    writeFile(QStringLiteral("DFAntenna.txt"), "A,1-2\r\n");
    frmAntData e;
    e.Form_Load();
    e.show();
    e.txtAntData->setPlainText(QStringLiteral("B,3-4"));
    const QString nowhere = path(QStringLiteral("no/such/folder/DFAntenna.txt"));
    boxes.answers = {platform::vbYes, platform::vbOK}; // save before exiting, "Please Note"
    dialogs.answers = {nowhere};
    e.mnuFileExit_Click();

    EXPECT_TRUE(e.isVisible());
    ASSERT_EQ(boxes.calls.size(), 3);
    EXPECT_EQ(boxes.calls[2].prompt, QStringLiteral("The file could not be saved:\r\n") + nowhere);
    EXPECT_EQ(e.FileName(), QStringLiteral("DFAntenna.txt"));
    EXPECT_EQ(text(e), QStringLiteral("B, 3-4\n"));
    EXPECT_FALSE(e.Modified());
    EXPECT_EQ(readFile(QStringLiteral("DFAntenna.txt")), QByteArray("A,1-2\r\n"));
    e.hide();
}

TEST_F(AntDataEditor, OutOfRangeBandIsNamedAndNothingIsSaved)
{
    frmAntData e;
    e.Form_Load();
    e.txtAntData->setPlainText(QStringLiteral("A,1-2\nbig, 40000-50000\n"));
    e.mnuFileSave_Click();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.endsWith(QStringLiteral("\r\n\r\nbig, 40000-50000")));
    EXPECT_TRUE(dialogs.calls.isEmpty());
    EXPECT_EQ(text(e), QStringLiteral("A,1-2\nbig, 40000-50000\n"));
}

// A model name holding "REM" is dropped by the antenna list's reader; the
// save says so and can be cancelled.
TEST_F(AntDataEditor, SaveWarnsOfModelsTheListWillSkip)
{
    frmAntData e;
    e.Form_Load();
    e.txtAntData->setPlainText(QStringLiteral("premium,80-250\nREM fine\n"));
    boxes.answers = {platform::vbCancel};
    e.mnuFileSave_Click();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.contains(QStringLiteral("\r\n\r\nPREMIUM, 80-250\r\n\r\n")));
    EXPECT_FALSE(boxes.calls[0].prompt.contains(QStringLiteral("REM fine")));
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

// ---------------------------------------------------------------- questions before discarding

TEST_F(AntDataEditor, TextThatNormalisesToTheSnapshotAsksNothing)
{
    writeFile(QStringLiteral("DFAntenna.txt"), "REM x\r\nALPHA, 1-2\r\nBETA, 3-4/012\r\n");
    frmAntData e;
    e.Form_Load();
    e.show();
    e.txtAntData->setPlainText(QStringLiteral("  REM x\r\nbeta ,3-4/12\nalpha,1-2  "));
    e.mnuFileNew_Click();
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_EQ(e.FileName(), QStringLiteral("(untitled)"));
    EXPECT_EQ(text(e), QString());

    e.mnuFileExit_Click();
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_FALSE(e.isVisible());
}

TEST_F(AntDataEditor, EditedTextAsksBeforeNewOpenAndExit)
{
    writeFile(QStringLiteral("DFAntenna.txt"), "A,1-2\r\n");
    writeFile(QStringLiteral("Other.txt"), "Z,5-6\n");
    frmAntData e;
    e.Form_Load();
    e.show();

    // Cancel keeps everything.
    e.txtAntData->setPlainText(QStringLiteral("B,3-4"));
    boxes.answers = {platform::vbCancel};
    e.mnuFileNew_Click();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral(" Save current data before creating a new file? "));
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("New File"));
    EXPECT_EQ(boxes.calls[0].flags, platform::vbYesNoCancel);
    EXPECT_EQ(e.FileName(), QStringLiteral("DFAntenna.txt"));
    EXPECT_EQ(text(e), QStringLiteral("B, 3-4\n"));

    // No opens the other file without saving.
    boxes.answers = {platform::vbNo};
    dialogs.answers = {path(QStringLiteral("Other.txt"))};
    e.mnuFileOpen_Click();
    EXPECT_EQ(boxes.calls.last().prompt, QStringLiteral(" Save current data before opening new file? "));
    EXPECT_EQ(boxes.calls.last().title, QStringLiteral("Open File"));
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls[0].title, QStringLiteral("Open"));
    EXPECT_EQ(dialogs.calls[0].flags, 4108);
    EXPECT_EQ(e.FileName(), QStringLiteral("Other.txt"));
    EXPECT_EQ(e.Lines(), QStringList{"Z, 5-6"});
    EXPECT_EQ(readFile(QStringLiteral("DFAntenna.txt")), QByteArray("A,1-2\r\n"));

    // Closing the window with an edit asks; Cancel keeps it open.
    e.txtAntData->setPlainText(QStringLiteral("C,7-8"));
    boxes.answers = {platform::vbCancel};
    e.close();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(boxes.calls.last().prompt, QStringLiteral(" Save your changes before exiting? "));
    EXPECT_EQ(boxes.calls.last().title, QStringLiteral("Exit Editor"));
    boxes.answers = {platform::vbNo};
    e.close();
    EXPECT_FALSE(e.isVisible());
}

// A band limit that does not fit blocks no way out: New, Open, Exit and the
// close box name the line, then ask before discarding the edits. No goes on
// without saving; Yes cannot save the text (the line is named again) and,
// like Cancel, keeps the editor as it is.
TEST_F(AntDataEditor, OutOfRangeBandIsNamedButEditsCanBeDiscarded)
{
    enum Action { New, Open, Exit, CloseBox };
    const struct {
        Action action;
        QString prompt;
    } actions[] = {
        {New, QStringLiteral(" Save current data before creating a new file? ")},
        {Open, QStringLiteral(" Save current data before opening new file? ")},
        {Exit, QStringLiteral(" Save your changes before exiting? ")},
        {CloseBox, QStringLiteral(" Save your changes before exiting? ")},
    };
    const QString edited = QStringLiteral("A,1-2\nbig, 40000-50000\n");
    const auto namesTheLine = [](const platform::RecordingMessageBoxes::Call &c) {
        return c.prompt.endsWith(QStringLiteral("\r\n\r\nbig, 40000-50000")) && c.flags == platform::vbExclamation;
    };
    writeFile(QStringLiteral("DFAntenna.txt"), "A,1-2\r\n");
    writeFile(QStringLiteral("Other.txt"), "Z,5-6\r\n");
    for (const auto &a : actions) {
        for (const int answer : {platform::vbNo, platform::vbYes, platform::vbCancel}) {
            SCOPED_TRACE(testing::Message() << "action " << a.action << ", answer " << answer);
            boxes.calls.clear();
            dialogs.calls.clear();
            frmAntData e;
            e.Form_Load();
            e.show();
            e.txtAntData->setPlainText(edited);
            boxes.answers = {platform::vbOK, answer, platform::vbOK};
            dialogs.answers = {path(QStringLiteral("Other.txt"))};
            switch (a.action) {
            case New: e.mnuFileNew_Click(); break;
            case Open: e.mnuFileOpen_Click(); break;
            case Exit: e.mnuFileExit_Click(); break;
            case CloseBox: e.close(); break;
            }

            ASSERT_GE(boxes.calls.size(), 2);
            EXPECT_TRUE(namesTheLine(boxes.calls[0]));
            EXPECT_EQ(boxes.calls[1].prompt, a.prompt);
            EXPECT_EQ(boxes.calls[1].flags, platform::vbYesNoCancel);
            EXPECT_EQ(readFile(QStringLiteral("DFAntenna.txt")), QByteArray("A,1-2\r\n"));
            if (answer == platform::vbNo) {
                EXPECT_EQ(boxes.calls.size(), 2);
                switch (a.action) {
                case New:
                    EXPECT_EQ(e.FileName(), QStringLiteral("(untitled)"));
                    EXPECT_EQ(text(e), QString());
                    break;
                case Open:
                    EXPECT_EQ(e.FileName(), QStringLiteral("Other.txt"));
                    EXPECT_EQ(text(e), QStringLiteral("Z, 5-6\n"));
                    break;
                case Exit:
                case CloseBox: EXPECT_FALSE(e.isVisible()); break;
                }
            } else {
                // Nothing saved, nothing opened, the text kept for mending.
                ASSERT_EQ(boxes.calls.size(), answer == platform::vbYes ? 3 : 2);
                if (answer == platform::vbYes) {
                    EXPECT_TRUE(namesTheLine(boxes.calls[2]));
                }
                EXPECT_TRUE(dialogs.calls.isEmpty());
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(e.FileName(), QStringLiteral("DFAntenna.txt"));
                EXPECT_EQ(text(e), edited);
            }
            e.hide();
        }
    }
}

// A loaded line whose band does not fit, left as it is: there is nothing to
// lose, so after the line is named the editor goes on without asking.
TEST_F(AntDataEditor, UneditedOutOfRangeBandAsksNothing)
{
    writeFile(QStringLiteral("DFAntenna.txt"), "A,1-2\r\nbig, 40000-50000\r\n");
    frmAntData e;
    e.Form_Load();
    e.show();
    EXPECT_EQ(text(e), QStringLiteral("A, 1-2\nbig, 40000-50000\n"));
    e.mnuFileExit_Click();
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_TRUE(boxes.calls[0].prompt.endsWith(QStringLiteral("\r\n\r\nbig, 40000-50000")));
    EXPECT_FALSE(e.isVisible());
}

TEST_F(AntDataEditor, TypedCharactersGoInUpperCase)
{
    frmAntData e;
    e.Form_Load();
    e.show();
    e.txtAntData->setFocus();
    QTest::keyClicks(e.txtAntData, QStringLiteral("rem dfa-7,80-250"));
    EXPECT_EQ(text(e), QStringLiteral("REM DFA-7,80-250"));
    e.hide();
}

TEST_F(AntDataEditor, HelpOpensItsContext)
{
    frmAntData e;
    e.mnuHelp->trigger();
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].context, 4);
}

TEST_F(AntDataEditor, Screenshot)
{
    writeFile(QStringLiteral("DFAntenna.txt"), "REM DF antennas\r\nDFA-2 Wideband,80-250,240-520\r\nDFA-5 UHF,220-520/15\r\n");
    frmAntData e;
    e.Form_Load();
    e.resize(640, 360);
    EXPECT_TRUE(e.grab().save(screenshotPath(QStringLiteral("frmAntData.png"))));
}

} // namespace
