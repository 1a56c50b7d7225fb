/*
 * Builds the simplified ATC window by hand on a dark client widget, which takes resize events
 * through eventFilter, and places its groups with absolute geometries in arrange rather than with
 * a top-level layout. The constructor makes the gauge, the two divider lines and the three groups,
 * then the menus, and only then wires the handlers and registers the status line, because both
 * read the controls just built. eventFilter also turns left presses and releases on the channel
 * buttons into held codes 3 (up) and 4 (down).
 */
#include "ui/main/frmATC_Zelvane.h"

#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "platform/WindowFunctions.h"
#include "receiver/RXControl.h"
#include "settings/StatusLine.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/InstrumentStyle.h"
#include "ui/main/TwinControls.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

using namespace ControlFactory;
using namespace InstrumentStyle;

namespace {
// Width of both right-hand groups; arrange and GaugeSide subtract it from the client width, so
// changing it moves the column, the divider lines and the gauge's size together.
constexpr int RightColumnWidth = 300;
// Groups sit close together in this window.
const QMargins CompactMargins(6, 0, 6, 2);
// Smallest outer window: 8000 x 9210 twips, less a nominal title bar.
const QSize MinimumClient(platform::twipsToPixels(8000), platform::twipsToPixels(9210) - 30);

// A borderless frame filled with one colour; arrange sets it to a one-pixel-wide strip the height
// of the client to act as a divider line.
QFrame *plainLine(QWidget *parent, const QString &name, const QColor &color)
{
    auto *l = new QFrame(parent);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, color);
    l->setPalette(pal);
    return l;
}
} // namespace

int frmATC_Zelvane::GaugeSide(int clientWidth, int clientHeight, int rightColumnWidth)
{
    // The 7 leaves the gauge's 4-pixel left offset plus a gap, so its right edge falls on Line7 at
    // w-303, and the 10 keeps 6 pixels below it. Example: 640 x 500 beside 300 gives min(333, 490)
    // = 333; a client narrower than 307 gives 0.
    return qMax(0, qMin(clientWidth - rightColumnWidth - 7, clientHeight - 10));
}

frmATC_Zelvane::frmATC_Zelvane(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmATC_Zelvane"));
    setWindowTitle(QStringLiteral(" Tarvix2b - Remote Operation for MODEL Processor & Host Receiver"));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    applyDarkPalette(m_client);
    setCentralWidget(m_client);
    // Resizes of the client reach eventFilter, which re-runs arrange.
    m_client->installEventFilter(this);

    anggBrgDisplay = TwinControls::bearingGauge(m_client);
    // Only this position is fixed here; arrange keeps it and changes just the size.
    anggBrgDisplay->move(4, 4);
    Line7 = plainLine(m_client, QStringLiteral("Line7"), QColor(0x0a, 0x0d, 0x10));
    Line8 = plainLine(m_client, QStringLiteral("Line8"), QColor(0x3e, 0x47, 0x52));

    buildRightTop(m_client);
    buildRightBottom(m_client);
    buildLeftBottom(m_client);
    // FrameATC_RightTop spans the full client height, so the bottom-right group lies over its
    // lower end and must be raised to be seen; the bottom-left group is raised over the gauge in
    // the same way.
    FrameATC_RightBottom->raise();
    FrameATC_LeftBottom->raise();
    buildMenus();

    m_client->setMinimumSize(MinimumClient);
    // Must follow the build steps and buildMenus: it connects to ChUp, VideoGain, the sliders, the
    // option maps and the menu actions, so none of them may still be null.
    connectHandlers();
    StatusLine::InstallATCWindow(StatusDisp, RXStatusLight);
    resize(940, 720);
    // Places the children at once for the size just set, without waiting for a resize event on the
    // client.
    arrange();
}

frmATC_Zelvane::~frmATC_Zelvane() = default;

