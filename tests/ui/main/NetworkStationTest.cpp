// The main window as a network station: its station list and status box,
// the master's writes reaching the DF processor through the window's own
// handlers, the locks, the master's frequency and message boxes, and the
// end of the station when the master's window goes.
#include "MainWindowFixture.h"

#include "net/IPremoteSlave.h"
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "receiver/RXControl.h"
#include "support/FakeAudioSystem.h"
#include "support/RectText.h"
#include "support/VirtualDisplay.h"
#include "testmaster/TestMaster.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/frmLogger.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <QWheelEvent>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes its allocator has handed out
// and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using IPremoteSlave::link;

class NetworkStation : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The link ticks when the test says, from the start on: the list
        // shows each master as the start left it.
        testDrivenTimers << &frmZelvane::IPremoteTmr;
        becomeNetworkStation();
    }

    // The window started as station 7, its link's timer stopped (the test
    // ticks).
    frmZelvane &station()
    {
        frmZelvane &w = start(QStringLiteral("-i7"));
        w.IPremoteTmr->stop();
        sim.clearCommands();
        return w;
    }

    static void fromMaster(const QByteArray &packet) { link().Process_Slave_R_String(QString::fromLatin1(packet)); }
    static QByteArray ctrl(const char *name, int item, const QByteArray &members)
    {
        return "{\"Rev\":2,\"FromID\":1,\"ToID\":[7],\"Cmd\":\"CTRL\",\"Form\":\"frmZelvane\",\"CtrlName\":\"" + QByteArray(name)
            + "\",\"CtrlItem\":" + QByteArray::number(item) + members + "}";
    }
    static void pair() { fromMaster("{\"Rev\":1,\"FromID\":1,\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":5}"); }

    // Waits until the DF processor has taken a command and its read-back.
    bool received(const QString &command)
    {
        return pumpUntil([&] { return sim.commands().contains(command) && sim.commands().contains(QStringLiteral("START")); });
    }
};

TEST_F(NetworkStation, StationListAndStatusBox)
{
    frmZelvane &w = station();
    QTreeWidget *list = w.ListView_ConStatus;
    ASSERT_EQ(list->columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << list->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"VoskNetID", "Data Consumer Node / Server ", "IP", "Port", "Link Status", "Control Status"}));
    EXPECT_TRUE(list->isVisibleTo(&w));
    ASSERT_EQ(list->topLevelItemCount(), 10);
    QStringList row;
    for (int c = 0; c < 6; ++c)
        row << list->topLevelItem(0)->text(c);
    EXPECT_EQ(row, (QStringList{"1", "Local Master", "127.0.0.1", "9", "Spare Socket!", "UNPAIRED"}));

    IPremoteSlave::ShowNetStatusMessage(QStringLiteral("Hello"));
    EXPECT_EQ(w.txtStatus->text(), clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("> Hello"));
    pair();
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("PAIRED"));
}

// The link keeps its controls by name; the window finds each listed name's
// control, of the kind the list gives, and the link reaches that very control
// (a lock set through the link locks it).
TEST_F(NetworkStation, EveryListedControlFindsItsWidget)
{
    frmZelvane &w = station();
    IPremoteSlave::Host *host = link().host();
    ASSERT_NE(host, nullptr);
    // The kind of control each listed type stands for.
    const QMap<int, const QMetaObject *> kinds = {
        {IPremoteSlave::ComboBox, &QComboBox::staticMetaObject},
        {IPremoteSlave::OptionButton, &QRadioButton::staticMetaObject},
        {IPremoteSlave::CommandButton, &QPushButton::staticMetaObject},
        {IPremoteSlave::CheckBox, &QCheckBox::staticMetaObject},
        {IPremoteSlave::Label, &QLabel::staticMetaObject},
        {IPremoteSlave::Slider, &QSlider::staticMetaObject},
        {IPremoteSlave::ScrollBar, &QScrollBar::staticMetaObject},
        {IPremoteSlave::PictureBox, &platform::StatusLight::staticMetaObject},
        {IPremoteSlave::Gauge, &platform::AngularGauge::staticMetaObject},
    };
    int rows = 0;
    for (const IPremoteSlave::ControlRow &r : link().ControlsList) {
        if (r.CtrlName.isEmpty())
            break;
        ++rows;
        SCOPED_TRACE(QStringLiteral("%1(%2)").arg(r.CtrlName).arg(r.CtrlItem).toStdString());
        QList<QWidget *> named = w.findChildren<QWidget *>(r.CtrlName);
        named.removeIf([&](const QWidget *c) {
            const QVariant index = c->property("Index"); // members of a control array only
            return r.CtrlItem < 0 ? index.isValid() : !index.isValid() || index.toInt() != r.CtrlItem;
        });
        ASSERT_EQ(named.size(), 1);
        QWidget *control = named.first();
        const QMetaObject *kind = kinds.value(r.CtrlType);
        EXPECT_TRUE(kind && kind->cast(control)) << control->metaObject()->className();
        EXPECT_TRUE(host->readControl(r.CtrlName, r.CtrlItem, r.CtrlType).exists);
        host->setLocked(r.CtrlName, r.CtrlItem, true);
        EXPECT_TRUE(w.remotelyLocked(control));
        host->setLocked(r.CtrlName, r.CtrlItem, false);
        EXPECT_FALSE(w.remotelyLocked(control));
    }
    EXPECT_EQ(rows, 33);
}

