/*
 * Exercises the main window, the ATC window and three small dialogs under GoogleTest. The tests
 * check named controls, option captions, timer intervals, the shared status line, gauge and panel
 * layout, and whether each readout shows whole or not at all. Each test builds its windows on the
 * stack, sets texts or values, and forces layout with grab(). It then reads widget geometry or
 * counts pixels in the grabbed image with figurePixels. Several tests also save pictures through
 * screenshotPath. The fixture fixes the clock so status messages with a time prefix compare
 * against exact text.
 */
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/StatusLine.h"
#include "settings/Utilities.h"
#include "settings/modUtility.h"
#include "support/Screenshots.h"
#include "support/TestEnv.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmAboutHardware.h"
#include "ui/main/frmMsgBoxNonModal.h"
#include "ui/main/frmSplash.h"
#include "ui/main/frmZelvane.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

namespace {

// Fixture whose only addition to TestEnv is a fixed clock time.
class WindowsTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // Set after the base setup; BothWindowsShowTheOneStatusLine expects the 14:32:09 prefix
        // that comes from this time.
        clock.setTime(QDateTime(QDate(2026, 5, 14), QTime(14, 32, 9)));
    }
};

// Every control and timer the rest of the program reaches by name.
TEST_F(WindowsTest, MainWindowHoldsEveryNamedControl)
{
    // Never shown: findChild only walks the object tree.
    frmZelvane w;
    const char *names[] = {
        "anggBrgDisplay", "anggMeter", "lblBearing", "lblMagnitude", "lblVoltage", "CompassHead", "CompassOn",
        "fraAntType", "cboAntType", "cboAntBand", "cmdAntChk", "cboOpMode", "fraBandwidth", "Label6", "fraTrackHold",
        "fraVideoGain", "VideoGain", "hsbVidGain", "fraMeter", "cmdDFMode", "cmdFreeze", "cmdSpeed", "cmdGetStatus",
        "picStatusLight", "lblAvg", "lblBearingOffset", "cmdLogger", "Command2", "butServiceModeShow", "RXFreq",
        "MemCh", "RXf", "RadioOpModeChg", "VFOSelectFrame", "Label3", "Label5", "VFOFrame", "VFOUp", "VFODown",
        "ChFrame", "ChUp", "ChDown", "MemBankFrame", "MemBankCombo", "MemBankText", "FrameMemChControls", "MemWrite",
        "MemErase", "FrameAtt", "AttCombo", "TuneIncFrame", "TuneIncCombo", "FrameRXMode", "RadioOpMode",
        "ReceiverFrame", "RXCombo", "SQLFrame", "SQLSlider", "VolFrame", "VolSlider", "FFTspanF_Slider", "RcvrStatus",
        "RXStatusLight", "Text1", "fraMessage", "StatusDisp", "txtStatus", "mnuFile", "mnuConfig", "mnuHelp",
        "mnuFileExit", "mnuConfigPort", "mnuConfigSensors", "mnuStreamingMonitor", "mnuConfigSignal",
        "mnuConfigDisplay", "mnuConfigSep", "mnuConfigOpModes", "mnuConfigAntData", "mnuChatMode", "mnuConfigSep2",
        "mnuATC_Mode", "mnuHelpHelp", "mnuHelpSep", "mnuHelpAbout", "mnuHelpHardware"};
    // The name is streamed into the failure message, so a missing control is reported by name.
    for (const char *n : names)
        EXPECT_NE(w.findChild<QObject *>(QString::fromLatin1(n)), nullptr) << n;

    // Pairs an option array with the captions its buttons should carry, in key order 0, 1, 2 and
    // so on.
    struct Group {
        const QMap<int, QRadioButton *> &array;
        QStringList captions;
    };
    // VFOEnabled has two buttons with empty captions, so only its count and the empty texts are
    // checked.
    const Group groups[] = {
        {w.optAntOrient, {"Gnd", "Air"}},
        {w.optBandwidth, {"6", "15", "30", "200"}},
        {w.optCompass, {"Rel.", "Abs. Num", "Abs. All"}},
        {w.optMeterType, {"S-Mtr", "Tune"}},
        {w.optTrackHold, {"Off", "On"}},
        {w.VFOEnabled, {"", ""}},
    };
    for (const Group &g : groups) {
        // Sizes must match before the loop; QMap::value returns nullptr for an absent key, and
        // text() would then be called through it.
        ASSERT_EQ(g.array.size(), g.captions.size());
        for (int i = 0; i < g.captions.size(); ++i)
            EXPECT_EQ(g.array.value(i)->text(), g.captions[i]);
    }
    // Only the number of entries in Pic_LockFrame is checked.
    EXPECT_EQ(w.Pic_LockFrame.size(), 4);

    struct TimerCase {
        QTimer *timer;
        int ms;
    };
    // Intervals are in milliseconds; for example, StatusTimeout at 30000 is 30 s and StatusTimer
    // at 60000 is one minute.
    const TimerCase timers[] = {{w.tmrCheckQueue, 100},   {w.tmrCheckStatus, 15000}, {w.RXCommTimer, 50},
                                {w.SerialTimeOut, 5000},  {w.StatusTimer, 60000},    {w.SlidersDraged, 250},
                                {w.ArrowsClicked, 200},   {w.ButtonPresedTimer, 200}, {w.tmrOpModeChg, 1000},
                                {w.tmrFFTupdate, 200},    {w.tmrDemoUDP, 50},        {w.UDP_StayAlive, 1000},
                                {w.StatusTimeout, 30000}, {w.IPremoteTmr, 100},       {w.tmrCheckDataRate, 500}};
    for (const TimerCase &t : timers) {
        EXPECT_EQ(t.timer->interval(), t.ms) << t.timer->objectName().toStdString();
        // Building the window must not start any of these timers.
        EXPECT_FALSE(t.timer->isActive()) << t.timer->objectName().toStdString();
    }
    EXPECT_EQ(w.StatusDisp->text(), QStringLiteral("Status Ok!"));
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Status > Running..."));
    EXPECT_EQ(w.cmdDFMode->text(), QStringLiteral("Disabl&e"));
    EXPECT_EQ(w.Command2->text(), QStringLiteral("Debug Off"));
    // isVisibleTo(&w) tells whether the control would show with the window, so the window need not
    // be shown.
    EXPECT_FALSE(w.RXf->isVisibleTo(&w));
    EXPECT_FALSE(w.butServiceModeShow->isVisibleTo(&w));
}

