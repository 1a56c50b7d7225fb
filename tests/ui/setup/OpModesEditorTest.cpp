// The operating-mode editor on the catalogue: the mode it opens on, what OK
// writes (catalogue and registry) and Cancel does not, when the selected
// mode counts as changed, the mode number box's keys and arrows (wrap and
// clamp), the name box, Reset, Help, and a screenshot. The main window's
// resend after a change is in EditorMenusTest.
#include "dflink/OpModeData.h"
#include "platform/Help.h"
#include "platform/UpDown.h"
#include "settings/modUtility.h"
#include "support/EventPump.h"
#include "support/Screenshots.h"
#include "support/TestEnv.h"
#include "ui/setup/frmOpModes.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>

namespace {

class OpModesEditor : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        platform::setHelpService(&help);
    }
    void TearDown() override
    {
        platform::setHelpService(nullptr);
        TestEnv::TearDown();
    }

    // A registry value under "Operating Modes"; nothing when absent.
    static std::optional<QString> stored(const QString &name)
    {
        QString v;
        if (modUtility::GetRegString(modUtility::HKEY_CURRENT_USER, modUtility::OperatingModesKey, name, v) != modUtility::ERROR_SUCCESS)
            return std::nullopt;
        return v;
    }
    // The dialog shown (not modal, so the test goes on) on the catalogue.
    static void open(frmOpModes &d, OpModeData &modes, int cur)
    {
        d.Begin(modes, cur);
        d.show();
        d.activateWindow();
        pumpUntil([&] { return d.isActiveWindow(); });
    }
    static void focus(QWidget *box)
    {
        box->setFocus(Qt::MouseFocusReason);
        pumpUntil([box] { return box->hasFocus(); });
    }
    static int checked(const QMap<int, QRadioButton *> &options)
    {
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            if (it.value()->isChecked())
                return it.key();
        return -1;
    }

    platform::RecordingHelp help;
};

// The dialog opens on the selected mode, also on the last mode after a
// showing that ended there.
TEST_F(OpModesEditor, OpensOnTheSelectedMode)
{
    OpModeData modes;
    for (const int cur : {14, 14, 0, 5}) {
        frmOpModes d;
        open(d, modes, cur);
        EXPECT_EQ(d.txtModeNumber->text(), QString::number(cur));
        EXPECT_EQ(d.updnModeNumber->Value(), cur);
        EXPECT_EQ(d.CurrentMode(), cur);
        EXPECT_EQ(d.txtModeName->text(), modes.OpModeName(cur));
        EXPECT_EQ(checked(d.optIntegTime), modes.IntegTime(cur));
        EXPECT_EQ(checked(d.optRecepMode), modes.RecepMode(cur));
        d.updnModeNumber->upButton()->click(); // 14 goes round to 0
        d.cmdCancel_Click();
        bool modified = true;
        d.End(cur, modified);
        EXPECT_FALSE(modified);
    }
}

TEST_F(OpModesEditor, OkWritesEveryModeAndCancelNothing)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        OpModeData modes;
        frmOpModes d;
        open(d, modes, 0);
        d.txtModeName->setText(QStringLiteral("Sideband medium long name"));
        d.updnModeNumber->setValue(3);
        d.optIntegTime[5]->click();
        d.optAGCDecayTime[0]->click();
        if (ok)
            d.cmdOK_Click();
        else
            d.cmdCancel_Click();
        bool modified = true;
        d.End(0, modified);
        EXPECT_FALSE(modified); // the selected mode 0 was only renamed
        if (!ok) {
            EXPECT_EQ(modes.OpModeName(0), QStringLiteral("SSB/Medium"));
            EXPECT_EQ(modes.IntegTime(3), 1);
            EXPECT_FALSE(stored(QStringLiteral("Name1")));
            EXPECT_FALSE(stored(QStringLiteral("Settings4")));
            continue;
        }
        EXPECT_EQ(modes.OpModeName(0), QStringLiteral("Sideband medium"));
        EXPECT_EQ(modes.IntegTime(3), 5);
        EXPECT_EQ(modes.AGCDecayTime(3), 0);
        // In the registry at once: names and "Bandwidth RecepMode AxisTones
        // IntegTime AGCDecayTime" by mode number from 1.
        EXPECT_EQ(stored(QStringLiteral("Name1")), QStringLiteral("Sideband medium"));
        EXPECT_EQ(stored(QStringLiteral("Settings1")), QStringLiteral("0 3 1 6 0"));
        EXPECT_EQ(stored(QStringLiteral("Name4")), QStringLiteral("CW/FAST2"));
        EXPECT_EQ(stored(QStringLiteral("Settings4")), QStringLiteral("0 2 2 5 0"));
        EXPECT_EQ(stored(QStringLiteral("Settings15")), QStringLiteral("1 1 1 1 1"));
    }
}

