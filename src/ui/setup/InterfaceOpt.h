#pragma once
#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// " VYR Signal Interface": how the host receiver feeds the DF processor (AM
// audio or IF signal) and which four IF filter bandwidths the processor
// offers, each switched on or off. The enabled filters name the receivers'
// operating-mode files, so OK is offered only while every defined receiver
// has its file for the chosen set. OK writes the main settings file,
// refreshes the main window's IF bandwidth options and reloads the receiver
// definitions.
class InterfaceOpt : public QDialog {
    Q_OBJECT
public:
    explicit InterfaceOpt(QWidget *parent = nullptr);

    // Fills the controls from the program's values and the main settings
    // file, then shows the dialog modally.
    void GetSignalInterface();
    // The filling alone (the entry member's work before the show).
    void FillControls();
    // Enables OK when every defined receiver has an operating-mode file for
    // the ticked filters; gives the result.
    bool CheckOpModeFiles();
    // The file name stem the ticked filters give a receiver:
    // "<name>_OpMode_<filter>-<filter>" ("<name>_OpMode" with none ticked).
    QString OpModeFileStem(const QString &receiverName) const;

    QGroupBox *fraSignalInterface;
    QMap<int, QRadioButton *> SignalInterface;
    QGroupBox *fraIFFilters;
    QMap<int, QLabel *> lblFilter;
    QMap<int, QComboBox *> IFFiltersFrec;
    QMap<int, QCheckBox *> IFFiltersEnabled;
    QLabel *lblWarning;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    // Button handlers, public for tests. OK writes nothing while the check
    // fails (a file may have gone since the last tick).
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    // The bandwidth a filter stands for after OK: its selected entry, or,
    // with nothing selected, the caption it keeps.
    QString filterText(int k) const;
};