TEST_F(WindowsTest, OptionArraysGiveTheSelectedIndex)
{
    frmZelvane w;
    EXPECT_EQ(modUtility::GetOptionIndex(w.optBandwidth), 0); // none selected: the lowest index
    w.optBandwidth[2]->setChecked(true);
    // The result is the key of the checked button in the option map.
    EXPECT_EQ(modUtility::GetOptionIndex(w.optBandwidth), 2);
    // Checking a button in the same exclusive group unchecks index 2, so the result moves to 3.
    w.optBandwidth[3]->setChecked(true);
    EXPECT_EQ(modUtility::GetOptionIndex(w.optBandwidth), 3);
    EXPECT_FALSE(w.optBandwidth[2]->isChecked()); // one group, one choice
}

TEST_F(WindowsTest, BothWindowsShowTheOneStatusLine)
{
    frmZelvane main;
    frmATC_Zelvane atc;
    // Message 16 goes through the one status line to every open window, prefixed with the fixed
    // clock time.
    Utilities::ShowStatusMsg(16);
    EXPECT_EQ(main.StatusDisp->text(), QStringLiteral("14:32:09> Error - cannot find receiver."));
    // The ATC label must match the main label character for character.
    EXPECT_EQ(atc.StatusDisp->text(), main.StatusDisp->text());
    // The same message turns the receiver light red in both windows.
    EXPECT_EQ(main.RXStatusLight->fillColor(), StatusLine::LightRed);
    EXPECT_EQ(atc.RXStatusLight->fillColor(), StatusLine::LightRed);
    EXPECT_TRUE(main.StatusTimeout->isActive()); // the line clears itself later
}

