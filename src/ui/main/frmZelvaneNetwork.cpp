// The main window's side of the network station link: the sockets it hosts
// and their relays, the link's timer, the station status list, the hidden
// frequency label a master writes, and the window as the link sees it (its
// listed controls read and written as the program's own changes, with the
// control's handler run where the operator's change would run it).
#include "ui/main/frmZelvane.h"

#include "net/IPremoteSlave.h"
#include "net/StationHost.h"
#include "net/StreamLink.h"
#include "net/frmStreamEncoder.h"
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/MessageBox.h"
#include "platform/StatusLight.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/Utilities.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/frmShowTaskbarBut.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QTcpSocket>
#include <QTreeWidget>

using namespace zelvane;
using ControlFactory::named;

namespace {

// The control's own flags, whatever its frame's: a control inside a hidden
// frame is still Visible unless it was hidden itself.
bool ownEnabled(const QWidget *w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
// A control counts as hidden only if it was hidden itself: isHidden together with an explicit
// show/hide state, so hiding a parent frame does not change this flag.
bool ownVisible(const QWidget *w) { return !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)); }

// Builds the lookup key from name and item, such as "optBandwidth#2"; single controls are stored
// and looked up with item -1, as in "VolSlider#-1".
QString key(const QString &name, int item) { return name + QLatin1Char('#') + QString::number(item); }

} // namespace

// Serves as both the socket and control host for IPremoteSlave and the link for the stream window,
// and keeps the table of controls a master may read, set and lock.
class frmZelvane::NetworkHost : public QObject, public IPremoteSlave::Host, public StreamLink {
public:
    ~NetworkHost() override
    {
        // The stream window outlives this window's link.
        if (frmStreamEncoder *encoder = frmStreamEncoder::Loaded(); encoder && encoder->Link() == this)
            encoder->SetLink(nullptr);
    }
    // The window is the QObject parent, so Qt deletes this host when the window is deleted.
    explicit NetworkHost(frmZelvane &w) : QObject(&w), m_w(w)
    {
        // Item defaults to -1, the index under which every non-array control is keyed.
        const auto add = [this](const char *name, QWidget *control, std::function<void()> handler = {}, int item = -1) {
            m_controls.insert(key(QLatin1String(name), item), {control, std::move(handler)});
        };
        // Lists: the selection made by the master runs the list's handler.
        add("cboAntType", w.cboAntType, [&w] { w.cboAntType_Click(); });
        add("cboAntBand", w.cboAntBand, [&w] { w.cboAntBand_Click(); });
        add("cboOpMode", w.cboOpMode, [&w] { w.cboOpMode_Click(); });
        add("TuneIncCombo", w.TuneIncCombo, [&w] { w.TuneIncCombo_Click(); });
        add("AttCombo", w.AttCombo, [&w] { w.AttCombo_Click(); });
        add("RadioOpMode", w.RadioOpMode, [&w] { w.RadioOpMode_Click(); });
        // Option groups.
        for (int i = 0; i < 2; ++i) {
            // Each option button in an array is keyed by its index, and its handler receives that
            // same index.
            add("optAntOrient", w.optAntOrient.value(i), [&w, i] { w.optAntOrient_Click(i); }, i);
            add("optTrackHold", w.optTrackHold.value(i), [&w, i] { w.optTrackHold_Click(i); }, i);
        }
        for (int i = 0; i < 4; ++i)
            add("optBandwidth", w.optBandwidth.value(i), [&w, i] { w.optBandwidth_Click(i); }, i);
        // Buttons are pressed as the operator presses them.
        for (auto [name, button] : {std::pair{"cmdDFMode", w.cmdDFMode}, {"cmdSpeed", w.cmdSpeed}, {"cmdGetStatus", w.cmdGetStatus},
                                    {"RcvrStatus", w.RcvrStatus}, {"cmdAntChk", w.cmdAntChk},
                                    {"butServiceModeShow", w.butServiceModeShow}})
            add(name, button);
        add("VideoGain", w.VideoGain, [&w] { w.VideoGain_Click(); });
        add("hsbVidGain", w.hsbVidGain, [&w] { w.hsbVidGain_Change(); });
        add("VolSlider", w.VolSlider, [&w] { w.VolSlider_Change(); });
        add("SQLSlider", w.SQLSlider, [&w] { w.SQLSlider_Change(); });
        // Entries without a handler can still be read and set, but a change to them runs nothing
        // further.
        add("FFTspanF_Slider", w.FFTspanF_Slider);
        add("RXStatusLight", w.RXStatusLight);
        add("picStatusLight", w.picStatusLight);
        add("anggBrgDisplay", w.anggBrgDisplay);
        add("RadioOpModeChg", w.RadioOpModeChg);
        add("lblBearingOffset", w.lblBearingOffset);
        add("lblAvg", w.lblAvg);
        add("RXf", w.RXf, [&w] { w.RXf_Change(); });
        add("lblVoltage", w.lblVoltage);
        // Any listed control a master can lock against the operator, and a
        // list's own list, which takes the operator's pick in a window of
        // its own.
        for (const Entry &e : std::as_const(m_controls)) {
            // Every listed control gets the filter so that a lock can take effect on any of them
            // later.
            e.control->installEventFilter(this);
            if (auto *box = qobject_cast<QComboBox *>(e.control)) {
                // A combo box's popup view and its viewport are separate widgets that take the
                // operator's input; both are mapped back to the box so the lock check finds the
                // box.
                for (QWidget *list : {static_cast<QWidget *>(box->view()), box->view()->viewport()}) {
                    list->installEventFilter(this);
                    m_listOwner.insert(list, box);
                }
            }
        }
    }