// Where windows cannot be listed, the status box says so (once).
TEST_F(NetworkStation, WindowSearchNoteGoesToTheStatusBox)
{
    frmZelvane &w = makeWindow(QStringLiteral("-i7"));
    EXPECT_TRUE(ApplicationMode::IsWindowOpen(QStringLiteral("VoskMASTER - Workstation: Local Master (001)")));
    EXPECT_TRUE(w.txtStatus->text().endsWith(QStringLiteral("> Windows cannot be listed on this display: the station does not "
                                                            "watch the master's window.")))
        << w.txtStatus->text().toStdString();
}

// A selection by the master goes the way of the operator's: the band reaches
// the processor and is read back; a lock keeps the operator's hands off.
TEST_F(NetworkStation, MasterSelectsTheAntennaBand)
{
    frmZelvane &w = station();
    pair();
    fromMaster(ctrl("cboAntBand", -1, ",\"SyncToMaster\":true,\"LockedByMaster\":true,\"ListIndex\":1"));
    EXPECT_TRUE(received(QStringLiteral("BAND=02"))) << sim.commands().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(w.cboAntBand->currentIndex(), 1);
    const int row = link().FindControlsDBitemID(QStringLiteral("frmZelvane"), QStringLiteral("cboAntBand"), -1);
    EXPECT_EQ(link().ListIndexCache[size_t(row)], 1);
    EXPECT_TRUE(w.remotelyLocked(w.cboAntBand));
    EXPECT_TRUE(w.cboAntBand->isEnabled());
    w.cboAntBand->setFocus();
    // (Up and Down tune the receiver in this window; Home moves a list.)
    QTest::keyClick(w.cboAntBand, Qt::Key_Home);
    EXPECT_EQ(w.cboAntBand->currentIndex(), 1);
    EXPECT_TRUE(boxes.calls.isEmpty());

    // The pairing ends: the lock with it.
    fromMaster("{\"Rev\":1,\"FromID\":1,\"ToID\":[7],\"Cmd\":\"PAIRING\",\"Priority\":999}");
    EXPECT_FALSE(w.remotelyLocked(w.cboAntBand));
    QTest::keyClick(w.cboAntBand, Qt::Key_Home);
    EXPECT_EQ(w.cboAntBand->currentIndex(), 0);
}

