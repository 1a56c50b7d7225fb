#pragma once
#include "receiver/EntryDialog.h"

// "Enter Frequency": a frequency in MHz for the receiver. OK is enabled only
// while the text is a frequency of one of the receiver's bands; OK hands the
// text to the receiver engine and closes the dialog.
class VFOFreqSelect : public EntryDialog {
    Q_OBJECT
public:
    explicit VFOFreqSelect(RXControl &rx, QWidget *parent = nullptr);
    QLineEdit *VFOFreq = nullptr; // the box
    QLabel *Unit = nullptr;       // "Mhz"
    void OK_Click() override;

protected:
    bool keyPasses(int code) const override;

private:
    void VFOFreq_Change();
};
