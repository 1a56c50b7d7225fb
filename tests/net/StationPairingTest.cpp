// Dispatch of received packets: addressing, revision limits, commands,
// pairing with priority and take-over, its time-out, and the message boxes
// a master raises on the station.
#include "StationFixture.h"

#include <gtest/gtest.h>

namespace {

using IPremoteSlave::Unpaired;

// Fixture for feeding packets straight to the dispatcher with no connection: SetUp fills station
// rows 0 and 1 with masters of IDs 1 and 3, each with 90 ticks to live, and only then calls
// InitTCPsockets, so that call runs on rows that are already filled.
class Dispatch : public StationFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first; the rows written below go on top of whatever it leaves.
        StationFixture::SetUp();
        // Two masters of the file (no connection needed here).
        for (const auto &[n, id, name] : {std::tuple{0, 1, "Local Master"}, std::tuple{1, 3, "Remote Master"}}) {
            // Row n of IPQJStations gets its ID, name and address; row 0 is the master on
            // loopback. The time to live of 90 is the count that the time-out test below depends
            // on.
            IPremoteSlave::StationRec &s = station().IPQJStations[size_t(n)];
            s.ID = quint8(id);
            s.Name = QLatin1String(name);
            s.StationIP = n ? QStringLiteral("10.0.0.3") : QStringLiteral("127.0.0.1");
            s.Time_to_Live = 90;
        }
        station().InitTCPsockets();
    }

    // Joins column 5 of every status row with '|'; a row with fewer columns adds an empty text.
    // With ten rows the result has nine separators, as in "UNPAIRED|PAIRED||||||||".
    QString pairedRowTexts() const
    {
        QStringList texts;
        for (const QStringList &r : host->rows)
            texts << r.value(5);
        return texts.join(QLatin1Char('|'));
    }
};

// One pairing step: the state before (pairedWith and priority), the packet dispatched, and the
// state and error status expected after it.
struct PairingCase {
    const char *name;
    int pairedWith; // Unpaired: none
    int priority;
    QByteArray packet;
    int expectPaired;
    int expectPriority;
    bool error; // "Error processing 'PAIRING' properties in 'R' Packet"
};

void PrintTo(const PairingCase &c, std::ostream *os) { *os << c.name; }

class PairingTransitions : public Dispatch, public ::testing::WithParamInterface<PairingCase> {};

// A starting pairing is made directly with SLAVEpairNow, and the history is cleared after it, so
// only what the dispatched packet causes is checked.
TEST_P(PairingTransitions, FromStateByPacket)
{
    const PairingCase &c = GetParam();
    if (c.pairedWith != Unpaired)
        station().SLAVEpairNow(c.pairedWith, c.priority);
    host->statusHistory.clear();
    dispatch(c.packet);
    EXPECT_EQ(station().MasterPairedStationID, c.expectPaired);
    EXPECT_EQ(station().Priority, c.expectPriority);
    EXPECT_EQ(status(), c.error ? QStringLiteral("Error processing 'PAIRING' properties in 'R' Packet") : QString());
}