void frmATC_Zelvane::buildRightTop(QWidget *host)
{
    FrameATC_RightTop = named(new QFrame(host), QStringLiteral("FrameATC_RightTop"));
    // The fixed width matches the geometry arrange gives this group, so its layout never has to
    // squeeze the column.
    FrameATC_RightTop->setFixedWidth(RightColumnWidth);
    auto *v = new QVBoxLayout(FrameATC_RightTop);
    v->setContentsMargins(4, 4, 6, 4);
    v->setSpacing(5);

    fraDOA = group(FrameATC_RightTop, QStringLiteral("fraDOA"), QStringLiteral("&Bearing Angle"));
    {
        auto *g = new QGridLayout(fraDOA);
        g->setContentsMargins(6, 2, 6, 6);
        g->setVerticalSpacing(2);
        QRadioButton *qdr = option(fraDOA, optQD, QStringLiteral("optQD"), 0, QStringLiteral("QDR"));
        qdr->setToolTip(QStringLiteral("Remote Station's Bearing Angle refered to North"));
        // Checked before connectHandlers runs, so no optQD_Click fires for this initial choice.
        qdr->setChecked(true);
        // Key 1 is the one optQD_Click treats as QDM.
        QRadioButton *qdm = option(fraDOA, optQD, QStringLiteral("optQD"), 1, QStringLiteral("QDM"));
        qdm->setToolTip(QStringLiteral("Heading that remote station should take to steer towards ATC's location"));
        lblBearing = readout(fraDOA, QStringLiteral("lblBearing"), QString(), 42, 5);
        g->addWidget(qdr, 0, 0);
        g->addWidget(qdm, 1, 0);
        // The bearing readout spans both option rows and takes the stretching column.
        g->addWidget(lblBearing, 0, 1, 2, 1);
        g->setColumnStretch(1, 1);
    }
    v->addWidget(fraDOA);

    anggMeter = TwinControls::signalMeter(FrameATC_RightTop);
    // Width is the column less 12 pixels, which covers the column layout's 4 + 6 side margins.
    anggMeter->setFixedSize(RightColumnWidth - 12, 124);
    v->addWidget(anggMeter);

    auto *row1 = new QHBoxLayout;
    fraMeter = TwinControls::meterSelect(FrameATC_RightTop, optMeterType, CompactMargins);
    row1->addWidget(fraMeter, 1);
    RXStatusLight = TwinControls::receiverStatusLight(FrameATC_RightTop);
    RcvrStatus = TwinControls::receiverStatusButton(FrameATC_RightTop);
    row1->addWidget(RXStatusLight, 0, Qt::AlignBottom);
    row1->addWidget(RcvrStatus, 0, Qt::AlignBottom);
    v->addLayout(row1);

    auto *row2 = new QGridLayout;
    row2->setHorizontalSpacing(4);
    row2->setVerticalSpacing(1);
    row2->addWidget(caption(FrameATC_RightTop, QStringLiteral("CHANNEL")), 0, 0);
    row2->addWidget(caption(FrameATC_RightTop, QStringLiteral("FREQUENCY  MHz")), 0, 2);
    MemCh = TwinControls::channelReadout(FrameATC_RightTop, 16);
    ChFrame = group(FrameATC_RightTop, QStringLiteral("ChFrame"), QString());
    ChFrame->setFlat(true);
    // Creates ChDown and ChUp inside the flat group; their mouse presses are handled through
    // eventFilter.
    TwinControls::channelButtons(ChFrame, QMargins(0, 0, 0, 0), 30, ChDown, ChUp);
    // Room for the widest text the readout shows, the blank channel's.
    RXFreq = readout(FrameATC_RightTop, QStringLiteral("RXFreq"), QStringLiteral("0.0000"), 16, int(qstrlen(RXControl::BlankChannel)));
    RXFreq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With right alignment the indent keeps the digits 4 pixels off the readout's right edge.
    RXFreq->setIndent(4);
    RXFreq->setToolTip(QStringLiteral("Receiver frequency."));
    row2->addWidget(MemCh, 1, 0);
    row2->addWidget(ChFrame, 1, 1);
    row2->addWidget(RXFreq, 1, 2);
    row2->setColumnStretch(2, 1);
    v->addLayout(row2);

    auto *row3 = new QHBoxLayout;
    SQLFrame = TwinControls::squelch(FrameATC_RightTop, SQLSlider);
    VolFrame = TwinControls::volume(FrameATC_RightTop, VolSlider);
    row3->addWidget(SQLFrame);
    row3->addWidget(VolFrame);
    v->addLayout(row3);

    fraMessage = group(FrameATC_RightTop, QStringLiteral("fraMessage"), QStringLiteral("User Message Box"));
    {
        auto *l = new QVBoxLayout(fraMessage);
        l->setContentsMargins(6, 0, 6, 4);
        StatusDisp = TwinControls::statusDisplay(fraMessage, 12);
        StatusDisp->setWordWrap(true);
        StatusDisp->setMinimumHeight(34);
        StatusDisp->setIndent(3);
        l->addWidget(StatusDisp);
    }
    v->addWidget(fraMessage);
    // Pushes the groups to the top; the lower end of this column is the part covered by
    // FrameATC_RightBottom.
    v->addStretch(1);
}

