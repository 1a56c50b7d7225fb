// The bearing offset dialog opened from the running main window's offset
// label: key sequences in its box, what OK hands to the main window (label,
// the offset kept for the bearing path, the bearing shown), Cancel and the
// close box, the start-up's hidden load, the registry, and a screenshot.
#include "SetupFixture.h"

#include "dflink/VYR7070State.h"
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/UpDown.h"
#include "ui/setup/frmBearingOffset.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class BearingOffsetDialog : public SetupFixture {
protected:
    static frmBearingOffset &open(frmZelvane &w)
    {
        return openByClick(w, w.lblBearingOffset, &frmBearingOffset::txtBrgOffset);
    }
    // Starts afresh: the next click loads the dialog from the window's offset.
    static void unload()
    {
        if (frmBearingOffset *d = frmBearingOffset::Loaded())
            d->close();
    }
};

// What the operator types into the box and what follows. A row without a box
// text ends with OK: the dialog is gone and the window has the value.
TEST_F(BearingOffsetDialog, KeySequencesInTheBox)
{
    frmZelvane &w = running();
    const struct {
        int offset;       // the window's offset when the dialog opens
        const char *keys; // typed into the box
        const char *box;  // the box afterwards, or nullptr: OK was pressed
        const char *label;
        int device; // offset the bearing path applies
    } rows[] = {
        {0, "270{Tab}", "-90.0", "Ofs 0.0", 0},            // validated through the range rule
        {1800, "{Up}", "-179.9", "Ofs +180.0", 1800},      // one step beyond Max wraps to Min
        {-1799, "{Down}", "+180.0", "Ofs -179.9", -1799},  // and below Min to Max
        {25, "{Up}{Up}", "+2.7", "Ofs +2.5", 25},
        {0, "1a2b{Tab}", "+12.0", "Ofs 0.0", 0},           // letters cannot be typed
        {25, "12{Esc}", "+2.5", "Ofs +2.5", 25},           // Esc brings back the text it had
        {0, "-0.05{Tab}", "0.0", "Ofs 0.0", 0},            // -0.5 tenths round to the even 0
        {0, "3300{Tab}", "0.0", "Ofs 0.0", 0},             // 33000 tenths do not fit: the text comes back
        {0, "270{Enter}", nullptr, "Ofs +270.0", -900},    // Enter is OK without validating
        {25, "{Down}{Enter}", nullptr, "Ofs +2.4", 24},
        {0, "-500{Enter}", nullptr, "Ofs -500.0", -1400},  // whole turns off, into -179.9 .. +180.0
        {0, "730{Enter}", nullptr, "Ofs +730.0", 100},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.keys);
        unload();
        int o = r.offset;
        w.BrgOffsetChange(o);
        frmBearingOffset &d = open(w);
        keys(d.txtBrgOffset, QString::fromLatin1(r.keys));
        if (r.box) {
            ASSERT_EQ(frmBearingOffset::Loaded(), &d);
            EXPECT_EQ(d.txtBrgOffset->text(), r.box);
        } else {
            EXPECT_EQ(frmBearingOffset::Loaded(), nullptr);
            EXPECT_FALSE(d.isVisible());
        }
        EXPECT_EQ(w.lblBearingOffset->text(), r.label);
        EXPECT_EQ(w.m_clsVYRState->BrgOffset(), r.device);
    }
    // The offset is kept by the program only; nothing goes to the device.
    settle();
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();
}

// After validation the box's text is what the up-down holds, the caret is at
// the end, and the text is the one Esc brings back.
TEST_F(BearingOffsetDialog, ValidationKeepsTheNormalisedText)
{
    frmZelvane &w = running();
    frmBearingOffset &d = open(w);
    EXPECT_EQ(d.txtBrgOffset->selectedText(), "0.0");
    keys(d.txtBrgOffset, QStringLiteral("-400{Tab}"));
    EXPECT_EQ(d.txtBrgOffset->text(), "-40.0");
    EXPECT_EQ(d.updnBrgOffset->Value(), -400);
    EXPECT_EQ(d.boxTag(), "-40.0");
    focus(d.txtBrgOffset);
    keys(d.txtBrgOffset, QStringLiteral("77{Esc}"));
    EXPECT_EQ(d.txtBrgOffset->text(), "-40.0");
}

