#pragma once
#include "ui/setup/ModelessDialog.h"

class DialogKeys;
class QComboBox;
class QGroupBox;
class QLabel;

// "Select Bearing Averaging Time": the bearing averaging time in seconds,
// chosen from the list or typed (0.0 to 10.0). Shown without being modal by
// a click on the main window's averaging label; OK hands the time in tenths
// of a second to the main window; OK and Cancel both unload the dialog.
class frmAvgSelect : public MainWindowDialog<frmAvgSelect> {
    Q_OBJECT
public:
    QGroupBox *Frame1;
    QComboBox *cmbAvgTime;
    QLabel *Label1;

    // Handlers, public for tests.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbAvgTime_Validate();

    QString boxTag() const;

private:
    friend class MainWindowDialog<frmAvgSelect>;
    explicit frmAvgSelect(frmZelvane &main);
    void Form_Load();
    int listTenths(int index) const;

    frmZelvane &m_main;
    DialogKeys *m_keys;
};
