// The editors and the terminal opened from the running main window's
// Configure menu: the antenna list read again after the antenna file was
// saved (not while the processor's own antenna is in use), the operating
// modes renamed in the list and a changed selected mode sent to the
// processor again, the signal interface applied to the window, the terminal
// brought forward instead of opened twice, and a failure inside an entry's
// handler trapped as in the window's own menu entries.
#include "SetupFixture.h"

#include "dflink/AntennaData.h"
#include "dflink/frmChatMode.h"
#include "platform/FileDialog.h"
#include "platform/UpDown.h"
#include "platform/ClickableLabel.h"
#include "settings/VbRules.h"
#include "ui/setup/InterfaceOpt.h"
#include "ui/setup/frmAntData.h"
#include "ui/setup/frmOpModes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

class EditorMenus : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        platform::setFileDialogService(&files);
    }
    void TearDown() override
    {
        frmChatMode::unloadInstance();
        platform::setFileDialogService(nullptr);
        SetupFixture::TearDown();
    }
    static QStringList items(const QComboBox *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    // Runs the action in the modal dialog of type D that the menu entry
    // opens; returns when it has closed.
    template <class D>
    void withDialog(QAction *entry, const std::function<void(D &)> &action)
    {
        bool ran = false;
        whenModal([&](QWidget &w) {
            auto *d = qobject_cast<D *>(&w);
            ASSERT_NE(d, nullptr);
            ran = true;
            action(*d);
            if (d->isVisible())
                d->reject();
        });
        entry->trigger();
        EXPECT_TRUE(ran);
    }

    platform::RecordingFileDialogs files;
};

// Saved to the program's own file: the list is read again, unless it holds
// the antenna the processor reported.
TEST_F(EditorMenus, AntennaListReadAgainAfterTheFileWasSaved)
{
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "processor's antenna" : "file's list");
        putRegLong(QStringLiteral("AntChk"), known ? 1 : 0);
        frmZelvane &w = running();
        ASSERT_EQ(w.antennaData()->KnownData(), known);
        const QStringList before = items(w.cboAntType);
        files.answers = {path(QStringLiteral("DFAntenna.txt"))};
        withDialog<frmAntData>(w.mnuConfigAntData, [](frmAntData &e) {
            e.txtAntData->appendPlainText(QStringLiteral("dfa-9 new,30-88"));
            e.mnuFileSave_Click();
            e.mnuFileExit_Click();
        });
        EXPECT_TRUE(readFile(QStringLiteral("DFAntenna.txt")).contains("\r\nDFA-9 NEW, 30-88\r\n"));
        if (known)
            EXPECT_EQ(items(w.cboAntType), before);
        else // read from the file as the editor wrote it
            EXPECT_EQ(items(w.cboAntType), (QStringList{"Unknown", "DFA-2 WIDEBAND VHF/UHF", "DFA-3 LOW VHF", "DFA-4 AIRBAND",
                                                        "DFA-5 UHF", "DFA-6 MICROWAVE", "DFA-9 NEW"}));
        window.reset();
        frmDFComm::unloadInstance();
    }
}

// New names go into the mode list; the selected mode goes to the processor
// again only when one of its settings changed.
TEST_F(EditorMenus, OperatingModesRenamedAndAChangedModeSentAgain)
{
    frmZelvane &w = running();
    w.cboOpMode->setCurrentIndex(3);
    w.cboOpMode_Click();
    settle();
    sim.clearCommands();

    withDialog<frmOpModes>(w.mnuConfigOpModes, [](frmOpModes &d) {
        EXPECT_EQ(d.CurrentMode(), 3);
        d.updnModeNumber->setValue(0);
        d.txtModeName->setText(QStringLiteral("Sideband"));
        d.cmdOK_Click();
    });
    EXPECT_EQ(w.cboOpMode->itemText(0), QStringLiteral("Sideband"));
    settle();
    EXPECT_EQ(sim.commands(), QStringList());

    withDialog<frmOpModes>(w.mnuConfigOpModes, [](frmOpModes &d) {
        d.optAxisTones[3]->click();
        d.cmdOK_Click();
    });
    settle();
    EXPECT_TRUE(sim.commands().contains(QStringLiteral("TONE=03"))) << sim.commands().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(sim.setting(QStringLiteral("TONE")), QStringLiteral("03"));
}

