/*
 * Implements the window side of the station link without widgets, keeping everything in memory for
 * a Link to drive. Controls sit in a map keyed by name and array index, and each write stores the
 * new state. A write bumps a control's handler count only when the stored value really changes,
 * and a press is counted every time. Sockets are created on request, owned by the host, and their
 * readyRead and error events go to the Link set with relayTo. startPairedStation takes a Link
 * through a fixed start-up order. Status rows, messages and call counters stay in public fields
 * for callers to inspect.
 */
#include "net/MemoryHost.h"

#include "net/IPremoteSlave.h"
#include "settings/Globals.h"

#include <QTcpSocket>

namespace IPremoteSlave {

MemoryHost::MemoryHost() = default;

MemoryHost::~MemoryHost() { qDeleteAll(m_sockets); }

MemoryHost::Control &MemoryHost::add(const QString &name, int item, int type, LiveControl state)
{
    // The key is the name, "#", then the item, so item 2 of "optBandwidth" is "optBandwidth#2" and
    // a non-array control uses "#-1"; operator[] inserts a missing entry.
    Control &c = m_controls[key(name, item)];
    // A replaced control starts over, so its locked flag, presses and handler runs from before are
    // dropped.
    c = Control{};
    c.type = type;
    c.state = std::move(state);
    // Set whatever the passed state says, so every added control reads back as existing.
    c.state.exists = true;
    return c;
}

void MemoryHost::addStationControls()
{
    // Every helper below adds a control with item -1 unless it is given an index.
    const auto list = [&](const char *name, QStringList items, int index) {
        LiveControl c;
        c.items = std::move(items);
        c.listIndex = index;
        add(QLatin1String(name), -1, ComboBox, c);
    };
    const auto captioned = [&](const char *name, int item, int type, const QString &caption, const QString &value = {}) {
        LiveControl c;
        c.caption = caption;
        c.value = value;
        add(QLatin1String(name), item, type, c);
    };
    const auto position = [&](const char *name, int type, int value, int min, int max) {
        LiveControl c;
        c.value = QString::number(value);
        c.minimum = min;
        c.maximum = max;
        add(QLatin1String(name), -1, type, c);
    };
    // Option and command button values use the same "True"/"False" text that setChecked writes for
    // option buttons, so a later write of the same state counts no handler run.
    const auto word = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    list("cboAntType", {QStringLiteral("XY1"), QStringLiteral("XY2")}, 0);
    list("cboAntBand", {QStringLiteral("20-80 MHz"), QStringLiteral("80-200 MHz"), QStringLiteral("200-500 MHz")}, 0);
    list("cboOpMode", {QStringLiteral("Normal"), QStringLiteral("Fast"), QStringLiteral("Slow")}, 1);
    list("TuneIncCombo", {QStringLiteral("1 kHz"), QStringLiteral("5 kHz")}, 0);
    list("AttCombo", {QStringLiteral("0 dB"), QStringLiteral("10 dB")}, 0);
    list("RadioOpMode", {QStringLiteral("AM"), QStringLiteral("FM")}, 1);
    for (int i = 0; i < 2; ++i) {
        // In each two-option group item 0 ("Gnd", "Track") starts selected.
        captioned("optAntOrient", i, OptionButton, i ? QStringLiteral("Air") : QStringLiteral("Gnd"), word(i == 0));
        captioned("optTrackHold", i, OptionButton, i ? QStringLiteral("Hold") : QStringLiteral("Track"), word(i == 0));
    }
    const char *bandwidths[] = {"6", "15", "30", "200"};
    for (int i = 0; i < 4; ++i)
        captioned("optBandwidth", i, OptionButton, QLatin1String(bandwidths[i]), word(i == 1));
    for (const char *b : {"cmdDFMode", "cmdSpeed", "cmdGetStatus", "RcvrStatus", "cmdAntChk", "butServiceModeShow"})
        captioned(b, -1, CommandButton, QLatin1String(b), word(false));
    captioned("VideoGain", -1, CheckBox, QStringLiteral("&Lo"), QStringLiteral("0"));
    for (const char *l : {"RadioOpModeChg", "lblBearingOffset", "lblAvg", "RXf", "lblVoltage"})
        captioned(l, -1, Label, QStringLiteral("0"));
    captioned("anggBrgDisplay", -1, Gauge, QString());
    position("hsbVidGain", ScrollBar, 8, 0, 15);
    position("VolSlider", Slider, 40, 0, 100);
    position("SQLSlider", Slider, 10, 0, 100);
    position("FFTspanF_Slider", Slider, 100, 10, 1000);
    for (const char *light : {"RXStatusLight", "picStatusLight"}) {
        LiveControl c;
        // 0xFF00 puts the full value in the green byte of the BGR colour.
        c.fillColor = 0xFF00;
        add(QLatin1String(light), -1, PictureBox, c);
    }
}

void MemoryHost::startPairedStation(Link &link)
{
    // The host and the relay are set first, so socket events raised from here on reach this link.
    link.setHost(this);
    relayTo(&link);
    link.InitControlsList_SLAVE();
    MyStationID = 7;
    StationRec &master = link.IPQJStations[0];
    master.ID = 1;
    master.Name = QStringLiteral("Local Master");
    master.StationIP = QStringLiteral("127.0.0.1");
    master.Time_to_Live = 90;
    if (!link.CryptoObj) {
        link.CryptoObj = std::make_unique<clsCryptoAPI>();
        link.CryptoObj->SessionStart();
    }
    // The crypto session is opened before the sockets start; an existing crypto object is kept as
    // it is.
    link.InitTCPsockets();
    // Controls are added before the combo boxes' list indexes are read, so those names are found
    // in the map.
    addStationControls();
    for (const char *list : {"cboAntType", "cboAntBand", "cboOpMode", "TuneIncCombo", "AttCombo", "RadioOpMode"})
        link.UpdateComboBoxListIndex(QLatin1String(list));
    link.RXBuffers.fill(QString());
    // Unpairing before the controls database update and the pairing with master 1 at priority 5
    // means the station pairs from a known unpaired state.
    link.SLAVEunpairNow();
    link.UpdateControlsDB_SLAVE(0);
    link.SLAVEpairNow(1, 5);
}

MemoryHost::Control *MemoryHost::find(const QString &name, int item)
{
    auto it = m_controls.find(key(name, item));
    // The pointer points into the map's own entry, so writes through it change the stored control.
    return it == m_controls.end() ? nullptr : &it.value();
}

// QMap::value gives nullptr for an index with no socket yet.
QTcpSocket *MemoryHost::socket(int index) { return m_sockets.value(index); }

void MemoryHost::createSocket(int index)
{
    // A second call for the same index keeps the first socket and its connections.
    if (m_sockets.contains(index))
        return;
    auto *s = new QTcpSocket;
    m_sockets.insert(index, s);
    // The socket is the connection's context, so the lambda goes away with it; m_link is read at
    // each event, so relayTo(nullptr) silences the sockets.
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, index] {
        if (m_link)
            m_link->DataArrival(index);
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [this, index] {
        if (m_link)
            m_link->SocketError(index);
    });
}

