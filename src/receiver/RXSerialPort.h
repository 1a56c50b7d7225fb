#pragma once
#include <QObject>
#include <QString>

#include <memory>

class QSerialPort;

// The receiver's serial port, driven the way the receiver link drives it:
// line settings as one text ("9600,N,8,1"), a port number resolved through
// the program's port map, and text in and out as single-byte characters
// (every byte 0..255 is one character, NUL included).
//
// A device that goes away (unplugged, or the far end of a pseudo-terminal
// hung up) makes the port fail on every pass of the event loop; the port is
// then closed once and deviceLost() raised, so a dead port costs nothing.
class RXSerialPort : public QObject {
    Q_OBJECT
public:
    explicit RXSerialPort(QObject *parent = nullptr);
    ~RXSerialPort() override;

    // "BPS,P,D,S": baud rate, parity letter (N, E, O, M, S), data bits (5..8)
    // and stop bits (1, 1.5, 2). False, and nothing changed, for a text the
    // port cannot take.
    bool setSettings(const QString &settings);
    QString Settings() const { return m_settings; }
    void setCommPort(int number);
    int CommPort() const { return m_number; }

    bool PortOpen() const;
    // Opens the device of CommPort() with the settings; false on failure.
    bool open();
    void close();

    // Writes the characters as bytes and hands them to the driver at once.
    // False when the port is closed or refuses the bytes.
    bool Output(const QString &text);
    // Every byte received so far and not yet taken, one character each.
    QString Input();
    // Throws away whatever was received and not yet taken.
    void discardInput();

signals:
    void deviceLost();

private:
    void onError(int error);

    std::unique_ptr<QSerialPort> m_port;
    QString m_settings;
    int m_number = 0;
};