TEST_F(WindowsTest, ATCGaugeTakesTheSquareLeftOfTheColumn)
{
    // GaugeSide takes the client width, the client height and the right column width; one case is
    // limited by height and the other by width.
    EXPECT_EQ(frmATC_Zelvane::GaugeSide(800, 584, 200), 574); // height bound
    EXPECT_EQ(frmATC_Zelvane::GaugeSide(700, 800, 200), 493); // width bound
    frmATC_Zelvane atc;
    atc.resize(1000, 700);
    atc.grab(); // lays the window out
    const QWidget *client = atc.centralWidget();
    // The gauge must be square, and its side must equal GaugeSide computed from the real client
    // size and column width.
    EXPECT_EQ(atc.anggBrgDisplay->width(), atc.anggBrgDisplay->height());
    EXPECT_EQ(atc.anggBrgDisplay->width(),
              frmATC_Zelvane::GaugeSide(client->width(), client->height(), atc.FrameATC_RightTop->width()));
    // geometry().right() is x + width - 1, so each frame must end on the client area's last column
    // or row.
    EXPECT_EQ(atc.FrameATC_RightTop->geometry().right(), client->width() - 1);
    EXPECT_EQ(atc.FrameATC_RightBottom->geometry().bottom(), client->height() - 1);
    EXPECT_EQ(atc.FrameATC_LeftBottom->geometry().bottom(), client->height() - 1);
    // The gauge may reach the right column's left edge but must not pass it.
    EXPECT_LE(atc.anggBrgDisplay->geometry().right(), atc.FrameATC_RightTop->x());
}

// A window set to the width without the receiver panel cuts the panel off
// and leaves the instruments at their size.
TEST_F(WindowsTest, ANarrowMainWindowCutsOffTheReceiverPanel)
{
    frmZelvane w;
    w.grab(); // lays the window out
    const QSize full = w.size();
    // The panel's left edge in window coordinates is kept so the test can show it does not move on
    // resize.
    const QPoint panel = w.ReceiverPanel->mapTo(&w, QPoint(0, 0));
    // At its laid-out size the window must hold the whole panel.
    ASSERT_LT(panel.x() + w.ReceiverPanel->width(), full.width() + 1);
    // Leaves two pixel columns of the panel inside the window.
    w.resize(panel.x() + 2, full.height());
    w.grab();
    // The bearing gauge keeps its 364 by 364 size at the narrow width.
    EXPECT_EQ(w.anggBrgDisplay->size(), QSize(364, 364));
    EXPECT_EQ(w.ReceiverPanel->mapTo(&w, QPoint(0, 0)), panel);
    // The panel's right edge now lies beyond the window's, so part of the panel is cut off.
    EXPECT_GT(w.ReceiverPanel->mapTo(&w, QPoint(0, 0)).x() + w.ReceiverPanel->width(), w.width());
}

// Pixels of a readout's green figures in a picture of its window, within the
// part of the readout that shows (the frame and the field are grey and
// black).
int figurePixels(const QImage &image, const QRect &part)
{
    int n = 0;
    // QRect::right() and bottom() are the last column and row, so <= covers the rect exactly; an
    // empty rect runs no iterations and gives 0.
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when green is above 100 and red and blue are below 60, which the grey
            // frame and black field fail; the bool adds 0 or 1.
            n += c.green() > 100 && c.red() < 60 && c.blue() < 60;
        }
    return n;
}

