#pragma once
#include "dflink/OpModeData.h"

#include <QDialog>
#include <QMap>
#include <QString>

#include <vector>

class DialogKeys;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform {
class UpDown;
}

// " Define Operating Modes": renames the DF operating modes and changes the
// five settings of each. It works on a copy of every mode; OK writes all of
// them back to the catalogue (and the registry), Cancel and the close box
// write nothing. The dialog opens on the mode the main window has selected.
class frmOpModes : public QDialog {
    Q_OBJECT
public:
    explicit frmOpModes(QWidget *parent = nullptr);

    // Shows the dialog modally on a copy of the catalogue's modes, starting
    // at CurIndex. Modified: OK was pressed and one of the five settings of
    // mode CurIndex differs from what the catalogue held (names do not
    // count).
    static void EditOpModes(OpModeData &OpModes, int CurIndex, bool &Modified, QWidget *parent = nullptr);

    // The entry member's work before and after the show, for tests: the
    // copy taken and mode CurIndex shown; then, after the dialog closed,
    // the copy written back when OK was pressed.
    void Begin(OpModeData &OpModes, int CurIndex);
    void End(int CurIndex, bool &Modified);

    int CurrentMode() const { return m_current; }
    const OpModeRecord &Record(int index) const { return m_records.at(size_t(index)); }
    bool OkPressed() const { return m_ok; }

    QGroupBox *fraModeNumber;
    QLineEdit *txtModeNumber;
    platform::UpDown *updnModeNumber;
    QGroupBox *fraModeName;
    QLineEdit *txtModeName;
    QGroupBox *fraRecepMode;
    QMap<int, QRadioButton *> optRecepMode;
    QGroupBox *fraBandwidth;
    QMap<int, QRadioButton *> optBandwidth;
    QGroupBox *fraIntegTime;
    QMap<int, QRadioButton *> optIntegTime;
    QGroupBox *fraAxisTones;
    QMap<int, QRadioButton *> optAxisTones;
    QGroupBox *fraAGCDecayTime;
    QMap<int, QRadioButton *> optAGCDecayTime;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdReset;
    QPushButton *cmdHelp;

    // Handlers, public for tests.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdReset_Click();
    void cmdHelp_Click();
    void updnModeNumber_Change();
    // Validation of the boxes; the name's fails (and keeps the focus in the
    // box) when the trimmed name is empty.
    bool txtModeName_Validate();
    void txtModeNumber_Validate();
    // Up (+1) and Down (-1) in the mode number box: the next mode, from the
    // last round to the first and back.
    void txtModeNumber_Step(int delta);

private:
    void ShowRecord();
    void keepTypedName();
    DialogKeys *m_nameKeys = nullptr;
    DialogKeys *m_numberKeys = nullptr;

    OpModeData *m_catalogue = nullptr;
    std::vector<OpModeRecord> m_records;
    int m_current = 0;
    bool m_ok = false;
};
