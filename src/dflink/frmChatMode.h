#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSerialPort;
class QTimer;
namespace platform {
class TextLog;
}

// "ChatMode": a service terminal on any serial port at a chosen baud rate.
// Four command lines are sent as typed ("&h" and two hexadecimal digits
// stand for any byte), one by one or all together, with or without CR LF;
// what comes back is shown as text or as hexadecimal. While the terminal
// holds the ports the program runs in demo mode, so nothing else talks to
// the devices, and the DF processor's and the receiver's ports are closed;
// letting go (Close, or closing the window) brings both back.
class frmChatMode : public QWidget {
    Q_OBJECT
public:
    // The receive box keeps this many of the newest characters.
    static constexpr int MaxReceiveChars = 20000;

    explicit frmChatMode(QWidget *parent = nullptr);
    ~frmChatMode() override;

    // The program's one terminal window, made (hidden) on first use.
    static frmChatMode &instance();
    static bool hasInstance();
    static void unloadInstance();

    // The demo-mode state to go back to when the terminal lets the ports go.
    bool OrigDemoModeState = false;

    // The Chat Mode menu entry: outside demo mode a box says what is going
    // to happen; the current demo-mode state is kept and the window shown.
    // A window already open is only brought to the front (its kept state
    // stays the one from before the terminal took the ports).
    void OpenFromMenu();

    // Each "&h" and two hexadecimal digits becomes the character of that
    // code, in one pass from the left; any other "&h" stays as typed.
    static QString ASCIItoHex(const QString &inputstring);
    // Each character as " &h" and its code in two upper-case hexadecimal
    // digits.
    static QString HexBCDtoASCII(const QString &inputstring);

    QLabel *lblPort;
    QComboBox *ComboPort;
    QLabel *lblBaud;
    QComboBox *ComboBaud;
    QMap<int, QLineEdit *> TXText1;
    QMap<int, QRadioButton *> LineOption;
    QPushButton *btnOpen;
    QPushButton *btnClose;
    QPushButton *btnSend;
    QPushButton *btnSendPlusENT;
    QPushButton *ClearBuff;
    QCheckBox *RXHexDecode;
    platform::TextLog *RXText;
    QLabel *Label1;
    QLabel *Label2;
    QTimer *Timer1;

    // The terminal's own port.
    QSerialPort &MSComm1() { return *m_port; }
    bool PortOpen() const;
    // The received text as it stands in the receive box, character for
    // character (line ends as they came).
    QString ReceivedText() const;

    // Handlers, public for tests.
    void btnOpen_Click();
    void btnClose_Click();
    void btnSend_Click();
    void btnSendPlusENT_Click();
    void ClearBuff_Click();
    void Timer1_Timer();
    // What the tick does with the bytes it read: shown as text or as hex,
    // the newest MaxReceiveChars characters kept, the caret at the end.
    void ReceiveBytes(const QByteArray &bytes);

protected:
    void closeEvent(class QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The selected line (or all four) through ASCIItoHex, with CR LF after
    // each line when asked.
    QByteArray outgoing(bool crLf) const;
    void write(const QByteArray &bytes);
    void setPortControls(bool open);
    // Back to the demo-mode state from before, the DF processor's port open
    // or closed to match, the receiver's port open when receiver control is
    // on.
    void releasePorts();

    std::unique_ptr<QSerialPort> m_port;
    bool m_holdsPorts = false; // demo mode set and the device ports closed by Open
};