// A receiver list: its handler runs once (its set and read-back wait in the
// ring for the receiver's closed port), and its selection is recorded.
TEST_F(NetworkStation, MasterSelectsAReceiverList)
{
    frmZelvane &w = station();
    ASSERT_GE(w.AttCombo->count(), 2);
    pair();
    RadioOn = true;
    RXControl &rx = w.rxControl();
    rx.FlushRing();
    const int target = w.AttCombo->currentIndex() == 1 ? 0 : 1;
    const auto queued = [&] {
        QStringList out;
        for (int i = 0; i < rx.CmdsinBuf; ++i)
            out << rx.CmdBuf[size_t((rx.CmdBufPtr + i) % RXControl::RingSize)];
        return out;
    };
    fromMaster(ctrl("AttCombo", -1, ",\"SyncToMaster\":true,\"ListIndex\":" + QByteArray::number(target)));
    EXPECT_EQ(w.AttCombo->currentIndex(), target);
    EXPECT_EQ(queued(), (QStringList{QStringLiteral("AT%1\r\n").arg(target), QStringLiteral("AT\r\n")}));
    const int row = link().FindControlsDBitemID(QStringLiteral("frmZelvane"), QStringLiteral("AttCombo"), -1);
    EXPECT_EQ(link().ListIndexCache[size_t(row)], target);
    // Beyond the list: nothing.
    fromMaster(ctrl("AttCombo", -1, ",\"ListIndex\":" + QByteArray::number(w.AttCombo->count())));
    EXPECT_EQ(w.AttCombo->currentIndex(), target);
    EXPECT_EQ(queued().size(), 2);
}

// Picks the item of the list's popup as the operator does: by the mouse, or
// by moving to it and pressing Enter.
void pickFromList(QComboBox *box, int row, bool byKey)
{
    QAbstractItemView *view = box->view();
    const QModelIndex item = view->model()->index(row, box->modelColumn());
    view->setCurrentIndex(item);
    if (byKey)
        QTest::keyClick(view, Qt::Key_Return);
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
}

// A master's lock holds against the operator: a list open when the lock
// comes closes, and a locked list takes no pick from its list (the DF
// operating mode and the receiver's attenuator alike); a locked control of
// another kind under the padlock, the video gain scroll bar or the antenna
// check button, takes no press, key or wheel. Nothing changes, so nothing is
// reported; the master's own writes still go through.
TEST_F(NetworkStation, LockedControlsTakeNoLocalInput)
{
    frmZelvane &w = station();
    pair();
    for (QComboBox *box : {w.cboOpMode, w.AttCombo}) {
        const std::string name = box->objectName().toStdString();
        ASSERT_GE(box->count(), 2) << name;
        const int before = box->currentIndex();
        const int other = before == 1 ? 0 : 1;
        const int row = link().FindControlsDBitemID(QStringLiteral("frmZelvane"), box->objectName(), -1);
        const long cached = link().ListIndexCache[size_t(row)];
        sim.clearCommands();
        box->showPopup();
        ASSERT_TRUE(box->view()->isVisible()) << name;
        fromMaster(ctrl(box->objectName().toLatin1().constData(), -1, ",\"SyncToMaster\":true,\"LockedByMaster\":true"));
        EXPECT_FALSE(box->view()->isVisible()) << name << ": the lock closes the open list";
        for (const bool byKey : {false, true}) {
            // (Even a list that showed itself again takes no pick.)
            box->showPopup();
            pickFromList(box, other, byKey);
            EXPECT_EQ(box->currentIndex(), before) << name << (byKey ? " by key" : " by mouse");
            box->hidePopup();
        }
        EXPECT_EQ(link().ListIndexCache[size_t(row)], cached) << name;
        settle();
        EXPECT_TRUE(sim.commands().isEmpty()) << name << ": " << sim.commands().join(' ').toStdString();
        // The master's own pick goes through.
        fromMaster(ctrl(box->objectName().toLatin1().constData(), -1, ",\"ListIndex\":" + QByteArray::number(other)));
        EXPECT_EQ(box->currentIndex(), other) << name;
    }

    // The video gain scroll bar under its padlock.
    fromMaster(ctrl("hsbVidGain", -1, ",\"SyncToMaster\":true,\"LockedByMaster\":true"));
    const int gain = w.hsbVidGain->value();
    const int gainRow = link().FindControlsDBitemID(QStringLiteral("frmZelvane"), QStringLiteral("hsbVidGain"), -1);
    link().UpdateControlsDB_SLAVE(0);
    const QString stored = link().ControlsDB[size_t(gainRow)].Value;
    sim.clearCommands();
    QTest::mouseClick(w.hsbVidGain, Qt::LeftButton, {}, QPoint(w.hsbVidGain->width() - 24, w.hsbVidGain->height() / 2));
    EXPECT_EQ(w.hsbVidGain->value(), gain) << "pressed";
    w.hsbVidGain->setFocus();
    QTest::keyClick(w.hsbVidGain, Qt::Key_End);
    EXPECT_EQ(w.hsbVidGain->value(), gain) << "key";
    QWheelEvent wheel(QPointF(5, 5), w.hsbVidGain->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w.hsbVidGain, &wheel);
    EXPECT_EQ(w.hsbVidGain->value(), gain) << "wheel";
    link().UpdateControlsDB_SLAVE(1);
    EXPECT_EQ(link().ControlsDB[size_t(gainRow)].Value, stored);
    settle();
    EXPECT_FALSE(sim.commands().join(' ').contains(QStringLiteral("GAIN="))) << sim.commands().join(' ').toStdString();

    // The antenna check button in the antenna frame.
    fromMaster(ctrl("cmdAntChk", -1, ",\"SyncToMaster\":true,\"LockedByMaster\":true"));
    int presses = 0;
    QObject::connect(w.cmdAntChk, &QPushButton::clicked, [&] { ++presses; });
    QTest::mouseClick(w.cmdAntChk, Qt::LeftButton);
    w.cmdAntChk->setFocus();
    QTest::keyClick(w.cmdAntChk, Qt::Key_Space);
    EXPECT_EQ(presses, 0);
}

