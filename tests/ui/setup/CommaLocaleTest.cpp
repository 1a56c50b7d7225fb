// Numbers the program writes into a box or a label and reads back, under a
// locale whose decimal separator is a comma: the averaging time and the
// bearing offset (label, dialog box, list) come back as they were written,
// either separator typed reads as a decimal point, and the boxes that show
// "." (the position, the display threshold) keep doing so.
#include "SetupFixture.h"

#include "dflink/BearingDisplay.h"
#include "dflink/VYR7070State.h"
#include "platform/ClickableLabel.h"
#include "platform/UpDown.h"
#include "settings/Globals.h"
#include "settings/Store.h"
#include "settings/VbRules.h"
#include "ui/setup/frmAvgSelect.h"
#include "ui/setup/frmBearingOffset.h"
#include "ui/setup/frmConfigSensors.h"
#include "ui/setup/frmDisplayOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

class CommaLocaleBoxes : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_EQ(vb::Format(1.5, QStringLiteral("0.0")), "1,5");
    }
    void TearDown() override
    {
        SetupFixture::TearDown();
        QLocale::setDefault(m_localeBefore);
    }

    static frmAvgSelect &openAveraging(frmZelvane &w) { return openByClick(w, w.lblAvg, &frmAvgSelect::cmbAvgTime); }
    static frmBearingOffset &openOffset(frmZelvane &w)
    {
        return openByClick(w, w.lblBearingOffset, &frmBearingOffset::txtBrgOffset);
    }

private:
    const QLocale m_localeBefore; // the default when the test began
};

TEST_F(CommaLocaleBoxes, AveragingTime)
{
    frmZelvane &w = running();
    const struct {
        int before;       // the window's averaging (tenths) when the dialog opens
        const char *keys; // typed into the box
        const char *box;  // the box afterwards, or nullptr: OK was pressed
        const char *label;
        int time; // the averaging (tenths) the window and the display keep
    } rows[] = {
        {15, "{Enter}", nullptr, "Avg 1,5", 15},  // OK on the time the dialog opened with
        {7, "{Enter}", nullptr, "Avg 0,7", 7},
        {100, "{Enter}", nullptr, "Avg 10,0", 100},
        {15, "{Tab}", "1,5", "Avg 1,5", 15},      // validation keeps it
        {0, "1,5{Enter}", nullptr, "Avg 1,5", 15}, // the locale's separator typed
        {0, "1.5{Enter}", nullptr, "Avg 1,5", 15}, // and the full stop
        {0, "7,25{Tab}", "7,2", "Avg 0,0", 0},     // 72.5 tenths round to the even 72
        {0, "10,06{Tab}", "2,0", "Avg 0,0", 0},    // 101 tenths: the last list entry
        {0, "0,3{Enter}", nullptr, "Avg 0,0", 0},  // 1..4 tenths change nothing
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.keys);
        if (frmAvgSelect *d = frmAvgSelect::Loaded())
            d->close();
        int before = r.before;
        w.NewAveTime(before);
        settle();
        frmAvgSelect &d = openAveraging(w);
        keys(d.cmbAvgTime, QString::fromLatin1(r.keys));
        if (r.box) {
            ASSERT_EQ(frmAvgSelect::Loaded(), &d);
            EXPECT_EQ(d.cmbAvgTime->currentText(), QString::fromLatin1(r.box));
        } else {
            EXPECT_EQ(frmAvgSelect::Loaded(), nullptr);
        }
        EXPECT_EQ(w.lblAvg->text(), QString::fromLatin1(r.label));
        EXPECT_EQ(w.AveTime(), r.time);
        EXPECT_EQ(w.m_clsBrgDisplay->Interval(), r.time);
    }
}

// The list shows its times as the box and the label do, and an entry chosen
// from it is the time it shows.
TEST_F(CommaLocaleBoxes, AveragingListEntries)
{
    frmZelvane &w = running();
    frmAvgSelect &d = openAveraging(w);
    QStringList entries;
    for (int i = 0; i < d.cmbAvgTime->count(); ++i)
        entries << d.cmbAvgTime->itemText(i);
    EXPECT_EQ(entries, QStringList({"0,0", "0,5", "0,7", "1,0", "1,5", "2,0"}));
    d.cmbAvgTime->setCurrentIndex(4);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.lblAvg->text(), "Avg 1,5");
    EXPECT_EQ(w.AveTime(), 15);
}

