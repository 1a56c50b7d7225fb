#pragma once
#include "net/StationHost.h"

#include <QList>
#include <QMap>

namespace IPremoteSlave {

class Link;

// A host without widgets: controls held in memory (every listed name can be
// added), sockets created on loopback as asked, the status list and the
// status box as texts. Records what the program side would have done.
class MemoryHost : public Host {
public:
    struct Control {
        int type = 6;
        LiveControl state;
        bool locked = false;
        int presses = 0;
        int handlerRuns = 0; // a change that would run the control's handler
    };

    MemoryHost();
    ~MemoryHost() override;

    // Adds (or replaces) a control; `exists` is set.
    Control &add(const QString &name, int item, int type, LiveControl state = {});
    // Every control of the station's list, as a station shows them after
    // its start-up: lists with a few entries, one option of each group
    // selected, sliders inside their ranges, green lights.
    void addStationControls();
    // Makes the link a station that runs on this host as after its start
    // (station 7, master 1 "Local Master" on this computer as station 0,
    // controls read, the check value's session open, no socket connecting)
    // and pairs it with master 1 at priority 5.
    void startPairedStation(Link &link);
    Control *find(const QString &name, int item);

    // The sockets' events go to this link (as the main window relays them).
    void relayTo(Link *link) { m_link = link; }

    QTcpSocket *socket(int index) override;
    void createSocket(int index) override;
    void clearStatusList() override { rows.clear(); }
    void addStatusRow(const QStringList &columns) override { rows.append(columns); }
    int statusRowCount() const override { return int(rows.size()); }
    void setStatusText(int row, int column, const QString &text) override;
    void setNetStatus(const QString &text) override { netStatus = text; statusHistory.append(text); }
    void startLinkTimer() override { ++timerStarts; }
    bool isWindowOpen(const QString &title) override { return openTitles.contains(title); }
    void unloadProgram() override { ++unloads; }
    void parkMainWindow() override { ++parks; }
    void showTaskbarWindow(bool shown) override { taskbarShown = shown; }
    void streamToStation(int stationIndex) override { streamedStation = stationIndex; }
    void showMasterMessage(const QString &prompt, int buttons, const QString &title) override;

    LiveControl readControl(const QString &name, int item, int type) override;
    void setEnabled(const QString &name, int item, bool on) override;
    void setVisible(const QString &name, int item, bool on) override;
    void setText(const QString &name, int item, const QString &text) override;
    void setListItems(const QString &name, int item, const QStringList &items) override;
    void setListIndex(const QString &name, int item, int index) override;
    void setCaption(const QString &name, int item, const QString &caption) override;
    void setChecked(const QString &name, int item, int state) override;
    void pressButton(const QString &name, int item) override;
    void setPosition(const QString &name, int item, int value) override;
    void setFillColor(const QString &name, int item, qint32 bgr) override;
    void setLocked(const QString &name, int item, bool locked) override;
    void redrawReceiverLight() override { ++lightRedraws; }

    QList<QStringList> rows;
    QString netStatus;
    QStringList statusHistory;
    QStringList openTitles;
    int timerStarts = 0;
    int unloads = 0;
    int parks = 0;
    int lightRedraws = 0;
    bool taskbarShown = false;
    int streamedStation = -1;
    struct Message {
        QString prompt;
        int buttons;
        QString title;
    };
    QList<Message> messages; // the one showing, at most
    int messagesShown = 0;

private:
    static QString key(const QString &name, int item) { return name + QLatin1Char('#') + QString::number(item); }

    QMap<QString, Control> m_controls;
    QMap<int, QTcpSocket *> m_sockets;
    Link *m_link = nullptr;
};

} // namespace IPremoteSlave
