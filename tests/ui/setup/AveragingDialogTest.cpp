// The averaging-time dialog opened from the running main window's averaging
// label: key sequences in its box, what OK hands to the main window (label,
// display averaging, the "BINT=" command on the processor's port), Cancel,
// the registry, and a screenshot.
#include "SetupFixture.h"

#include "dflink/BearingDisplay.h"
#include "dflink/VYR7070State.h"
#include "platform/ClickableLabel.h"
#include "ui/setup/frmAvgSelect.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class AveragingDialog : public SetupFixture {
protected:
    static frmAvgSelect &open(frmZelvane &w) { return openByClick(w, w.lblAvg, &frmAvgSelect::cmbAvgTime); }
    // The window's averaging as the operator left it, with the commands that
    // took it there forgotten.
    void averaging(frmZelvane &w, int tenths)
    {
        w.NewAveTime(tenths);
        settle();
        sim.clearCommands();
    }
};

TEST_F(AveragingDialog, KeySequencesInTheBox)
{
    frmZelvane &w = running();
    const QStringList readBack = {"STATUS", "START"};
    const struct {
        int before;       // the window's averaging (tenths) when the dialog opens
        const char *keys; // typed into the box
        const char *box;  // the box afterwards, or nullptr: OK was pressed
        const char *label;
        int interval;       // the display's averaging (tenths)
        const char *command; // what the processor received ("": nothing)
    } rows[] = {
        {0, "12{Tab}", "2.0", "Avg 0.0", 0, ""},       // above 10 s: the last list entry, not 10.0
        {0, "10{Tab}", "10.0", "Avg 0.0", 0, ""},
        {0, "7.25{Tab}", "7.2", "Avg 0.0", 0, ""},     // 72.5 tenths round to the even 72
        {0, "10.06{Tab}", "2.0", "Avg 0.0", 0, ""},    // 101 tenths
        {0, "{Backspace}{Tab}", "0.0", "Avg 0.0", 0, ""}, // an empty box
        {0, "x-5{Tab}", "5.0", "Avg 0.0", 0, ""},      // only digits and "." can be typed
        {0, "99999{Tab}", "2.0", "Avg 0.0", 0, ""},    // too large for the tenths: as above 10 s
        {0, "1.5{Esc}", "0.0", "Avg 0.0", 0, ""},
        {0, "2{Enter}", nullptr, "Avg 2.0", 20, "BINT=07"}, // Enter is OK
        {20, "0.3{Enter}", nullptr, "Avg 2.0", 20, ""},     // 1..4 tenths change nothing, and are not kept
        {20, "1.5{Enter}", nullptr, "Avg 1.5", 15, ""},     // still on: nothing to send
        {100, "{Enter}", nullptr, "Avg 10.0", 100, ""},     // opens as 10.0 and stays 10.0
        {20, "0{Enter}", nullptr, "Avg 0.0", 0, "BINT="},   // off: the mode's integration time
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.keys);
        if (frmAvgSelect *d = frmAvgSelect::Loaded())
            d->close();
        averaging(w, r.before);
        frmAvgSelect &d = open(w);
        keys(d.cmbAvgTime, QString::fromLatin1(r.keys));
        if (r.box) {
            ASSERT_EQ(frmAvgSelect::Loaded(), &d);
            EXPECT_EQ(d.cmbAvgTime->currentText(), r.box);
        } else {
            EXPECT_EQ(frmAvgSelect::Loaded(), nullptr);
        }
        EXPECT_EQ(w.lblAvg->text(), r.label);
        EXPECT_EQ(w.m_clsBrgDisplay->Interval(), r.interval);
        EXPECT_EQ(w.AveTime(), r.interval);
        settle();
        const QString command = QString::fromLatin1(r.command);
        if (command.isEmpty()) {
            EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();
        } else {
            ASSERT_EQ(sim.commands().size(), 3) << sim.commands().join(' ').toStdString();
            EXPECT_TRUE(sim.commands().first().startsWith(command)) << sim.commands().first().toStdString();
            EXPECT_EQ(sim.commands().mid(1), readBack);
        }
    }
}

// The box opens with the whole time of the label, so that OK without an edit
// keeps 10 s averaging instead of switching it off; the list holds the six
// usual times; Cancel unloads the dialog and changes nothing.
TEST_F(AveragingDialog, OpensWithTheLabelsTimeAndCancelChangesNothing)
{
    frmZelvane &w = running();
    averaging(w, 100);
    frmAvgSelect &d = open(w);
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(d.cmbAvgTime->currentText(), "10.0");
    EXPECT_EQ(d.cmbAvgTime->lineEdit()->selectedText(), "10.0");
    EXPECT_EQ(d.boxTag(), "10.0");
    QStringList entries;
    for (int i = 0; i < d.cmbAvgTime->count(); ++i)
        entries << d.cmbAvgTime->itemText(i);
    EXPECT_EQ(entries, QStringList({"0.0", "0.5", "0.7", "1.0", "1.5", "2.0"}));

    keys(d.cmbAvgTime, QStringLiteral("0"));
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(frmAvgSelect::Loaded(), nullptr);
    EXPECT_EQ(w.lblAvg->text(), "Avg 10.0");
    EXPECT_EQ(w.m_clsBrgDisplay->Interval(), 100);

    // An entry chosen from the list and OK by mouse.
    frmAvgSelect &again = open(w);
    again.cmbAvgTime->setCurrentIndex(2);
    QTest::mouseClick(again.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.lblAvg->text(), "Avg 0.7");
    settle();
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();
}

// The registry keeps the display's averaging (written at shutdown): the new
// time after OK, the stored one after Cancel.
TEST_F(AveragingDialog, RegistryAfterOk)
{
    putRegLong(QStringLiteral("Avg Time"), 10);
    frmZelvane &w = running();
    EXPECT_EQ(w.lblAvg->text(), "Avg 1.0");
    keys(open(w).cmbAvgTime, QStringLiteral("1.5{Enter}"));
    w.Form_Unload();
    EXPECT_EQ(regLong(QStringLiteral("Avg Time")), 15);
}

TEST_F(AveragingDialog, RegistryAfterCancel)
{
    putRegLong(QStringLiteral("Avg Time"), 10);
    frmZelvane &w = running();
    keys(open(w).cmbAvgTime, QStringLiteral("1.5"));
    QTest::mouseClick(frmAvgSelect::Loaded()->cmdCancel, Qt::LeftButton);
    w.Form_Unload();
    EXPECT_EQ(regLong(QStringLiteral("Avg Time")), 10);
}

TEST_F(AveragingDialog, Screenshot)
{
    frmZelvane &w = running();
    averaging(w, 15);
    frmAvgSelect &d = open(w);
    EXPECT_EQ(d.windowTitle(), "Select Bearing Averaging Time");
    EXPECT_TRUE(d.grab().save(screenshotPath(QStringLiteral("frmAvgSelect.png"))));
}

} // namespace