TEST_F(CommaLocaleBoxes, BearingOffset)
{
    frmZelvane &w = running();
    const struct {
        int offset;       // the window's offset (tenths) when the dialog opens
        const char *keys; // typed into the box
        const char *box;  // the box afterwards, or nullptr: OK was pressed
        const char *label;
        int device; // offset the bearing path applies
    } rows[] = {
        {25, "{Enter}", nullptr, "Ofs +2,5", 25}, // OK on the offset the dialog opened with
        {-1799, "{Enter}", nullptr, "Ofs -179,9", -1799},
        {25, "{Tab}", "+2,5", "Ofs +2,5", 25},    // validation keeps it
        {25, "{Up}", "+2,6", "Ofs +2,5", 25},     // the arrows step from the offset shown
        {-1799, "{Down}", "+180,0", "Ofs -179,9", -1799},
        {0, "-2,5{Tab}", "-2,5", "Ofs 0,0", 0},   // the locale's separator typed
        {0, "270,5{Tab}", "-89,5", "Ofs 0,0", 0}, // through the range rule
        {0, "2,5{Enter}", nullptr, "Ofs +2,5", 25},
        {0, "2.5{Enter}", nullptr, "Ofs +2,5", 25}, // and the full stop
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.keys);
        if (frmBearingOffset *d = frmBearingOffset::Loaded())
            d->close();
        int o = r.offset;
        w.BrgOffsetChange(o);
        frmBearingOffset &d = openOffset(w);
        keys(d.txtBrgOffset, QString::fromLatin1(r.keys));
        if (r.box) {
            ASSERT_EQ(frmBearingOffset::Loaded(), &d);
            EXPECT_EQ(d.txtBrgOffset->text(), QString::fromLatin1(r.box));
        } else {
            EXPECT_EQ(frmBearingOffset::Loaded(), nullptr);
        }
        EXPECT_EQ(w.lblBearingOffset->text(), QString::fromLatin1(r.label));
        EXPECT_EQ(w.m_clsVYRState->BrgOffset(), r.device);
    }
}

// The stored offset, shown by the start-up in the label and the hidden
// dialog, is the one OK hands back.
TEST_F(CommaLocaleBoxes, StoredBearingOffset)
{
    putRegLong(QStringLiteral("Brg Offset"), 255);
    frmZelvane &w = running();
    EXPECT_EQ(w.lblBearingOffset->text(), "Ofs +25,5");
    frmBearingOffset &d = openOffset(w);
    EXPECT_EQ(d.txtBrgOffset->text(), "+25,5");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.GetBearingOffset(), 255);
    EXPECT_EQ(w.lblBearingOffset->text(), "Ofs +25,5");
}

// The position boxes show and take "." as the settings file does: OK
// without an edit writes the position as it was.
TEST_F(CommaLocaleBoxes, PositionBoxes)
{
    Store::WriteINI(Store::MainSettingsFile, QStringLiteral("NetEnabled"), QStringLiteral("1"));
    FixedLat = 52.5;
    FixedLon = -3.25;
    frmZelvane &w = makeWindow();
    AttachSetupDialogs(w);
    w.show();
    withDialog<frmConfigSensors>(w, w.mnuConfigSensors, [&](frmConfigSensors &d) {
        EXPECT_EQ(d.Text_FixedLat->text(), "52.5000000");
        EXPECT_EQ(d.Text_FixedLon->text(), "-003.2500000");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(Store::ReadINI(Store::MainSettingsFile, QStringLiteral("FixedLat"), true), "52.5000000");
    EXPECT_EQ(Store::ReadINI(Store::MainSettingsFile, QStringLiteral("FixedLon"), true), "-003.2500000");
    EXPECT_DOUBLE_EQ(FixedLat, 52.5);
    EXPECT_DOUBLE_EQ(FixedLon, -3.25);
}

// A whole-number box takes the locale's separator as it takes the full
// stop: 2.6 and 2,6 both round to 3.
TEST_F(CommaLocaleBoxes, WholeNumberBox)
{
    frmZelvane &w = running();
    withDialog<frmDisplayOptions>(w, w.mnuConfigDisplay, [&](frmDisplayOptions &d) {
        for (const char *typed : {"2.6{Enter}", "2,6{Enter}"}) {
            SCOPED_TRACE(typed);
            focus(d.txtThreshold);
            d.txtThreshold->selectAll();
            keys(d.txtThreshold, QString::fromLatin1(typed));
            EXPECT_EQ(d.txtThreshold->text(), "3");
        }
    });
}

} // namespace