// However small the main window is dragged, its DF readouts show whole
// ("-170.0" is never cut to "-17"): it is never narrower than its DF side,
// nor lower than its contents. Between that width and the whole window a
// receiver readout the window cuts shows no figures rather than a part of
// them. With receiver control on, the receiver panel is never cut.
TEST_F(WindowsTest, MainWindowShowsEachReadoutWholeOrNotAtAll)
{
    frmZelvane w;
    // Readouts and texts pair by index, and each text is a wide value for its readout, such as
    // -170.0 for the bearing.
    const QList<QLabel *> readouts = {w.lblBearing, w.lblMagnitude, w.lblVoltage, w.CompassHead, w.RXFreq, w.MemCh};
    const QStringList texts = {"-170.0", "999", "13.8", "359", "145.5000", "012"};
    for (qsizetype i = 0; i < readouts.size(); ++i)
        readouts[i]->setText(texts[i]);
    w.show();
    w.grab(); // lays the window out
    const QSize whole = w.size();
    // The DF side is the window width up to the receiver panel's left edge.
    const int dfSide = w.ReceiverPanel->mapTo(&w, QPoint(0, 0)).x();

    // Asks for less than the window allows; the test expects it to stay dfSide wide and its full
    // height.
    w.resize(500, 400);
    EXPECT_EQ(w.width(), dfSide);
    EXPECT_EQ(w.height(), whole.height());
    EXPECT_TRUE(w.grab().save(screenshotPath(QStringLiteral("frmZelvane_least.png"))));

    // Widths that cut through the figures of each receiver readout.
    const auto through = [&w](const QLabel *r, double share) { return r->mapTo(&w, QPoint(0, 0)).x() + int(r->width() * share); };
    const int cutFrequency = through(w.RXFreq, 0.75);
    // Four widths are tried: the DF side only, through the frequency figures, through the channel
    // figures, and the whole window.
    for (const int width : {dfSide, cutFrequency, through(w.MemCh, 0.5), whole.width()}) {
        w.resize(width, whole.height());
        // Stops here if the window would not take the width, since every later check relies on it.
        ASSERT_EQ(w.width(), width);
        const QImage image = w.grab().toImage();
        if (width == cutFrequency) {
            EXPECT_TRUE(image.save(screenshotPath(QStringLiteral("frmZelvane_receiver_cut.png"))));
        }
        for (QLabel *r : readouts) {
            const QRect all(r->mapTo(&w, QPoint(0, 0)), r->size());
            // Intersecting with the window rect leaves the part of the readout that is visible.
            const QRect shown = all & w.rect();
            // A readout that is wholly visible must show figures, and a cut one must show none, so
            // a partial number such as -17 fails one of the two checks.
            if (shown == all) {
                EXPECT_GT(figurePixels(image, shown), 0) << r->objectName().toStdString() << " at " << width;
            } else {
                EXPECT_EQ(figurePixels(image, shown), 0) << r->objectName().toStdString() << " at " << width;
            }
        }
    }

    // With RadioOn set, the resize below is expected to stop at the whole width.
    RadioOn = true;
    // Called after RadioOn changes and before the resize that is then held to the full size.
    w.setWindowWidth(SettingsLoadTarget::Window::Main, 0);
    w.resize(500, 400);
    EXPECT_EQ(w.width(), whole.width());
    EXPECT_EQ(w.height(), whole.height());
    // With RadioOn cleared, setWindowWidth alone brings the width back to dfSide, with no resize
    // call.
    RadioOn = false;
    w.setWindowWidth(SettingsLoadTarget::Window::Main, 0);
    EXPECT_EQ(w.width(), dfSide);
}

// The frequency and channel readouts of both windows (the ATC window at its
// least size) hold the blank channel's text as they hold the widest
// frequency: the figures show, and none touches the edge of the field, where
// a cut text would end.
TEST_F(WindowsTest, FrequencyReadoutsHoldTheBlankChannelWhole)
{
    frmZelvane w;
    frmATC_Zelvane atc;
    w.show();
    atc.show();
    // Asking for 1 by 1 brings the ATC window down to its least size.
    atc.resize(1, 1);
    // The blank channel text goes first, then the widest frequency string.
    for (const char *frequency : {RXControl::BlankChannel, "1299.9999"}) {
        // Both windows are searched by object name, so one loop body serves both types.
        for (QMainWindow *window : {static_cast<QMainWindow *>(&w), static_cast<QMainWindow *>(&atc)}) {
            auto *rxFreq = window->findChild<QLabel *>(QStringLiteral("RXFreq"));
            auto *memCh = window->findChild<QLabel *>(QStringLiteral("MemCh"));
            rxFreq->setText(QLatin1String(frequency));
            memCh->setText(QStringLiteral("999"));
            const QImage image = window->grab().toImage();
            // qstrcmp compares contents, so only the blank-channel pass is saved as a picture.
            if (qstrcmp(frequency, RXControl::BlankChannel) == 0) {
                EXPECT_TRUE(image.save(screenshotPath(window->objectName() + QStringLiteral("_blank_channel.png"))));
            }
            for (QLabel *r : {rxFreq, memCh}) {
                const std::string name = window->objectName().toStdString() + " " + r->objectName().toStdString() + " " + frequency;
                // contentsRect excludes the label's frame and is moved into window coordinates to
                // match the grabbed image.
                const QRect field = r->contentsRect().translated(r->mapTo(window, QPoint(0, 0)));
                // left and right start crossed; if no figure pixel is found they stay that way,
                // and the first check fails.
                int left = field.right(), right = field.left();
                for (int y = field.top(); y <= field.bottom(); ++y)
                    for (int x = field.left(); x <= field.right(); ++x)
                        if (figurePixels(image, QRect(x, y, 1, 1))) {
                            left = qMin(left, x);
                            right = qMax(right, x);
                        }
                EXPECT_LE(left, right) << name << ": no figures";
                // The figures must stay off the field's first and last columns, where a clipped
                // text would reach.
                EXPECT_GT(left, field.left()) << name;
                EXPECT_LT(right, field.right()) << name;
            }
        }
    }
}