    bool isLocked(const QWidget *control) const { return m_locked.contains(control); }

    // ---- sockets
    QTcpSocket *socket(int index) override { return m_w.TCPcom.value(index); }
    // Does nothing if a socket already exists for the index, so repeated calls do not duplicate
    // sockets or connections.
    void createSocket(int index) override
    {
        if (m_w.TCPcom.contains(index))
            return;
        // Each new socket is parented to the window and kept in TCPcom under its index; its
        // signals call the window's relay methods with that index.
        auto *s = new QTcpSocket(&m_w);
        s->setObjectName(QStringLiteral("TCPcom"));
        s->setProperty("Index", index);
        m_w.TCPcom.insert(index, s);
        // The window is the context object, so these connections end when the window is destroyed.
        connect(s, &QTcpSocket::readyRead, &m_w, [this, index] { m_w.TCPcom_DataArrival(index); });
        connect(s, &QTcpSocket::errorOccurred, &m_w, [this, index] { m_w.TCPcom_Error(index); });
        connect(s, &QTcpSocket::disconnected, &m_w, [this, index] { m_w.TCPcom_Close(index); });
    }

    // ---- status list and status box
    void clearStatusList() override { m_w.ListView_ConStatus->clear(); }
    void addStatusRow(const QStringList &columns) override { m_w.ListView_ConStatus->addTopLevelItem(new QTreeWidgetItem(columns)); }
    int statusRowCount() const override { return m_w.ListView_ConStatus->topLevelItemCount(); }
    void setStatusText(int row, int column, const QString &text) override
    {
        // A row outside the list gives a null item and is ignored.
        if (QTreeWidgetItem *item = m_w.ListView_ConStatus->topLevelItem(row))
            item->setText(column, text);
    }
    // A message longer than the box shows its start: the time comes first.
    void setNetStatus(const QString &text) override
    {
        m_w.txtStatus->setText(text);
        // Putting the cursor at 0 scrolls the box back to the start of the text.
        m_w.txtStatus->setCursorPosition(0);
    }
    void startLinkTimer() override { m_w.IPremoteTmr->start(); }