// Cancel only hides the dialog: it opens again as it was left, and the
// window's offset stays. OK by mouse leaves the box first, so the typed value
// is validated before it is handed over; then the dialog is unloaded and
// opens afresh, its arrows stepping from the offset it shows.
TEST_F(BearingOffsetDialog, CancelKeepsTheDialogOkUnloadsIt)
{
    frmZelvane &w = running();
    frmBearingOffset &d = open(w);
    EXPECT_FALSE(d.isModal());
    keys(d.txtBrgOffset, QStringLiteral("12"));
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(frmBearingOffset::Loaded(), &d);
    EXPECT_EQ(w.lblBearingOffset->text(), "Ofs 0.0");

    open(w);
    EXPECT_EQ(frmBearingOffset::Loaded(), &d);
    EXPECT_EQ(d.txtBrgOffset->text(), "+12.0"); // validated on the way to Cancel
    keys(d.txtBrgOffset, QStringLiteral("270"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(frmBearingOffset::Loaded(), nullptr);
    EXPECT_EQ(w.lblBearingOffset->text(), "Ofs -90.0");
    EXPECT_EQ(w.GetBearingOffset(), -900);

    frmBearingOffset &again = open(w);
    EXPECT_EQ(again.txtBrgOffset->text(), "-90.0");
    QTest::mouseClick(again.updnBrgOffset->upButton(), Qt::LeftButton);
    EXPECT_EQ(again.txtBrgOffset->text(), "-89.9");

    // The close box unloads without a change.
    again.close();
    EXPECT_EQ(frmBearingOffset::Loaded(), nullptr);
    EXPECT_EQ(w.GetBearingOffset(), -900);
}

// The start-up loads the dialog hidden with the stored offset in its
// up-down; the first click shows that dialog.
TEST_F(BearingOffsetDialog, StartUpLoadsItHiddenWithTheStoredOffset)
{
    putRegLong(QStringLiteral("Brg Offset"), 250);
    frmZelvane &w = running();
    frmBearingOffset *d = frmBearingOffset::Loaded();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->updnBrgOffset->Value(), 250);
    EXPECT_EQ(d->txtBrgOffset->text(), "+25.0");
    EXPECT_EQ(w.lblBearingOffset->text(), "Ofs +25.0");
    EXPECT_EQ(&open(w), d);
    EXPECT_TRUE(d->isVisible());
}

// The offset reaches the bearing: the processor's 123.0 degrees (plus the
// antenna band's 0.3) less 90 degrees.
TEST_F(BearingOffsetDialog, TheShownBearingFollowsTheOffset)
{
    frmZelvane &w = running();
    frmBearingOffset &d = open(w);
    keys(d.txtBrgOffset, QStringLiteral("-90{Enter}"));
    sim.setBearing(123.0, 600.0);
    pumpUntil([&] {
        sim.emitBearingLines(1);
        return std::abs(w.anggBrgDisplay->value() - 33.3) < 0.05;
    });
    EXPECT_NEAR(w.anggBrgDisplay->value(), 33.3, 0.05);
}

// In demo mode OK puts the simulated bearing, with the new offset, on the
// display again; Cancel leaves the display alone.
TEST_F(BearingOffsetDialog, DemoModeShowsTheBearingAgainAfterOk)
{
    frmZelvane &w = running();
    DemoMode = true;
    w.anggBrgDisplay->setValue(100);
    keys(open(w).txtBrgOffset, QStringLiteral("5"));
    QTest::mouseClick(frmBearingOffset::Loaded()->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(w.anggBrgDisplay->value(), 100);
    keys(open(w).txtBrgOffset, QStringLiteral("5{Enter}"));
    EXPECT_EQ(w.lblBearingOffset->text(), "Ofs +5.0");
    EXPECT_NEAR(w.anggBrgDisplay->value(), 50.0, 1e-4); // the demo's 45 degrees ("Gnd") and 5
    EXPECT_EQ(w.lblBearing->text(), "+50.0");
}

// The registry keeps the offset the bearing path applies (written at
// shutdown): the new one after OK, the stored one after Cancel.
TEST_F(BearingOffsetDialog, RegistryAfterOk)
{
    putRegLong(QStringLiteral("Brg Offset"), 100);
    frmZelvane &w = running();
    keys(open(w).txtBrgOffset, QStringLiteral("270{Enter}"));
    w.Form_Unload();
    EXPECT_EQ(regLong(QStringLiteral("Brg Offset")), -900);
}

TEST_F(BearingOffsetDialog, RegistryAfterCancel)
{
    putRegLong(QStringLiteral("Brg Offset"), 100);
    frmZelvane &w = running();
    keys(open(w).txtBrgOffset, QStringLiteral("33"));
    QTest::mouseClick(frmBearingOffset::Loaded()->cmdCancel, Qt::LeftButton);
    w.Form_Unload();
    EXPECT_EQ(regLong(QStringLiteral("Brg Offset")), 100);
}

TEST_F(BearingOffsetDialog, Screenshot)
{
    putRegLong(QStringLiteral("Brg Offset"), 25);
    frmZelvane &w = running();
    frmBearingOffset &d = open(w);
    EXPECT_EQ(d.windowTitle(), "Set Bearing Offset");
    EXPECT_TRUE(d.grab().save(screenshotPath(QStringLiteral("frmBearingOffset.png"))));
}

} // namespace