void frmATC_Zelvane::buildRightBottom(QWidget *host)
{
    FrameATC_RightBottom = named(new QFrame(host), QStringLiteral("FrameATC_RightBottom"));
    // Same width as the column above it, so the two line up when arrange places them on the same
    // x.
    FrameATC_RightBottom->setFixedWidth(RightColumnWidth);
    FrameATC_RightBottom->setAutoFillBackground(true); // it lies over the lower end of the right column
    auto *h = new QHBoxLayout(FrameATC_RightBottom);
    h->setContentsMargins(4, 4, 6, 4);
    h->setSpacing(6);

    Picture1 = plainLabel(FrameATC_RightBottom, QStringLiteral("Picture1"), QString());
    Picture1->setFixedSize(86, 118);
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    // The operator's picture is scaled to the fixed 86 x 118 panel whatever its own size.
    Picture1->setScaledContents(true);
    h->addWidget(Picture1, 0, Qt::AlignTop);

    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    h->addLayout(v, 1);

    auto *lights = new QHBoxLayout;
    TCPStatusLight = statusLight(FrameATC_RightBottom, QStringLiteral("TCPStatusLight"), QStringLiteral("Network link."));
    picStatusLight = TwinControls::dfStatusLight(FrameATC_RightBottom);
    cmdGetStatus = TwinControls::statusButton(FrameATC_RightBottom);
    lights->addWidget(TCPStatusLight);
    lights->addWidget(picStatusLight);
    // The status button takes all width left beside the two lights.
    lights->addWidget(cmdGetStatus, 1);
    v->addLayout(lights);

    fraVideoGain = TwinControls::videoGain(FrameATC_RightBottom, VideoGain, hsbVidGain, CompactMargins);
    v->addWidget(fraVideoGain);

    auto *values = new QGridLayout;
    values->setHorizontalSpacing(6);
    values->setVerticalSpacing(1);
    values->addWidget(caption(FrameATC_RightBottom, QStringLiteral("Mag")), 0, 0);
    values->addWidget(caption(FrameATC_RightBottom, QStringLiteral("Volts")), 0, 1);
    lblMagnitude = readout(FrameATC_RightBottom, QStringLiteral("lblMagnitude"), QString(), 18, 3);
    // The voltage readout is sized for 4 characters and the magnitude readout for 3.
    lblVoltage = readout(FrameATC_RightBottom, QStringLiteral("lblVoltage"), QString(), 18, 4);
    values->addWidget(lblMagnitude, 1, 0);
    values->addWidget(lblVoltage, 1, 1);
    v->addLayout(values);
}

void frmATC_Zelvane::buildLeftBottom(QWidget *host)
{
    // No fixed size: arrange gives this group exactly its size hint at the bottom-left corner.
    FrameATC_LeftBottom = named(new QFrame(host), QStringLiteral("FrameATC_LeftBottom"));
    auto *h = new QHBoxLayout(FrameATC_LeftBottom);
    h->setContentsMargins(6, 2, 4, 4);
    h->setSpacing(4);
    cmdFreeze = TwinControls::freezeButton(FrameATC_LeftBottom);
    fraTrackHold = TwinControls::trackHold(FrameATC_LeftBottom, optTrackHold, CompactMargins);
    cmdSpeed = TwinControls::speedButton(FrameATC_LeftBottom);
    h->addWidget(cmdFreeze, 0, Qt::AlignBottom);
    h->addWidget(fraTrackHold);
    h->addWidget(cmdSpeed, 0, Qt::AlignBottom);
}

