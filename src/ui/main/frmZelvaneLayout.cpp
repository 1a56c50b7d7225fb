// The main window's layout: bearing instruments, DF processor panel,
// receiver panel, menus and timers.
#include "ui/main/frmZelvane.h"

#include "dflink/Queue.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "receiver/RXControl.h"
#include "settings/DebugTrace.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/CornerKeeper.h"
#include "ui/main/HeldRoom.h"
#include "ui/main/InstrumentStyle.h"
#include "ui/main/TwinControls.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zelvane;

using namespace ControlFactory;

namespace {

// Room for an IF bandwidth in kHz as the settings may name it: up to four
// digits and a point.
const QString WidestBandwidth = QStringLiteral("888.8");

// Each option of a group keeps the room of its own caption, or of the widest
// of `captions`.
void holdRooms(const QMap<int, QRadioButton *> &options, const QStringList &captions = {})
{
    // With no captions each option keeps only its own text's room; with a list, every option gets
    // the same list, so all options of the group end up as wide as one another. For example
    // optBandwidth is passed "6", "15", "30", "200" and "888.8", so even its "6" option keeps the
    // room of "888.8".
    for (QRadioButton *b : options)
        holdRoom(b, captions.isEmpty() ? QStringList{b->text()} : captions);
}

} // namespace

// Fills grid cell (0,0) with one dark panel: the bearing gauge on the left, and a column on its
// right holding the bearing readout, the magnitude, volts and heading row, the compass icon, the
// signal meter and the DF status row. The stretch added after the meter pushes the status row to
// the foot of the column.
void frmZelvane::buildInstruments(QGridLayout *grid)
{
    using namespace InstrumentStyle;
    QFrame *panel = darkPanel(m_content, QStringLiteral("fraInstruments"));
    grid->addWidget(panel, 0, 0);

    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(6, 6, 6, 6);
    h->setSpacing(8);

    anggBrgDisplay = TwinControls::bearingGauge(panel);
    anggBrgDisplay->setFixedSize(364, 364);
    // AlignTop keeps the fixed 364-pixel gauge at the top when the column beside it is taller than
    // the gauge.
    h->addWidget(anggBrgDisplay, 0, Qt::AlignTop);

    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    h->addLayout(col);

    col->addWidget(caption(panel, QStringLiteral("BEARING  \u00B0")));
    lblBearing = readout(panel, QStringLiteral("lblBearing"), QString(), 44, 6);
    lblBearing->setMinimumHeight(62);
    col->addWidget(lblBearing);

    auto *row = new QGridLayout;
    row->setHorizontalSpacing(6);
    row->setVerticalSpacing(1);
    row->addWidget(caption(panel, QStringLiteral("MAG")), 0, 0);
    row->addWidget(caption(panel, QStringLiteral("VOLTS")), 0, 1);
    row->addWidget(caption(panel, QStringLiteral("HDG")), 0, 2);
    lblMagnitude = readout(panel, QStringLiteral("lblMagnitude"), QString(), 20, 3);
    lblVoltage = readout(panel, QStringLiteral("lblVoltage"), QString(), 20, 4);
    // The voltage readout starts empty, so it is given the room of "88.8 V" and does not start out
    // narrower than the readings it will show.
    holdRoom(lblVoltage, {QStringLiteral("88.8 V")});
    CompassHead = readout(panel, QStringLiteral("CompassHead"), QString(), 20, 3);
    row->addWidget(lblMagnitude, 1, 0);
    row->addWidget(lblVoltage, 1, 1);
    row->addWidget(CompassHead, 1, 2);
    col->addLayout(row);

    // The compass icon starts hidden. The stretch added before it in compassRow puts it at the
    // right edge of the column when it is shown.
    CompassOn = plainLabel(panel, QStringLiteral("CompassOn"), QString());
    CompassOn->setPixmap(compassPicture(22));
    CompassOn->setToolTip(QStringLiteral("No compass heading."));
    CompassOn->setVisible(false);
    auto *compassRow = new QHBoxLayout;
    compassRow->addStretch(1);
    compassRow->addWidget(CompassOn);
    col->addLayout(compassRow);

    anggMeter = TwinControls::signalMeter(panel);
    anggMeter->setFixedSize(236, 138);
    // The meter has a fixed size and is centred across the column rather than stretched to its
    // width.
    col->addWidget(anggMeter, 0, Qt::AlignHCenter);
    col->addStretch(1);

    auto *statusRow = new QHBoxLayout;
    picStatusLight = TwinControls::dfStatusLight(panel);
    cmdGetStatus = TwinControls::statusButton(panel);
    // The status button keeps the room of the caption it is built with. Stretch factor 1 on the
    // next lines gives it all the row's width beside the light.
    holdRoom(cmdGetStatus, {cmdGetStatus->text()});
    statusRow->addWidget(picStatusLight);
    statusRow->addWidget(cmdGetStatus, 1);
    col->addLayout(statusRow);
}

