// The display options dialog from the running main window's Configure menu:
// filling from the bearing display and the registry, what OK writes back
// (display settings, the main window's orientation and compass options, the
// dial face, "AntChk"), Cancel, the threshold box's keys, help, the demo
// refresh, and a screenshot.
#include "SetupFixture.h"

#include "dflink/BearingDisplay.h"
#include "platform/AngularGauge.h"
#include "platform/UpDown.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/setup/frmDisplayOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class DisplayOptions : public SetupFixture {
protected:
    void withDialog(frmZelvane &w, const std::function<void(frmDisplayOptions &)> &action)
    {
        SetupFixture::withDialog(w, w.mnuConfigDisplay, action);
    }
    // Settings as a previous session stored them.
    static void storedSettings()
    {
        putRegLong(QStringLiteral("Update Rate"), 1);
        putRegLong(QStringLiteral("Resolution"), 5);
        putRegLong(QStringLiteral("Mag Thrshld"), 30);
        putRegLong(QStringLiteral("Ant Orient"), 3);
        putRegLong(QStringLiteral("Compass"), 5);
        putRegLong(QStringLiteral("RelMode"), 1);
        putRegLong(QStringLiteral("AntChk"), 7);
    }
    static QMap<QString, int> registry()
    {
        QMap<QString, int> r;
        for (const char *name : {"Update Rate", "Resolution", "Mag Thrshld", "Ant Orient", "Compass", "RelMode", "AntChk"})
            r[QString::fromLatin1(name)] = regLong(QString::fromLatin1(name));
        return r;
    }
    static int checkedIndex(const QMap<int, QRadioButton *> &options)
    {
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            if (it.value()->isChecked())
                return it.key();
        return -1;
    }
    static bool allEnabled(const QMap<int, QRadioButton *> &options, bool on)
    {
        for (QRadioButton *b : options)
            if (b->isEnabled() != on)
                return false;
        return true;
    }
};

