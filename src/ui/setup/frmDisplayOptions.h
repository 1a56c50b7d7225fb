#pragma once
#include <QDialog>
#include <QMap>

class BearingDisplay;
class DialogKeys;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmZelvane;
namespace platform {
class UpDown;
}

// " Display Options": how bearings are shown (update rate, resolution,
// magnitude threshold, antenna mode, bearing computation, relative format)
// and whether the DF antenna is queried at start. The options belong to the
// main window's bearing display, which keeps them in the registry; the
// antenna query is the registry value "AntChk". Modal; OK only marks the
// dialog, and the values are written back after it has closed.
class frmDisplayOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmDisplayOptions(frmZelvane &main);

    // The Configure menu's entry: fills the controls from the bearing
    // display, shows the dialog modally, writes back on OK, and in demo mode
    // shows the numeric bearing again.
    static void GetDisplayOptions(frmZelvane &main, BearingDisplay &bd);

    // The steps of the entry, public for tests.
    void FillControls(const BearingDisplay &bd);
    void WriteBack(BearingDisplay &bd);
    void RefreshDemoBearing(const BearingDisplay &bd);
    bool OKPressed() const { return m_ok; }

    // Option arrays: the index is the stored value.
    QGroupBox *fraUpdateRate;
    QMap<int, QRadioButton *> optUpdateRate; // 2..5 times a second
    QGroupBox *fraResolution;
    QMap<int, QRadioButton *> optResolution; // 1, 2, 5, 10 tenths of a degree
    QGroupBox *fraThreshold;
    QLineEdit *txtThreshold;
    platform::UpDown *updnThreshold; // 0..50
    QGroupBox *fraDFAntMode;
    QMap<int, QRadioButton *> optDFAntMode; // 0 Ground, 1 Air, 2 User
    QGroupBox *fraBearComp;
    QMap<int, QRadioButton *> optBearComp; // 0 Rel., 1 Abs.Num, 2 Abs.All, 4 User
    QCheckBox *optRelMode;
    QCheckBox *optAntChk;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    // Handlers, public for tests.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void updnThreshold_Change();
    void txtThreshold_Validate();
    // The Up (+1) and Down (-1) keys in the threshold box.
    void txtThreshold_Step(int step);

private:
    int thresholdOf(int step) const;

    frmZelvane &m_main;
    DialogKeys *m_keys;
    bool m_ok = false;
};