// Renders both windows as an operator would see them with a live bearing.
TEST_F(WindowsTest, ScreenshotsOfBothWindows)
{
    frmZelvane w;
    frmATC_Zelvane atc;
    w.setWindowTitle(QStringLiteral(" Tarvix2b - Remote Operation for VYR-7070B Processor & Host Receiver"));

    for (platform::AngularGauge *g : {w.anggBrgDisplay, atc.anggBrgDisplay}) {
        g->setValue(237.5);
        g->setMagnitude(0.8);
        g->setNeedleColor(0xFFFF);
    }
    for (platform::AngularGauge *m : {w.anggMeter, atc.anggMeter}) {
        m->setScaleEnds(0, 10);
        m->setCaption(QStringLiteral("Signal Strength"));
        m->setValue(6.3);
        m->setNeedleColor(0xFFFF);
    }
    w.lblBearing->setText(QStringLiteral("237.5"));
    w.lblMagnitude->setText(QStringLiteral("80"));
    w.lblVoltage->setText(QStringLiteral("13.8"));
    w.CompassHead->setText(QStringLiteral("999"));
    w.CompassOn->setVisible(true);
    atc.lblBearing->setText(QStringLiteral("237.5"));
    atc.lblMagnitude->setText(QStringLiteral("80"));
    atc.lblVoltage->setText(QStringLiteral("13.8"));

    w.cboAntType->addItems({QStringLiteral("DFA-1400"), QStringLiteral("DFA-5200")});
    w.cboAntBand->addItem(QStringLiteral("118.000-174.000"));
    w.cboOpMode->addItem(QStringLiteral("Normal AM"));
    // One button is checked in each group so that every group shows a selection in the picture.
    w.optBandwidth[1]->setChecked(true);
    w.optTrackHold[0]->setChecked(true);
    w.optAntOrient[0]->setChecked(true);
    w.optCompass[1]->setChecked(true);
    w.optMeterType[0]->setChecked(true);
    atc.optMeterType[0]->setChecked(true);
    atc.optTrackHold[0]->setChecked(true);
    w.hsbVidGain->setValue(8);
    atc.hsbVidGain->setValue(8);
    w.lblAvg->setText(QStringLiteral("Avg 1.0"));
    w.lblBearingOffset->setText(QStringLiteral("Ofs +2.5"));

    w.RXFreq->setText(QStringLiteral("145.5000"));
    w.MemCh->setText(QStringLiteral("012"));
    atc.RXFreq->setText(QStringLiteral("145.5000"));
    atc.MemCh->setText(QStringLiteral("012"));
    w.VFOEnabled[0]->setChecked(true);
    w.MemBankCombo->addItem(QStringLiteral("Airband"));
    w.MemBankText->setText(QStringLiteral("Airband"));
    w.AttCombo->addItem(QStringLiteral("0 dB"));
    w.TuneIncCombo->addItem(QStringLiteral("12.5 kHz"));
    w.RadioOpMode->addItem(QStringLiteral("AM 15k"));
    w.RXCombo->addItem(QStringLiteral("RX-8200"));
    w.SQLSlider->setValue(20);
    w.VolSlider->setValue(65);
    atc.SQLSlider->setValue(20);
    atc.VolSlider->setValue(65);
    w.FFTspanF_Slider->setValue(40);

    w.picStatusLight->setFillColor(StatusLine::LightGreen);
    atc.picStatusLight->setFillColor(StatusLine::LightGreen);
    atc.TCPStatusLight->setFillColor(StatusLine::LightYellow);
    Utilities::ShowStatusMsg(19); // orange warning, time prefix
    // Set after the status message, so the picture shows this light green.
    Utilities::DrawRXStatusLight(StatusLine::LightGreen);

    const QImage main = w.grab().toImage();
    const QImage atcImage = atc.grab().toImage();
    // An ASSERT, so that a null image ends the test before any save is tried.
    ASSERT_FALSE(main.isNull());
    ASSERT_FALSE(atcImage.isNull());
    EXPECT_TRUE(main.save(screenshotPath(QStringLiteral("frmZelvane.png"))));
    EXPECT_TRUE(atcImage.save(screenshotPath(QStringLiteral("frmATC_Zelvane.png"))));

    // The same windows in their other states: no signal, relative dial,
    // tuning meter, reciprocal bearing presentation.
    w.anggBrgDisplay->setMagnitude(0);
    w.anggBrgDisplay->setCaption(QStringLiteral("No Signal"));
    w.anggBrgDisplay->setDialFace(frmZelvane::ImageBearingBackground180);
    w.anggMeter->setScaleEnds(-10, 10);
    w.anggMeter->setCaption(QStringLiteral("Tuning"));
    w.anggMeter->setValue(5);
    w.anggMeter->setNeedleColor(0xFF);
    w.lblBearing->setText(QString());
    w.lblMagnitude->setText(QString());
    w.lblVoltage->setText(QString());
    // Selects the second optQD button of the ATC window, the reciprocal presentation for this
    // picture.
    atc.optQD[1]->setChecked(true);
    atc.anggBrgDisplay->setBezelColor(255);
    atc.anggBrgDisplay->setValue(57.5);
    atc.anggBrgDisplay->setNeedleColor(0x40FF00);
    atc.anggBrgDisplay->setMagnitude(1);
    {
        // The palette is changed on a copy and applied with setPalette: a red background with
        // black text for the bearing label.
        QPalette pal = atc.lblBearing->palette();
        pal.setColor(QPalette::Window, QColor(255, 0, 0));
        pal.setColor(QPalette::WindowText, QColor(0, 0, 0));
        atc.lblBearing->setPalette(pal);
        atc.lblBearing->setText(QStringLiteral("57.5"));
    }
    // Sizes the ATC window to the larger of its minimum size hint and its central widget's minimum
    // size, for the small picture.
    atc.resize(atc.minimumSizeHint().expandedTo(atc.centralWidget()->minimumSize()));
    EXPECT_TRUE(w.grab().save(screenshotPath(QStringLiteral("frmZelvane_nosignal.png"))));
    EXPECT_TRUE(atc.grab().save(screenshotPath(QStringLiteral("frmATC_Zelvane_qdm_small.png"))));
}