    // ---- the program
    bool isWindowOpen(const QString &title) override { return ApplicationMode::IsWindowOpen(title); }
    void unloadProgram() override { m_w.Form_Unload(0); }
    void parkMainWindow() override { m_w.mnuFileExit_Click(); }
    void showTaskbarWindow(bool shown) override
    {
        if (shown)
            frmShowTaskbarBut::ShowParked();
        else if (frmShowTaskbarBut::isLoaded())
            frmShowTaskbarBut::HideWindow();
    }
    void streamToStation(int stationIndex) override
    {
        frmStreamEncoder &encoder = frmStreamEncoder::Instance();
        encoder.SetLink(this);
        // A negative station index disconnects from the current server instead of connecting.
        if (stationIndex >= 0)
            encoder.ConnectToServer(stationIndex);
        else
            encoder.DisconnectFromCurrentServer();
    }

    // ---- what the stream window needs of the link
    std::optional<Station> StationAt(int index) const override
    {
        const auto &stations = IPremoteSlave::link().IPQJStations;
        // An index outside the station list gives no station instead of failing.
        if (index < 0 || index >= int(stations.size()))
            return std::nullopt;
        const IPremoteSlave::StationRec &s = stations[size_t(index)];
        return Station{s.Name, s.StationIP, s.StationPort, s.ID};
    }
    QString MyStationName() const override { return ::MyStationName; }
    int MyStationID() const override { return ::MyStationID; }

    void showMasterMessage(const QString &prompt, int buttons, const QString &title) override
    {
        platform::ShowNonModal(prompt, buttons, title);
    }

    // ---- controls
    IPremoteSlave::LiveControl readControl(const QString &name, int item, int type) override
    {
        // The type argument is not used: the control's kind is found by the casts below, and the
        // first match wins, so the radio and check cases must come before the general button case.
        Q_UNUSED(type);
        IPremoteSlave::LiveControl c;
        QWidget *w = control(name, item);
        if (!w)
            return c;
        c.exists = true;
        // Only the control and its direct parent are reported, each by its own flags.
        c.enabled = ownEnabled(w);
        c.visible = ownVisible(w);
        if (const QWidget *container = w->parentWidget()) {
            c.containerEnabled = ownEnabled(container);
            c.containerVisible = ownVisible(container);
        }
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            c.items.reserve(box->count());
            for (int i = 0; i < box->count(); ++i)
                c.items << box->itemText(i);
            c.listIndex = box->currentIndex();
        } else if (auto *option = qobject_cast<QRadioButton *>(w)) {
            c.caption = option->text();
            c.value = option->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            c.caption = check->text();
            // A tristate check box reports 2 when partly checked, 1 when checked and 0 otherwise.
            c.value = QString::number(check->checkState() == Qt::PartiallyChecked ? 2 : check->isChecked() ? 1 : 0);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            c.caption = button->text();
            c.value = QStringLiteral("False"); // pressed only while its click runs
        } else if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
            c.value = QString::number(slider->value());
            c.minimum = slider->minimum();
            c.maximum = slider->maximum();
        } else if (auto *light = qobject_cast<platform::StatusLight *>(w)) {
            c.fillColor = light->fillColor();
        } else if (auto *gauge = qobject_cast<platform::AngularGauge *>(w)) {
            c.caption = gauge->caption();
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            c.caption = label->text();
        } else if (auto *text = qobject_cast<QLineEdit *>(w)) {
            c.value = text->text();
        }
        return c;
    }

    void setEnabled(const QString &name, int item, bool on) override
    {
        if (QWidget *w = control(name, item))
            w->setEnabled(on);
    }
    void setVisible(const QString &name, int item, bool on) override
    {
        // The comparison uses the control's own flag, so a control hidden only through its frame
        // already counts as visible and setVisible(true) leaves it alone.
        if (QWidget *w = control(name, item); w && ownVisible(w) != on)
            w->setVisible(on);
    }
    void setText(const QString &name, int item, const QString &text) override
    {
        // The handler runs only when the text actually changes, so the same text sent twice runs
        // it once.
        if (auto *edit = qobject_cast<QLineEdit *>(control(name, item)); edit && edit->text() != text) {
            edit->setText(text);
            runHandler(name, item);
        }
    }
    void setListItems(const QString &name, int item, const QStringList &items) override
    {
        if (auto *box = qobject_cast<QComboBox *>(control(name, item)))
            CodeChange::fillList(box, items);
    }
    void setListIndex(const QString &name, int item, int index) override
    {
        // Without a change reported by setListIndex, nothing is recorded and no handler runs.
        if (!CodeChange::setListIndex(qobject_cast<QComboBox *>(control(name, item)), index))
            return;
        // The selection is recorded whatever the list's handler does.
        IPremoteSlave::UpdateComboBoxListIndex(name);
        runHandler(name, item);
    }
    void setCaption(const QString &name, int item, const QString &caption) override
    {
        QWidget *w = control(name, item);
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            button->setText(caption);
        } else if (auto *gauge = qobject_cast<platform::AngularGauge *>(w)) {
            gauge->setCaption(caption);
        } else if (auto *label = qobject_cast<QLabel *>(w); label && label->text() != caption) {
            label->setText(caption);
            runHandler(name, item);
        }
    }
    void setChecked(const QString &name, int item, int state) override
    {
        // Any nonzero state means checked; the handler runs only when setChecked reports a change.
        if (CodeChange::setChecked(qobject_cast<QAbstractButton *>(control(name, item)), state != 0))
            runHandler(name, item);
    }
    void pressButton(const QString &name, int item) override
    {
        // click() emits the button's signals as an operator's click would.
        if (auto *button = qobject_cast<QAbstractButton *>(control(name, item)))
            button->click();
    }
    // A slider's handler runs only when setValue reports a change.
    void setPosition(const QString &name, int item, int value) override
    {
        if (CodeChange::setValue(qobject_cast<QAbstractSlider *>(control(name, item)), value))
            runHandler(name, item);
    }
    void setFillColor(const QString &name, int item, qint32 bgr) override
    {
        if (auto *light = qobject_cast<platform::StatusLight *>(control(name, item)))
            light->setFillColor(bgr);
    }
    void setLocked(const QString &name, int item, bool locked) override
    {
        QWidget *w = control(name, item);
        if (!w)
            return;
        if (!locked) {
            // Unlocking only removes the mark; a list closed when the lock came is not reopened.
            m_locked.remove(w);
            return;
        }
        m_locked.insert(w);
        // A list the operator has open when the lock comes closes without a
        // pick.
        if (auto *box = qobject_cast<QComboBox *>(w); box && box->view()->isVisible())
            box->hidePopup();
    }
    void redrawReceiverLight() override { Utilities::DrawRXStatusLight(m_w.RXStatusLight->fillColor()); }

