/*
 * Shows and edits how the receiver is connected (two exclusive options) and four IF filter
 * columns, each a bandwidth list over an On tick. The caller runs FillControls first, which reads
 * IFSignalInterface, the VYRIFOption and VYRIF<k>Enabled keys of the main settings file and the
 * load target's captions, and then shows the dialog. Every bandwidth choice or tick reruns
 * CheckOpModeFiles, which builds each defined receiver's operating-mode file stem from the ticked
 * filters and enables OK only while all of them have a matching file. OK checks again, writes the
 * keys and reloads the bandwidth options and the receiver configuration.
 */
#include "ui/setup/InterfaceOpt.h"

#include "platform/Help.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsLoadTarget.h"
#include "settings/Store.h"
#include "settings/VbRules.h"
#include "ui/main/ControlFactory.h"
#include "ui/setup/ButtonRow.h"
#include "ui/setup/DialogKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Four filter columns, numbered 0 to 3 in every map, loop and settings key of this file.
constexpr int FilterCount = 4;
// At most this many VYRIFOption entries are read, and only this many list entries are searched for
// the selected caption.
constexpr int MaxOptions = 10;

// Builds a settings key from a stem, a number and an optional tail: key("VYRIF", 2, "Enabled")
// gives "VYRIF2Enabled", and key("VYRIFOption", 0) gives "VYRIFOption0".
QString key(const char *stem, int k, const char *tail = "")
{
    return QLatin1String(stem) + QString::number(k) + QLatin1String(tail);
}

// A number as the settings file shows it: 6.0 is "6".
QString numberText(double v) { return QString::number(v, 'g', 15); }

} // namespace

