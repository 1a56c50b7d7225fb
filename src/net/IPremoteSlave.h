#pragma once
#include "net/JSONValue.h"
#include "net/StationHost.h"
#include "net/clsCryptoAPI.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

// The network-station side of the program: the link to up to ten master
// applications over TCP. It keeps a client connection to every configured
// master, frames the "R" packets that arrive ("R", one JSON object, CR LF),
// pairs with one master, lets that master drive and lock the listed controls
// of the main window, reports their changes, relays the program's message
// boxes and the receiver's spectra to it, and sends every 1.2 s a keep-alive
// with the SHA-1 check value of the controls that follow the master.
//
// Everything a master sends is untrusted: no packet of any size or shape
// grows memory without bound, stops the link, or changes a control to a
// value it cannot hold.
namespace IPremoteSlave {

// One master station of the station file QJ.INI; its index is also the
// socket's and (plus one) the status list row's.
struct StationRec {
    quint8 ID = 0;
    QString Name; // "": the station does not exist
    QString StationIP;
    qint32 StationPort = 0;  // 9100 when the file names none
    int Time_to_Live = 0;    // pairing time-out in 100 ms ticks (90 when the file names none)
    int TickCounter = 0;   // ticks since the paired master's last sign of life
    qint32 LastSocketState = 0;
};

// One row of the synchronised-controls list.
struct ControlRow {
    QString Form;
    QString CtrlName; // "": ends the list
    int CtrlItem = -1;
    int CtrlType = 0;
    bool DefaultLocked = false;
};

// What the station knows of a listed control.
struct ControlState {
    bool SyncToMaster = false;
    bool LockedByMaster = false;
    bool Enabled = false;
    bool Visible = false;
    QStringList List; // at most MaxListItems
    qint32 ListCount = 0;
    qint32 ListIndex = 0;
    QString Caption;
    QString Value;
    qint32 FillColor = 0;
};

// Control types.
enum CtrlType {
    TextBox = 0, ListBox = 1, ComboBox = 2, OptionButton = 3, CommandButton = 4, CheckBox = 5, Label = 6, Slider = 7,
    ScrollBar = 8, PictureBox = 9, Gauge = 10
};

// Property mask of "CTRL" packets, in the order the members are written.
enum Property {
    pSyncToMaster = 1, pLockedByMaster = 2, pEnabled = 4, pVisible = 8, pList = 16, pListIndex = 32, pCaption = 64,
    pValue = 128, pFillColor = 256
};
constexpr int ReportAll = 32767;

constexpr int Unpaired = 999;     // MasterPairedStationID while no master is paired
constexpr int BroadcastID = 999;  // "ToID" element addressing every station
constexpr int StationCount = 10;
constexpr int ControlRows = 100;
constexpr int MaxListItems = 30;
constexpr int KeepAliveEvery = 11; // ticks counted before the keep-alive (sent on the 12th)

// Receive buffers: above OverrunLength characters only the last KeepOnOverrun
// stay; text that cannot begin a packet is cut to its last KeepWithoutLineEnd.
constexpr int OverrunLength = 15000;
constexpr int KeepOnOverrun = 4800;
constexpr int KeepWithoutLineEnd = 200;
// A master that stops reading loses its connection once this much waits.
constexpr qint64 MaxPendingSend = 256 * 1024;
// A host name lookup is given this long before the socket starts afresh.
constexpr qint64 LookupPatienceMs = 10000;
// Longest text written to the status box.
constexpr int MaxStatusText = 1024;
// Longest caption a master writes (the station's own are a dozen characters
// at most); a longer one is cut to it.
constexpr int MaxCaption = 64;
// A master's message box: its text at most as long as a message box's text
// may be, on at most this many lines (the line ends after the last are taken
// as spaces), and its title as long as a caption. A box never grows past the
// screen, whatever the master sends.
constexpr int MaxMessagePrompt = 1024;
constexpr int MaxMessageLines = 24;

// The station link. The program has one (link()); tests, fuzzing and
// benchmarks may make their own and call its routines directly.
class Link {
public:
    Link();
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    void setHost(Host *host) { m_host = host; }
    Host *host() const { return m_host; }

    // ---- stations, sockets, framing
    // Network station only: the masters and this station's own ID and name
    // from QJ.INI. A file that cannot be read ends the program without
    // waiting for anyone (nobody sits at a network station).
    void LoadIniVoskNET_SLAVE();
    // Starts the link: crypto session, sockets, timer, unpaired, controls
    // read.
    void InitializeIP_Remote();
    void InitTCPsockets();
    // One 100 ms tick.
    void TimerIP_Remote();
    // Frames at most one packet of station i's buffer and dispatches it.
    void CheckIP_REMOTE_RXStream(int i);
    bool NoPendingPacketsForUsToDecode() const;
    // Text that arrived on socket i (each byte one character).
    void ReceiveText(int i, const QString &text);
    // What the window's socket relays do: all waiting text of socket i
    // appended to its buffer; a failure shown ("Socket Error " & number &
    // ": " & description) and the socket closed; a close.
    void DataArrival(int i);
    void SocketError(int i);
    void SocketClosed(int i);
    void Send_VoskNet_Packet(const QString &text);
    void SendSLAVEkeepAlivePacket();
    void ShowNetStatusMessage(const QString &text);
    // The title of the master workstation window that keeps a network
    // station running.
    QString MasterWindowTitle() const;
    // A socket's state as the classic socket control numbers it (0 closed,
    // 4 resolving host, 6 connecting, 7 connected, ...); 0 for no socket.
    // Every state test of the link goes through here.
    static int SocketState(const QTcpSocket *socket);

