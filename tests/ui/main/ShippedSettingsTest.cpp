// The settings files shipped with the program agree with themselves: a fresh
// install starts on what the operator can choose again, every key reads back
// its own line, and each receiver's operating-mode file fits the DF side.
#include "MainWindowFixture.h"

#include "settings/ReceiverConfig.h"
#include "settings/Store.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"

#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QStandardItemModel>

namespace {

using ShippedSettingsTest = MainWindowFixture;

QStringList keyFiles()
{
    return QDir(QStringLiteral(TARVIX_DATA_DIR)).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// A first start has no stored DF settings: what it selects from the shipped
// files is what the processor gets, and the operator must be able to
// choose it again.
TEST_F(ShippedSettingsTest, FreshInstallStartsOnChoicesTheOperatorCanMakeAgain)
{
    frmZelvane &w = start();
    const int bw = modUtility::GetOptionIndex(w.optBandwidth);
    ASSERT_TRUE(w.optBandwidth.value(bw)->isChecked());
    EXPECT_TRUE(w.optBandwidth.value(bw)->isEnabled()) << "IF bandwidth " << w.optBandwidth.value(bw)->text().toStdString();
    EXPECT_EQ(sim.setting(QStringLiteral("IFBW")), vb::Format(bw, QStringLiteral("00")));
    for (QComboBox *list : {w.AttCombo, w.TuneIncCombo, w.RadioOpMode, w.MemBankCombo, w.cboOpMode, w.cboAntType}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_GE(list->currentIndex(), 0);
        if (const auto *model = qobject_cast<QStandardItemModel *>(list->model())) {
            EXPECT_TRUE(model->item(list->currentIndex())->isEnabled());
        }
    }
}

// The settings store takes the first line that begins with a key: in every
// shipped file each key reads back its own line.
TEST_F(ShippedSettingsTest, EveryKeyOfEveryFileReadsBackItsOwnLine)
{
    const QStringList files = keyFiles();
    ASSERT_GE(files.size(), 10);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        for (const QString &line : QString::fromLatin1(readFile(name)).split(QStringLiteral("\r\n"))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0 || line.startsWith(QLatin1String("REM ")))
                continue;
            EXPECT_EQ(Store::ReadINI(name, line.left(eq), false), Store::ExpandHexEscapes(line.mid(eq + 1)))
                << line.toStdString();
        }
    }
}

// Every receiver has one operating-mode file for the IF bandwidths offered,
// and its rows name what exists: DF operating modes of the list, offered
// bandwidths, the receiver's own bandwidth and mode rows, its own receiver
// modes.
TEST_F(ShippedSettingsTest, ReceiverModeFilesFitTheDfSide)
{
    frmZelvane &w = start();
    QList<int> offered;
    QString stemTail;
    for (int k = 0; k < 4; ++k) {
        if (!w.optBandwidth.value(k)->isEnabled())
            continue;
        offered << w.optBandwidth.value(k)->text().toInt();
        stemTail += (stemTail.isEmpty() ? QStringLiteral("_") : QStringLiteral("-")) + w.optBandwidth.value(k)->text();
    }
    QStringList dfModes;
    for (int i = 0; i < w.cboOpMode->count(); ++i)
        dfModes << w.cboOpMode->itemText(i);

    int receivers = 0;
    for (int n = 0; n < RadioCount && Store::IsDefinedReceiver(n); ++n, ++receivers) {
        const RadioDef &r = Radio()[size_t(n)];
        SCOPED_TRACE(r.Name.toStdString());
        EXPECT_EQ(Utilities::OpModeFileMatches(r.Name + QStringLiteral("_OpMode") + stemTail).size(), 1);
        int bwRows = 0, modeRows = 0;
        while (bwRows < int(r.BWVal.size()) && !r.BWVal[size_t(bwRows)].SetString.isEmpty())
            ++bwRows;
        while (modeRows < int(r.ModeVal.size()) && !r.ModeVal[size_t(modeRows)].SetString.isEmpty())
            ++modeRows;
        QStringList radioModes;
        for (const RadioModeRow &m : r.RadioMode)
            if (!m.Name.isEmpty())
                radioModes << m.Name;
        ASSERT_FALSE(radioModes.isEmpty());
        for (const RadioModeRow &m : r.RadioMode) {
            if (m.Name.isEmpty())
                continue;
            SCOPED_TRACE(m.Name.toStdString());
            EXPECT_LT(m.BW, bwRows);
            EXPECT_LT(m.Mode, modeRows);
            EXPECT_TRUE(dfModes.contains(m.VYRName)) << m.VYRName.toStdString();
            EXPECT_TRUE(offered.contains(m.VYRIF)) << int(m.VYRIF);
        }
        for (const DFModeRow &d : r.DFMode) {
            if (d.VYRName.isEmpty())
                continue;
            SCOPED_TRACE(d.VYRName.toStdString() + " " + std::to_string(d.VYRIF));
            EXPECT_TRUE(dfModes.contains(d.VYRName));
            EXPECT_TRUE(offered.contains(d.VYRIF));
            EXPECT_TRUE(radioModes.contains(d.RadioName)) << d.RadioName.toStdString();
        }
    }
    EXPECT_EQ(receivers, 2);
}

} // namespace