TEST_F(EditorMenus, SignalInterfaceAppliedToTheWindow)
{
    frmZelvane &w = running();
    withDialog<InterfaceOpt>(w.mnuConfigSignal, [](InterfaceOpt &d) {
        EXPECT_TRUE(d.cmdOK->isEnabled());
        d.SignalInterface[0]->click();
        d.cmdOK->click();
    });
    EXPECT_TRUE(readFile(QStringLiteral("Tarvix2.ini")).contains("\r\nIFSignalInterface=0\r\n"));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(w.optBandwidth[k]->isEnabled()) << k;
    EXPECT_EQ(programEnds, 0);
}

TEST_F(EditorMenus, ChatModeOpensOnceAndComesForward)
{
    frmZelvane &w = running();
    w.mnuChatMode->trigger();
    frmChatMode &t = frmChatMode::instance();
    EXPECT_TRUE(t.isVisible());
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Entering into DemoMode"));
    w.mnuChatMode->trigger();
    EXPECT_EQ(boxes.calls.size(), 1);
    t.close();
    EXPECT_FALSE(DemoMode);
}

// ---------------------------------------------------------------- error trap

// The first window other than the main window fails as it is being shown.
class FailingShow : public QObject {
public:
    explicit FailingShow(QWidget *main) : m_main(main) { qApp->installEventFilter(this); }
    ~FailingShow() override { qApp->removeEventFilter(this); }
    bool failed = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && !failed && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow() && o != m_main) {
            failed = true;
            throw vb::VbError(13, "Type mismatch");
        }
        return false;
    }

private:
    QWidget *m_main;
};

struct EntryCase {
    const char *place;
    std::function<void(frmZelvane &)> choose;
};

void PrintTo(const EntryCase &c, std::ostream *os) { *os << c.place; }

class MenuErrorTrap : public EditorMenus, public ::testing::WithParamInterface<EntryCase> {};

// A window that fails to show, opened from a Configure entry or a setup
// label, is trapped as in the window's own Help entries: the handler ends
// there, the error goes to the error hook with the handler's name, and the
// program goes on.
TEST_P(MenuErrorTrap, TheHandlerEndsAndTheErrorGoesToTheHook)
{
    frmZelvane &w = running();
    loggedErrors.clear(); // what the start-up may have had
    {
        FailingShow failing(&w);
        EXPECT_NO_THROW(GetParam().choose(w));
        EXPECT_TRUE(failing.failed);
    }
    EXPECT_EQ(loggedErrors, (std::vector<LoggedError>{{13, "Type mismatch", GetParam().place}}));
    EXPECT_EQ(programEnds, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MenuErrorTrap,
    ::testing::Values(
        // The window's own entries.
        EntryCase{"mnuHelpAbout_Click", [](frmZelvane &w) { w.mnuHelpAbout->trigger(); }},
        EntryCase{"mnuHelpHardware_Click", [](frmZelvane &w) { w.mnuHelpHardware->trigger(); }},
        // The setup dialogs'.
        EntryCase{"mnuConfigPort_Click", [](frmZelvane &w) { w.mnuConfigPort->trigger(); }},
        EntryCase{"mnuConfigSensors_Click", [](frmZelvane &w) { w.mnuConfigSensors->trigger(); }},
        EntryCase{"mnuConfigSignal_Click", [](frmZelvane &w) { w.mnuConfigSignal->trigger(); }},
        EntryCase{"mnuConfigDisplay_Click", [](frmZelvane &w) { w.mnuConfigDisplay->trigger(); }},
        EntryCase{"mnuConfigOpModes_Click", [](frmZelvane &w) { w.mnuConfigOpModes->trigger(); }},
        EntryCase{"mnuConfigAntData_Click", [](frmZelvane &w) { w.mnuConfigAntData->trigger(); }},
        EntryCase{"mnuChatMode_Click", [](frmZelvane &w) { w.mnuChatMode->trigger(); }},
        EntryCase{"lblAvg_Click", [](frmZelvane &w) { emit w.lblAvg->clicked(); }},
        EntryCase{"lblBearingOffset_Click", [](frmZelvane &w) { emit w.lblBearingOffset->clicked(); }}),
    [](const auto &info) { return std::string(info.param.place); });

} // namespace