// The receiver mode list under the master's lock: when the operator picks
// another DF operating mode, the mode coupling leaves the list as the master
// holds it, so nothing is reported to the master as changed. Unlocked, the
// same coupling brings the receiver mode to the DF mode. The DF mode list
// under the lock likewise stays when the receiver side leads.
TEST_F(NetworkStation, ModeCouplingLeavesALockedReceiverModeAlone)
{
    frmZelvane &w = station();
    pair();
    RadioOn = true;
    RXControl &rx = w.rxControl();
    const int row = link().FindControlsDBitemID(QStringLiteral("frmZelvane"), QStringLiteral("RadioOpMode"), -1);
    fromMaster(ctrl("RadioOpMode", -1, ",\"SyncToMaster\":true,\"LockedByMaster\":true"));
    ASSERT_TRUE(w.remotelyLocked(w.RadioOpMode));
    const int mode = w.RadioOpMode->currentIndex();
    const qint32 cached = link().ListIndexCache[size_t(row)];
    link().UpdateControlsDB_SLAVE(0);

    // The operator's picks of a DF bandwidth and mode that another receiver
    // mode suits.
    QTest::mouseClick(w.optBandwidth.value(1), Qt::LeftButton);
    ASSERT_TRUE(w.optBandwidth.value(1)->isChecked());
    ASSERT_TRUE(pumpUntil([&] { return !w.m_blnCommandInProgress; }));
    w.cboOpMode->setFocus();
    w.cboOpMode_GotFocus();
    ASSERT_EQ(w.RadioOpModeChg->text(), QStringLiteral("0"));
    w.cboOpMode->showPopup();
    pickFromList(w.cboOpMode, 1, false);
    ASSERT_EQ(w.cboOpMode->currentIndex(), 1);
    ASSERT_TRUE(pumpUntil([&] { return !w.m_blnCommandInProgress; }));
    rx.FlushRing();
    w.tmrOpModeChg_Timer();
    EXPECT_EQ(w.RadioOpMode->currentIndex(), mode);
    EXPECT_EQ(link().ListIndexCache[size_t(row)], cached);
    EXPECT_EQ(rx.CmdsinBuf, 0);
    link().UpdateControlsDB_SLAVE(1);
    EXPECT_EQ(link().ControlsDB[size_t(row)].ListIndex, cached);

    fromMaster(ctrl("RadioOpMode", -1, ",\"LockedByMaster\":false"));
    rx.FlushRing();
    w.tmrOpModeChg_Timer();
    EXPECT_EQ(w.RadioOpMode->currentText(), QStringLiteral("LSB"));

    // The other way: the receiver side leads, the DF mode list is locked.
    fromMaster(ctrl("cboOpMode", -1, ",\"SyncToMaster\":true,\"LockedByMaster\":true"));
    fromMaster(ctrl("RadioOpModeChg", -1, ",\"SyncToMaster\":true,\"Caption\":\"1\""));
    fromMaster(ctrl("RadioOpMode", -1, ",\"ListIndex\":2"));
    ASSERT_EQ(w.RadioOpMode->currentText(), QStringLiteral("AM 6k"));
    ASSERT_TRUE(pumpUntil([&] { return !w.m_blnCommandInProgress; }));
    rx.FlushRing();
    w.tmrOpModeChg_Timer();
    EXPECT_EQ(w.cboOpMode->currentText(), QStringLiteral("SSB/Slow"));
    EXPECT_FALSE(w.m_blnCommandInProgress);
}

