// The station link's packets: dispatch, pairing with its time-out, the
// message boxes in both directions and the spectrum packet.
#include "net/IPremoteSlave.h"

#include "net/IPremoteSlaveInternal.h"
#include "net/JSON.h"
#include "platform/MessageBox.h"
#include "settings/Globals.h"
#include "settings/Utilities.h"

#include <cmath>

namespace IPremoteSlave {

using detail::trapped;

namespace {

// A member that must be a number, or a text holding one, rounding into
// lo..hi.
std::optional<int> wholeIn(const JSON::Value &v, int lo, int hi)
{
    // toLong rounds halves to the even neighbour before the range test, so 2.5 gives 2, while a
    // text "255.5" gives 256 and is refused for the range 0..255.
    const auto n = detail::toLong(v);
    if (!n || *n < lo || *n > hi)
        return std::nullopt;
    return *n;
}

// A header member that is present but no number, nor a text holding one:
// the packet cannot be compared, so it is a fault of its properties.
bool noNumber(const JSON::Object &p, const char *key)
{
    // A missing key passes here; only a present member that converts to no number counts, so a
    // "Rev" of "abc" is a fault while no "Rev" at all is not.
    const QString k = QLatin1String(key);
    return p.Exists(k) && !detail::toNumber(p.Item(k));
}

// Whether "Rev" refuses the packet: a number above the limit (a text by the
// number it holds). A packet without "Rev" passes.
bool revisionTooNew(const JSON::Object &p, int limit)
{
    const auto rev = detail::toNumber(p.Item(QStringLiteral("Rev")));
    // The revision compares as a double, without rounding: with a limit of 1, a "Rev" of 1.5 is
    // refused and 1 passes.
    return rev && *rev > limit;
}

} // namespace

// ---------------------------------------------------------------- dispatch

void Link::Process_Slave_R_String(const QString &text)
{
    // Each refusal in the body sets its own status and returns normally; only a run-time error
    // caught by the trap makes ok false and shows the generic message below.
    const bool ok = trapped("Process_Slave_R_String", [&] {
        const JSON::Value tree = JSON::Parse(text);
        // Any fault line, even one after which reading went on, drops the whole packet.
        const QString errors = JSON::ParseErrorText();
        if (!errors.isEmpty()) {
            ShowNetStatusMessage(QStringLiteral("Error decoding 'R' packet commands, ") + errors);
            return;
        }
        // A packet is an object; a list addresses nobody.
        const JSON::ObjectPtr packet = tree.object();
        // A packet addressed elsewhere is dropped without any status message.
        if (!packet || !IsPacketForUs(*packet))
            return;
        const JSON::Value &cmdValue = packet->Item(QStringLiteral("Cmd"));
        // The command matches in any case, so "pairing" works; a missing or non-text "Cmd" becomes
        // empty and counts as unsupported.
        const QString cmd = cmdValue.kind() == JSON::Kind::String ? cmdValue.string().toUpper() : QString();
        // The limit is the highest revision accepted for the command: 2 for CTRL, 1 for PAIRING
        // and EVENT_MBOX, and -1 marks an unknown command.
        const int limit = cmd == QLatin1String("CTRL") ? 2
            : (cmd == QLatin1String("PAIRING") || cmd == QLatin1String("EVENT_MBOX")) ? 1
                                                                                      : -1;
        if (limit < 0) {
            ShowNetStatusMessage(QStringLiteral("Command received not supported or understanded!"));
            return;
        }
        // This runs before the revision test because revisionTooNew treats a non-numeric "Rev"
        // like a missing one and would let it pass.
        if (noNumber(*packet, "Rev") || noNumber(*packet, "FromID")) {
            Store::LogError(13, QStringLiteral("Type mismatch"), detail::place("Process_Slave_R_String"));
            ShowNetStatusMessage(detail::propertiesError(cmd));
            return;
        }
        // For example, CTRL with "Rev" 3 is refused here, while CTRL with "Rev" 2 goes on to
        // dispatch.
        if (revisionTooNew(*packet, limit)) {
            ShowNetStatusMessage(
                QStringLiteral("'R' Packet revision level too new! Impossible to decode commands. Received from Station ID: ")
                + detail::toText(packet->Item(QStringLiteral("FromID"))).value_or(QString()));
            return;
        }
        // Only CTRL has the limit 2; any other command reaching here is PAIRING or EVENT_MBOX.
        if (limit == 2)
            RXcommandSLAVE_CTRL(*packet);
        else if (cmd == QLatin1String("PAIRING"))
            RXcommand_PAIRING(*packet);
        else
            RXcommandSLAVE_EVENT_MBOX(*packet);
    });
    if (!ok)
        ShowNetStatusMessage(QStringLiteral("Error decoding 'R' packet commands"));
}

bool Link::IsPacketForUs(const JSON::Object &packet) const
{
    // "ToID" must be a list; a bare number, even our own ID, addresses nobody.
    const JSON::ListPtr to = packet.Item(QStringLiteral("ToID")).list();
    if (!to)
        return false;
    // Elements compare by their value, also when written as texts; any
    // other element addresses nobody.
    for (const JSON::Value &element : *to)
        if (const auto id = detail::toNumber(element); id && (*id == MyStationID || *id == BroadcastID))
            return true;
    return false;
}

bool Link::fromPairedMaster(const JSON::Object &packet) const
{
    // The ID may come as a text, so "FromID":"7" matches a paired master 7.
    const auto from = detail::toNumber(packet.Item(QStringLiteral("FromID")));
    return paired() && from && *from == MasterPairedStationID;
}

// ---------------------------------------------------------------- pairing

void Link::RXcommand_PAIRING(const JSON::Object &packet)
{
    // A missing member is ignored without a status, unlike a member of the wrong type, which is
    // logged below.
    if (!packet.Exists(QStringLiteral("FromID")) || !packet.Exists(QStringLiteral("Priority")))
        return;
    // Checked before anything changes: a station ID outside a byte (999
    // included, which would pair with "unpaired" itself) or a priority that
    // is no whole number changes nothing.
    const auto from = wholeIn(packet.Item(QStringLiteral("FromID")), 0, 255);
    // The priority must fit 16 bits after rounding.
    const auto priority = wholeIn(packet.Item(QStringLiteral("Priority")), -32768, 32767);
    if (!from || !priority) {
        Store::LogError(13, QStringLiteral("Type mismatch"), detail::place("RXcommand_PAIRING"));
        ShowNetStatusMessage(detail::propertiesError(QStringLiteral("PAIRING")));
        return;
    }
    const bool ok = trapped("RXcommand_PAIRING", [&] {
        // With the current master, 999 unpairs and any other priority is taken over. Another
        // master takes over only with a strictly higher priority that is not 999. While unpaired,
        // any master pairs, whatever its priority.
        if (paired() && *from == MasterPairedStationID) {
            if (*priority == 999) {
                SLAVEunpairNow();
            } else {
                Priority = *priority;
                // Resetting the counter that ProcessSLAVEtimeOutTick counts up makes each PAIRING
                // packet from the master a keep-alive.
                IPQJStations[size_t(CurrentPairedMasterIPQJindex())].TickCounter = 0;
            }
        } else if (paired()) {
            // For example, paired at Priority 5, priority 6 from another master takes over, while
            // 5 does not.
            if (*priority > Priority && *priority != 999)
                SLAVEpairNow(*from, *priority);
        } else {
            SLAVEpairNow(*from, *priority);
        }
    });
    if (!ok)
        ShowNetStatusMessage(detail::propertiesError(QStringLiteral("PAIRING")));
}

void Link::SLAVEpairNow(int stationID, int priority)
{
    trapped("SLAVEpairNow", [&] {
        // The ID is stored first because CurrentPairedMasterIPQJindex looks the master up by it;
        // reversing the steps would find the previous master's entry.
        MasterPairedStationID = stationID;
        Priority = priority;
        const int master = CurrentPairedMasterIPQJindex();
        IPQJStations[size_t(master)].TickCounter = 0;
        UpdateControlsDB_SLAVE(0);
        EnforceFormControlsRemotelyLocked(true);
        // Only in AppMode 2, and only with a host, is the stream redirected to the master's entry.
        if (AppMode == 2 && m_host)
            m_host->streamToStation(master);
        // A master on another computer: the parked station keeps a taskbar
        // button.
        if (AppMode == 2 && m_host && IPQJStations[size_t(master)].StationIP != QLatin1String("127.0.0.1"))
            m_host->showTaskbarWindow(true);
        UpdateListViewConStatus();
    });
}

void Link::SLAVEunpairNow()
{
    trapped("SLAVEunpairNow", [&] {
        // The locks are cleared before the form is enforced, so every control comes back unlocked.
        MasterPairedStationID = Unpaired;
        Priority = 0;
        for (ControlState &s : ControlsDB)
            s.LockedByMaster = false;
        EnforceFormControlsRemotelyLocked(false);
        GiveBackStationFlags();
        if (AppMode == 2 && m_host) {
            m_host->streamToStation(-1);
            m_host->parkMainWindow();
            m_host->showTaskbarWindow(false);
        }
        UpdateListViewConStatus();
    });
}

void Link::ProcessSLAVEtimeOutTick()
{
    trapped("ProcessSLAVEtimeOutTick", [&] {
        if (!paired())
            return;
        StationRec &master = IPQJStations[size_t(CurrentPairedMasterIPQJindex())];
        // With Time_to_Live 90, a reset counter climbs to 91 over 91 ticks, and the 92nd tick
        // without a PAIRING packet unpairs.
        if (master.TickCounter <= master.Time_to_Live)
            ++master.TickCounter;
        else
            SLAVEunpairNow();
    });
}

int Link::CurrentPairedMasterIPQJindex() const
{
    // Unnamed entries never match. Without a match the result is 0, the local station's entry, so
    // callers always index a valid entry.
    for (int i = 0; i < StationCount; ++i) {
        const StationRec &s = IPQJStations[size_t(i)];
        if (!s.Name.isEmpty() && s.ID == MasterPairedStationID)
            return i;
    }
    return 0;
}

void Link::UpdateListViewConStatus()
{
    if (!m_host)
        return;
    trapped("UpdateListViewConStatus", [&] {
        // Rows the host has not created yet are skipped. Column 5 holds the pairing state and
        // column 4 the socket status.
        for (int i = 0; i < StationCount && i < m_host->statusRowCount(); ++i) {
            const StationRec &s = IPQJStations[size_t(i)];
            m_host->setStatusText(i, 5, s.Name.isEmpty() ? QString()
                                        : s.ID == MasterPairedStationID ? QStringLiteral("PAIRED")
                                                                         : QStringLiteral("UNPAIRED"));
        }
    });
}

// ---------------------------------------------------------------- message boxes

namespace {

// A master's message as the box shows it: bounded in length and in lines.
QString boundedMessage(const QString &prompt)
{
    // Length is bounded first, then line breaks are counted in what remains.
    QString text = detail::bounded(prompt, MaxMessagePrompt);
    int lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // CR LF counts as one break, while a lone CR or LF counts on its own. Past MaxMessageLines
        // each break becomes a space and a pair loses its LF; with a limit of 3, "a\nb\nc\nd"
        // becomes "a\nb\nc d".
        const bool pair = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if (++lines > MaxMessageLines) {
            text[i] = u' ';
            if (pair)
                text.remove(i + 1, 1);
        } else if (pair) {
            // The LF of a pair is stepped over so that it is not counted as a second break.
            ++i;
        }
    }
    return text;
}

} // namespace