// The splash as the program comes up and as the About box, the hardware
// window with its answers, and the non-modal message window.
TEST_F(WindowsTest, ScreenshotsOfTheSmallWindows)
{
    // Each dialog is a singleton fetched by instance() and released with Unload() before the next
    // dialog is used.
    frmSplash &splash = frmSplash::instance();
    splash.lblInitializing->show();
    EXPECT_TRUE(splash.grab().save(screenshotPath(QStringLiteral("frmSplash.png"))));
    // The same splash is grabbed twice: first with the initializing label for start-up, then with
    // it hidden and OK shown for the About form.
    splash.lblInitializing->hide();
    splash.cmdOK->show();
    EXPECT_TRUE(splash.grab().save(screenshotPath(QStringLiteral("frmSplash_about.png"))));
    frmSplash::Unload();

    frmAboutHardware &hw = frmAboutHardware::instance();
    hw.show(); // (unloaded below, before its model question could run)
    hw.VYRVersionData->setText(QStringLiteral("VYR-7070B DF PROCESSOR FIRMWARE REV. B.03.08"));
    // A static setter that fills in the receiver version on the loaded instance.
    frmAboutHardware::SetRadioVersionData(QStringLiteral("AR-ONE / V1.2"));
    // Delivers the pending layout request now so the window has grown to its texts before grab()
    // draws it.
    QCoreApplication::sendPostedEvents(&hw, QEvent::LayoutRequest); // the window grows to its texts
    EXPECT_TRUE(hw.grab().save(screenshotPath(QStringLiteral("frmAboutHardware.png"))));
    frmAboutHardware::Unload();

    // The long warning text shows how the message window lays out several paragraphs.
    frmMsgBoxNonModal &box = frmMsgBoxNonModal::instance();
    box.setWindowTitle(QStringLiteral("REZurodedu - Site: North (007)"));
    box.Label_Txt->setText(QStringLiteral("WARNING\n\nThe previously selected serial port (COM3)\nis not currently available.\n\nUsing COM1 "
                                          "instead."));
    EXPECT_TRUE(box.grab().save(screenshotPath(QStringLiteral("frmMsgBoxNonModal.png"))));
    frmMsgBoxNonModal::Unload();
}

} // namespace