// A plain letter works as an access key anywhere in the window, but not on a
// locked control: the video gain's "&Lo" (shown by the master) under its
// padlock, DF on/off and the status request stay as the master holds them,
// and nothing reaches the processor. Unlocked, the same letter presses the
// control.
TEST_F(NetworkStation, LockedControlsTakeNoAccessKey)
{
    frmZelvane &w = station();
    pair();
    const struct {
        const char *name;
        QAbstractButton *control;
        Qt::Key letter;
    } locked[] = {{"VideoGain", w.VideoGain, Qt::Key_L}, {"cmdDFMode", w.cmdDFMode, Qt::Key_E}, {"cmdGetStatus", w.cmdGetStatus, Qt::Key_S}};
    // Typed where the window parks the focus (the letter is taken only where
    // the focus is, and an option pressed keeps it).
    const auto type = [&](Qt::Key letter) {
        w.RXStatusLight->setFocus();
        QTest::keyClick(w.RXStatusLight, letter);
    };
    for (const auto &c : locked) {
        SCOPED_TRACE(c.name);
        int presses = 0;
        const QMetaObject::Connection counted = QObject::connect(c.control, &QAbstractButton::clicked, [&] { ++presses; });
        fromMaster(ctrl(c.name, -1, ",\"SyncToMaster\":true,\"LockedByMaster\":true,\"Visible\":true"));
        ASSERT_TRUE(c.control->isVisible());
        ASSERT_TRUE(w.remotelyLocked(c.control));
        settle();
        sim.clearCommands();
        type(c.letter);
        settle();
        EXPECT_EQ(presses, 0);
        EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();

        fromMaster(ctrl(c.name, -1, ",\"LockedByMaster\":false"));
        ASSERT_FALSE(w.remotelyLocked(c.control));
        type(c.letter);
        EXPECT_EQ(presses, 1);
        ASSERT_TRUE(pumpUntil([&] { return !w.m_blnCommandInProgress; }));
        QObject::disconnect(counted);
    }
}

TEST_F(NetworkStation, MasterPressesButtonsAndSetsOptions)
{
    frmZelvane &w = station();
    pair();
    fromMaster(ctrl("cmdGetStatus", -1, ",\"SyncToMaster\":true,\"Value\":true"));
    EXPECT_TRUE(pumpUntil([&] { return sim.commands().count(QStringLiteral("STATUS")) == 1; }));
    fromMaster(ctrl("optBandwidth", 3, ",\"SyncToMaster\":true,\"Value\":true"));
    EXPECT_TRUE(pumpUntil([&] { return sim.commands().filter(QStringLiteral("IFBW=")).size() == 1; }))
        << sim.commands().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(w.optBandwidth.value(3)->isChecked());
    // A pure request afterwards presses nothing again.
    commandsSoFar(frmDFComm::instance(), sim);
    sim.clearCommands();
    fromMaster(ctrl("cmdGetStatus", -1, ",\"Caption\":null"));
    EXPECT_EQ(commandsSoFar(frmDFComm::instance(), sim), QStringList());
}

// The own flags of a control, not its frame's: a control in a disabled frame
// keeps its stored Enabled until the frame is enabled again.
TEST_F(NetworkStation, EnabledOfAControlInADisabledFrame)
{
    frmZelvane &w = station();
    const int row = link().FindControlsDBitemID(QStringLiteral("frmZelvane"), QStringLiteral("optTrackHold"), 0);
    const auto stored = [&] { return link().ControlsDB[size_t(row)]; };
    ASSERT_TRUE(stored().Enabled);
    w.fraTrackHold->setEnabled(false);
    link().UpdateControlsDB_SLAVE(0);
    EXPECT_TRUE(stored().Enabled);
    w.optTrackHold.value(0)->setEnabled(false);
    link().UpdateControlsDB_SLAVE(0);
    EXPECT_TRUE(stored().Enabled);
    w.fraTrackHold->setEnabled(true);
    link().UpdateControlsDB_SLAVE(0);
    EXPECT_FALSE(stored().Enabled);
    // Moved out of sight is still Visible.
    EXPECT_TRUE(stored().Visible);
}