void Link::RXcommandSLAVE_EVENT_MBOX(const JSON::Object &packet)
{
    if (!fromPairedMaster(packet) || !m_host)
        return;
    // The box shows only when every member given can be taken: one that
    // cannot fails the whole box.
    bool faulty = false;
    // An absent or null member gives the fallback without a fault; a present one that does not
    // convert marks the box faulty and also yields the fallback.
    const auto member = [&](const char *key, auto convert, auto fallback) {
        const QString k = QLatin1String(key);
        if (!packet.Exists(k) || packet.Item(k).isNull())
            return fallback;
        const auto v = convert(packet.Item(k));
        faulty = faulty || !v;
        return v.value_or(fallback);
    };
    const QString prompt = member("Prompt", detail::toText, QString());
    const int buttons = member("Buttons", detail::toLong, qint32(0));
    const QString title = member("Title", detail::toText, QString());
    // HelpFile and Context are converted only so that a wrong type fails the box.
    member("HelpFile", detail::toText, QString()); // the box offers no help
    member("Context", detail::toLong, qint32(0));
    if (faulty) {
        Store::LogError(13, QStringLiteral("Type mismatch"), detail::place("RXcommandSLAVE_EVENT_MBOX"));
        ShowNetStatusMessage(detail::propertiesError(QStringLiteral("EVENT_MBOX")));
        return;
    }
    // Never modal: a master could otherwise stack boxes without end on an
    // unattended station, each holding up the link. The newest replaces the
    // one showing; the answer was never reported anyway.
    m_host->showMasterMessage(boundedMessage(prompt), buttons, detail::bounded(title, MaxCaption));
}

