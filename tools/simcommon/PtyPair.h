#pragma once
#include <QByteArray>
#include <QString>

namespace simcommon {

// A pseudo-terminal standing in for a serial line. The owner holds the master
// side; the program under test opens slavePath() as if it were a serial
// device. The slave side starts raw (no echo, no line editing) at 19200 baud,
// the master is non-blocking, and neither descriptor passes to child
// processes. The pair keeps a slave descriptor of its own, so the master never
// sees a hang-up while the program closes and reopens the device.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isValid() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }

    // Everything waiting on the master side now (what the slave wrote);
    // empty when nothing is there.
    QByteArray readAvailable();
    // Writes as much as the line takes now; like a real device, what does
    // not fit (nobody reads and the line is full) is lost. Gives the bytes
    // written.
    qsizetype write(const QByteArray &bytes);
    // Writes on the pair's own slave descriptor, as the program on the
    // device's side would (also while it holds the device for exclusive
    // use): the bytes come out at the master behind everything written to
    // the slave before. Gives whether all went.
    bool writeAsSlave(const QByteArray &bytes);
    // Closes the master side, as a device that is unplugged: whoever has the
    // slave open sees a hang-up and the slave path is gone. The pair is
    // invalid afterwards; its number is not handed out again while it lives.
    void close();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

} // namespace simcommon