// A master disables the antenna band list and Ant Check, hides the video
// gain and enables the IF option the station's settings leave off; then it
// falls silent (its link gone). When the time-out ends the pairing, the
// station's controls are as the station itself has them: the operator can
// work it again, and the option stays off.
TEST_F(NetworkStation, ControlsComeBackWhenTheMasterGoes)
{
    frmZelvane &w = station();
    ASSERT_FALSE(w.optBandwidth.value(3)->isEnabled());
    pair();
    fromMaster(ctrl("cboAntBand", -1, ",\"SyncToMaster\":true,\"Enabled\":false"));
    fromMaster(ctrl("cmdAntChk", -1, ",\"SyncToMaster\":true,\"Enabled\":false"));
    fromMaster(ctrl("hsbVidGain", -1, ",\"SyncToMaster\":true,\"Visible\":false"));
    fromMaster(ctrl("optBandwidth", 3, ",\"SyncToMaster\":true,\"Enabled\":true"));
    ASSERT_FALSE(w.cboAntBand->isEnabled());
    ASSERT_FALSE(w.cmdAntChk->isEnabled());
    ASSERT_FALSE(w.hsbVidGain->isVisibleTo(&w));
    ASSERT_TRUE(w.optBandwidth.value(3)->isEnabled());

    for (int tick = 0; tick < 200 && link().paired(); ++tick)
        link().TimerIP_Remote();
    ASSERT_FALSE(link().paired());
    EXPECT_TRUE(w.cboAntBand->isEnabled());
    EXPECT_TRUE(w.cmdAntChk->isEnabled());
    EXPECT_TRUE(w.hsbVidGain->isVisibleTo(&w));
    EXPECT_FALSE(w.optBandwidth.value(3)->isEnabled());
    // Usable: the operator's press goes through.
    int presses = 0;
    QObject::connect(w.cmdAntChk, &QPushButton::clicked, [&] { ++presses; });
    QTest::mouseClick(w.cmdAntChk, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

// "Show Config", which brings the parked window back, shows in the
// network-station mode and the master learns it is shown; a master can still
// hide it. The other modes have no parked window and do not show it.
TEST_F(NetworkStation, ShowConfigShownInNetworkStationMode)
{
    frmZelvane &w = station();
    EXPECT_TRUE(w.butServiceModeShow->isVisibleTo(&w));
    const int row = link().FindControlsDBitemID(QStringLiteral("frmZelvane"), QStringLiteral("butServiceModeShow"), -1);
    ASSERT_GE(row, 0);
    link().UpdateControlsDB_SLAVE(0);
    EXPECT_TRUE(link().ControlsDB[size_t(row)].Visible);
    pair();
    fromMaster(ctrl("butServiceModeShow", -1, ",\"SyncToMaster\":true,\"Visible\":false"));
    EXPECT_FALSE(w.butServiceModeShow->isVisibleTo(&w));
    fromMaster(ctrl("butServiceModeShow", -1, ",\"SyncToMaster\":true,\"Visible\":true"));
    EXPECT_TRUE(w.butServiceModeShow->isVisibleTo(&w));

    closeWindow();
    frmZelvane &normal = start();
    EXPECT_FALSE(normal.butServiceModeShow->isVisibleTo(&normal));
}

// The hidden frequency label a master writes tunes the receiver, in
// frequency mode, only while a master is paired.
TEST_F(NetworkStation, MasterFrequencyTunesTheReceiver)
{
    frmZelvane &w = station();
    const double before = CurF;
    w.RXf->setText(QStringLiteral("145500000"));
    w.RXf_Change();
    EXPECT_EQ(CurF, before);
    pair();
    w.VFOEnabled.value(1)->setChecked(true);
    fromMaster(ctrl("RXf", -1, ",\"SyncToMaster\":true,\"Caption\":\"433920000\""));
    EXPECT_DOUBLE_EQ(CurF, 433.92);
    EXPECT_EQ(w.RXFreq->text(), QStringLiteral("433.9200"));
    EXPECT_TRUE(w.VFOEnabled.value(0)->isChecked());
}

// The memory the station holds now (kB): its live heap, window images
// included. (In a sanitizer build the resident figure also grows with what
// was freed and is held back to catch late uses.)
qint64 heldKB()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 m = mallinfo2();
    return qint64((m.uordblks + m.hblkhd) / 1024);
#endif
}

// What a master writes as a caption is text, not markup, and a caption
// longer than the limit is cut to it: a picture of 30000 x 30000 pixels
// written as rich text, 14,000 characters or twenty lines grow neither the
// control beyond the room its own captions take nor the window, whose size
// stays as it was, and the station's memory stays where it was. Every label
// of both windows shows plain text.
TEST_F(NetworkStation, MastersCaptionsNeitherGrowTheWindowNorTakeMemory)
{
    frmZelvane &w = station();
    for (QWidget *window : {static_cast<QWidget *>(&w), static_cast<QWidget *>(w.atc())})
        for (const QLabel *label : window->findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << window->objectName().toStdString() << "."
                                                          << label->objectName().toStdString();
    pair();
    // Laid out and painted, as the station shows itself (a change of size
    // travels up through the layouts in a few rounds).
    const auto painted = [&] {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            w.repaint();
            QCoreApplication::processEvents();
        }
    };
    painted();
    const QSize size = w.size();
    const QSize least = w.minimumSizeHint();
    const qint64 before = heldKB();

    const QByteArray picture = R"(<img width=\"30000\" height=\"30000\">)";
    const QByteArray longText(14000, 'W');
    const QByteArray lines = QByteArray("Line\\n").repeated(20);
    const struct {
        const char *name;
        int item;
        QByteArray caption;
    } writes[] = {
        {"lblAvg", -1, picture},          {"lblVoltage", -1, picture},       {"lblBearingOffset", -1, picture},
        {"RadioOpModeChg", -1, picture},  {"cmdSpeed", -1, picture},         {"optBandwidth", 2, picture},
        {"lblAvg", -1, longText},         {"lblBearingOffset", -1, longText}, {"lblVoltage", -1, longText},
        {"cmdGetStatus", -1, longText},   {"RcvrStatus", -1, longText},      {"cmdAntChk", -1, longText},
        {"VideoGain", -1, longText},      {"optAntOrient", 1, longText},     {"optTrackHold", 0, longText},
        {"optBandwidth", 0, longText},    {"cmdDFMode", -1, longText},       {"butServiceModeShow", -1, longText},
        {"lblAvg", -1, lines},            {"cmdSpeed", -1, lines},           {"optTrackHold", 1, lines},
    };
    for (const auto &c : writes) {
        SCOPED_TRACE(QStringLiteral("%1(%2), %3 characters").arg(QLatin1String(c.name)).arg(c.item).arg(c.caption.size()).toStdString());
        QList<QWidget *> named = w.findChildren<QWidget *>(QLatin1String(c.name));
        named.removeIf([&](const QWidget *control) { return c.item >= 0 && control->property("Index").toInt() != c.item; });
        ASSERT_EQ(named.size(), 1);
        QWidget *control = named.first();
        // The size the window's layout takes for the control.
        const auto laidOut = [&] { return control->sizeHint().boundedTo(control->maximumSize()).expandedTo(control->minimumSize()); };
        const QSize own = laidOut();
        // Through the link's framing, as the bytes come from the master.
        link().ReceiveText(0, QString::fromLatin1("R" + ctrl(c.name, c.item, ",\"SyncToMaster\":true,\"Caption\":\"" + c.caption + "\"")
                                                  + "\r\n"));
        link().TimerIP_Remote();
        ASSERT_TRUE(link().RXBuffers[0].isEmpty());
        const auto *label = qobject_cast<QLabel *>(control);
        const QString shown = label ? label->text() : qobject_cast<QAbstractButton *>(control)->text();
        const QString written = QJsonDocument::fromJson("[\"" + c.caption + "\"]").array().at(0).toString();
        EXPECT_TRUE(shown == written.left(IPremoteSlave::MaxCaption)) << shown.size() << " characters shown";
        // No more room than a caption of the station's own takes (a few
        // characters more at most), and the window's least size as it was:
        // checked before anything is painted (a window grown to the caption
        // would take gigabytes).
        ASSERT_LE(laidOut().width(), own.width() + 32);
        ASSERT_LE(laidOut().height(), own.height());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_EQ(w.minimumSizeHint(), least);
        ASSERT_EQ(w.size(), size);
        painted();
        EXPECT_EQ(w.size(), size);
    }
    const qint64 after = heldKB();
    EXPECT_LT(after - before, 2048) << before << " kB before, " << after << " kB after";
}

// A master's box never waits for anyone; the station goes on at once.
TEST_F(NetworkStation, MasterMessageBoxDoesNotBlock)
{
    station();
    pair();
    for (int i = 0; i < 3; ++i)
        fromMaster("{\"Rev\":1,\"FromID\":1,\"ToID\":[7],\"Cmd\":\"EVENT_MBOX\",\"Prompt\":\"Stand "
                   "by\",\"Buttons\":64,\"Title\":\"Master\"}");
    ASSERT_EQ(boxes.calls.size(), 3);
    EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral("Stand by"));
    EXPECT_EQ(boxes.calls[0].flags, 64);
    EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Master"));
}