// Modified: a setting of the selected mode differs after OK; names and
// other modes do not count, and neither does a setting changed and set back.
TEST_F(OpModesEditor, ModifiedOnlyForTheSettingsOfTheSelectedMode)
{
    const struct {
        const char *name;
        std::function<void(frmOpModes &)> edit;
        bool ok;
        bool modified;
    } rows[] = {
        {"renamed", [](frmOpModes &d) { d.txtModeName->setText(QStringLiteral("Mine")); }, true, false},
        {"other mode", [](frmOpModes &d) { d.updnModeNumber->setValue(7); d.optBandwidth[3]->click(); }, true, false},
        {"selected mode", [](frmOpModes &d) { d.optAxisTones[3]->click(); }, true, true},
        {"set back", [](frmOpModes &d) { d.optAxisTones[3]->click(); d.optAxisTones[2]->click(); }, true, false},
        {"shown elsewhere", [](frmOpModes &d) { d.optRecepMode[0]->click(); d.updnModeNumber->setValue(1); }, true, true},
        {"cancelled", [](frmOpModes &d) { d.optAxisTones[3]->click(); }, false, false},
    };
    for (const auto &r : rows) {
        QFile::remove(path(QStringLiteral("registry.ini"))); // each row from the defaults
        OpModeData modes;
        frmOpModes d;
        open(d, modes, 3);
        r.edit(d);
        if (r.ok)
            d.cmdOK_Click();
        else
            d.cmdCancel_Click();
        bool modified = !r.modified;
        d.End(3, modified);
        EXPECT_EQ(modified, r.modified) << r.name;
    }
}

// Up and Down in the mode number box go round at the ends; a typed number
// is clamped when the box is left; the arrows go round too.
TEST_F(OpModesEditor, ModeNumberKeysWrapAndClamp)
{
    OpModeData modes;
    frmOpModes d;
    open(d, modes, 14);
    focus(d.txtModeNumber);
    QTest::keyClick(d.txtModeNumber, Qt::Key_Up);
    EXPECT_EQ(d.CurrentMode(), 0);
    EXPECT_EQ(d.txtModeNumber->text(), QStringLiteral("0"));
    EXPECT_EQ(d.txtModeName->text(), QStringLiteral("SSB/Medium"));
    QTest::keyClick(d.txtModeNumber, Qt::Key_Down);
    EXPECT_EQ(d.CurrentMode(), 14);
    QTest::keyClick(d.txtModeNumber, Qt::Key_Down);
    EXPECT_EQ(d.CurrentMode(), 13);

    // Letters cannot be typed; 99 is clamped to the last mode on leaving.
    d.txtModeNumber->selectAll();
    QTest::keyClicks(d.txtModeNumber, QStringLiteral("9x9"));
    EXPECT_EQ(d.txtModeNumber->text(), QStringLiteral("99"));
    QTest::keyClick(d.txtModeNumber, Qt::Key_Tab);
    EXPECT_EQ(d.txtModeNumber->text(), QStringLiteral("14"));
    EXPECT_EQ(d.CurrentMode(), 14);
    EXPECT_EQ(d.txtModeName->text(), QStringLiteral("S4"));

    // Enter validates at once; 2.5 rounds to the even 2; Esc brings back
    // the text of the last validation.
    focus(d.txtModeNumber);
    d.txtModeNumber->setText(QStringLiteral("2.5"));
    QTest::keyClick(d.txtModeNumber, Qt::Key_Return);
    EXPECT_EQ(d.CurrentMode(), 2);
    EXPECT_EQ(d.txtModeNumber->text(), QStringLiteral("2"));
    d.txtModeNumber->setText(QStringLiteral("7"));
    QTest::keyClick(d.txtModeNumber, Qt::Key_Escape);
    EXPECT_EQ(d.txtModeNumber->text(), QStringLiteral("2"));
    EXPECT_TRUE(d.isVisible());

    d.updnModeNumber->setValue(0);
    d.updnModeNumber->downButton()->click();
    EXPECT_EQ(d.CurrentMode(), 14);
    d.updnModeNumber->upButton()->click();
    EXPECT_EQ(d.CurrentMode(), 0);
    d.hide();
}

