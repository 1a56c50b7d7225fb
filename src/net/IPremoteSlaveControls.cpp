// The station link's synchronised controls: the list, the state the station
// keeps of each, change reports, the master's writes and requests, the locks
// and the check value of the keep-alive.
#include "net/IPremoteSlave.h"

#include "net/IPremoteSlaveInternal.h"
#include "net/JSON.h"
#include "settings/Globals.h"

#include <algorithm>
#include <utility>

namespace IPremoteSlave {

using detail::trapped;

namespace {

// Every row of the list is on this form, and FindControlsDBitemID needs the form to match exactly,
// so a packet that names any other form finds no row and is dropped.
const QString MainForm = QStringLiteral("frmZelvane");

// These exact texts are hashed into the check value for Enabled and Visible and stored as an
// option button's Value, so changing their spelling changes every check value the master compares.
QString word(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// These type tests decide which members CreatePkt_SLAVE_CTRL writes: a member the mask asks for is
// still left out when the control's type has no such property.
bool isList(int type) { return type == ListBox || type == ComboBox; }
bool hasCaption(int type)
{
    return type == OptionButton || type == CommandButton || type == CheckBox || type == Label || type == Gauge;
}
bool hasValue(int type)
{
    return type == TextBox || type == OptionButton || type == CommandButton || type == CheckBox || type == Slider
        || type == ScrollBar;
}
// Only these two types have a position, which storeMember and applyRow check against the live
// control's minimum and maximum.
bool isPosition(int type) { return type == Slider || type == ScrollBar; }

// Stored list items that are sent and hashed.
qsizetype storedItems(const ControlState &s) { return std::min<qsizetype>({s.List.size(), s.ListCount, MaxListItems}); }

// A slider's or check box's value text as the whole number it sets; nothing
// when it is none.
std::optional<qint32> wholeText(const QString &text) { return detail::toLong(JSON::Value(text)); }

// The members of a "CTRL" packet, in the order they are taken and written.
struct Member {
    int bit;
    const char *key;
};
// RXcommandSLAVE_CTRL stores the members in this order, and CreatePkt_SLAVE_CTRL takes the first
// four as the flags, so those four must stay first and stay the ones flagOf knows.
constexpr Member Members[] = {{pSyncToMaster, "SyncToMaster"}, {pLockedByMaster, "LockedByMaster"}, {pEnabled, "Enabled"},
                              {pVisible, "Visible"},           {pList, "List"},                     {pListIndex, "ListIndex"},
                              {pCaption, "Caption"},           {pValue, "Value"},                   {pFillColor, "FillColor"}};

// The stored flag that a flag member (the first four) stands for.
template <class State>
auto &flagOf(State &s, int bit)
{
    // Any bit other than the first three gives Visible, so callers pass only one of the four flag
    // bits. The template serves both the const state read by CreatePkt_SLAVE_CTRL and the state
    // written by storeMember.
    switch (bit) {
    case pSyncToMaster:
        return s.SyncToMaster;
    case pLockedByMaster:
        return s.LockedByMaster;
    case pEnabled:
        return s.Enabled;
    default:
        return s.Visible;
    }
}

} // namespace

// Holds what one packet asks beyond stored state. A command button's Value sets press, and the
// button is pressed once, after every member of the packet is stored.
struct Link::Pending {
    bool press = false; // the packet asks a command button to be pressed
};

// ---------------------------------------------------------------- the list

void Link::InitControlsList_SLAVE()
{
    // A row of the table below: the control's name, its array index (-1 for a single control) and
    // its type.
    struct R {
        const char *name;
        int item;
        int type;
    };
    // The table's order gives each row its index, and that index keys ControlsDB, ListIndexCache
    // and the flags kept per row. The 33 rows leave the rest of the 100 empty; the first empty
    // name ends the list. Each item of a control array takes its own row.
    static constexpr R rows[] = {
        {"cboAntType", -1, ComboBox},      {"cboAntBand", -1, ComboBox},      {"optAntOrient", 0, OptionButton},
        {"optAntOrient", 1, OptionButton}, {"RadioOpModeChg", -1, Label},     {"hsbVidGain", -1, ScrollBar},
        {"RXStatusLight", -1, PictureBox}, {"VideoGain", -1, CheckBox},       {"cmdDFMode", -1, CommandButton},
        {"cmdSpeed", -1, CommandButton},   {"cmdGetStatus", -1, CommandButton}, {"RcvrStatus", -1, CommandButton},
        {"cmdAntChk", -1, CommandButton},  {"cboOpMode", -1, ComboBox},       {"optTrackHold", 0, OptionButton},
        {"optTrackHold", 1, OptionButton}, {"optBandwidth", 0, OptionButton}, {"optBandwidth", 1, OptionButton},
        {"optBandwidth", 2, OptionButton}, {"optBandwidth", 3, OptionButton}, {"lblBearingOffset", -1, Label},
        {"lblAvg", -1, Label},             {"RXf", -1, Label},                {"picStatusLight", -1, PictureBox},
        {"anggBrgDisplay", -1, Gauge},     {"lblVoltage", -1, Label},         {"TuneIncCombo", -1, ComboBox},
        {"AttCombo", -1, ComboBox},        {"RadioOpMode", -1, ComboBox},     {"VolSlider", -1, Slider},
        {"butServiceModeShow", -1, CommandButton}, {"SQLSlider", -1, Slider}, {"FFTspanF_Slider", -1, Slider},
    };
    // Clearing first means no row from an earlier fill is left behind the new list. Every row
    // starts unlocked by default.
    ControlsList.fill(ControlRow{});
    size_t i = 0;
    for (const R &r : rows)
        ControlsList[i++] = ControlRow{MainForm, QLatin1String(r.name), r.item, r.type, false};
}

// Scans rows until the first empty name past row 0; -1 when nothing matches. Form, name and item
// must all match, so an array member needs its index and a single control -1. Example:
// ("frmZelvane", "optAntOrient", 1) gives row 3.
int Link::FindControlsDBitemID(const QString &form, const QString &name, int item) const
{
    for (int row = 0; row < ControlRows; ++row) {
        const ControlRow &r = ControlsList[size_t(row)];
        if (row > 0 && r.CtrlName.isEmpty())
            break;
        if (r.Form == form && r.CtrlName == name && r.CtrlItem == item)
            return row;
    }
    return -1;
}

// Empty text, or text the conversion rejects, counts as false rather than raising an error.
bool Link::GetBool(const QString &text)
{
    if (text.isEmpty())
        return false;
    try {
        return vb::CBool(text);
    } catch (const vb::VbError &) {
        return false;
    }
}

// The selection goes into ListIndexCache, not ControlsDB. UpdateControlsDB_SLAVE then sees the
// cache differ from the stored ListIndex and reports the list. Unknown names are ignored.
void Link::UpdateComboBoxListIndex(const QString &controlName)
{
    const int row = FindControlsDBitemID(MainForm, controlName, -1);
    if (row < 0 || !m_host)
        return;
    trapped("UpdateComboBoxListIndex", [&] {
        ListIndexCache[size_t(row)] = m_host->readControl(controlName, -1, ControlsList[size_t(row)].CtrlType).listIndex;
    });
}

// ---------------------------------------------------------------- change detection

void Link::UpdateControlsDB_SLAVE(int mode)
{
    if (!m_host)
        return;
    const bool ok = trapped("UpdateControlsDB_SLAVE", [&] {
        // Walks the rows up to the first empty name and compares each live control with its stored
        // state, field by field for its type.
        for (int row = 0; row < ControlRows && !ControlsList[size_t(row)].CtrlName.isEmpty(); ++row) {
            const ControlRow &r = ControlsList[size_t(row)];
            ControlState &s = ControlsDB[size_t(row)];
            const LiveControl c = m_host->readControl(r.CtrlName, r.CtrlItem, r.CtrlType);
            // A control the host cannot find keeps its stored state and is neither compared nor
            // reported.
            if (!c.exists)
                continue;
            bool changed = false;
            // A change of Enabled alone is no report: the master sees it in
            // the next check value.
            if (c.enabled != s.Enabled && c.containerEnabled)
                s.Enabled = c.enabled;
            // A visibility change is taken only while the control's container is visible, so a
            // control hidden along with its container keeps its stored flag. Unlike Enabled, it
            // counts as a change.
            if (c.visible != s.Visible && c.containerVisible) {
                changed = true;
                s.Visible = c.visible;
            }
            switch (r.CtrlType) {
            case TextBox:
                changed = changed || c.value != s.Value;
                if (changed)
                    s.Value = c.value;
                break;
            case ListBox:
            case ComboBox: {
                // Only the first 30 entries are compared and stored; beyond that only the total
                // count is kept. Example: 35 live entries store 30 with ListCount 35.
                const qsizetype n = qMin<qsizetype>(c.items.size(), MaxListItems);
                // A different entry count or a cached selection that differs from the stored one
                // is a change before any entry is compared. The loop also covers a stored list
                // shorter than the live one.
                bool differs = c.items.size() != s.ListCount || s.ListIndex != ListIndexCache[size_t(row)];
                for (qsizetype k = 0; k < n && !differs; ++k)
                    differs = k >= s.List.size() || c.items[k] != s.List[k];
                changed = changed || differs;
                if (changed) {
                    s.List = c.items.mid(0, n);
                    s.ListCount = qint32(c.items.size());
                    s.ListIndex = ListIndexCache[size_t(row)];
                    s.Value.clear();
                }
                break;
            }
            case OptionButton:
                // Values are compared as truth values, so two spellings of the same truth are no
                // change. The stored text is then the "True" or "False" form.
                changed = changed || c.caption != s.Caption || GetBool(c.value) != GetBool(s.Value);
                if (changed) {
                    s.Caption = c.caption;
                    s.Value = word(GetBool(c.value));
                }
                break;
            case CommandButton:
                changed = changed || c.caption != s.Caption;
                if (changed)
                    s.Caption = c.caption;
                // The Value is copied on every pass but never causes a report; only a caption
                // change does.
                s.Value = c.value;
                break;
            case CheckBox:
                changed = changed || c.caption != s.Caption || c.value != s.Value;
                if (changed) {
                    s.Caption = c.caption;
                    s.Value = c.value;
                }
                break;
            case Slider:
            case ScrollBar:
                changed = changed || c.value != s.Value;
                if (changed)
                    s.Value = c.value;
                break;
            case PictureBox:
                changed = changed || c.fillColor != s.FillColor;
                if (changed)
                    s.FillColor = c.fillColor;
                break;
            default: // labels, gauges
                changed = changed || c.caption != s.Caption;
                if (changed)
                    s.Caption = c.caption;
                break;
            }
            // Mode 0 only refreshes the store. Mode 1 reports every member of a changed row, but
            // only while paired and only for rows that follow the master.
            if (mode == 1 && changed && paired() && s.SyncToMaster)
                Send_VoskNet_Packet(CreatePkt_SLAVE_CTRL(row, ReportAll));
        }
    });
    if (!ok)
        ShowNetStatusMessage(QStringLiteral("Error comparing Form Controls State with DB"));
}

// ---------------------------------------------------------------- check value and packets

QString Link::StringDataOfCtrl_SLAVE(int row) const
{
    // Concatenates the hashed properties without separators, starting with the two flags. Example:
    // an enabled, visible text box holding "12" gives "TrueTrue12".
    const ControlState &s = ControlsDB[size_t(row)];
    QString text = word(s.Enabled) + word(s.Visible);
    switch (ControlsList[size_t(row)].CtrlType) {
    case TextBox:
        text += s.Value;
        break;
    case ListBox:
    case ComboBox:
        for (qsizetype k = 0; k < storedItems(s); ++k)
            text += s.List[k];
        text += QString::number(s.ListIndex);
        break;
    case OptionButton:
    case CheckBox:
        text += s.Caption + s.Value;
        break;
    case Slider:
    case ScrollBar:
        // A position is hashed as a whole number: empty text counts as "0", and text with no whole
        // number also gives 0.
        text += QString::number(wholeText(s.Value.isEmpty() ? QStringLiteral("0") : s.Value).value_or(0));
        break;
    case PictureBox:
        text += QString::number(s.FillColor);
        break;
    default: // buttons, labels, gauges
        text += s.Caption;
        break;
    }
    return text;
}

// While a packet waits to be decoded, the value is forty 'F' characters instead of a hash, because
// the stored state is about to change.
QString Link::CalcCRC160_SLAVE() const
{
    if (!NoPendingPacketsForUsToDecode())
        return QString(40, QLatin1Char('F'));
    // The hash needs the crypto session that InitializeIP_Remote starts; without it this raises
    // error 91.
    if (!CryptoObj)
        throw vb::VbError(91, "Object variable or With block variable not set");
    // Only rows that follow the master go into the hashed text, after a leading "M".
    QString text = QStringLiteral("M");
    for (int row = 0; row < ControlRows && !ControlsList[size_t(row)].CtrlName.isEmpty(); ++row)
        if (ControlsDB[size_t(row)].SyncToMaster)
            text += StringDataOfCtrl_SLAVE(row);
    return CryptoObj->CalcStringHASH(text);
}

QString Link::CreatePkt_SLAVE_CRC32() const
{
    // Goes to every station (BroadcastID) and carries the paired station's ID, which is 999 while
    // unpaired, and the priority beside the check value.
    JSON::ObjectPtr p = packetHead("CRC32", BroadcastID, 2);
    p->Add(QStringLiteral("MasterPairedStationID"), qint32(MasterPairedStationID));
    p->Add(QStringLiteral("Priority"), qint32(Priority));
    p->Add(QStringLiteral("CRC"), CalcCRC160_SLAVE());
    return detail::framed(p);
}

// Builds a "CTRL" packet for the paired master. Example: ReportAll on a check box writes the four
// flags, Caption and Value, and omits List, ListIndex and FillColor.
QString Link::CreatePkt_SLAVE_CTRL(int row, int mask) const
{
    const ControlRow &r = ControlsList[size_t(row)];
    const ControlState &s = ControlsDB[size_t(row)];
    const int type = r.CtrlType;
    JSON::ObjectPtr p = packetHead("CTRL", MasterPairedStationID, 2);
    p->Add(QStringLiteral("Form"), r.Form);
    p->Add(QStringLiteral("CtrlName"), r.CtrlName);
    p->Add(QStringLiteral("CtrlItem"), qint32(r.CtrlItem));
    for (int k = 0; k < 4; ++k)
        if (mask & Members[k].bit)
            p->Add(QLatin1String(Members[k].key), flagOf(s, Members[k].bit));
    if ((mask & pList) && isList(type)) {
        auto items = std::make_shared<JSON::List>();
        for (qsizetype k = 0; k < storedItems(s); ++k)
            items->Add(s.List[k]);
        p->Add(QStringLiteral("List"), items);
    }
    if ((mask & pListIndex) && isList(type))
        p->Add(QStringLiteral("ListIndex"), s.ListIndex);
    if ((mask & pCaption) && hasCaption(type))
        p->Add(QStringLiteral("Caption"), s.Caption);
    if ((mask & pValue) && hasValue(type)) {
        // Option and command buttons send Value as a JSON boolean; the other types send the stored
        // text.
        if (type == OptionButton || type == CommandButton)
            p->Add(QStringLiteral("Value"), GetBool(s.Value));
        else
            p->Add(QStringLiteral("Value"), s.Value);
    }
    if ((mask & pFillColor) && type == PictureBox)
        p->Add(QStringLiteral("FillColor"), s.FillColor);
    return detail::framed(p);
}

// ---------------------------------------------------------------- the master's writes

void Link::RXcommandSLAVE_CTRL(const JSON::Object &packet)
{
    // Only the paired master may write or ask; anything else, and any packet received with no
    // host, is ignored.
    if (!fromPairedMaster(packet) || !m_host)
        return;
    const auto text = [&](const char *key) { return detail::toText(packet.Item(QLatin1String(key))); };
    const auto item = detail::toLong(packet.Item(QStringLiteral("CtrlItem")));
    const auto form = text("Form");
    const auto name = text("CtrlName");
    // A packet whose form, name or item is missing or cannot be converted is dropped without a
    // reply.
    if (!item || !form || !name)
        return;
    const int row = FindControlsDBitemID(*form, *name, *item);
    if (row < 0)
        return;

    // A member present with a null value asks for the station's state of it. A refused value is
    // noted, but the packet's other members are still stored.
    bool refused = false;
    int replyMask = 0;
    Pending pending;
    for (const Member &m : Members) {
        const QString key = QLatin1String(m.key);
        if (!packet.Exists(key))
            continue;
        const JSON::Value &v = packet.Item(key);
        if (v.isNull())
            replyMask |= m.bit;
        else if (!storeMember(row, m.bit, v, pending))
            refused = true;
    }
    // The reply is built after every member is stored, so it carries values written by this same
    // packet too.
    if (replyMask != 0)
        Send_VoskNet_Packet(CreatePkt_SLAVE_CTRL(row, replyMask));
    // The row is applied even when some members were refused; only accepted values reached the
    // store.
    UpdateFormControls_SLAVE(row, pending.press);
    if (refused) {
        Store::LogError(380, QStringLiteral("Invalid property value"), detail::place("RXcommandSLAVE_CTRL"));
        ShowNetStatusMessage(detail::propertiesError(QStringLiteral("CTRL")));
    }
}

// Stores one written member in the row; false when the value is refused (no
// conversion, or a value the control cannot take: an entry beyond its list,
// no entry at all in a listed combo box, a position beyond the slider's ends,
// a colour that is none). A refused value changes nothing.
bool Link::storeMember(int row, int bit, const JSON::Value &v, Pending &pending)
{
    // Each case checks the value before writing it, so a refused member leaves the row as it was.
    const ControlRow &r = ControlsList[size_t(row)];
    ControlState &s = ControlsDB[size_t(row)];
    const int type = r.CtrlType;
    switch (bit) {
    case pSyncToMaster:
    case pLockedByMaster:
    case pEnabled:
    case pVisible: {
        // Flag members need a value that converts to a boolean.
        const auto b = detail::toBool(v);
        if (!b)
            return false;
        flagOf(s, bit) = *b;
        return true;
    }
    case pList: {
        // A combo box's list is skipped but counted as accepted, so it raises no error.
        if (type == ComboBox)
            return true; // a combo box keeps its own entries
        const JSON::ListPtr list = v.list();
        if (!list)
            return false;
        QStringList items;
        for (const JSON::Value &e : *list) {
            // At most 30 entries are taken. A non-text entry among them refuses the whole list;
            // entries past the 30th are not examined.
            if (items.size() == MaxListItems)
                break;
            const auto t = detail::toText(e);
            if (!t)
                return false;
            items << *t;
        }
        s.List = items;
        // ListCount is the count the master sent, not the entries kept. Example: 40 entries store
        // 30 and ListCount 40.
        s.ListCount = list->Count();
        return true;
    }
    case pListIndex: {
        const auto index = detail::toLong(v);
        if (!index)
            return false;
        // A combo box's index must lie inside its live entries. A list box's may be -1 (no entry)
        // up to one below the smaller of ListCount and the stored entries: 35 and 30 allow at most
        // 29.
        if (type == ComboBox) {
            const qsizetype count = m_host->readControl(r.CtrlName, r.CtrlItem, type).items.size();
            if (*index < 0 || *index >= count)
                return false;
        } else if (type == ListBox && (*index < -1 || *index >= qMin<qsizetype>(s.ListCount, s.List.size()))) {
            return false;
        }
        s.ListIndex = *index;
        return true;
    }
    case pCaption: {
        const auto t = detail::toText(v);
        if (!t)
            return false;
        // A longer caption is cut to 64 characters rather than refused.
        s.Caption = detail::bounded(*t, MaxCaption);
        return true;
    }
    case pValue: {
        const auto t = detail::toText(v);
        if (!t)
            return false;
        // A position must be a whole number within the live control's ends, and a check box value
        // must be 0 or 1. Other types store any text as given.
        if (isPosition(type)) {
            const LiveControl c = m_host->readControl(r.CtrlName, r.CtrlItem, type);
            const auto n = wholeText(*t);
            if (!n || *n < c.minimum || *n > c.maximum)
                return false;
        } else if (type == CheckBox) {
            const auto n = wholeText(*t);
            if (!n || (*n != 0 && *n != 1))
                return false;
        } else if (type == CommandButton) {
            // A true Value asks for a press, which UpdateFormControls_SLAVE carries out once.
            pending.press = GetBool(*t);
        }
        s.Value = *t;
        return true;
    }
    case pFillColor: {
        const auto colour = detail::toLong(v);
        // A colour outside 0 to 0xFFFFFF is refused.
        if (!colour || *colour < 0 || *colour > 0xFFFFFF)
            return false;
        s.FillColor = *colour;
        return true;
    }
    }
    return true;
}

// ---------------------------------------------------------------- applying and locks

void Link::UpdateFormControls_SLAVE(int row, bool press)
{
    // Applies a row only if it follows the master, resets a command button's Value so a later
    // packet does not press it again, and then re-applies every row's lock.
    if (!m_host)
        return;
    const bool ok = trapped("UpdateFormControls_SLAVE", [&] {
        if (ControlsDB[size_t(row)].SyncToMaster)
            applyRow(row, press);
    });
    if (!ok)
        ShowNetStatusMessage(QStringLiteral("Error setting Form's Control properties"));
    // A press is done once: the stored Value must not press again when the
    // row is applied for a later packet.
    if (ControlsList[size_t(row)].CtrlType == CommandButton)
        ControlsDB[size_t(row)].Value = word(false);
    EnforceFormControlsRemotelyLocked(true);
}

// Records the station's own flag before the master's value is applied. Example: unheld, live true,
// wanted false makes own true and held true. If the station later shows true again, ownNow gives
// true; a live value equal to the master's keeps the earlier own.
void Link::StationFlag::beforeMaster(bool live, bool wanted)
{
    if (held)
        own = ownNow(live);
    else if (live != wanted)
        own = live;
    held = held || live != wanted;
    master = wanted;
}

// Writes a row's stored state to its control. The station's own flags are recorded first, then
// Enabled and Visible are set, then the properties of the control's type.
void Link::applyRow(int row, bool press)
{
    const ControlRow &r = ControlsList[size_t(row)];
    const ControlState &s = ControlsDB[size_t(row)];
    const QString &name = r.CtrlName;
    const int item = r.CtrlItem;
    // Read once: what the master's flags below change is neither the list's
    // entries nor a slider's ends.
    const LiveControl live = m_host->readControl(name, item, r.CtrlType);
    // The station's own flags are recorded only for a control the host finds, but the setters
    // below run in any case.
    if (live.exists) {
        StationFlags &station = m_stationFlags[size_t(row)];
        station.enabled.beforeMaster(live.enabled, s.Enabled);
        station.visible.beforeMaster(live.visible, s.Visible);
    }
    m_host->setEnabled(name, item, s.Enabled);
    m_host->setVisible(name, item, s.Visible);
    switch (r.CtrlType) {
    case TextBox:
        m_host->setText(name, item, s.Value);
        break;
    case ListBox:
        m_host->setListItems(name, item, s.List);
        // A selection outside the stored entries leaves the list's selection as it is.
        if (s.ListIndex >= 0 && s.ListIndex < s.List.size())
            m_host->setListIndex(name, item, s.ListIndex);
        break;
    case ComboBox:
        // A combo box keeps its own entries, so its index is bounded by the live entries read
        // above.
        if (s.ListIndex >= 0 && s.ListIndex < live.items.size())
            m_host->setListIndex(name, item, s.ListIndex);
        break;
    case OptionButton:
        m_host->setCaption(name, item, s.Caption);
        // Only a true Value checks the option; a false one writes nothing.
        if (GetBool(s.Value))
            m_host->setChecked(name, item, 1);
        break;
    case CommandButton:
        m_host->setCaption(name, item, s.Caption);
        if (press)
            m_host->pressButton(name, item);
        break;
    case CheckBox:
        m_host->setCaption(name, item, s.Caption);
        // Only 0 or 1 sets the check box; any other stored text leaves it as it is.
        if (const auto n = wholeText(s.Value); n && (*n == 0 || *n == 1))
            m_host->setChecked(name, item, *n);
        break;
    case Slider:
    case ScrollBar:
        // A position outside the control's ends, as read before the flags changed, is not written.
        if (const auto n = wholeText(s.Value); n && *n >= live.minimum && *n <= live.maximum)
            m_host->setPosition(name, item, *n);
        break;
    case PictureBox:
        m_host->setFillColor(name, item, s.FillColor);
        // The receiver light is redrawn after a new fill colour.
        UpdateRXStatusLight();
        break;
    default: // labels, gauges
        m_host->setCaption(name, item, s.Caption);
        break;
    }
}

// With lock true, a row that follows the master takes the master's lock and any other row its
// default. With lock false, every row goes back to its default and stops following, so applying it
// later does nothing until the master sets SyncToMaster again.
void Link::EnforceFormControlsRemotelyLocked(bool lock)
{
    if (!m_host)
        return;
    const bool ok = trapped("EnforceFormControlsRemotelyLocked", [&] {
        for (int row = 0; row < ControlRows && !ControlsList[size_t(row)].CtrlName.isEmpty(); ++row) {
            const ControlRow &r = ControlsList[size_t(row)];
            ControlState &s = ControlsDB[size_t(row)];
            bool locked = r.DefaultLocked;
            if (lock && s.SyncToMaster)
                locked = s.LockedByMaster;
            if (!lock)
                s.SyncToMaster = false;
            // A lock holds for every kind of control: a scroll bar or a
            // button the operator could still move or press would get round
            // it as a list would.
            m_host->setLocked(r.CtrlName, r.CtrlItem, locked);
        }
    });
    if (!ok)
        ShowNetStatusMessage(QStringLiteral("Error Enforcing Lock in Controls!"));
}

// The flags are reset before the control is read, so a row whose control is missing is still
// forgotten. Example: the master disabled a control the station had enabled; live is now disabled,
// so the control is enabled again. Had the station enabled it meanwhile, nothing is written.
void Link::GiveBackStationFlags()
{
    if (!m_host)
        return;
    trapped("GiveBackStationFlags", [&] {
        for (int row = 0; row < ControlRows && !ControlsList[size_t(row)].CtrlName.isEmpty(); ++row) {
            StationFlags &station = m_stationFlags[size_t(row)];
            if (!station.enabled.held && !station.visible.held)
                continue;
            const ControlRow &r = ControlsList[size_t(row)];
            const StationFlags held = std::exchange(station, StationFlags{});
            const LiveControl live = m_host->readControl(r.CtrlName, r.CtrlItem, r.CtrlType);
            if (!live.exists)
                continue;
            if (const bool own = held.enabled.ownNow(live.enabled); held.enabled.held && own != live.enabled)
                m_host->setEnabled(r.CtrlName, r.CtrlItem, own);
            if (const bool own = held.visible.ownNow(live.visible); held.visible.held && own != live.visible)
                m_host->setVisible(r.CtrlName, r.CtrlItem, own);
        }
    });
}

// Redraws the light through the host, with any error trapped; without a host it does nothing.
void Link::UpdateRXStatusLight()
{
    if (m_host)
        trapped("UpdateRXStatusLight", [&] { m_host->redrawReceiverLight(); });
}

// Ends the session and then releases it. Afterwards CalcCRC160_SLAVE raises error 91 until a new
// session is made.
void Link::EndCryptoSession()
{
    if (!CryptoObj)
        return;
    CryptoObj->SessionEnd();
    CryptoObj.reset();
}

} // namespace IPremoteSlave