// Every window the station shows lies wholly in the work area, whatever
// placed it: the logger shown at start-up below the parked main window, and
// the Streaming Monitor where a window manager put it partly below the
// screen's edge. The main window stays parked.
TEST_F(NetworkStation, WindowsItShowsLieInTheWorkArea)
{
    FakeAudioSystem audio;
    writeFile(QStringLiteral("Logger.ini"), "LoggerFeaturesEnabled=1\r\nLoggerVisibleAtStartup=1\r\n");
    frmZelvane &w = station();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(w.x(), area.left() + area.width()) << "parked";
    ASSERT_NE(w.logger(), nullptr);
    EXPECT_TRUE(w.logger()->isVisible());
    EXPECT_TRUE(area.contains(w.logger()->frameGeometry())) << rectText(w.logger()->frameGeometry());

    frmStreamEncoder &monitor = frmStreamEncoder::Instance();
    const auto shownInTheWorkArea = [&] {
        w.mnuStreamingMonitor->trigger();
        ASSERT_TRUE(monitor.isVisible());
        EXPECT_TRUE(area.contains(monitor.frameGeometry())) << rectText(monitor.frameGeometry()) << " in " << rectText(area);
    };
    shownInTheWorkArea();
    // Hidden where a window manager put it, 15 pixels below the edge.
    monitor.move(area.left() + 40, area.bottom() + 16 - monitor.frameGeometry().height());
    ASSERT_FALSE(area.contains(monitor.frameGeometry()));
    monitor.close(); // its close box hides it
    shownInTheWorkArea();
    EXPECT_GE(w.x(), area.left() + area.width()) << "still parked";
}

