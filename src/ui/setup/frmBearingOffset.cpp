/*
 * Builds the bearing offset dialog, in which a text box in degrees and an up-down in tenths of a
 * degree mirror each other. Form_Load seeds both controls from the main window's offset. An
 * up-down change rewrites the box through showTenths. The box's Up/Down keys and its validation
 * read the box in tenths, fold the value into one turn with BearingCorrection::OneTurn and hand it
 * to the up-down. OK sends the box's value, not folded, to BrgOffsetChange and unloads. Cancel
 * only hides.
 */
#include "ui/setup/frmBearingOffset.h"

#include "platform/UpDown.h"
#include "settings/Globals.h"
#include "ui/main/BearingCorrection.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/frmZelvane.h"
#include "ui/main/frmZelvaneInternal.h"
#include "ui/setup/BoxNumber.h"
#include "ui/setup/DialogKeys.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

frmBearingOffset::frmBearingOffset(frmZelvane &main) : MainWindowDialog(&main), m_main(main)
{
    using namespace ControlFactory;
    setObjectName(QStringLiteral("frmBearingOffset"));
    setWindowTitle(QStringLiteral("Set Bearing Offset"));

    Frame1 = group(this, QStringLiteral("Frame1"), QStringLiteral("&Bearing Offset"));
    txtBrgOffset = named(new QLineEdit(Frame1), QStringLiteral("txtBrgOffset"));
    txtBrgOffset->setAlignment(Qt::AlignRight);
    txtBrgOffset->setFixedWidth(70);
    updnBrgOffset = named(new platform::UpDown(Frame1), QStringLiteral("updnBrgOffset"));
    // -1799..1800 tenths is exactly one turn, 3600 values, shown as -179.9 to 180.0 degrees.
    updnBrgOffset->setRange(-1799, 1800);
    updnBrgOffset->setWrap(true);
    Label1 = named(new QLabel(QStringLiteral("degs"), Frame1), QStringLiteral("Label1"));
    auto *row = new QHBoxLayout(Frame1);
    row->addWidget(txtBrgOffset);
    row->addWidget(updnBrgOffset);
    row->addWidget(Label1);
    row->addStretch(1);

    layOut(Frame1, [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); });

    m_keys = DialogKeys::attach(txtBrgOffset, txtBrgOffset,
                                {QStringLiteral("+-0123456789."), [this] { cmdOK_Click(); },
                                 [this](int step) { txtBrgOffset_Step(step); }, [this] { txtBrgOffset_Validate(); }});
    connect(updnBrgOffset, &platform::UpDown::Change, this, [this] { updnBrgOffset_Change(); });
}

void frmBearingOffset::Form_Load()
{
    const int offset = m_main.GetBearingOffset();
    // The arrows step from the offset shown, not from wherever the up-down
    // stood before the dialog was loaded.
    updnBrgOffset->setValue(BearingCorrection::OneTurn(offset));
    txtBrgOffset->setText(zelvane::offsetText(offset));
    m_keys->keepAndSelect();
}

QString frmBearingOffset::boxTag() const { return m_keys->tag(); }

// Every text the box receives from code goes through offsetText, so it always has the same format.
void frmBearingOffset::showTenths(int tenths) { txtBrgOffset->setText(zelvane::offsetText(tenths)); }

void frmBearingOffset::updnBrgOffset_Change() { showTenths(updnBrgOffset->Value()); }

void frmBearingOffset::txtBrgOffset_Step(int step)
{
    // The box's number in tenths, moved by step; empty when the text is not a number.
    const auto t = BoxNumber::Rounded(txtBrgOffset->text(), 10, step);
    if (!t) {
        // On unreadable text the box goes back to its tag and the up-down keeps its value.
        m_keys->restore();
        return;
    }
    // Only the up-down is set here; the box text is not touched in this method.
    updnBrgOffset->setValue(BearingCorrection::OneTurn(*t));
}

void frmBearingOffset::txtBrgOffset_Validate()
{
    const auto t = BoxNumber::Rounded(txtBrgOffset->text(), 10);
    if (!t) {
        m_keys->restore();
        return;
    }
    // The up-down and the box both take the folded value, so an offset typed outside one turn is
    // shown as its equivalent inside -179.9..180.0.
    const int v = BearingCorrection::OneTurn(*t);
    updnBrgOffset->setValue(v);
    showTenths(v);
    m_keys->settle();
}

void frmBearingOffset::cmdOK_Click()
{
    // Taken as typed: the main window brings it into a turn itself.
    const auto v = BoxNumber::Rounded(txtBrgOffset->text(), 10);
    // An unreadable box keeps the dialog open, restores the box and sends nothing.
    if (!v) {
        m_keys->restore();
        return;
    }
    int value = *v;
    showTenths(value);
    hide();
    m_main.BrgOffsetChange(value);
    Unload(); // released once this click has ended
    // Runs only after the main window has taken the new offset.
    if (DemoMode)
        m_main.HandleDemoMode();
}

// Not unloaded, so the box and the up-down keep their contents for the next showing.
void frmBearingOffset::cmdCancel_Click() { hide(); }