int Link::MsgBoxEvent_SLAVE(const QString &Prompt, int Buttons, const std::optional<QString> &Title,
                            const std::optional<QString> &HelpFile, const std::optional<qint32> &Context)
{
    // Outside network mode the box shows locally and its answer is returned; in network mode the
    // caller always gets vbOK.
    if (AppMode != 2)
        return platform::MsgBox(Prompt, Buttons, Title.value_or(QString()));
    // While unpaired, nothing is sent.
    if (!paired())
        return platform::vbOK;
    const bool ok = trapped("MsgBoxEvent_SLAVE", [&] {
        JSON::ObjectPtr p = packetHead("EVENT_MBOX", MasterPairedStationID, 1);
        p->Add(QStringLiteral("Prompt"), Prompt);
        p->Add(QStringLiteral("Buttons"), qint32(Buttons));
        // Optional members are sent only when given, so the master falls back to its own defaults
        // for the rest.
        if (Title)
            p->Add(QStringLiteral("Title"), *Title);
        if (HelpFile)
            p->Add(QStringLiteral("HelpFile"), *HelpFile);
        if (Context)
            p->Add(QStringLiteral("Context"), *Context);
        Send_VoskNet_Packet(detail::framed(p));
    });
    if (!ok)
        ShowNetStatusMessage(QStringLiteral("Error sending 'EVENT_MBOX' in 'R' Packet"));
    return platform::vbOK;
}

