/*
 * A bank-name dialog with its label above the box; its key rule is RXControl::IsBankNameKey, and
 * OK closes it before handing the typed name to the engine's rename.
 */
#include "receiver/MemBankNameEntry.h"

#include "receiver/RXControl.h"

#include <QLabel>
#include <QLineEdit>

MemBankNameEntry::MemBankNameEntry(RXControl &rx, QWidget *parent)
    : EntryDialog(rx, QStringLiteral("Enter Name "), QStringLiteral("EntNameDesc"), QStringLiteral("NewName"), true, parent)
{
    setObjectName(QStringLiteral("MemBankNameEntry"));
    EntNameDesc = Label;
    NewName = Box;
}

bool MemBankNameEntry::keyPasses(int code) const { return RXControl::IsBankNameKey(code); }

void MemBankNameEntry::OK_Click()
{
    const QString name = NewName->text();
    close();
    m_rx.MemBankRename(name);
}