void frmATC_Zelvane::buildMenus()
{
    mnuFile = TwinControls::fileMenu(menuBar(), mnuFileExit);
    mnuConfig = menu(menuBar(), QStringLiteral("mnuConfig"), QStringLiteral("&Configure"));
    mnuConfigPort = action(mnuConfig, QStringLiteral("mnuConfigPort"), QStringLiteral("Serial Ports..."));
    mnuConfigSignal = action(mnuConfig, QStringLiteral("mnuConfigSignal"), QStringLiteral("Signal Interface..."));
    mnuConfigDisplay = action(mnuConfig, QStringLiteral("mnuConfigDisplay"), QStringLiteral("Display Options..."));
    mnuConfigOpModes = action(mnuConfig, QStringLiteral("mnuConfigOpModes"), QStringLiteral("Operating Modes..."));
    mnuConfigAntData = action(mnuConfig, QStringLiteral("mnuConfigAntData"), QStringLiteral("DF Antenna Data..."));
    mnuChatMode = action(mnuConfig, QStringLiteral("mnuChatMode"), QStringLiteral("Chat Mode"));
    // Of the Configure entries only this one stays visible; its handler leads back out of the ATC
    // display.
    mnuATC_Mode = action(mnuConfig, QStringLiteral("mnuATC_Mode"), QStringLiteral("Tarvix2 'ATC Mode'"));
    // The set-up dialogs are reached from the main window only: of the
    // Configure menu this window offers the way back to it.
    for (QAction *a : {mnuConfigPort, mnuConfigSignal, mnuConfigDisplay, mnuConfigOpModes, mnuConfigAntData, mnuChatMode})
        a->setVisible(false);
    // Help entries are built but their actions are passed to the main window's twin actions by
    // connectHandlers.
    mnuHelp = menu(menuBar(), QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    mnuHelpHelp = action(mnuHelp, QStringLiteral("mnuHelpHelp"), QStringLiteral("Tarvix2 Help..."));
    mnuHelpAbout = action(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("About Tarvix2"));
    mnuHelpHardware = action(mnuHelp, QStringLiteral("mnuHelpHardware"), QStringLiteral("About Hardware"));
}

bool frmATC_Zelvane::eventFilter(QObject *watched, QEvent *event)
{
    // No early return: the event still goes through the checks below and on to the base filter.
    if (watched == m_client && event->type() == QEvent::Resize)
        arrange();
    // Only left-button presses and releases count, so a right or middle click on a channel button
    // steps nothing.
    if ((watched == ChUp || watched == ChDown) && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The same codes the header gives for the channel buttons, passed unchanged to the main
        // window's step handlers.
        const int held = watched == ChUp ? 3 : 4;
        if (event->type() == QEvent::MouseButtonPress)
            ChButton_MouseDown(held);
        else
            ChButton_MouseUp(held);
    }
    // Nothing here consumes an event; the buttons still receive their press and release.
    return QMainWindow::eventFilter(watched, event);
}

// The right column hugs the right edge at full height, the two bottom groups
// sit on the bottom edge, and the gauge takes the square that is left.
void frmATC_Zelvane::arrange()
{
    const int w = m_client->width(), h = m_client->height();
    // The right column is given the whole client height; its bottom part is hidden by
    // FrameATC_RightBottom set just after.
    FrameATC_RightTop->setGeometry(w - RightColumnWidth, 0, RightColumnWidth, h);
    // The bottom-right group's height comes from its size hint, so its contents decide how much of
    // the column it covers.
    const int rbH = FrameATC_RightBottom->sizeHint().height();
    FrameATC_RightBottom->setGeometry(w - RightColumnWidth, h - rbH, RightColumnWidth, rbH);
    const QSize lb = FrameATC_LeftBottom->sizeHint();
    FrameATC_LeftBottom->setGeometry(0, h - lb.height(), lb.width(), lb.height());
    // Line7 at w-303 and Line8 at w-302 form a two-tone divider in the gap left of the column.
    Line7->setGeometry(w - RightColumnWidth - 3, 0, 1, h);
    Line8->setGeometry(w - RightColumnWidth - 2, 0, 1, h);
    const int side = GaugeSide(w, h, RightColumnWidth);
    // Keeps the gauge at the (4, 4) the constructor gave it; with a side of 0 from GaugeSide the
    // gauge collapses rather than overlapping the column.
    anggBrgDisplay->setGeometry(anggBrgDisplay->x(), anggBrgDisplay->y(), side, side);
}