// The rules these cases fix: a higher priority takes over and an equal one does not (paired with 1
// at 5, pairing(3,6) gives 3 at 6, while pairing(3,5) leaves 1 at 5). The paired master may raise
// or lower its own priority. Priority 999 unpairs, but only when it comes from the paired master.
// FromID 999, 256 and -1 are refused with an error, and text values count by the number they hold.
INSTANTIATE_TEST_SUITE_P(
    Station, PairingTransitions,
    ::testing::Values(
        PairingCase{"UnpairedPairs", Unpaired, 0, StationFixture::pairing(3, 5), 3, 5, false},
        PairingCase{"UnpairedPairsWithPriority999", Unpaired, 0, StationFixture::pairing(3, 999), 3, 999, false},
        PairingCase{"Priority999FromTheMasterUnpairs", 3, 999, StationFixture::pairing(3, 999), Unpaired, 0, false},
        PairingCase{"EqualPriorityChangesNothing", 1, 5, StationFixture::pairing(3, 5), 1, 5, false},
        PairingCase{"HigherPriorityTakesOver", 1, 5, StationFixture::pairing(3, 6), 3, 6, false},
        PairingCase{"Priority999FromAnotherChangesNothing", 1, 5, StationFixture::pairing(3, 999), 1, 5, false},
        PairingCase{"TheMasterRaisesItsPriority", 1, 5, StationFixture::pairing(1, 7), 1, 7, false},
        PairingCase{"TheMasterLowersItsPriority", 1, 5, StationFixture::pairing(1, 2), 1, 2, false},
        PairingCase{"UnknownMasterPairs", Unpaired, 0, StationFixture::pairing(42, 1), 42, 1, false},
        PairingCase{"LowerCaseCommand", Unpaired, 0, StationFixture::packet("pairing", 3, ",\"Priority\":4"), 3, 4, false},
        PairingCase{"WholeNumberForm", Unpaired, 0, StationFixture::packet("PAIRING", 3, ",\"Priority\":4.0"), 3, 4, false},
        PairingCase{"WithoutPriorityIgnored", Unpaired, 0, StationFixture::packet("PAIRING", 3), Unpaired, 0, false},
        PairingCase{"WithoutFromIDIgnored", Unpaired, 0, "{\"Rev\":1,\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":5}", Unpaired,
                    0, false},
        // Checked before anything changes: "unpaired" is no station.
        PairingCase{"FromID999Refused", Unpaired, 0, StationFixture::pairing(999, 5), Unpaired, 0, true},
        PairingCase{"FromIDBeyondAByteRefused", Unpaired, 0, StationFixture::pairing(256, 5), Unpaired, 0, true},
        PairingCase{"NegativeFromIDRefused", Unpaired, 0, StationFixture::pairing(-1, 5), Unpaired, 0, true},
        // Numbers written as texts compare by their value.
        PairingCase{"FromIDTextIsTheMaster", 3, 5, "{\"Rev\":1,\"FromID\":\"3\",\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":999}",
                    Unpaired, 0, false},
        PairingCase{"PriorityTextTakesOver", 1, 5, StationFixture::packet("PAIRING", 3, ",\"Priority\":\"6\""), 3, 6, false},
        PairingCase{"RevisionTextPairs", Unpaired, 0, StationFixture::packet("PAIRING", 3, ",\"Priority\":4", "\"1\""), 3, 4,
                    false},
        PairingCase{"FromIDNoNumberRefused", 3, 5,
                    "{\"Rev\":1,\"FromID\":\"three\",\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":999}", 3, 5, true},
        PairingCase{"RevisionNoNumberRefused", Unpaired, 0, StationFixture::packet("PAIRING", 3, ",\"Priority\":4", "\"one\""),
                    Unpaired, 0, true},
        PairingCase{"PriorityTextRefused", Unpaired, 0, StationFixture::packet("PAIRING", 3, ",\"Priority\":\"high\""), Unpaired,
                    0, true},
        PairingCase{"PriorityBeyondIntegerRefused", 1, 5, StationFixture::packet("PAIRING", 3, ",\"Priority\":40000"), 1, 5,
                    true},
        PairingCase{"PriorityListRefused", 1, 5, StationFixture::packet("PAIRING", 1, ",\"Priority\":[999]"), 1, 5, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Only row 1, which holds ID 3, shows PAIRED. Pairing 42 at priority 6 takes over, since 6 is
// above 5, yet no row holds ID 42, so every row then shows UNPAIRED.
TEST_F(Dispatch, StatusListShowsThePairedStation)
{
    EXPECT_EQ(pairedRowTexts(), QStringLiteral("UNPAIRED|UNPAIRED||||||||"));
    dispatch(pairing(3, 5));
    EXPECT_EQ(pairedRowTexts(), QStringLiteral("UNPAIRED|PAIRED||||||||"));
    // A master of no row: paired, yet no row says so.
    dispatch(pairing(42, 6));
    EXPECT_EQ(station().MasterPairedStationID, 42);
    EXPECT_EQ(pairedRowTexts(), QStringLiteral("UNPAIRED|UNPAIRED||||||||"));
}

// A network station streams its audio to the master it pairs with, and stops
// when the pairing ends; elsewhere there is no stream.
TEST_F(Dispatch, PairingStartsAndEndsTheAudioStream)
{
    // In AppMode 2 the stream goes to the index of the paired master's row, and unpairing sets it
    // to -1.
    AppMode = 2;
    dispatch(pairing(3, 5));
    EXPECT_EQ(host->streamedStation, station().CurrentPairedMasterIPQJindex());
    EXPECT_GE(host->streamedStation, 0);
    station().SLAVEunpairNow();
    EXPECT_EQ(host->streamedStation, -1);

    // -7 is written first, so any stream set by the pairing in AppMode 0 would show as a change.
    AppMode = 0;
    host->streamedStation = -7;
    dispatch(pairing(3, 5));
    EXPECT_EQ(host->streamedStation, -7);
}

// With 90 ticks to live, a master that stops sending loses the pairing on the
// 92nd tick after its last PAIRING; each PAIRING starts the count again.
TEST_F(Dispatch, TimeOutCountsFromTheLastSignOfLife)
{
    // The second PAIRING comes after 60 ticks and starts the count again: 91 more ticks leave the
    // pairing in place, and the 92nd ends it, so with 90 to live the pairing outlasts 91 ticks.
    dispatch(pairing(3, 5));
    for (int i = 0; i < 60; ++i)
        station().ProcessSLAVEtimeOutTick();
    dispatch(pairing(3, 5));
    for (int i = 0; i < 91; ++i)
        station().ProcessSLAVEtimeOutTick();
    EXPECT_EQ(station().MasterPairedStationID, 3);
    station().ProcessSLAVEtimeOutTick();
    EXPECT_EQ(station().MasterPairedStationID, Unpaired);
}

// A master of no row times out on station 0's count and time to live.
TEST_F(Dispatch, UnknownMasterTimesOutOnStationZero)
{
    // Master 42 has no row, so its ticks are counted on row 0: with 5 to live, six ticks give a
    // count of 6 and the pairing stays, and the seventh ends it. This is the same rule as in the
    // test above, 5 plus 2.
    station().IPQJStations[0].Time_to_Live = 5;
    dispatch(pairing(42, 1));
    for (int i = 0; i < 6; ++i)
        station().ProcessSLAVEtimeOutTick();
    EXPECT_EQ(station().IPQJStations[0].TickCounter, 6);
    EXPECT_EQ(station().MasterPairedStationID, 42);
    station().ProcessSLAVEtimeOutTick();
    EXPECT_EQ(station().MasterPairedStationID, Unpaired);
}

// One ToID form and whether the station takes the packet as addressed to itself.
struct AddressCase {
    const char *name;
    QByteArray toId; // the member's JSON, or "" for none
    bool forUs;
};

void PrintTo(const AddressCase &c, std::ostream *os) { *os << c.name; }

class Addressing : public Dispatch, public ::testing::WithParamInterface<AddressCase> {};

// Packets for another station are dropped without a word.
TEST_P(Addressing, ForThisStation)
{
    const AddressCase &c = GetParam();
    // An empty toId leaves the ToID member out of the packet entirely.
    const QByteArray to = c.toId.isEmpty() ? QByteArray() : ",\"ToID\":" + c.toId;
    dispatch("{\"Rev\":1,\"FromID\":3" + to + ",\"Cmd\":\"PAIRING\",\"Priority\":5}");
    EXPECT_EQ(station().paired(), c.forUs);
    // Whatever the ToID form, nothing is written to the status history, so a packet that is not
    // for this station is dropped in silence.
    EXPECT_TRUE(host->statusHistory.isEmpty());
}

// 999 addresses every station. A value equal to 7, such as 7.0 or the text "7", matches this
// station, while a bare number, an object or a nested list matches nothing.
INSTANTIATE_TEST_SUITE_P(Station, Addressing,
                         ::testing::Values(AddressCase{"OwnID", "[7]", true}, AddressCase{"Everyone", "[999]", true},
                                           AddressCase{"AmongOthers", "[2,3,7]", true}, AddressCase{"SameValue", "[7.0]", true},
                                           AddressCase{"OtherStation", "[8]", false}, AddressCase{"Empty", "[]", false},
                                           AddressCase{"Missing", "", false}, AddressCase{"IDAsText", "[\"7\"]", true},
                                           AddressCase{"EveryoneAsText", "[\"2\",\"999\"]", true},
                                           AddressCase{"OtherAsText", "[\"8\"]", false},
                                           AddressCase{"NoNumberText", "[\"seven\"]", false},
                                           AddressCase{"NotAList", "7", false}, AddressCase{"AnObject", "{\"a\":7}", false},
                                           AddressCase{"NestedList", "[[7]]", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A packet and the exact status text it must leave; an empty text means no status at all.
struct CommandCase {
    const char *name;
    QByteArray packet;
    const char *message;
};

void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.name; }

class Commands : public Dispatch, public ::testing::WithParamInterface<CommandCase> {};

// The station is paired with 3 at priority 5 and has its listed controls, so each refused command
// can be checked to leave the pairing, the boxes and every stored caption as they were.
TEST_P(Commands, RefusedWithTheirMessage)
{
    const CommandCase &c = GetParam();
    station().SLAVEpairNow(3, 5);
    addListedControls();
    const auto before = station().ControlsDB;
    dispatch(c.packet);
    EXPECT_EQ(status(), QLatin1String(c.message));
    EXPECT_EQ(station().MasterPairedStationID, 3);
    EXPECT_EQ(station().Priority, 5);
    EXPECT_TRUE(host->messages.isEmpty());
    for (size_t r = 0; r < before.size(); ++r)
        EXPECT_EQ(station().ControlsDB[r].Caption, before[r].Caption) << r;
}

// Ends with the sender's ID, which is 3 in every case below.
const char *const TooNew = "'R' Packet revision level too new! Impossible to decode commands. Received from Station ID: 3";

// The revision limit depends on the command: PAIRING and EVENT_MBOX are too new at 2, but CTRL is
// too new only at 3, since CtrlFromNoNumber sends CTRL at Rev 2 and gets the properties error
// instead. A revision that is not a number, null or true gets the properties error of its command,
// a top-level list leaves no status, and text that is not JSON gets the decode error.
INSTANTIATE_TEST_SUITE_P(
    Station, Commands,
    ::testing::Values(
        CommandCase{"CtrlRevision3",
                    StationFixture::packet(
                        "CTRL", 3, ",\"Form\":\"frmZelvane\",\"CtrlName\":\"lblAvg\",\"CtrlItem\":-1,\"Caption\":\"x\"", "3"),
                    TooNew},
        CommandCase{"PairingRevision2", StationFixture::packet("PAIRING", 3, ",\"Priority\":999", "2"), TooNew},
        CommandCase{"MessageBoxRevision2", StationFixture::packet("EVENT_MBOX", 3, ",\"Prompt\":\"x\"", "2"), TooNew},
        // A revision written as a text compares by its value; one that is
        // no number is a fault of the packet, not a newer revision.
        CommandCase{"PairingRevisionText2", StationFixture::packet("PAIRING", 3, ",\"Priority\":999", "\"2\""), TooNew},
        CommandCase{"CtrlRevisionText3",
                    StationFixture::packet(
                        "CTRL", 3, ",\"Form\":\"frmZelvane\",\"CtrlName\":\"lblAvg\",\"CtrlItem\":-1,\"Caption\":\"x\"", "\"3\""),
                    TooNew},
        CommandCase{"PairingRevisionNoNumber", StationFixture::packet("PAIRING", 3, ",\"Priority\":999", "\"one\""),
                    "Error processing 'PAIRING' properties in 'R' Packet"},
        CommandCase{"PairingRevisionNull", StationFixture::packet("PAIRING", 3, ",\"Priority\":999", "null"),
                    "Error processing 'PAIRING' properties in 'R' Packet"},
        CommandCase{"CtrlRevisionNoNumber",
                    StationFixture::packet(
                        "CTRL", 3, ",\"Form\":\"frmZelvane\",\"CtrlName\":\"lblAvg\",\"CtrlItem\":-1,\"Caption\":\"x\"", "\"\""),
                    "Error processing 'CTRL' properties in 'R' Packet"},
        CommandCase{"MessageBoxRevisionTrue", StationFixture::packet("EVENT_MBOX", 3, ",\"Prompt\":\"x\"", "true"),
                    "Error processing 'EVENT_MBOX' properties in 'R' Packet"},
        CommandCase{"CtrlFromNoNumber",
                    "{\"Rev\":2,\"FromID\":\"3x\",\"ToID\":[7],\"Cmd\":\"CTRL\",\"Form\":\"frmZelvane\",\"CtrlName\":\"lblAvg\","
                    "\"CtrlItem\":-1,\"Caption\":\"x\"}",
                    "Error processing 'CTRL' properties in 'R' Packet"},
        CommandCase{"UnknownCommand", StationFixture::packet("REBOOT", 3), "Command received not supported or understanded!"},
        CommandCase{"CommandNumber", "{\"Rev\":1,\"FromID\":3,\"ToID\":[7],\"Cmd\":5}",
                    "Command received not supported or understanded!"},
        CommandCase{"CommandMissing", "{\"Rev\":1,\"FromID\":3,\"ToID\":[7]}", "Command received not supported or understanded!"},
        CommandCase{"TopLevelList", "[{\"Rev\":1,\"FromID\":3,\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":999}]", ""},
        CommandCase{"NotJson", "abc", "Error decoding 'R' packet commands, Invalid JSON"}),
    [](const auto &info) { return std::string(info.param.name); });

// Stopping faults of the reader end the packet with the reader's text, cut
// short however long the packet.
TEST_F(Dispatch, DecodeErrorsAreShownShortened)
{
    // 14,000 unclosed brackets make the reader stop with an error of its own; the status keeps the
    // fixed prefix followed by the reader's text.
    QByteArray deep = QByteArray("[").repeated(14000);
    dispatch("{\"Rev\":1,\"FromID\":3,\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":5,\"x\":" + deep + "}");
    EXPECT_TRUE(status().startsWith(QStringLiteral("Error decoding 'R' packet commands, "))) << status().toStdString();
    // The 21 characters allow for the time stamp prefix ending in "> " ahead of the status text,
    // which is cut to MaxStatusText.
    EXPECT_LE(host->netStatus.size(), 21 + IPremoteSlave::MaxStatusText);
    EXPECT_FALSE(station().paired());
}

// ---------------------------------------------------------------- message boxes from the master

TEST_F(Dispatch, MasterMessageBoxShowsOneAtATime)
{
    // Ten boxes from the paired master: each one counts as shown, but only the newest, "Box 9", is
    // held at the end.
    dispatch(pairing(3, 5));
    for (int i = 0; i < 10; ++i)
        dispatch(packet("EVENT_MBOX", 3,
                        ",\"Prompt\":\"Box " + QByteArray::number(i) + "\",\"Buttons\":48,\"Title\":\"From the master\""));
    // Ten boxes raised, the newest showing alone; none waits for an answer.
    EXPECT_EQ(host->messagesShown, 10);
    ASSERT_EQ(host->messages.size(), 1);
    EXPECT_EQ(host->messages[0].prompt, QStringLiteral("Box 9"));
    EXPECT_EQ(host->messages[0].buttons, 48);
    EXPECT_EQ(host->messages[0].title, QStringLiteral("From the master"));
}

TEST_F(Dispatch, MasterMessageBoxMembers)
{
    // In the first box Buttons is left out and Title is null, which gives 0 buttons and an empty
    // title.
    dispatch(pairing(3, 5));
    // Absent and null members take the box's defaults.
    dispatch(packet("EVENT_MBOX", 3, ",\"Prompt\":\"Hello\",\"Title\":null,\"HelpFile\":null"));
    ASSERT_EQ(host->messages.size(), 1);
    EXPECT_EQ(host->messages[0].buttons, 0);
    EXPECT_EQ(host->messages[0].title, QString());
    // From another station, or unpaired: ignored.
    dispatch(packet("EVENT_MBOX", 1, ",\"Prompt\":\"Not yours\""));
    EXPECT_EQ(host->messagesShown, 1);
    // A member that cannot be taken fails the whole box.
    dispatch(packet("EVENT_MBOX", 3, ",\"Prompt\":\"Half\",\"Buttons\":\"many\""));
    EXPECT_EQ(host->messagesShown, 1);
    EXPECT_EQ(status(), QStringLiteral("Error processing 'EVENT_MBOX' properties in 'R' Packet"));
    // Priority 999 from the paired master unpairs the station, so the box that follows comes from
    // an unpaired master and is not shown.
    dispatch(pairing(3, 999));
    dispatch(packet("EVENT_MBOX", 3, ",\"Prompt\":\"Late\""));
    EXPECT_EQ(host->messagesShown, 1);
}

// A master's box is bounded before it is shown: a text of any length or any
// number of lines cannot grow the box past the screen (one of 3,000 lines
// made a box 42,000 pixels tall). The text keeps its words and the lines it
// fits; a box of the program's own size is shown as sent.
TEST_F(Dispatch, MasterMessageBoxIsBoundedInLengthAndLines)
{
    dispatch(pairing(3, 5));
    // Returns the last box held, or an empty one if none is held.
    const auto shown = [&](const QByteArray &prompt, const QByteArray &title) {
        dispatch(packet("EVENT_MBOX", 3, ",\"Prompt\":\"" + prompt + "\",\"Title\":\"" + title + "\""));
        return host->messages.isEmpty() ? decltype(host->messages)::value_type{} : host->messages.back();
    };
    // Counts lines with CR LF taken as one break: for "a\r\nb\nc" it gives 2 LF + 1 CR - 1 CR LF +
    // 1 = 3.
    const auto lines = [](const QString &text) { return text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) - text.count(QStringLiteral("\r\n")) + 1; };

    // The JSON escapes \r and \" become real CR and quote characters; a box this small is shown
    // unchanged.
    auto box = shown("WARNING\\r\\r\\\"Could not\\\" confirm", "Hardware Communication");
    EXPECT_EQ(box.prompt, QStringLiteral("WARNING\r\r\"Could not\" confirm"));
    EXPECT_EQ(box.title, QStringLiteral("Hardware Communication"));

    // Texts of 14,000 characters are cut to MaxMessagePrompt for the prompt and MaxCaption for the
    // title.
    box = shown(QByteArray("x").repeated(14000), QByteArray("t").repeated(14000));
    EXPECT_EQ(box.prompt, QString(IPremoteSlave::MaxMessagePrompt, QLatin1Char('x')));
    EXPECT_EQ(box.title, QString(IPremoteSlave::MaxCaption, QLatin1Char('t')));

    // 3,000 lines with each kind of line end are brought down to exactly MaxMessageLines lines;
    // "ab ab ab" shows that line breaks beyond the limit become spaces, so the words are kept.
    for (const QByteArray &lineEnd : {QByteArray("\\r\\n"), QByteArray("\\n"), QByteArray("\\r")}) {
        box = shown(QByteArray("ab").append(lineEnd).repeated(3000), "Lines");
        EXPECT_EQ(lines(box.prompt), IPremoteSlave::MaxMessageLines) << lineEnd.constData();
        EXPECT_LE(box.prompt.size(), IPremoteSlave::MaxMessagePrompt);
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("ab")));
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("ab ab ab")));
    }
}

// ---------------------------------------------------------------- the program-wide message box

TEST_F(Dispatch, ProgramMessageBoxByMode)
{
    // In AppMode 0 the program's box is shown, and the queued answer vbNo is what the call
    // returns.
    boxes.answers = {platform::vbNo};
    AppMode = 0;
    EXPECT_EQ(IPremoteSlave::MsgBoxEvent_SLAVE(QStringLiteral("Sure?"), platform::vbYesNo, QStringLiteral("Ask")),
              platform::vbNo);
    ASSERT_EQ(boxes.calls.size(), 1);
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Ask"));
    // A network station shows nothing, paired or not, and answers OK at once.
    AppMode = 2;
    EXPECT_EQ(IPremoteSlave::MsgBoxEvent_SLAVE(QStringLiteral("Sure?"), platform::vbYesNo), platform::vbOK);
    dispatch(pairing(3, 5));
    EXPECT_EQ(IPremoteSlave::MsgBoxEvent_SLAVE(QStringLiteral("Sure?"), platform::vbYesNo), platform::vbOK);
    EXPECT_EQ(boxes.calls.size(), 1);
}

} // namespace
