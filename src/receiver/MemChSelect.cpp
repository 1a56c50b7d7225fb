/*
 * A channel-number dialog with its label beside the box; OK closes it and hands the typed text to
 * the engine's MemChSelection.
 */
#include "receiver/MemChSelect.h"

#include "receiver/RXControl.h"
#include "settings/Utilities.h"

#include <QLabel>
#include <QLineEdit>

MemChSelect::MemChSelect(RXControl &rx, QWidget *parent)
    : EntryDialog(rx, QStringLiteral("Select Mem. Ch. (000-999)"), QStringLiteral("Label1"), QStringLiteral("NewSelection"), false, parent)
{
    setObjectName(QStringLiteral("MemChSelect"));
    NewSelection = Box;
    Label->setText(QStringLiteral("Channel"));
}

// The number-key test less ".": a channel number has no decimal point.
bool MemChSelect::keyPasses(int code) const { return code != '.' && Utilities::IsNumKey(code); }

void MemChSelect::OK_Click()
{
    const QString text = NewSelection->text();
    close();
    m_rx.MemChSelection(text);
}
