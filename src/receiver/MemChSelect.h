#pragma once
#include "receiver/EntryDialog.h"

// "Select Mem. Ch. (000-999)": a channel number (digits only). OK and Enter
// choose the channel and close the dialog.
class MemChSelect : public EntryDialog {
    Q_OBJECT
public:
    explicit MemChSelect(RXControl &rx, QWidget *parent = nullptr);
    QLineEdit *NewSelection = nullptr; // the box
    void OK_Click() override;

protected:
    bool keyPasses(int code) const override;
};