void MemoryHost::setStatusText(int row, int column, const QString &text)
{
    // An out-of-range row or a negative column is ignored, with no rows added.
    if (row < 0 || row >= rows.size() || column < 0)
        return;
    QStringList &r = rows[row];
    // Short rows are padded: setting column 4 of a two-column row appends three empty texts first.
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
}

void MemoryHost::showMasterMessage(const QString &prompt, int buttons, const QString &title)
{
    // One box at a time: a newer message replaces the one showing.
    if (!messages.isEmpty())
        messages.removeLast();
    messages.append({prompt, buttons, title});
    // Counts every message, including the ones a newer message replaced.
    ++messagesShown;
}

LiveControl MemoryHost::readControl(const QString &name, int item, int type)
{
    // The lookup uses only name and item; a control not in the map comes back as a default
    // LiveControl with exists false.
    Q_UNUSED(type);
    const Control *c = find(name, item);
    return c ? c->state : LiveControl{};
}

void MemoryHost::setEnabled(const QString &name, int item, bool on)
{
    if (Control *c = find(name, item))
        c->state.enabled = on;
}

void MemoryHost::setVisible(const QString &name, int item, bool on)
{
    if (Control *c = find(name, item))
        c->state.visible = on;
}

void MemoryHost::setText(const QString &name, int item, const QString &text)
{
    // Writing the same text twice counts one handler run.
    if (Control *c = find(name, item); c && c->state.value != text) {
        c->state.value = text;
        ++c->handlerRuns;
    }
}

void MemoryHost::setListItems(const QString &name, int item, const QStringList &items)
{
    // New items clear the selection to -1 and count no handler run.
    if (Control *c = find(name, item)) {
        c->state.items = items;
        c->state.listIndex = -1;
    }
}

void MemoryHost::setListIndex(const QString &name, int item, int index)
{
    if (Control *c = find(name, item); c && c->state.listIndex != index) {
        c->state.listIndex = index;
        ++c->handlerRuns;
    }
}

void MemoryHost::setCaption(const QString &name, int item, const QString &caption)
{
    // A caption change counts as a handler run only for labels.
    if (Control *c = find(name, item); c && c->state.caption != caption) {
        c->state.caption = caption;
        if (c->type == Label)
            ++c->handlerRuns;
    }
}

void MemoryHost::setChecked(const QString &name, int item, int state)
{
    Control *c = find(name, item);
    if (!c)
        return;
    // An option button stores "True" for any nonzero state and "False" for zero; other types store
    // the number, so a check box set to 1 stores "1".
    const QString text = c->type == OptionButton ? (state ? QStringLiteral("True") : QStringLiteral("False")) : QString::number(state);
    if (c->state.value != text) {
        c->state.value = text;
        ++c->handlerRuns;
    }
}

void MemoryHost::pressButton(const QString &name, int item)
{
    // Presses are counted without any comparison, as a press always runs the handler.
    if (Control *c = find(name, item))
        ++c->presses;
}

void MemoryHost::setPosition(const QString &name, int item, int value)
{
    // The comparison is on the decimal text: writing 8 to a slider holding "8" counts nothing.
    if (Control *c = find(name, item); c && c->state.value != QString::number(value)) {
        c->state.value = QString::number(value);
        ++c->handlerRuns;
    }
}

void MemoryHost::setFillColor(const QString &name, int item, qint32 bgr)
{
    // Neither the fill colour nor the locked flag counts as a handler run.
    if (Control *c = find(name, item))
        c->state.fillColor = bgr;
}

void MemoryHost::setLocked(const QString &name, int item, bool locked)
{
    // Locked is kept apart from state.enabled, so a locked control still reads as enabled.
    if (Control *c = find(name, item))
        c->locked = locked;
}

} // namespace IPremoteSlave
