// The signal interface dialog over the shipped settings files and the main
// window it refreshes: the offered bandwidths and what is selected and
// ticked, OK enabled only while every defined receiver has its
// operating-mode file, what OK writes (the settings file and its shadow),
// the reload of the receiver definitions, Cancel, and a screenshot.
#include "ui/main/MainWindowFixture.h"

#include "platform/Help.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "support/Screenshots.h"
#include "ui/setup/InterfaceOpt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SignalInterface : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        frmZelvane &w = makeWindow();
        IFSignalInterface = 1;
        modUtility::LoadIFBandwidthOptions();
        Store::LoadReceiverConfig();
        main = &w;
    }

    static QStringList entries(const QComboBox *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    static QString selected(const QComboBox *list) { return list->currentIndex() < 0 ? QStringLiteral("(none)") : list->currentText(); }
    // Ticks exactly the filters given (0..3), as the operator's clicks do.
    static void tick(InterfaceOpt &d, const QList<int> &filters)
    {
        for (int k = 0; k < 4; ++k)
            if (d.IFFiltersEnabled[k]->isChecked() != filters.contains(k))
                d.IFFiltersEnabled[k]->click();
    }
    static void choose(InterfaceOpt &d, int k, const QString &entry)
    {
        QComboBox *list = d.IFFiltersFrec[k];
        list->setCurrentIndex(list->findText(entry));
        emit list->activated(list->currentIndex());
    }
    // The lines of a settings file that begin with one of the keys.
    QStringList lines(const QString &file, const QStringList &keys) const
    {
        QStringList out;
        for (const QString &line : QString::fromLatin1(readFile(file)).split(QStringLiteral("\r\n")))
            for (const QString &k : keys)
                if (line.startsWith(k + QLatin1Char('=')))
                    out << line;
        return out;
    }

    frmZelvane *main = nullptr;
};

TEST_F(SignalInterface, FillsFromTheSettingsAndTheMainWindow)
{
    InterfaceOpt d(main);
    d.FillControls();
    EXPECT_TRUE(d.SignalInterface[1]->isChecked());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(entries(d.IFFiltersFrec[k]), (QStringList{"6", "15", "30", "200"})) << k;
    EXPECT_EQ(selected(d.IFFiltersFrec[0]), QStringLiteral("6"));
    EXPECT_EQ(selected(d.IFFiltersFrec[3]), QStringLiteral("200"));
    EXPECT_TRUE(d.IFFiltersEnabled[0]->isChecked());
    EXPECT_TRUE(d.IFFiltersEnabled[1]->isChecked());
    EXPECT_TRUE(d.IFFiltersEnabled[2]->isChecked());
    EXPECT_FALSE(d.IFFiltersEnabled[3]->isChecked());
    EXPECT_TRUE(d.cmdOK->isEnabled());
}

// Options are numbers written back as text and end at the first empty one;
// filter 4 keeps its own entries past them; a caption that is no entry
// selects nothing.
TEST_F(SignalInterface, OfferedBandwidthsAndSelection)
{
    Store::WriteINI(Store::MainSettingsFile, QStringLiteral("VYRIFOption0"), QStringLiteral("6.0"));
    Store::WriteINI(Store::MainSettingsFile, QStringLiteral("VYRIFOption1"), QStringLiteral("12.5"));
    Store::WriteINI(Store::MainSettingsFile, QStringLiteral("VYRIFOption2"), QString());
    main->optBandwidth[2]->setText(QStringLiteral("7"));
    IFSignalInterface = 0;
    InterfaceOpt d(main);
    d.FillControls();
    EXPECT_TRUE(d.SignalInterface[0]->isChecked());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(entries(d.IFFiltersFrec[k]), (QStringList{"6", "12.5"})) << k;
    EXPECT_EQ(entries(d.IFFiltersFrec[3]), (QStringList{"6", "12.5", "30", "200"}));
    EXPECT_EQ(selected(d.IFFiltersFrec[0]), QStringLiteral("6"));
    EXPECT_EQ(selected(d.IFFiltersFrec[1]), QStringLiteral("(none)"));
    EXPECT_EQ(selected(d.IFFiltersFrec[2]), QStringLiteral("(none)"));
    EXPECT_EQ(selected(d.IFFiltersFrec[3]), QStringLiteral("200"));
}

// OK is offered only while every defined receiver has an operating-mode file
// for the ticked filters; the shipped receiver has the one for 6, 15 and 30.
TEST_F(SignalInterface, OkFollowsTheModeFilesOfEveryReceiver)
{
    InterfaceOpt d(main);
    d.FillControls();
    const struct {
        QList<int> ticked;
        bool ok;
        const char *stem;
    } rows[] = {
        {{0, 1, 2}, true, "WBR-100_OpMode_6-15-30"},
        {{1, 2}, false, "WBR-100_OpMode_15-30"},
        {{}, true, "WBR-100_OpMode"},
        {{1, 3}, false, "WBR-100_OpMode_15-200"},
        {{2}, false, "WBR-100_OpMode_30"},
    };
    for (const auto &r : rows) {
        tick(d, r.ticked);
        EXPECT_EQ(d.cmdOK->isEnabled(), r.ok) << r.stem;
        EXPECT_EQ(d.OpModeFileStem(Radio()[0].Name), QString::fromLatin1(r.stem));
    }

    // A second receiver without its file blocks OK, also when the receiver
    // in use has one; its file in other letter case unblocks it.
    tick(d, {0, 1, 2});
    Radio()[1].Name = QStringLiteral("R2");
    d.CheckOpModeFiles();
    EXPECT_FALSE(d.cmdOK->isEnabled());
    choose(d, 3, QStringLiteral("30")); // any click checks again
    EXPECT_FALSE(d.cmdOK->isEnabled());
    writeFile(QStringLiteral("r2_opmode_6-15-30 (spare).INI"), "RadioMode00Name=FM\r\n");
    choose(d, 3, QStringLiteral("200"));
    EXPECT_TRUE(d.cmdOK->isEnabled());

    // A filter ticked with nothing selected counts with the bandwidth it
    // keeps.
    d.IFFiltersFrec[1]->setCurrentIndex(-1);
    EXPECT_EQ(d.OpModeFileStem(QStringLiteral("R2")), QStringLiteral("R2_OpMode_6-15-30"));
}