InterfaceOpt::InterfaceOpt(QWidget *parent) : QDialog(parent)
{
    using namespace ControlFactory;
    setObjectName(QStringLiteral("InterfaceOpt"));
    setWindowTitle(QStringLiteral(" VYR Signal Interface"));
    setModal(true);

    fraSignalInterface = group(this, QStringLiteral("fraSignalInterface"), QStringLiteral("Receiver connected to VYR by means of"));
    auto *signal = new QHBoxLayout(fraSignalInterface);
    // The option keyed 1 stands for the value 1 of IFSignalInterface; OK stores 0 for anything
    // else.
    signal->addWidget(option(fraSignalInterface, SignalInterface, QStringLiteral("SignalInterface"), 0, QStringLiteral("AM Audio Signal")));
    signal->addWidget(option(fraSignalInterface, SignalInterface, QStringLiteral("SignalInterface"), 1, QStringLiteral("IF Signal")));

    fraIFFilters = group(this, QStringLiteral("fraIFFilters"), QStringLiteral("IF Filters Bandwidth (kHz)"));
    auto *filters = new QGridLayout(fraIFFilters);
    for (int k = 0; k < FilterCount; ++k) {
        auto *label = named(new QLabel(QStringLiteral("Filter ") + QString::number(k + 1), fraIFFilters), QStringLiteral("lblFilter"));
        lblFilter.insert(k, label);
        QComboBox *list = combo(fraIFFilters, QStringLiteral("IFFiltersFrec"));
        // The column number travels on both the list and the tick as the Index property.
        list->setProperty("Index", k);
        list->setMinimumContentsLength(5);
        IFFiltersFrec.insert(k, list);
        auto *on = named(new QCheckBox(QStringLiteral("On"), fraIFFilters), QStringLiteral("IFFiltersEnabled"));
        on->setProperty("Index", k);
        IFFiltersEnabled.insert(k, on);
        filters->addWidget(label, 0, k);
        filters->addWidget(list, 1, k);
        filters->addWidget(on, 2, k);
    }

    lblWarning = named(new QLabel(QStringLiteral("WARNING: Only when the proper Op. Mode INI files are present different filter options "
                                                 "are available. Additional IF filters and INI files are obtainable from Marvetta."),
                                  this),
                       QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    lblWarning->setTextFormat(Qt::PlainText);

    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), QStringLiteral("Apply your changes and return to main screen."));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                       QStringLiteral("Return to main screen without making any changes."));
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QStringLiteral("Display help for this screen."));

    auto *all = new QVBoxLayout(this);
    all->addWidget(fraSignalInterface);
    all->addWidget(fraIFFilters);
    all->addWidget(lblWarning);
    all->addLayout(buttonRow({cmdOK, cmdCancel, cmdHelp}));
    DialogKeys::plainDialog(this, cmdCancel);

    // Every choice of a bandwidth or a tick checks the files again.
    for (int k = 0; k < FilterCount; ++k) {
        // activated and clicked come from the operator only, so the fill's own setCurrentIndex and
        // setChecked calls do not rerun the check for each entry; FillControls runs it once at its
        // end.
        connect(IFFiltersFrec[k], &QComboBox::activated, this, [this] { CheckOpModeFiles(); });
        connect(IFFiltersEnabled[k], &QCheckBox::clicked, this, [this] { CheckOpModeFiles(); });
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

void InterfaceOpt::GetSignalInterface()
{
    FillControls();
    exec();
}

void InterfaceOpt::FillControls()
{
    // A checked auto-exclusive button cannot be unchecked, so exclusivity is lifted while each
    // option is cleared, then restored.
    for (QRadioButton *b : std::as_const(SignalInterface)) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    // A stored value that no option is keyed to leaves every option clear.
    if (QRadioButton *b = SignalInterface.value(IFSignalInterface))
        b->setChecked(true);

    // The offered bandwidths: filters 1 to 3 start empty, filter 4 with its
    // own entries, which the options replace from the first on.
    for (int k = 0; k < FilterCount; ++k)
        IFFiltersFrec[k]->clear();
    IFFiltersFrec[3]->addItems({QStringLiteral("6"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("200")});
    // Trace: with VYRIFOption0 = "6.0" and VYRIFOption1 = "15", filters 1 to 3 offer "6" and "15",
    // and filter 4 offers "6", "15", "30", "200". The first empty value ends the reading, so a gap
    // hides every later option.
    for (int i = 0; i < MaxOptions; ++i) {
        const QString v = Store::ReadINI(Store::MainSettingsFile, key("VYRIFOption", i), false);
        if (v.isEmpty())
            break;
        // Reading the number and writing it back with up to 15 significant digits turns "6.0" into
        // "6", the same form the captions are compared in below.
        const QString entry = numberText(vb::Val(v));
        for (int k = 0; k < FilterCount; ++k) {
            QComboBox *list = IFFiltersFrec[k];
            if (i < list->count())
                list->setItemText(i, entry);
            else
                list->addItem(entry);
        }
    }

    const SettingsLoadTarget &main = Store::LoadTarget();
    for (int k = 0; k < FilterCount; ++k) {
        QComboBox *list = IFFiltersFrec[k];
        const QString caption = main.ifBandwidthOptionCaption(k);
        // When several entries match the caption the last one wins; when none does, -1 leaves the
        // list without a selection, which OK reads as keep the bandwidth.
        int selected = -1;
        for (int i = 0; i < MaxOptions && i < list->count(); ++i)
            if (list->itemText(i) == caption)
                selected = i;
        list->setCurrentIndex(selected);
    }

    for (int k = 0; k < FilterCount; ++k) {
        QCheckBox *on = IFFiltersEnabled[k];
        on->setChecked(false);
        // Only a value that comes to exactly 1 ticks the box; "0", other numbers and text leave it
        // clear.
        const QString v = Store::ReadINI(Store::MainSettingsFile, key("VYRIF", k, "Enabled"), true);
        if (!v.isEmpty()) {
            int value = 0;
            try {
                value = vb::CInt(vb::Val(v));
            } catch (const vb::VbError &) {
                value = 0; // a value that fits no tick leaves the box clear
            }
            on->setChecked(value == 1);
        }
    }
    // Sets OK for the values just filled, since the fill emits none of the signals the check is
    // connected to.
    CheckOpModeFiles();
}

QString InterfaceOpt::filterText(int k) const
{
    const QComboBox *list = IFFiltersFrec[k];
    // With nothing selected the caption the load target holds for this filter stands in, so the
    // file stem still names a bandwidth.
    return list->currentIndex() >= 0 ? list->currentText() : Store::LoadTarget().ifBandwidthOptionCaption(k);
}

QString InterfaceOpt::OpModeFileStem(const QString &receiverName) const
{
    // Trace: receiver "R1" with filters 1 and 3 ticked at 6 and 30 gives "R1_OpMode_6-30-", and
    // chop(1) removes the last dash; with none ticked it removes the underscore instead, giving
    // "R1_OpMode".
    QString stem = receiverName + QStringLiteral("_OpMode_");
    for (int k = 0; k < FilterCount; ++k)
        if (IFFiltersEnabled[k]->isChecked())
            stem += filterText(k) + QLatin1Char('-');
    stem.chop(1);
    return stem;
}

bool InterfaceOpt::CheckOpModeFiles()
{
    // The reload after OK reads the file of every receiver and cannot go on
    // without one, so every receiver must have its file, not only the one
    // in use.
    bool all = true;
    // The loop stops at the first defined receiver without a match; slots with no defined receiver
    // are not checked.
    for (int n = 0; n < RadioCount && all; ++n)
        if (Store::IsDefinedReceiver(n))
            all = !Utilities::OpModeFileMatches(OpModeFileStem(Radio()[size_t(n)].Name)).isEmpty();
    cmdOK->setEnabled(all);
    return all;
}

void InterfaceOpt::cmdOK_Click()
{
    // The files are checked again at the click, so nothing is written when one has gone since the
    // last check.
    if (!CheckOpModeFiles())
        return;
    const QString &ini = Store::MainSettingsFile;
    // Option 1 checked stores 1; any other state, including no option checked, stores 0.
    IFSignalInterface = SignalInterface[1]->isChecked() ? 1 : 0;
    // A list without a selection keeps the filter's bandwidth as it is.
    for (int k = 0; k < FilterCount; ++k)
        if (IFFiltersFrec[k]->currentIndex() >= 0)
            Store::WriteINI(ini, key("VYRIF", k), IFFiltersFrec[k]->currentText());
    // Each tick is stored as "1" or "0", the values FillControls reads back.
    for (int k = 0; k < FilterCount; ++k)
        Store::WriteINI(ini, key("VYRIF", k, "Enabled"), IFFiltersEnabled[k]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Runs once the filter keys are written; IFSignalInterface is then written before the receiver
    // reload, which comes last before the dialog closes.
    modUtility::LoadIFBandwidthOptions();
    Store::WriteINI(ini, QStringLiteral("IFSignalInterface"), QString::number(IFSignalInterface));
    Store::LoadReceiverConfig();
    accept();
}

void InterfaceOpt::cmdCancel_Click() { reject(); }

void InterfaceOpt::cmdHelp_Click() { platform::ShowHelp(2); }