// The stored settings fill the dialog ("User" for the composite settings, no
// option for an update rate of 1, the check box ticked for an "AntChk" of 7);
// OK keeps the operator's orientation and compass choices with their main
// window options enabled, stores the lowest update rate for the missing
// option, and "AntChk" as 1 at once; the display settings reach the
// registry at shutdown.
TEST_F(DisplayOptions, OkWritesWhatTheDialogShows)
{
    storedSettings();
    frmZelvane &w = running();
    withDialog(w, [&](frmDisplayOptions &d) {
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.windowTitle(), " Display Options");
        EXPECT_EQ(checkedIndex(d.optUpdateRate), -1);
        EXPECT_EQ(checkedIndex(d.optResolution), 5);
        EXPECT_EQ(d.txtThreshold->text(), "30");
        EXPECT_EQ(checkedIndex(d.optDFAntMode), 2);
        EXPECT_EQ(checkedIndex(d.optBearComp), 4);
        EXPECT_TRUE(d.optRelMode->isChecked());
        EXPECT_TRUE(d.optAntChk->isChecked());
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    const BearingDisplay &bd = *w.m_clsBrgDisplay;
    EXPECT_EQ(bd.UpdateRate(), 2);
    EXPECT_EQ(bd.Resolution(), 5);
    EXPECT_EQ(bd.Threshold(), 30);
    EXPECT_EQ(bd.AntOrient(), 3);
    EXPECT_EQ(bd.Compass(), 5);
    EXPECT_EQ(bd.RelMode(), 1);
    EXPECT_TRUE(w.optAntOrient.value(1)->isChecked());
    EXPECT_TRUE(allEnabled(w.optAntOrient, true));
    EXPECT_TRUE(w.optCompass.value(1)->isChecked());
    EXPECT_TRUE(allEnabled(w.optCompass, true));
    EXPECT_EQ(w.anggBrgDisplay->dialFace(), frmZelvane::ImageBearingBackground180);
    EXPECT_EQ(regLong(QStringLiteral("AntChk")), 1);
    EXPECT_EQ(regLong(QStringLiteral("Update Rate")), 1); // the display writes its settings at shutdown

    w.Form_Unload();
    const QMap<QString, int> expected = {{"Update Rate", 2}, {"Resolution", 5}, {"Mag Thrshld", 30}, {"Ant Orient", 3},
                                         {"Compass", 5},     {"RelMode", 1},    {"AntChk", 1}};
    EXPECT_EQ(registry(), expected);
    settle();
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();
}

// Cancel (and the close box) leave every setting and the registry as stored.
TEST_F(DisplayOptions, CancelAndCloseBoxChangeNothing)
{
    storedSettings();
    const QMap<QString, int> stored = registry();
    frmZelvane &w = running();
    for (bool closeBox : {false, true}) {
        withDialog(w, [&](frmDisplayOptions &d) {
            d.optUpdateRate.value(5)->setChecked(true);
            d.optDFAntMode.value(0)->setChecked(true);
            d.optBearComp.value(2)->setChecked(true);
            d.optRelMode->setChecked(false);
            d.optAntChk->setChecked(false);
            keys(d.txtThreshold, QStringLiteral("{Up}"));
            if (closeBox)
                d.close();
            else
                QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
    }
    EXPECT_EQ(w.m_clsBrgDisplay->AntOrient(), 3);
    EXPECT_EQ(w.m_clsBrgDisplay->Compass(), 5);
    EXPECT_EQ(w.m_clsBrgDisplay->Threshold(), 30);
    EXPECT_TRUE(allEnabled(w.optAntOrient, true));
    w.Form_Unload();
    EXPECT_EQ(registry(), stored);
}

// Fixed antenna and compass choices disable the main window's options with
// the fixed one selected; "User" keeps the low bits of the stored setting and
// enables them again; the dial face follows the relative format.
TEST_F(DisplayOptions, FixedChoicesDisableTheMainWindowsOptions)
{
    frmZelvane &w = running(); // stored defaults: orientation 2 (User, Gnd), compass 4 (User, Rel.)
    const struct {
        int antMode, bearComp;
        bool relative;
        int antOrient, compass;
        bool optionsEnabled;
        platform::AngularGauge::DialFace face;
    } rows[] = {
        {0, 0, true, 0, 0, false, frmZelvane::ImageBearingBackground180},
        {1, 2, true, 1, 2, false, frmZelvane::ImageBearingBackground360},
        {2, 4, true, 3, 6, true, frmZelvane::ImageBearingBackground360},   // Air and Abs. All kept
        {0, 1, true, 0, 1, false, frmZelvane::ImageBearingBackground180},
        {0, 0, false, 0, 0, false, frmZelvane::ImageBearingBackground360},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.antMode << " " << r.bearComp << " " << r.relative);
        withDialog(w, [&](frmDisplayOptions &d) {
            d.optDFAntMode.value(r.antMode)->setChecked(true);
            d.optBearComp.value(r.bearComp)->setChecked(true);
            d.optRelMode->setChecked(r.relative);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(w.m_clsBrgDisplay->AntOrient(), r.antOrient);
        EXPECT_EQ(w.m_clsBrgDisplay->Compass(), r.compass);
        EXPECT_EQ(checkedIndex(w.optAntOrient), r.antOrient & 1);
        EXPECT_EQ(checkedIndex(w.optCompass), r.compass & 3);
        EXPECT_TRUE(allEnabled(w.optAntOrient, r.optionsEnabled));
        EXPECT_TRUE(allEnabled(w.optCompass, r.optionsEnabled));
        EXPECT_EQ(w.anggBrgDisplay->dialFace(), r.face);
    }
}

// The threshold box: digits only, Enter and leaving validate into 0..50
// (a pasted negative number too), Up and Down step within the range, Esc
// brings back the text it had.
TEST_F(DisplayOptions, ThresholdBoxKeys)
{
    frmZelvane &w = running();
    withDialog(w, [&](frmDisplayOptions &d) {
        const struct {
            const char *keys;
            const char *box;
        } rows[] = {
            {"75{Tab}", "50"}, {"{Up}", "50"},   {"7{Enter}", "7"},   {"{Up}{Up}", "9"}, {"0{Enter}{Down}", "0"},
            {"2a.6{Enter}", "3"}, {"12{Esc}", "3"}, {"75{Enter}", "50"}, {"{Backspace}{Tab}", "0"},
        };
        for (const auto &r : rows) {
            SCOPED_TRACE(r.keys);
            focus(d.txtThreshold);
            d.txtThreshold->selectAll(); // a new value each row
            keys(d.txtThreshold, QString::fromLatin1(r.keys));
            EXPECT_TRUE(d.isVisible()); // Enter validates, it does not close
            EXPECT_EQ(d.txtThreshold->text(), r.box);
            EXPECT_EQ(d.updnThreshold->Value(), QString::fromLatin1(r.box).toInt());
        }
        focus(d.txtThreshold);
        QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
        QTest::keyClick(d.txtThreshold, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.txtThreshold->text(), "-5");
        keys(d.txtThreshold, QStringLiteral("{Tab}"));
        EXPECT_EQ(d.txtThreshold->text(), "0");
        focus(d.txtThreshold);
        keys(d.txtThreshold, QStringLiteral("42{Tab}"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(w.m_clsBrgDisplay->Threshold(), 42);
}

TEST_F(DisplayOptions, HelpOpensTheHelpFile)
{
    frmZelvane &w = running();
    withDialog(w, [&](frmDisplayOptions &d) {
        QTest::mouseClick(d.cmdHelp, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
    });
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].file, "Zelvane.chm");
    EXPECT_EQ(help.calls[0].context, 2);
}

// In demo mode the numeric bearing is shown again after the dialog, in the
// format just chosen, also after Cancel; otherwise the label is left alone.
TEST_F(DisplayOptions, DemoModeShowsTheBearingAgain)
{
    frmZelvane &w = running();
    w.anggBrgDisplay->setValue(270);
    w.lblBearing->setText(QStringLiteral("old"));
    w.atc()->lblBearing->setText(QStringLiteral("old"));
    withDialog(w, [](frmDisplayOptions &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); });
    EXPECT_EQ(w.lblBearing->text(), "old");
    EXPECT_EQ(w.atc()->lblBearing->text(), "old");

    DemoMode = true;
    withDialog(w, [](frmDisplayOptions &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); });
    EXPECT_EQ(w.lblBearing->text(), "-90.0"); // relative, -180 / +180
    EXPECT_EQ(w.atc()->lblBearing->text(), "270.0");
    withDialog(w, [](frmDisplayOptions &d) {
        d.optBearComp.value(2)->setChecked(true);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(w.lblBearing->text(), "270.0");
}

TEST_F(DisplayOptions, Screenshot)
{
    storedSettings();
    frmZelvane &w = running();
    withDialog(w, [&](frmDisplayOptions &d) {
        EXPECT_TRUE(d.grab().save(screenshotPath(QStringLiteral("frmDisplayOptions.png"))));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    // The relative dial face it leaves on the gauge.
    EXPECT_TRUE(w.anggBrgDisplay->grab().save(screenshotPath(QStringLiteral("frmDisplayOptions_dial180.png"))));
}

} // namespace