TEST_F(OpModesEditor, NameBoxNeedsAName)
{
    OpModeData modes;
    frmOpModes d;
    open(d, modes, 2);
    focus(d.txtModeName);
    d.txtModeName->setText(QStringLiteral("   "));
    QTest::keyClick(d.txtModeName, Qt::Key_Return);
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("An operating mode name must be supplied"));
    EXPECT_EQ(boxes.calls[0].flags, int(platform::vbOKOnly));
    EXPECT_EQ(d.Record(2).Name, QStringLiteral("CW/FAST3"));
    EXPECT_TRUE(d.txtModeName->hasFocus());

    d.txtModeName->setText(QStringLiteral("  Fast CW  "));
    QTest::keyClick(d.txtModeName, Qt::Key_Return);
    EXPECT_EQ(d.txtModeName->text(), QStringLiteral("Fast CW"));
    EXPECT_EQ(d.Record(2).Name, QStringLiteral("Fast CW"));

    // A name typed and left by the arrows stays with its mode.
    d.txtModeName->setText(QStringLiteral("Faster"));
    d.updnModeNumber->upButton()->click();
    EXPECT_EQ(d.Record(2).Name, QStringLiteral("Faster"));
    EXPECT_EQ(d.txtModeName->text(), QStringLiteral("CW/FAST2"));
    d.hide();
}

// The name box follows the mode shown: after the arrows switch modes, Esc
// there never brings back the name of the mode shown before (which leaving
// the box would then give to this mode); with nothing to bring back it
// cancels.
TEST_F(OpModesEditor, EscInTheNameBoxKeepsToTheModeShown)
{
    OpModeData modes;
    frmOpModes d;
    open(d, modes, 2);
    focus(d.txtModeName);
    d.txtModeName->setText(QStringLiteral("Faster"));
    d.updnModeNumber->upButton()->click();
    ASSERT_EQ(d.CurrentMode(), 3);
    const QString shown = d.txtModeName->text();
    QTest::keyClick(d.txtModeName, Qt::Key_Escape);
    EXPECT_EQ(d.txtModeName->text(), shown);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.OkPressed());
}

// Reset brings back the mode's defaults in the dialog only.
TEST_F(OpModesEditor, ResetChangesOnlyTheCopy)
{
    OpModeData modes;
    modes.setOpModeName(4, QStringLiteral("Mine"));
    modes.setIntegTime(4, 7);
    frmOpModes d;
    open(d, modes, 4);
    d.txtModeName->setText(QStringLiteral("Other"));
    d.cmdReset_Click();
    EXPECT_EQ(d.txtModeName->text(), QStringLiteral("CW/FAST1"));
    EXPECT_EQ(checked(d.optIntegTime), 2);
    EXPECT_EQ(checked(d.optAGCDecayTime), 1);
    d.cmdCancel_Click();
    bool modified = true;
    d.End(4, modified);
    EXPECT_EQ(modes.OpModeName(4), QStringLiteral("Mine"));
    EXPECT_EQ(modes.IntegTime(4), 7);
    EXPECT_FALSE(modified);
}

TEST_F(OpModesEditor, HelpOpensItsContext)
{
    OpModeData modes;
    frmOpModes d;
    d.Begin(modes, 0);
    d.cmdHelp->click();
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].context, 3);
}

TEST_F(OpModesEditor, Screenshot)
{
    OpModeData modes;
    frmOpModes d;
    d.Begin(modes, 9);
    EXPECT_TRUE(d.grab().save(screenshotPath(QStringLiteral("frmOpModes.png"))));
}

} // namespace