protected:
    // A locked control takes no input from the operator, whatever its kind,
    // and a locked list no pick from its list; its Enabled is the master's
    // to set apart.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A watched popup or viewport maps to its combo box; any other widget maps to itself.
        const QWidget *control = m_listOwner.value(watched, static_cast<QWidget *>(watched));
        if (m_locked.contains(control)) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ShortcutOverride: // a list takes Enter this way
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ContextMenu:
            case QEvent::Shortcut:
                // Returning true swallows the event; events not listed here, such as painting and
                // focus, still reach the control.
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Entry {
        QWidget *control;
        std::function<void()> handler;
    };

    // An unknown name or item gives a default Entry whose control is null, which every caller
    // checks.
    QWidget *control(const QString &name, int item) const { return m_controls.value(key(name, item)).control; }

    // The control's handler, as a change by the operator runs it: only once
    // the window's load has made its device objects, and a failure in it
    // goes to the error hook.
    void runHandler(const QString &name, int item)
    {
        const Entry e = m_controls.value(key(name, item));
        // Handlers run only once the window's device objects exist; before that a master's change
        // updates the control but runs nothing.
        if (e.handler && m_w.hasDeviceObjects())
            skipOnError("'UpdateFormControls_SLAVE' of Module 'IPremoteSlave'", e.handler);
    }

    frmZelvane &m_w;
    QHash<QString, Entry> m_controls;
    QSet<const QWidget *> m_locked;
    // A list's own list, and its viewport, to the list.
    QHash<const QObject *, QWidget *> m_listOwner;
};