TEST_F(SignalInterface, OkWritesTheSettingsRefreshesTheWindowAndReloadsTheReceivers)
{
    // A mode file for 6 and 15 whose first mode has its own name, and one
    // for the second shipped receiver, in place of the shipped ones (whose
    // names begin with the same stem).
    QByteArray modes = readFile(QStringLiteral("WBR-100_OpMode_6-15-30.ini"));
    modes.replace("RadioMode00Name=FM 15k", "RadioMode00Name=NFM 6k");
    writeFile(QStringLiteral("WBR-100_OpMode_6-15.ini"), modes);
    writeFile(QStringLiteral("BRX-2_OpMode_6-15.ini"), readFile(QStringLiteral("BRX-2_OpMode_6-15-30.ini")));
    for (const char *shipped : {"WBR-100_OpMode_6-15-30.ini", "BRX-2_OpMode_6-15-30.ini"})
        ASSERT_TRUE(QFile::remove(path(QLatin1String(shipped))));

    InterfaceOpt d(main);
    d.FillControls();
    d.SignalInterface[0]->setChecked(true);
    tick(d, {0, 1});
    choose(d, 2, QStringLiteral("200"));
    ASSERT_TRUE(d.cmdOK->isEnabled());
    d.cmdOK_Click();

    const QStringList keys = {"VYRIF0", "VYRIF1", "VYRIF2", "VYRIF3", "VYRIF0Enabled", "VYRIF1Enabled", "VYRIF2Enabled", "VYRIF3Enabled", "IFSignalInterface"};
    const QStringList expected = {"IFSignalInterface=0", "VYRIF0=6", "VYRIF1=15", "VYRIF2=200", "VYRIF3=200",
                                  "VYRIF0Enabled=1", "VYRIF1Enabled=1", "VYRIF2Enabled=0", "VYRIF3Enabled=0"};
    EXPECT_EQ(lines(QStringLiteral("Tarvix2.ini"), keys), expected);
    EXPECT_EQ(lines(QStringLiteral("Tarvix2.bak"), keys), expected);
    EXPECT_EQ(IFSignalInterface, 0);
    EXPECT_EQ(main->optBandwidth[2]->text(), QStringLiteral("200"));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(main->optBandwidth[k]->isEnabled()) << k; // AM audio: no IF bandwidth
    EXPECT_EQ(Radio()[0].RadioMode[0].Name, QStringLiteral("NFM 6k"));
    EXPECT_EQ(main->RXCombo->itemText(0), QStringLiteral("WBR-100"));
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// A list without a selection leaves its filter's key as it was.
TEST_F(SignalInterface, UnselectedListWritesNoEmptyFilter)
{
    main->optBandwidth[3]->setText(QStringLiteral("7"));
    InterfaceOpt d(main);
    d.FillControls();
    ASSERT_EQ(d.IFFiltersFrec[3]->currentIndex(), -1);
    d.cmdOK_Click();
    EXPECT_EQ(lines(QStringLiteral("Tarvix2.ini"), {"VYRIF3"}), QStringList{"VYRIF3=200"});
    EXPECT_EQ(main->optBandwidth[3]->text(), QStringLiteral("200"));
}

// OK checks again: a file gone since the last check writes nothing and
// keeps the program from ending at the reload.
TEST_F(SignalInterface, OkWithAModeFileGoneWritesNothing)
{
    InterfaceOpt d(main);
    d.FillControls();
    ASSERT_TRUE(d.cmdOK->isEnabled());
    d.SignalInterface[0]->setChecked(true);
    const QByteArray before = readFile(QStringLiteral("Tarvix2.ini"));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("WBR-100_OpMode_6-15-30.ini"))));
    d.cmdOK_Click();
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_EQ(readFile(QStringLiteral("Tarvix2.ini")), before);
    EXPECT_EQ(IFSignalInterface, 1);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(SignalInterface, CancelWritesNothing)
{
    const QByteArray ini = readFile(QStringLiteral("Tarvix2.ini"));
    const QByteArray bak = readFile(QStringLiteral("Tarvix2.bak"));
    InterfaceOpt d(main);
    d.FillControls();
    d.SignalInterface[0]->setChecked(true);
    tick(d, {});
    d.cmdCancel_Click();
    EXPECT_EQ(readFile(QStringLiteral("Tarvix2.ini")), ini);
    EXPECT_EQ(readFile(QStringLiteral("Tarvix2.bak")), bak);
    EXPECT_EQ(IFSignalInterface, 1);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(SignalInterface, HelpOpensItsContext)
{
    platform::RecordingHelp help;
    platform::ScopedHelpService scoped(&help);
    InterfaceOpt d(main);
    d.cmdHelp->click();
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].context, 2);
}

TEST_F(SignalInterface, Screenshot)
{
    InterfaceOpt d(main);
    d.FillControls();
    tick(d, {1, 3});
    EXPECT_TRUE(d.grab().save(screenshotPath(QStringLiteral("InterfaceOpt.png"))));
}

} // namespace
