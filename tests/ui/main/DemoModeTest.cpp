// Demo mode's simulated display and the synthetic lines a station sends:
// demo bearings, demo spectra and the stay-alive position line.
#include "MainWindowFixture.h"

#include "dflink/BearingDisplay.h"
#include "net/IPremoteSlave.h"
#include "net/Net.h"
#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "settings/SettingsLoad.h"
#include "support/Screenshots.h"
#include "ui/main/Logger.h"
#include "ui/main/frmATC_Zelvane.h"

#include <QLabel>

TEST(DemoLines, BearingLines)
{
    const struct {
        float bearing, magnitude;
        const char *line;
    } cases[] = {
        {90.0f, 1.0f, "B40952048S70999n\r\n"},
        {45.0f, 0.9444f, "B34153415S70999n\r\n"},
        {123.0f, 0.0f, "B20482048S70999n\r\n"}, // no vector: the template itself
        {180.0f, 1.0f, "B20480001S70999n\r\n"},
        {270.0f, 0.5f, "B10242048S70999n\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmZelvane::DemoBearingLine(c.bearing, c.magnitude), QLatin1String(c.line)) << c.bearing << " " << c.magnitude;
}

TEST(DemoLines, StayAliveLines)
{
    const QString tail = QStringLiteral("GE23012406000000.0A00000.0000.0000.0E\r\n");
    const struct {
        double lat, lon;
        const char *position;
    } cases[] = {
        // Degrees in two (latitude) and three (longitude) digits, minutes in
        // two whole digits and four decimals.
        {12.5, -45.25, "D+12300000-045150000"},
        {-0.5, 0.0, "D-00300000+000000000"},
        {89.999999, 179.999999, "D+89599999+179599999"}, // minutes cut, not rounded up to 60
        {0.0, -7.0, "D+00000000-007000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmZelvane::StayAliveLine(c.lat, c.lon), QLatin1String(c.position) + tail) << c.lat << " " << c.lon;
}

class DemoModeTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Net::SetPacketSink([this](const QString &line) { packets << line; });
        IPremoteSlave::SetSpectrumRoute([this](double sf, double ef, int bins, const QString &data) {
            spectra << QStringLiteral("%1 %2 %3 ").arg(sf, 0, 'f', 4).arg(ef, 0, 'f', 4).arg(bins) + data;
        });
    }
    void TearDown() override
    {
        Net::SetPacketSink({});
        IPremoteSlave::SetSpectrumRoute({});
        MainWindowFixture::TearDown();
    }

    // Start-up with a silent DF processor, demo mode chosen at the prompt.
    frmZelvane &startInDemo()
    {
        sim.setReplies(dfsim::DfSimulator::Replies::Silent);
        answerPrompts([](EnableDemoMode &d) { d.OkDemo_Click(); });
        return start();
    }

    QStringList packets;
    QStringList spectra;
};

TEST_F(DemoModeTest, SimulatedDisplay)
{
    frmZelvane &w = startInDemo();
    ASSERT_TRUE(DemoMode);
    EXPECT_TRUE(w.tmrDemoUDP->isActive());
    EXPECT_TRUE(w.tmrFFTupdate->isActive());
    EXPECT_FALSE(w.VideoGain->isChecked());
    EXPECT_DOUBLE_EQ(w.anggBrgDisplay->value(), 45.0);
    EXPECT_DOUBLE_EQ(w.anggBrgDisplay->magnitude(), 68.0 / 72.0 * 8.0 / 16.0);
    EXPECT_EQ(w.lblMagnitude->text(), QStringLiteral("68"));
    EXPECT_EQ(w.lblVoltage->text(), QStringLiteral("13.8"));
    EXPECT_EQ(w.atc()->lblVoltage->text(), QStringLiteral("13.8"));
    EXPECT_DOUBLE_EQ(w.anggMeter->value(), 7.5);
    EXPECT_EQ(Logger::SMeterValue, 75);
    // The logger takes the gauge's simulated values.
    EXPECT_DOUBLE_EQ(Logger::BearingValue, 45.0);
    EXPECT_DOUBLE_EQ(Logger::MagnitudeValue, 68.0 / 72.0 * 8.0 / 16.0);
    EXPECT_FALSE(w.CompassOn->isVisible());
    EXPECT_EQ(w.StatusDisp->text(), QStringLiteral("Demo Mode in progress."));
    EXPECT_EQ(w.atc()->lblBearing->text(), QStringLiteral("45.0"));
    EXPECT_TRUE(w.grab().save(screenshotPath(QStringLiteral("demo_mode.png"))));

    // Air antenna, tuning meter: 315 degrees, shown relative.
    w.optMeterType.value(1)->setChecked(true);
    w.optAntOrient.value(1)->setEnabled(true);
    w.optAntOrient.value(1)->setChecked(true);
    w.HandleDemoMode();
    EXPECT_DOUBLE_EQ(w.anggBrgDisplay->value(), 315.0);
    EXPECT_DOUBLE_EQ(Logger::BearingValue, 315.0);
    EXPECT_DOUBLE_EQ(w.anggMeter->value(), 5.0);
    if ((w.m_clsBrgDisplay->Compass() & 3) == 0 && w.m_clsBrgDisplay->RelMode() == 1)
        EXPECT_EQ(w.lblBearing->text(), QStringLiteral("-45.0"));
    else
        EXPECT_EQ(w.lblBearing->text(), QStringLiteral("315.0"));
}

// Demo mode sends the processor nothing, so nothing waits for its replies:
// the window is up moments after the choice (0.5 s of that is the
// start-up's pause for the windows to settle), and a setting the operator
// makes returns at once.
TEST_F(DemoModeTest, NoWaitForRepliesThatCannotCome)
{
    sim.setReplies(dfsim::DfSimulator::Replies::Silent);
    qint64 chosenAt = -1;
    answerPrompts([&](EnableDemoMode &d) {
        chosenAt = clock.monotonicMs();
        d.OkDemo_Click();
    });
    frmZelvane &w = makeWindow();
    w.Form_Load();
    ASSERT_TRUE(DemoMode);
    ASSERT_GE(chosenAt, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_LT(clock.monotonicMs() - chosenAt, 1000);

    const qint64 before = clock.monotonicMs();
    w.hsbVidGain->setValue(4); // as the operator moves it
    w.optTrackHold_Click(1);
    EXPECT_EQ(clock.monotonicMs() - before, 0);
    EXPECT_EQ(w.picStatusLight->fillColor(), 0xFF00);
}

TEST_F(DemoModeTest, BearingLinesAndRotatingSpectraReachTheStation)
{
    frmZelvane &w = startInDemo();
    packets.clear();
    w.tmrDemoUDP_Timer();
    ASSERT_EQ(packets.size(), 1);
    EXPECT_EQ(packets[0], frmZelvane::DemoBearingLine(45.0f, float(68.0 / 72.0 * 8.0 / 16.0)));
    EXPECT_EQ(packets[0], QStringLiteral("B27322732S70999n\r\n"));

    CurF = 145.5;
    w.FFTspanF_Slider->setValue(w.FFTspanF_Slider->maximum() >= 10 ? 10 : w.FFTspanF_Slider->maximum());
    const int v = w.FFTspanF_Slider->value();
    spectra.clear();
    for (int i = 0; i < 6; ++i)
        w.tmrFFTupdate_Timer();
    ASSERT_EQ(spectra.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const QString head = QStringLiteral("%1 %2 160 ").arg(145.5 - v / 20.0, 0, 'f', 4).arg(145.5 + v / 20.0, 0, 'f', 4);
        EXPECT_EQ(spectra[i], head + frmZelvane::DemoSpectrum(i % 5)) << i;
    }
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(frmZelvane::DemoSpectrum(t).size(), 160);
        for (QChar c : frmZelvane::DemoSpectrum(t))
            EXPECT_TRUE(c.unicode() >= 35 && c.unicode() <= 110) << t;
    }

    // Out of demo mode the demo timers send nothing; the stay-alive line goes
    // out all the same.
    DemoMode = false;
    packets.clear();
    spectra.clear();
    w.tmrDemoUDP_Timer();
    w.tmrFFTupdate_Timer();
    FixedLat = 12.5;
    FixedLon = -45.25;
    w.UDP_StayAlive_Timer();
    EXPECT_TRUE(spectra.isEmpty());
    EXPECT_EQ(packets, QStringList{QStringLiteral("D+12300000-045150000GE23012406000000.0A00000.0000.0000.0E\r\n")});
}

// DF off blanks the simulated bearing as it does a live one, and the stations
// get lines of no bearing; DF on brings the simulated bearing back.
TEST_F(DemoModeTest, DfOffBlanksTheSimulatedBearingUntilDfOn)
{
    frmZelvane &w = startInDemo();
    frmATC_Zelvane &atc = *w.atc();
    const auto readouts = bearingReadouts(w);
    const double length = 68.0 / 72.0 * 8.0 / 16.0;

    w.cmdDFMode_Click();
    for (const BearingReadout &r : readouts) {
        EXPECT_EQ(r.bearing->text(), QString()) << r.window;
        EXPECT_EQ(r.magnitude->text(), QString()) << r.window;
        EXPECT_EQ(r.gauge->magnitude(), 0.0) << r.window;
    }
    EXPECT_EQ(Logger::MagnitudeValue, 0.0);
    packets.clear();
    w.tmrDemoUDP_Timer();
    EXPECT_EQ(packets, QStringList{QStringLiteral("B20482048S70999n\r\n")});

    w.cmdDFMode_Click();
    EXPECT_EQ(w.lblBearing->text(), w.m_clsBrgDisplay->BearingText(45.0));
    EXPECT_EQ(atc.lblBearing->text(), QStringLiteral("45.0"));
    for (const BearingReadout &r : readouts) {
        EXPECT_EQ(r.magnitude->text(), QStringLiteral("68")) << r.window;
        EXPECT_DOUBLE_EQ(r.gauge->magnitude(), length) << r.window;
        EXPECT_DOUBLE_EQ(r.gauge->value(), 45.0) << r.window;
    }
    EXPECT_DOUBLE_EQ(Logger::MagnitudeValue, length);
}

// The processor's cable pulled while the demo runs: the simulated display
// runs on as it was, in both windows and for the logger; nothing of it is
// blanked as if a live signal had gone.
TEST_F(DemoModeTest, ALostProcessorPortLeavesTheSimulatedDisplayRunning)
{
    frmZelvane &w = startInDemo();
    ASSERT_TRUE(frmDFComm::instance().PortOpen());
    const double length = 68.0 / 72.0 * 8.0 / 16.0;
    sim.vanish();
    ASSERT_TRUE(pumpUntil([] { return !frmDFComm::instance().PortOpen(); }));
    // Whatever the loss queued has run.
    settle();
    for (const BearingReadout &r : bearingReadouts(w)) {
        EXPECT_EQ(r.gauge->caption(), QString()) << r.window;
        EXPECT_EQ(r.magnitude->text(), QStringLiteral("68")) << r.window;
        EXPECT_DOUBLE_EQ(r.gauge->magnitude(), length) << r.window;
    }
    EXPECT_EQ(w.lblBearing->text(), w.m_clsBrgDisplay->BearingText(45.0));
    EXPECT_EQ(w.atc()->lblBearing->text(), QStringLiteral("45.0"));
    EXPECT_EQ(w.lblVoltage->text(), QStringLiteral("13.8"));
    EXPECT_DOUBLE_EQ(w.anggMeter->value(), 7.5);
    EXPECT_DOUBLE_EQ(Logger::MagnitudeValue, length);
    // The demo goes on sending its bearing to the masters.
    packets.clear();
    w.tmrDemoUDP_Timer();
    EXPECT_EQ(packets, QStringList{frmZelvane::DemoBearingLine(45.0f, float(length))});
}