void frmZelvane::buildNetworkLink()
{
    ListView_ConStatus = named(new QTreeWidget(m_content), QStringLiteral("ListView_ConStatus"));
    // Six columns, one per header label below.
    ListView_ConStatus->setColumnCount(6);
    ListView_ConStatus->setHeaderLabels({QStringLiteral("VoskNetID"), QStringLiteral("Data Consumer Node / Server "),
                                         QStringLiteral("IP"), QStringLiteral("Port"), QStringLiteral("Link Status"),
                                         QStringLiteral("Control Status")});
    ListView_ConStatus->setRootIsDecorated(false);
    ListView_ConStatus->setUniformRowHeights(true);
    ListView_ConStatus->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The list's height is capped at 14 text lines of its font.
    ListView_ConStatus->setMaximumHeight(ListView_ConStatus->fontMetrics().height() * 14);
    // Only a network station has masters to list.
    ListView_ConStatus->setVisible(false);
    // The list is added only when the content layout is a box layout.
    if (auto *outer = qobject_cast<QBoxLayout *>(m_content->layout()))
        outer->addWidget(ListView_ConStatus);

    m_networkHost = new NetworkHost(*this);
    // Socket 0 is made up front; createSocket adds other indexes when the link asks for them.
    m_networkHost->createSocket(0);
    // The link reaches this window only through the host set here; releaseNetworkLink clears it.
    IPremoteSlave::link().setHost(m_networkHost);
    ApplicationMode::SetWindowSearchReporter(IPremoteSlave::ShowNetStatusMessage);
    connect(IPremoteTmr, &QTimer::timeout, this, [this] { IPremoteTmr_Timer(); });
}

void frmZelvane::releaseNetworkLink()
{
    // Clears the host only if it is still this window's, leaving alone any host set since.
    if (IPremoteSlave::link().host() == m_networkHost)
        IPremoteSlave::link().setHost(nullptr);
}

// Reports false before buildNetworkLink has made the host.
bool frmZelvane::remotelyLocked(const QWidget *control) const { return m_networkHost && m_networkHost->isLocked(control); }

// ---------------------------------------------------------------- relays

void frmZelvane::TCPcom_Close(int Index)
{
    // Each relay passes the socket index on to the link, with a failure sent to the error hook
    // under the named place.
    skipOnError("'TCPcom_Close' of Form 'frmZelvane'", [Index] { IPremoteSlave::link().SocketClosed(Index); });
}

void frmZelvane::TCPcom_DataArrival(int Index)
{
    skipOnError("'TCPcom_DataArrival' of Form 'frmZelvane'", [Index] { IPremoteSlave::link().DataArrival(Index); });
}

void frmZelvane::TCPcom_Error(int Index)
{
    skipOnError("'TCPcom_Error' of Form 'frmZelvane'", [Index] { IPremoteSlave::link().SocketError(Index); });
}

void frmZelvane::IPremoteTmr_Timer()
{
    skipOnError("'IPremoteTmr_Timer' of Form 'frmZelvane'", [] { IPremoteSlave::link().TimerIP_Remote(); });
}

// ---------------------------------------------------------------- the master's frequency

void frmZelvane::RXf_Change()
{
    // Prefixing "0" makes empty text parse as 0, which is skipped below; "145500000" gives
    // 145500000 Hz.
    const double hz = vb::Val(QStringLiteral("0") + RXf->text());
    // Nothing is done for a zero frequency, while the receiver control has its own change pending,
    // or while the link is not paired.
    if (hz == 0 || m_rxControl->FreqChanged || !IPremoteSlave::link().paired())
        return;
    // Frequency mode (item 0) is chosen first, and its handler runs only if the mode actually
    // changed.
    if (CodeChange::setChecked(VFOEnabled.value(0), true))
        VFOEnabled_Click(0);
    // The entry is in MHz with up to 15 significant digits: 145500000 Hz becomes "145.5".
    m_rxControl->SetFreqFromEntry(QString::number(hz / 1e6, 'g', 15));
}
