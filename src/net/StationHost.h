#pragma once
#include <QString>
#include <QStringList>

class QTcpSocket;

namespace IPremoteSlave {

// What one listed control shows now, read through the window that owns it.
// Enabled and Visible are the control's own flags (a control inside a
// disabled frame still says Enabled); the container's are given apart.
struct LiveControl {
    bool exists = false;
    bool enabled = true;
    bool visible = true;
    bool containerEnabled = true;
    bool containerVisible = true;
    QStringList items; // list and combo boxes: every entry
    int listIndex = -1;
    QString caption;  // option, button, check box, label, gauge
    QString value;    // text box text, option/check box state, slider position
    qint32 fillColor = 0;
    int minimum = 0; // sliders and scroll bars
    int maximum = 0;
};

// The window side of the station link: the sockets it hosts, the status list
// and status box, its timer, the program's end and the master's messages,
// and the listed controls. The main window implements it; MemoryHost stands
// in for tests, fuzzing and benchmarks.
//
// Control writes are the program's own changes: each says whether the
// control changed, and where the operator's change would run the control's
// handler, the host runs it (a button press always does).
class Host {
public:
    virtual ~Host() = default;

    // ---- sockets TCPcom(0..9); nullptr while the socket does not exist
    virtual QTcpSocket *socket(int index) = 0;
    virtual void createSocket(int index) = 0;

    // ---- the station status list (rows and columns from 0) and status box
    virtual void clearStatusList() = 0;
    virtual void addStatusRow(const QStringList &columns) = 0;
    virtual int statusRowCount() const = 0;
    virtual void setStatusText(int row, int column, const QString &text) = 0;
    virtual void setNetStatus(const QString &text) = 0;

    virtual void startLinkTimer() = 0;

    // ---- the program
    virtual bool isWindowOpen(const QString &title) = 0;
    // The main window's shutdown (ends the program).
    virtual void unloadProgram() = 0;
    // File, Exit: in the network station the window is parked off-screen.
    virtual void parkMainWindow() = 0;
    // The taskbar window of a station whose master is on another computer.
    virtual void showTaskbarWindow(bool shown) = 0;
    // The audio stream to the paired master's stream server: to the station
    // of that place in the station table, or (-1) no stream.
    virtual void streamToStation(int stationIndex) = 0;
    // A message box a master raises on the station; it never blocks, and a
    // newer one replaces one still showing.
    virtual void showMasterMessage(const QString &prompt, int buttons, const QString &title) = 0;

    // ---- the listed controls, by name and array index (-1: no array)
    virtual LiveControl readControl(const QString &name, int item, int type) = 0;
    virtual void setEnabled(const QString &name, int item, bool on) = 0;
    virtual void setVisible(const QString &name, int item, bool on) = 0;
    // Text box text.
    virtual void setText(const QString &name, int item, const QString &text) = 0;
    // List box: Clear, then the items.
    virtual void setListItems(const QString &name, int item, const QStringList &items) = 0;
    // Selects an existing entry (the caller checked the range).
    virtual void setListIndex(const QString &name, int item, int index) = 0;
    virtual void setCaption(const QString &name, int item, const QString &caption) = 0;
    // Option button and check box state (option: true selects it).
    virtual void setChecked(const QString &name, int item, int state) = 0;
    virtual void pressButton(const QString &name, int item) = 0;
    // Slider or scroll bar position (the caller checked the range).
    virtual void setPosition(const QString &name, int item, int value) = 0;
    virtual void setFillColor(const QString &name, int item, qint32 bgr) = 0;
    // Input from the operator refused (the control keeps its Enabled).
    virtual void setLocked(const QString &name, int item, bool locked) = 0;
    // Redraws the receiver status light in the receiver light's fill colour.
    virtual void redrawReceiverLight() = 0;
};

} // namespace IPremoteSlave