// On a display where windows can be listed: no master workstation window,
// and the next tick runs the shutdown; with the window there it runs on.
TEST_F(NetworkStation, EndsWhenTheMastersWindowIsGone)
{
    if (!VirtualDisplay::available())
        GTEST_SKIP() << "no virtual display server";
    VirtualDisplay xvfb;
    ASSERT_TRUE(xvfb.isValid());
    qputenv("DISPLAY", xvfb.name().toLatin1());
    const QString title = testmaster::TestMaster::WorkstationTitle(QStringLiteral("Local Master"), 1);
    QProcess master;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), xvfb.name());
    master.setProcessEnvironment(env);
    master.start(QStringLiteral(TARVIX_MASTERWINDOW_PATH), {title});
    ASSERT_TRUE(master.waitForReadyRead(20000));
    QElapsedTimer t;
    t.start();
    while (!ApplicationMode::IsWindowOpen(title) && t.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(ApplicationMode::IsWindowOpen(title));

    frmZelvane &w = station();
    std::vector<int> steps;
    w.UnloadProbe = [&](int step) { steps.push_back(step); };
    link().TimerIP_Remote();
    EXPECT_TRUE(steps.empty());

    master.terminate();
    master.waitForFinished(10000);
    t.restart();
    while (ApplicationMode::IsWindowOpen(title) && t.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_FALSE(ApplicationMode::IsWindowOpen(title));
    link().TimerIP_Remote();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(programEnds, 1);
}

} // namespace
