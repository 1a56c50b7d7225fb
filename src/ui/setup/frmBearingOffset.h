#pragma once
#include "ui/setup/ModelessDialog.h"

class DialogKeys;
class QGroupBox;
class QLabel;
class QLineEdit;
namespace platform {
class UpDown;
}

// "Set Bearing Offset": the operator's offset added to every bearing, in
// tenths of a degree, typed in degrees or stepped by the up-down through
// -179.9 .. +180.0. Shown without being modal by a click on the main window's
// offset label; OK hands the value to the main window and unloads the
// dialog, Cancel only hides it, so that it opens again as it was left.
class frmBearingOffset : public MainWindowDialog<frmBearingOffset> {
    Q_OBJECT
public:
    QGroupBox *Frame1;
    QLineEdit *txtBrgOffset;
    platform::UpDown *updnBrgOffset; // tenths of a degree, Min -1799, Max 1800
    QLabel *Label1;

    // Handlers, public for the main window's start-up and for tests.
    void cmdOK_Click();
    void cmdCancel_Click();
    void updnBrgOffset_Change();
    void txtBrgOffset_Validate();
    // The Up (+1) and Down (-1) keys in the box.
    void txtBrgOffset_Step(int step);

    // The box's Tag (its text when it took the focus or was last validated).
    QString boxTag() const;

private:
    friend class MainWindowDialog<frmBearingOffset>;
    explicit frmBearingOffset(frmZelvane &main);
    void Form_Load();
    void showTenths(int tenths);

    frmZelvane &m_main;
    DialogKeys *m_keys;
};
