#pragma once
#include "receiver/EntryDialog.h"

// "Enter Name ": a new name for the selected memory bank. The opener sets
// the label EntNameDesc and the current name. OK with a name renames the
// bank; an empty name only closes the dialog (status 9).
class MemBankNameEntry : public EntryDialog {
    Q_OBJECT
public:
    explicit MemBankNameEntry(RXControl &rx, QWidget *parent = nullptr);
    QLabel *EntNameDesc = nullptr;
    QLineEdit *NewName = nullptr; // the box
    void OK_Click() override;

protected:
    bool keyPasses(int code) const override;
};
