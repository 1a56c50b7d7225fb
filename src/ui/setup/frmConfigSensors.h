#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "External Sensors Selection": where the station's position comes from (a
// GPS receiver, or a fixed position typed in) and which audio capture device
// feeds the network audio stream. The values live in the main settings file;
// OK writes them and has the network settings read again. The dialog stays
// loaded once used: its device list is filled by the settings load (network
// station only) and must survive each showing.
class frmConfigSensors : public QDialog {
    Q_OBJECT
public:
    // The program's one dialog, loaded (hidden) on first use, owned by the
    // main window when there is one.
    static frmConfigSensors &Instance();
    static frmConfigSensors *Loaded();

    // The Configure menu's entry: fills the position controls from the
    // program's values and shows the dialog modally.
    void GetConfigSensors();
    // The fixed-position boxes and their labels are usable only while no GPS
    // is ticked.
    void UpdateFixedCoordsEnabling();

    // The capture-device list, as the settings load fills it.
    void setCaptureDeviceList(const QStringList &names);
    void selectCaptureDevice(int index);

    QGroupBox *Frame_Position;
    QCheckBox *Check_GPSPresent;
    QLabel *Label_Fixed;
    QLabel *Label_FixedNote;
    QLabel *Label_Lat;
    QLineEdit *Text_FixedLat;
    QLabel *Label_Lon;
    QLineEdit *Text_FixedLon;
    QGroupBox *Frame_Stream;
    QLabel *Label_Device;
    QComboBox *cbRDevice;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // Handlers, public for tests. OK writes nothing and keeps the dialog
    // open while a coordinate is not a number in range (latitude -90..90,
    // longitude -180..180), and says which.
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    frmConfigSensors();
};
