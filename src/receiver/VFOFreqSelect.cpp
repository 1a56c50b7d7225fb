/*
 * Dialog for typing a frequency: the base entry box becomes VFOFreq, digit keys are filtered by
 * keyPasses, every edit re-checks OK, and OK sends the raw text to RXControl.
 */
#include "receiver/VFOFreqSelect.h"

#include "receiver/RXControl.h"
#include "settings/Utilities.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

VFOFreqSelect::VFOFreqSelect(RXControl &rx, QWidget *parent)
    : EntryDialog(rx, QStringLiteral("Enter Frequency"), QStringLiteral("Label1"), QStringLiteral("VFOFreq"), false, parent)
{
    setObjectName(QStringLiteral("VFOFreqSelect"));
    VFOFreq = Box;
    Label->hide();
    Unit = new QLabel(QStringLiteral("Mhz"), this);
    Unit->setObjectName(QStringLiteral("Label2"));
    static_cast<QGridLayout *>(layout())->addWidget(Unit, 1, 2);
    connect(VFOFreq, &QLineEdit::textChanged, this, &VFOFreqSelect::VFOFreq_Change);
}

bool VFOFreqSelect::keyPasses(int code) const { return Utilities::IsNumKey(code); }

void VFOFreqSelect::VFOFreq_Change()
{
    double mhz = 0;
    // OK is enabled only when TypedFrequency parses the text into mhz and that value lies inside
    // the receiver's range.
    OK->setEnabled(RXControl::TypedFrequency(VFOFreq->text(), mhz) && !m_rx.FreqOutOfRXRange(mhz));
}

void VFOFreqSelect::OK_Click()
{
    // The text is copied before close(), so the engine gets what was typed whatever closing does
    // to the box.
    const QString text = VFOFreq->text();
    close();
    m_rx.SetFreqFromEntry(text);
}