// Lays out a four-column grid. Row 0 holds the antenna frame (columns 0–1) and the operating mode
// (2–3). Row 1 holds the bandwidth (0–1), track/hold (2) and antenna orientation (3). Row 2 holds
// the compass (0–1), the meter (2) and the video gain (3). Row 3 is the button row across all four
// columns.
void frmZelvane::buildDfPanel(QGridLayout *grid)
{
    QWidget *p = m_content;

    fraAntType = group(p, QStringLiteral("fraAntType"), QStringLiteral("DF Antenna"));
    {
        auto *l = new QGridLayout(fraAntType);
        l->setContentsMargins(6, 4, 6, 6);
        cboAntType = combo(fraAntType, QStringLiteral("cboAntType"), QStringLiteral("DF antenna model."));
        cboAntBand = combo(fraAntType, QStringLiteral("cboAntBand"), QStringLiteral("DF antenna band."));
        cmdAntChk = button(fraAntType, QStringLiteral("cmdAntChk"), QStringLiteral("Ant Check"),
                           QStringLiteral("Ask the DF processor which antenna is connected."));
        holdRoom(cmdAntChk, {cmdAntChk->text()});
        // The model combo spans both columns. Column 0's stretch then lets the band combo take the
        // width that the Ant Check button leaves.
        l->addWidget(cboAntType, 0, 0, 1, 2);
        l->addWidget(cboAntBand, 1, 0);
        l->addWidget(cmdAntChk, 1, 1);
        l->setColumnStretch(0, 1);
    }
    grid->addWidget(fraAntType, 0, 0, 1, 2);

    fraOpMode = group(p, QStringLiteral("fraOpMode"), QStringLiteral("Operating Mode"));
    {
        auto *l = new QVBoxLayout(fraOpMode);
        l->setContentsMargins(6, 4, 6, 6);
        cboOpMode = combo(fraOpMode, QStringLiteral("cboOpMode"), QStringLiteral("DF operating mode."));
        l->addWidget(cboOpMode);
    }
    grid->addWidget(fraOpMode, 0, 2, 1, 2);

    // These margins are shared by every option group in this panel, so the groups line up with one
    // another.
    const QMargins margins(6, 2, 6, 4);
    fraBandwidth = optionGroup(p, QStringLiteral("fraBandwidth"), QStringLiteral("IF Bandwidth"), optBandwidth,
                               QStringLiteral("optBandwidth"),
                               {QStringLiteral("6"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("200")}, margins);
    // The option captions may later be replaced by bandwidths named in the settings. Each option
    // therefore also keeps the room of WidestBandwidth, so a value such as "12.5" fits without the
    // frame growing.
    holdRooms(optBandwidth, {QStringLiteral("6"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("200"), WidestBandwidth});
    {
        // This cast requires optionGroup to have given the frame a box layout. The "kHz" label and
        // the stretch are appended after the options, so the unit follows the last option and
        // spare width goes to the right.
        auto *l = static_cast<QBoxLayout *>(fraBandwidth->layout());
        Label6 = plainLabel(fraBandwidth, QStringLiteral("Label6"), QStringLiteral("kHz"));
        l->addWidget(Label6);
        l->addStretch(1);
    }
    grid->addWidget(fraBandwidth, 1, 0, 1, 2);

    fraTrackHold = TwinControls::trackHold(p, optTrackHold, margins);
    holdRooms(optTrackHold);
    grid->addWidget(fraTrackHold, 1, 2);

    fraAntOrient = optionGroup(p, QStringLiteral("fraAntOrient"), QStringLiteral("Antenna"), optAntOrient,
                               QStringLiteral("optAntOrient"), {QStringLiteral("Gnd"), QStringLiteral("Air")}, margins);
    holdRooms(optAntOrient);
    grid->addWidget(fraAntOrient, 1, 3);

    fraCompass = optionGroup(p, QStringLiteral("fraCompass"), QStringLiteral("Compass"), optCompass, QStringLiteral("optCompass"),
                             {QStringLiteral("Rel."), QStringLiteral("Abs. Num"), QStringLiteral("Abs. All")}, margins);
    grid->addWidget(fraCompass, 2, 0, 1, 2);

    fraMeter = TwinControls::meterSelect(p, optMeterType, margins);
    grid->addWidget(fraMeter, 2, 2);

    fraVideoGain = TwinControls::videoGain(p, VideoGain, hsbVidGain, margins);
    hsbVidGain->setMinimumWidth(70);
    holdRoom(VideoGain, {VideoGain->text()});
    grid->addWidget(fraVideoGain, 2, 3);

    // Action buttons and the two clickable settings labels.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    // The "&" marks E as the access key; pressAccessKey in the keyboard code finds it by scanning
    // the button's text. The holdRoom on the next lines gives the button the room of both
    // "Disabl&e" and "Enabl&e", so switching between them does not resize the row.
    cmdDFMode = button(p, QStringLiteral("cmdDFMode"), QStringLiteral("Disabl&e"), QStringLiteral("Disable DF operation."));
    cmdFreeze = TwinControls::freezeButton(p);
    cmdSpeed = TwinControls::speedButton(p);
    holdRoom(cmdDFMode, {QStringLiteral("Disabl&e"), QStringLiteral("Enabl&e")});
    // The speed button likewise keeps the room of both of its captions, so it stays the same width
    // in either state.
    holdRoom(cmdSpeed, {TwinControls::speedCaption(false), TwinControls::speedCaption(true)});
    buttons->addWidget(cmdDFMode);
    buttons->addWidget(cmdFreeze);
    buttons->addWidget(cmdSpeed);
    // Builds one clickable settings label: sunken, centred, at least 72 pixels wide, with a
    // pointing-hand cursor. The label is wrapped in HeldRoom and named through named(); the lambda
    // returns the new label so its caller can assign it to a member.
    auto settingsLabel = [&](const QString &name, const QString &text, const QString &tip) {
        auto *l = named(new HeldRoom<platform::ClickableLabel>(text, p), name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setToolTip(tip);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(72);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    lblAvg = settingsLabel(QStringLiteral("lblAvg"), QStringLiteral("Avg 0.0"), QStringLiteral("Bearing averaging time."));
    // Room for the averaging range: averagingCaption(0) gives "Avg 0.0", and averagingCaption(100)
    // gives 100/10.0 = 10.0, formatted "#0.0" as "Avg 10.0".
    holdRoom(lblAvg, {averagingCaption(0), averagingCaption(100)});
    lblBearingOffset = settingsLabel(QStringLiteral("lblBearingOffset"), QStringLiteral("Ofs 0.0"),
                                     QStringLiteral("Bearing offset."));
    // Room for the offset range: -1799 tenths becomes -179.9, formatted "-179.9", giving "Ofs
    // -179.9". 1800 tenths takes the positive section of the format and becomes "Ofs +180.0".
    holdRoom(lblBearingOffset, {offsetCaption(-1799), offsetCaption(1800)});
    buttons->addWidget(lblAvg);
    buttons->addWidget(lblBearingOffset);
    // The stretch pushes Logger, the debug toggle and Show Config to the right end of the row,
    // away from the settings labels.
    buttons->addStretch(1);
    cmdLogger = button(p, QStringLiteral("cmdLogger"), QStringLiteral("Logger"), QStringLiteral("Opens/Closes the Logger Window."));
    Command2 = button(p, QStringLiteral("Command2"), DebugTrace::OffCaption);
    butServiceModeShow = button(p, QStringLiteral("butServiceModeShow"), QStringLiteral("Show Config"));
    holdRoom(butServiceModeShow, {butServiceModeShow->text()});
    butServiceModeShow->setVisible(false); // only a network station parks its window
    buttons->addWidget(cmdLogger);
    buttons->addWidget(Command2);
    buttons->addWidget(butServiceModeShow);
    grid->addLayout(buttons, 3, 0, 1, 4);

    // Equal stretch lets the four columns share any extra width evenly, so the frames that span
    // two columns stay twice as wide.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
}

// Builds a panel fixed at 344 pixels wide, stacked top to bottom: the frequency display, the step
// row, memory banks, a 2×2 block of receiver lists, the sliders, the spectrum span and the status
// row. It then adds hidden helper fields and the lock notices. The panel is created as a child of
// m_content but not placed in any layout here.
void frmZelvane::buildReceiverPanel()
{
    using namespace InstrumentStyle;
    ReceiverPanel = named(new QFrame(m_content), QStringLiteral("ReceiverPanel"));
    ReceiverPanel->setFrameShape(QFrame::StyledPanel);
    ReceiverPanel->setFrameShadow(QFrame::Raised);
    ReceiverPanel->setFixedWidth(344);
    auto *v = new QVBoxLayout(ReceiverPanel);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);

    // Frequency and channel readout.
    QFrame *display = darkPanel(ReceiverPanel, QStringLiteral("fraRXDisplay"));
    {
        auto *g = new QGridLayout(display);
        g->setContentsMargins(6, 4, 6, 6);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(1);
        g->addWidget(caption(display, QStringLiteral("FREQUENCY  MHz")), 0, 0);
        g->addWidget(caption(display, QStringLiteral("CHANNEL")), 0, 1);
        // Room for the widest text the readout shows, the blank channel's.
        RXFreq = named(new platform::ClickableLabel(QStringLiteral("0.0000"), display), QStringLiteral("RXFreq"));
        styleReadout(RXFreq, 25, int(qstrlen(RXControl::BlankChannel)));
        // Right alignment with an indent keeps the digits against the right edge as frequency and
        // blank-channel texts of different lengths alternate.
        RXFreq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        RXFreq->setIndent(6);
        RXFreq->setToolTip(QStringLiteral("Receiver frequency."));
        MemCh = TwinControls::channelReadout(display, 25);
        g->addWidget(RXFreq, 1, 0);
        g->addWidget(MemCh, 1, 1);
        g->setColumnStretch(0, 1);
    }
    v->addWidget(display);

    // Frequency/channel operation and the step buttons.
    auto *stepRow = new QHBoxLayout;
    VFOSelectFrame = group(ReceiverPanel, QStringLiteral("VFOSelectFrame"), QStringLiteral("MHz/Chnl"));
    VFOSelectFrame->setToolTip(QStringLiteral("Select frequency or channel operation."));
    {
        auto *l = new QGridLayout(VFOSelectFrame);
        l->setContentsMargins(6, 2, 6, 4);
        l->setHorizontalSpacing(2);
        // Index 0 of VFOEnabled is frequency operation and index 1 is channel operation.
        // HandleArrowKeys tests index 0 to choose between VFOStep and MemChStep. The options have
        // empty captions, so they carry no access key; Label3 and Label5 show their meaning
        // instead.
        QRadioButton *vfo = option(VFOSelectFrame, VFOEnabled, QStringLiteral("VFOEnabled"), 0, QString());
        vfo->setToolTip(QStringLiteral("Frequency operation."));
        QRadioButton *mem = option(VFOSelectFrame, VFOEnabled, QStringLiteral("VFOEnabled"), 1, QString());
        mem->setToolTip(QStringLiteral("Channelized operation."));
        Label3 = plainLabel(VFOSelectFrame, QStringLiteral("Label3"), QStringLiteral("MHz"));
        Label5 = plainLabel(VFOSelectFrame, QStringLiteral("Label5"), QStringLiteral("Chnl"));
        l->addWidget(vfo, 0, 0);
        l->addWidget(Label3, 0, 1);
        l->addWidget(mem, 0, 2);
        l->addWidget(Label5, 0, 3);
    }
    stepRow->addWidget(VFOSelectFrame, 1);
    const QMargins arrowMargins(4, 2, 4, 4);
    VFOFrame = group(ReceiverPanel, QStringLiteral("VFOFrame"), QStringLiteral("MHz"));
    // Creates VFODown and VFOUp inside VFOFrame and stores them through the reference arguments,
    // in the same way that channelButtons fills ChDown and ChUp on the next lines.
    arrowButtons(VFOFrame, arrowMargins, 34, VFODown, QStringLiteral("VFODown"), QStringLiteral("Decrement receiver frequency."),
                 VFOUp, QStringLiteral("VFOUp"), QStringLiteral("Increment receiver frequency."));
    stepRow->addWidget(VFOFrame);
    ChFrame = group(ReceiverPanel, QStringLiteral("ChFrame"), QStringLiteral("Chnl"));
    TwinControls::channelButtons(ChFrame, arrowMargins, 34, ChDown, ChUp);
    stepRow->addWidget(ChFrame);
    v->addLayout(stepRow);

    // Memory banks.
    MemBankFrame = group(ReceiverPanel, QStringLiteral("MemBankFrame"), QStringLiteral("Mem. Channel Menu"));
    {
        auto *l = new QGridLayout(MemBankFrame);
        l->setContentsMargins(6, 2, 6, 4);
        MemBankCombo = combo(MemBankFrame, QStringLiteral("MemBankCombo"), QStringLiteral("Memory channel lists."));
        MemBankText = named(new QLineEdit(MemBankFrame), QStringLiteral("MemBankText"));
        MemBankText->setToolTip(QStringLiteral("Memory channel lists."));
        // The list text is read-only here and again in connectKeyboard. That keeps typed letters
        // free to work as the window's access keys.
        MemBankText->setReadOnly(true);
        // This untitled, flat group holds the Write and Erase buttons. It spans both rows of
        // column 1, beside the combo and the text.
        FrameMemChControls = group(MemBankFrame, QStringLiteral("FrameMemChControls"), QString());
        FrameMemChControls->setFlat(true);
        auto *b = new QHBoxLayout(FrameMemChControls);
        b->setContentsMargins(0, 0, 0, 0);
        MemWrite = button(FrameMemChControls, QStringLiteral("MemWrite"), QStringLiteral("Write"),
                          QStringLiteral("Write current frequency into current channel."));
        MemErase = button(FrameMemChControls, QStringLiteral("MemErase"), QStringLiteral("Erase"),
                          QStringLiteral("Erase current channel."));
        b->addWidget(MemWrite);
        b->addWidget(MemErase);
        l->addWidget(MemBankCombo, 0, 0);
        l->addWidget(MemBankText, 1, 0);
        l->addWidget(FrameMemChControls, 0, 1, 2, 1);
        l->setColumnStretch(0, 1);
    }
    v->addWidget(MemBankFrame);

    // Receiver settings lists.
    auto listFrame = [&](QGroupBox *&frame, const QString &frameName, const QString &title, QComboBox *&box,
                         const QString &boxName, const QString &tip) {
        frame = group(ReceiverPanel, frameName, title);
        auto *l = new QVBoxLayout(frame);
        l->setContentsMargins(6, 2, 6, 4);
        box = combo(frame, boxName, tip);
        l->addWidget(box);
        return frame;
    };
    // The four lists form a 2×2 grid: mode and attenuator on the first row, tuning increment and
    // receiver model on the second.
    auto *lists = new QGridLayout;
    lists->setSpacing(4);
    lists->addWidget(listFrame(FrameRXMode, QStringLiteral("FrameRXMode"), QStringLiteral("Rx Mode"), RadioOpMode,
                               QStringLiteral("RadioOpMode"), QStringLiteral("Receiver demodulation mode/bandwidth.")),
                     0, 0);
    lists->addWidget(listFrame(FrameAtt, QStringLiteral("FrameAtt"), QStringLiteral("Atten."), AttCombo,
                               QStringLiteral("AttCombo"), QStringLiteral("Receiver attenuator.")),
                     0, 1);
    lists->addWidget(listFrame(TuneIncFrame, QStringLiteral("TuneIncFrame"), QStringLiteral("Tune Inc."), TuneIncCombo,
                               QStringLiteral("TuneIncCombo"), QStringLiteral("Receiver tuning increment.")),
                     1, 0);
    lists->addWidget(listFrame(ReceiverFrame, QStringLiteral("ReceiverFrame"), QStringLiteral("Receiver"), RXCombo,
                               QStringLiteral("RXCombo"), QStringLiteral("Receiver model.")),
                     1, 1);
    v->addLayout(lists);

    // Squelch, volume and spectrum span.
    auto *sliders = new QHBoxLayout;
    sliders->setSpacing(4);
    SQLFrame = TwinControls::squelch(ReceiverPanel, SQLSlider);
    VolFrame = TwinControls::volume(ReceiverPanel, VolSlider);
    sliders->addWidget(SQLFrame);
    sliders->addWidget(VolFrame);
    v->addLayout(sliders);
    fraFFTspan = sliderGroup(ReceiverPanel, QStringLiteral("fraFFTspan"), QStringLiteral("Spectrum Span"), FFTspanF_Slider,
                             QStringLiteral("FFTspanF_Slider"), QStringLiteral("Receiver spectrum span."));
    v->addWidget(fraFFTspan);

    auto *statusRow = new QHBoxLayout;
    RXStatusLight = TwinControls::receiverStatusLight(ReceiverPanel);
    RcvrStatus = TwinControls::receiverStatusButton(ReceiverPanel);
    holdRoom(RcvrStatus, {RcvrStatus->text()});
    statusRow->addWidget(RXStatusLight);
    statusRow->addWidget(RcvrStatus, 1);
    v->addLayout(statusRow);
    v->addStretch(1);

    // Hidden helpers that other parts of the program read and write.
    RXf = plainLabel(ReceiverPanel, QStringLiteral("RXf"), QStringLiteral("0000000000"));
    holdRoom(RXf, {RXf->text()});
    RXf->setVisible(false);
    RadioOpModeChg = plainLabel(ReceiverPanel, QStringLiteral("RadioOpModeChg"), QStringLiteral("0"));
    holdRoom(RadioOpModeChg, {QStringLiteral("0"), QStringLiteral("1")});
    RadioOpModeChg->setVisible(false);
    Text1 = named(new QLineEdit(QStringLiteral("Text1"), ReceiverPanel), QStringLiteral("Text1"));
    Text1->setVisible(false);

    // Lock notices over the groups a master can take over.
    QWidget *locked[] = {fraAntType, fraOpMode, fraVideoGain, ReceiverFrame};
    for (int i = 0; i < 4; ++i) {
        QLabel *l = plainLabel(locked[i], QStringLiteral("Pic_LockFrame"), QString());
        l->setProperty("Index", i);
        l->setPixmap(InstrumentStyle::lockPicture(16));
        l->setFixedSize(16, 16);
        l->setToolTip(QStringLiteral("Control is locked in Service Mode. Use VoskMASTER instead."));
        l->setVisible(false);
        new CornerKeeper(locked[i], l);
        Pic_LockFrame.insert(i, l);
    }
}

// Widens the network status box to fit its text within the width the window allows, without going
// below TxtStatusMinWidth. It then caps the message frame and the connection list at that width.
void frmZelvane::fitStatusLine()
{
    QLayout *outer = m_content->layout();
    // Before the content layout exists there are no margins to measure, so the function does
    // nothing.
    if (!outer)
        return;
    const QMargins margins = outer->contentsMargins();
    const int band = centralWidget()->width() - margins.left() - margins.right();
    // The box's frame and margins as the line edit counts them for its own
    // size hint (17 characters' room).
    const QFontMetrics fm = txtStatus->fontMetrics();
    const int boxFrame = txtStatus->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    const int needed = fm.horizontalAdvance(txtStatus->text()) + boxFrame + 1; // and the cursor
    // What the frame needs besides this box: the message box at its least
    // width, the margins and the spacing.
    const int others = fraMessage->minimumSizeHint().width() - txtStatus->minimumWidth();
    // Worked example: with band 900, others 300 and needed 450, the width is min(450, 600) = 450.
    // A long text needing 800 is held to 600. A short text needing 100 is raised to 160.
    txtStatus->setMinimumWidth(qMax(TxtStatusMinWidth, qMin(needed, band - others)));
    for (QWidget *w : {static_cast<QWidget *>(fraMessage), static_cast<QWidget *>(ListView_ConStatus)})
        w->setMaximumWidth(qMax(band, w->minimumSizeHint().width()));
}

void frmZelvane::buildMenus()
{
    mnuFile = TwinControls::fileMenu(menuBar(), mnuFileExit);

    // The "&" in "&Configure" and "&Help" gives the menus the access keys C and H. pressAccessKey
    // finds these by scanning the menu bar's actions.
    mnuConfig = menu(menuBar(), QStringLiteral("mnuConfig"), QStringLiteral("&Configure"));
    mnuConfigPort = action(mnuConfig, QStringLiteral("mnuConfigPort"), QStringLiteral("Serial Ports..."));
    mnuConfigSensors = action(mnuConfig, QStringLiteral("mnuConfigSensors"), QStringLiteral("External Sensors..."));
    mnuStreamingMonitor = action(mnuConfig, QStringLiteral("mnuStreamingMonitor"), QStringLiteral("Streaming Monitor..."));
    // Only the streaming monitor entry is made checkable, so it can show a checked state.
    mnuStreamingMonitor->setCheckable(true);
    mnuConfigSignal = action(mnuConfig, QStringLiteral("mnuConfigSignal"), QStringLiteral("Signal Interface..."));
    mnuConfigDisplay = action(mnuConfig, QStringLiteral("mnuConfigDisplay"), QStringLiteral("Display Options..."));
    mnuConfigSep = separator(mnuConfig, QStringLiteral("mnuConfigSep"));
    mnuConfigOpModes = action(mnuConfig, QStringLiteral("mnuConfigOpModes"), QStringLiteral("Operating Modes..."));
    mnuConfigAntData = action(mnuConfig, QStringLiteral("mnuConfigAntData"), QStringLiteral("DF Antenna Data..."));
    mnuChatMode = action(mnuConfig, QStringLiteral("mnuChatMode"), QStringLiteral("Chat Mode"));
    mnuConfigSep2 = separator(mnuConfig, QStringLiteral("mnuConfigSep2"));
    mnuATC_Mode = action(mnuConfig, QStringLiteral("mnuATC_Mode"), QStringLiteral("Tarvix2 'ATC Mode'"));

    mnuHelp = menu(menuBar(), QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    mnuHelpHelp = action(mnuHelp, QStringLiteral("mnuHelpHelp"), QStringLiteral("Tarvix2 Help..."));
    mnuHelpSep = separator(mnuHelp, QStringLiteral("mnuHelpSep"));
    mnuHelpAbout = action(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("About Tarvix2"));
    mnuHelpHardware = action(mnuHelp, QStringLiteral("mnuHelpHardware"), QStringLiteral("About Hardware"));
}

void frmZelvane::buildTimers()
{
    tmrCheckQueue = timer(this, QStringLiteral("tmrCheckQueue"), 100);
    tmrCheckStatus = timer(this, QStringLiteral("tmrCheckStatus"), 15000);
    tmrCheckDataRate = timer(this, QStringLiteral("tmrCheckDataRate"), 500);
    RXCommTimer = timer(this, QStringLiteral("RXCommTimer"), 50);
    SerialTimeOut = timer(this, QStringLiteral("SerialTimeOut"), 5000);
    StatusTimer = timer(this, QStringLiteral("StatusTimer"), 60000);
    SlidersDraged = timer(this, QStringLiteral("SlidersDraged"), 250);
    ArrowsClicked = timer(this, QStringLiteral("ArrowsClicked"), 200);
    // If this 200 is the interval in milliseconds: a key pressed at t=0 gets ticks near 0.2, 0.4
    // and 0.6 s. The repeat timer adds its first extra step at the 0.6 s tick, the first at least
    // 0.5 s after the press, and then about five steps per second.
    ButtonPresedTimer = timer(this, QStringLiteral("ButtonPresedTimer"), 200);
    tmrOpModeChg = timer(this, QStringLiteral("tmrOpModeChg"), 1000);
    tmrFFTupdate = timer(this, QStringLiteral("tmrFFTupdate"), 200);
    tmrDemoUDP = timer(this, QStringLiteral("tmrDemoUDP"), 50);
    UDP_StayAlive = timer(this, QStringLiteral("UDP_StayAlive"), 1000);
    StatusTimeout = timer(this, QStringLiteral("StatusTimeout"), 30000);
    IPremoteTmr = timer(this, QStringLiteral("IPremoteTmr"), 100);
}
