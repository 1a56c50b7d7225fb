/*
 * Builds the averaging-time dialog and carries a time, picked from the list or typed, from its
 * combo box to the main window in tenths of a second. Form_Load fills the list from kListTenths
 * and opens with the time read off the main window's averaging label. DialogKeys is given the
 * allowed characters, cmdOK_Click and cmbAvgTime_Validate. Validation rewrites the text clamped
 * against the list's first and last entries. OK validates, hides, passes the tenths to NewAveTime
 * and unloads.
 */
#include "ui/setup/frmAvgSelect.h"

#include "platform/ClickableLabel.h"
#include "settings/VbRules.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/frmZelvane.h"
#include "ui/main/frmZelvaneInternal.h"
#include "ui/setup/BoxNumber.h"
#include "ui/setup/DialogKeys.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString kAvgPrefix = QStringLiteral("Avg ");
// The times of the list, in tenths of a second.
constexpr int kListTenths[] = {0, 5, 7, 10, 15, 20};
} // namespace

frmAvgSelect::frmAvgSelect(frmZelvane &main) : MainWindowDialog(&main), m_main(main)
{
    using namespace ControlFactory;
    setObjectName(QStringLiteral("frmAvgSelect"));
    setWindowTitle(QStringLiteral("Select Bearing Averaging Time"));

    Frame1 = group(this, QStringLiteral("Frame1"), QStringLiteral("Averaging Time"));
    cmbAvgTime = combo(Frame1, QStringLiteral("cmbAvgTime"));
    cmbAvgTime->setEditable(true);
    cmbAvgTime->setInsertPolicy(QComboBox::NoInsert);
    cmbAvgTime->setMinimumContentsLength(5);
    Label1 = named(new QLabel(QStringLiteral("secs"), Frame1), QStringLiteral("Label1"));
    auto *row = new QHBoxLayout(Frame1);
    row->addWidget(cmbAvgTime);
    row->addWidget(Label1);
    row->addStretch(1);

    layOut(Frame1, [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); });

    m_keys = DialogKeys::attach(cmbAvgTime, cmbAvgTime->lineEdit(),
                                {QStringLiteral("0123456789."), [this] { cmdOK_Click(); }, {}, [this] { cmbAvgTime_Validate(); }});
}

void frmAvgSelect::Form_Load()
{
    for (int tenths : kListTenths)
        cmbAvgTime->addItem(zelvane::averagingText(tenths));
    // The label reads "Avg " and the time; the whole time, so that "Avg 10.0"
    // opens as 10.0.
    const QString caption = m_main.lblAvg->text();
    // "Avg 10.0" gives "10.0"; a caption without the prefix falls back to its last three
    // characters.
    const QString time = caption.startsWith(kAvgPrefix) ? caption.mid(kAvgPrefix.size()) : vb::Right(caption, 3);
    // The first addItem into an empty combo makes item 0 current; clearing the index first keeps
    // the label's time from being replaced by a list entry.
    cmbAvgTime->setCurrentIndex(-1);
    cmbAvgTime->setEditText(time);
}

QString frmAvgSelect::boxTag() const { return m_keys->tag(); }

int frmAvgSelect::listTenths(int index) const
{
    // Text that does not read as a number counts as 0 tenths.
    return BoxNumber::Rounded(cmbAvgTime->itemText(index), 10).value_or(0);
}

void frmAvgSelect::cmbAvgTime_Validate()
{
    // The bounds come from the filled list, so Form_Load must have run first; with kListTenths
    // they are 0 and 20.
    const int first = listTenths(0);
    const int last = listTenths(cmbAvgTime->count() - 1);
    // A time too large in size for the tenths' number counts as any time
    // out of the range on its side.
    const QString text = cmbAvgTime->currentText();
    // "-1" reads as -10 and is raised to 0, the first entry. "12.3" reads as 123, which is at
    // least 101, so it becomes the last entry, 20. "7.5" reads as 75 and stays 75.
    int t = BoxNumber::Rounded(text, 10).value_or(vb::ValShown(text) < 0 ? first - 1 : 101);
    if (t >= 101)
        t = last;
    else if (t < first)
        t = first;
    // The value is written back in the list's own format, so OK's second read always parses.
    cmbAvgTime->setEditText(zelvane::averagingText(t));
    m_keys->settle();
}

void frmAvgSelect::cmdOK_Click()
{
    cmbAvgTime_Validate();
    // The 0 fallback is only reached if validation left unreadable text.
    int t = BoxNumber::Rounded(cmbAvgTime->currentText(), 10).value_or(0);
    hide();
    m_main.NewAveTime(t);
    Unload(); // released once this click has ended
}

// Cancel passes nothing to the main window before unloading.
void frmAvgSelect::cmdCancel_Click() { Unload(); }