// ---------------------------------------------------------------- spectrum

void Link::SendFFTspectrum_SLAVE(double SF, double EF, qint32 DtaBins, const QString &Dta)
{
    if (!paired())
        return;
    const bool ok = trapped("SendFFTspectrum_SLAVE", [&] {
        JSON::ObjectPtr p = packetHead("FFT", MasterPairedStationID, 1);
        // The frequencies are scaled by a million before formatting.
        p->Add(QStringLiteral("SF"), Utilities::FormatDot(SF * 1000000.0, QStringLiteral("0000000000")));
        p->Add(QStringLiteral("EF"), Utilities::FormatDot(EF * 1000000.0, QStringLiteral("0000000000")));
        p->Add(QStringLiteral("DtaBins"), DtaBins);
        QString bins = Dta;
        // The bins text then holds no quotation mark, backslash or solidus, the characters JSON
        // may write escaped.
        bins.replace(QLatin1Char('"'), QLatin1Char('#'));
        bins.replace(QLatin1Char('\\'), QLatin1Char(']'));
        bins.replace(QLatin1Char('/'), QLatin1Char('0'));
        p->Add(QStringLiteral("Dta"), bins);
        Send_VoskNet_Packet(detail::framed(p));
    });
    if (!ok)
        ShowNetStatusMessage(QStringLiteral("Error sending 'SendFFTspectrum' in 'R' Packet"));
}

JSON::ObjectPtr Link::packetHead(const char *cmd, int toID, int rev) const
{
    // The writer keeps the order of addition, so the text starts with Rev, FromID, ToID and Cmd.
    // "ToID" is a one-element list, the form IsPacketForUs requires of incoming packets.
    auto p = std::make_shared<JSON::Object>();
    auto to = std::make_shared<JSON::List>();
    to->Add(qint32(toID));
    p->Add(QStringLiteral("Rev"), qint32(rev));
    p->Add(QStringLiteral("FromID"), qint32(MyStationID));
    p->Add(QStringLiteral("ToID"), to);
    p->Add(QStringLiteral("Cmd"), cmd);
    return p;
}

} // namespace IPremoteSlave