    // ---- pairing and dispatch
    void Process_Slave_R_String(const QString &text);
    bool IsPacketForUs(const JSON::Object &packet) const;
    void RXcommand_PAIRING(const JSON::Object &packet);
    void RXcommandSLAVE_EVENT_MBOX(const JSON::Object &packet);
    void SLAVEpairNow(int stationID, int priority);
    void SLAVEunpairNow();
    void ProcessSLAVEtimeOutTick();
    int CurrentPairedMasterIPQJindex() const;
    void UpdateListViewConStatus();
    bool paired() const { return MasterPairedStationID != Unpaired; }
    // The program-wide message box (see the free function below); optional
    // arguments the caller did not give are left out of the packet.
    int MsgBoxEvent_SLAVE(const QString &Prompt, int Buttons, const std::optional<QString> &Title = {},
                          const std::optional<QString> &HelpFile = {}, const std::optional<qint32> &Context = {});
    void SendFFTspectrum_SLAVE(double SF, double EF, qint32 DtaBins, const QString &Dta);

    // ---- control synchronisation and check value
    void InitControlsList_SLAVE();
    int FindControlsDBitemID(const QString &form, const QString &name, int item) const;
    bool IsControlArray(int row) const { return ControlsList[size_t(row)].CtrlItem != -1; }
    static bool GetBool(const QString &text);
    // Mode 0 reads every control afresh; mode 1 also reports changes.
    void UpdateControlsDB_SLAVE(int mode);
    QString StringDataOfCtrl_SLAVE(int row) const;
    QString CalcCRC160_SLAVE() const;
    QString CreatePkt_SLAVE_CRC32() const;
    QString CreatePkt_SLAVE_CTRL(int row, int mask) const;
    void RXcommandSLAVE_CTRL(const JSON::Object &packet);
    // Applies a row's state to its control. A command button is pressed
    // only when `press` says the packet being handled asked for it.
    void UpdateFormControls_SLAVE(int row, bool press = false);
    void EnforceFormControlsRemotelyLocked(bool lock);
    // The end of a pairing: every control whose Enabled or Visible a master
    // set takes back the station's own.
    void GiveBackStationFlags();
    void UpdateRXStatusLight();
    void UpdateComboBoxListIndex(const QString &controlName);
    // The end of the program: the crypto session closed and released.
    void EndCryptoSession();

    // ---- the link's state (module variables; tests read and set them)
    std::array<StationRec, StationCount> IPQJStations;
    std::array<QString, StationCount> RXBuffers;
    int MasterPairedStationID = Unpaired;
    int Priority = 0;
    int KeepAliveTicks = 0;
    std::array<ControlRow, ControlRows> ControlsList;
    std::array<ControlState, ControlRows> ControlsDB;
    std::array<qint32, ControlRows> ListIndexCache{};
    std::unique_ptr<clsCryptoAPI> CryptoObj;

private:
    struct Pending; // the control writes of one "CTRL" packet
    void reconnect(int i);
    void showLinkStatus(int i);
    // Keeps the last KeepOnOverrun characters of the buffer and what is
    // added to it, from the first line start on, and reports the count.
    void overrunCut(QString &b, QStringView more = {});
    bool fromPairedMaster(const JSON::Object &packet) const;
    bool storeMember(int row, int bit, const JSON::Value &value, Pending &pending);
    void applyRow(int row, bool press);

    JSON::ObjectPtr packetHead(const char *cmd, int toID, int rev) const;

    // One flag (Enabled or Visible) of a control as the station itself has
    // it, kept from the master's first change of it to the end of the
    // pairing. What the control shows is the station's own change when it is
    // not what the master last set (a change of the station's to that very
    // value shows nothing, and the flag then keeps the station's earlier one).
    struct StationFlag {
        bool held = false;  // a master has set the flag
        bool own = true;    // the station's own
        bool master = true; // the master's, as last applied
        void beforeMaster(bool live, bool wanted);
        // The station's own, from what the control shows now.
        bool ownNow(bool live) const { return live != master ? live : own; }
    };
    struct StationFlags {
        StationFlag enabled, visible;
    };

    Host *m_host = nullptr;
    // When each station's host name lookup began (monotonic ms).
    std::array<qint64, StationCount> m_lookupSince{};
    std::array<StationFlags, ControlRows> m_stationFlags{};
};

// The program's link, and a fresh one in its place (tests).
Link &link();
void ResetLink();

// ---- program-wide calls

// The program-wide message box: in application modes 0 and 1 a modal box
// whose answer is returned. A network station (mode 2) never shows one: paired,
// the box goes to the master as an "EVENT_MBOX" packet; unpaired it is
// dropped; either way the answer is OK (1) at once.
int MsgBoxEvent_SLAVE(const QString &Prompt, int Buttons, const QString &Title = QString());

// Sends a receiver spectrum to the paired master: start and end frequency
// (MHz), the number of bins and one character per bin. Nothing goes out
// while no master is paired.
void SendFFTspectrum_SLAVE(double SF, double EF, int bins, const QString &data);
// Tests of the spectrum's producers take the spectra here instead of the
// link; empty: the link.
using SpectrumRoute = std::function<void(double SF, double EF, int bins, const QString &data)>;
void SetSpectrumRoute(SpectrumRoute route);

void ShowNetStatusMessage(const QString &text);
void Send_VoskNet_Packet(const QString &text);
// The main window's listed combo boxes record their selection here.
void UpdateComboBoxListIndex(const QString &controlName);

} // namespace IPremoteSlave
