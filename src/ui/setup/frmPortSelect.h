#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class frmZelvane;

// " Select Serial Ports": the serial port of the DF processor, and that of
// the host receiver or "DF Only" for none. OK reconfigures in place: the DF
// processor's link moves to its port, which is stored, the processor is
// asked for its model again (with the communication-error prompt when it
// does not answer) and its bearing output restarted, then the receiver link
// starts on its port (through the DF processor when both share one) or
// receiver control goes off. Modal; OK ends by closing it; Cancel and the
// close box change nothing.
class frmPortSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmPortSelect(frmZelvane &main);

    // The Configure menu's entry: fills the lists with the ports found and
    // shows the dialog modally. With no port found nothing is shown (the
    // port search has said so in its box).
    void GetSerialPort();
    // The filling alone; false, with nothing filled, when no port was found.
    bool FillControls();
    // The port number an entry stands for: "COM3" 3, "DF Only" 0.
    static int PortOfEntry(const QString &entry);

    QGroupBox *fraComPort;
    QComboBox *cboComPort; // the DF processor's port
    QGroupBox *fraRadioComPort;
    QComboBox *cboRadioComPort; // "DF Only", then the ports as above
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    // Button handlers, public for tests. OK runs the whole reconfiguration
    // inside the click (device waits let events run meanwhile).
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    // The receiver link on the chosen port; false when it could not start.
    bool startReceiver(int port);
    void receiverOff();
    // The DF processor's link to the chosen port, the port stored, the
    // processor asked for its model; false when the port would not open.
    bool moveProcessor();

    frmZelvane &m_main;
};
