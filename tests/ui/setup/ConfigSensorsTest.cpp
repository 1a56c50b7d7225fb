// The external sensors dialog from the main window's Configure menu: the
// position boxes, what OK writes to the main settings file and reloads,
// coordinates that are refused, Cancel, the capture-device list a network
// station fills, and a screenshot.
#include "SetupFixture.h"

#include "net/Net.h"
#include "net/frmStreamEncoder.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "support/FakeAudioSystem.h"
#include "ui/setup/frmConfigSensors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ConfigSensors : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        // Forwarding on, so that the reload after OK reads the position.
        Store::WriteINI(Store::MainSettingsFile, QStringLiteral("NetEnabled"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        frmStreamEncoder::Unload();
        SetupFixture::TearDown();
    }

    void captureDevices(const QStringList &names)
    {
        for (const QString &name : names)
            audio.devices.append({name.toLatin1(), name});
    }

    FakeAudioSystem audio;

    // The window with the dialogs attached, shown but not loaded: the
    // sensors dialog needs no device.
    frmZelvane &bareWindow()
    {
        frmZelvane &w = makeWindow();
        AttachSetupDialogs(w);
        w.show();
        return w;
    }

    void withDialog(frmZelvane &w, const std::function<void(frmConfigSensors &)> &action)
    {
        SetupFixture::withDialog(w, w.mnuConfigSensors, action);
    }

    static void enter(QLineEdit *box, const QString &text)
    {
        focus(box);
        box->selectAll();
        type(box, text);
    }

    QString mainFileLine(const QString &key, const char *file = "Tarvix2.ini") const
    {
        for (const QString &line : QString::fromLatin1(readFile(QString::fromLatin1(file))).split(QStringLiteral("\r\n")))
            if (line.startsWith(key + QLatin1Char('=')))
                return line;
        return {};
    }
    QStringList sensorLines(const char *file = "Tarvix2.ini") const
    {
        QStringList lines;
        for (const char *key : {"GPSPresent", "FixedLat", "FixedLon", "StreamEncoderCaptureDevice"})
            lines << mainFileLine(QString::fromLatin1(key), file);
        return lines;
    }
};

// OK writes the four keys to the file and its shadow, reloads the network
// settings, and only hides the dialog; the next opening shows the new
// position in the file's format.
TEST_F(ConfigSensors, OkWritesThePositionAndReloadsIt)
{
    frmZelvane &w = bareWindow();
    withDialog(w, [&](frmConfigSensors &d) {
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.windowTitle(), "External Sensors Selection");
        EXPECT_EQ(d.Text_FixedLat->text(), "00.0000000");
        EXPECT_EQ(d.Text_FixedLon->text(), "000.0000000");
        EXPECT_FALSE(d.Check_GPSPresent->isChecked());
        EXPECT_TRUE(d.Text_FixedLat->isEnabled());
        enter(d.Text_FixedLat, QStringLiteral("5.25"));
        enter(d.Text_FixedLon, QStringLiteral("-3.5"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    const QStringList expected = {"GPSPresent=0", "FixedLat=05.2500000", "FixedLon=-003.5000000", "StreamEncoderCaptureDevice="};
    EXPECT_EQ(sensorLines(), expected);
    EXPECT_EQ(sensorLines("Tarvix2.bak"), expected);
    EXPECT_DOUBLE_EQ(FixedLat, 5.25);
    EXPECT_DOUBLE_EQ(FixedLon, -3.5);
    // No GPS: the stay-alive line carries the new fixed position.
    EXPECT_TRUE(w.UDP_StayAlive->isActive());
    QStringList packets;
    Net::SetPacketSink([&](const QString &line) { packets << line; });
    w.UDP_StayAlive_Timer();
    Net::SetPacketSink({});
    EXPECT_EQ(packets, QStringList{frmZelvane::StayAliveLine(5.25, -3.5)});
    EXPECT_TRUE(packets.value(0).startsWith("D+05150000-003300000G")) << packets.value(0).toStdString();
    ASSERT_NE(frmConfigSensors::Loaded(), nullptr);
    EXPECT_FALSE(frmConfigSensors::Loaded()->isVisible());
    EXPECT_TRUE(boxes.calls.isEmpty());

    withDialog(w, [&](frmConfigSensors &d) {
        EXPECT_EQ(d.Text_FixedLat->text(), "05.2500000");
        EXPECT_EQ(d.Text_FixedLon->text(), "-003.5000000");
    });
}

// A network setting the reload after OK cannot take (a decimation too large
// for a whole number) ends the reload, not OK: the keys are written, the
// dialog is hidden, and the error goes to the error hook with its number.
TEST_F(ConfigSensors, AReloadThatFailsEndsOnlyTheReload)
{
    Store::WriteINI(Store::MainSettingsFile, QStringLiteral("NetDecimationFactor"), QStringLiteral("99999"));
    frmZelvane &w = bareWindow();
    loggedErrors.clear();
    withDialog(w, [&](frmConfigSensors &d) {
        enter(d.Text_FixedLat, QStringLiteral("5.25"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(mainFileLine(QStringLiteral("FixedLat")), "FixedLat=05.2500000");
    ASSERT_NE(frmConfigSensors::Loaded(), nullptr);
    EXPECT_FALSE(frmConfigSensors::Loaded()->isVisible());
    EXPECT_EQ(loggedErrors, (std::vector<LoggedError>{{6, "Overflow", "'cmdOK_Click' of Form 'frmConfigSensors'"}}));
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// With GPS ticked the boxes and their labels are disabled, and OK still
// writes the coordinates as they stand.
TEST_F(ConfigSensors, GpsTickedStillWritesTheBoxes)
{
    FixedLat = -12.5;
    FixedLon = 100.125;
    frmZelvane &w = bareWindow();
    withDialog(w, [&](frmConfigSensors &d) {
        QTest::mouseClick(d.Check_GPSPresent, Qt::LeftButton);
        EXPECT_TRUE(d.Check_GPSPresent->isChecked());
        for (QWidget *c : {static_cast<QWidget *>(d.Text_FixedLat), static_cast<QWidget *>(d.Text_FixedLon),
                           static_cast<QWidget *>(d.Label_Lat), static_cast<QWidget *>(d.Label_Lon)})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(sensorLines(), QStringList({"GPSPresent=1", "FixedLat=-12.5000000", "FixedLon=100.1250000",
                                          "StreamEncoderCaptureDevice="}));
    EXPECT_EQ(GPSPresent, 1);
    EXPECT_FALSE(w.UDP_StayAlive->isActive()); // the GPS sends the position
}

// A coordinate that is not a plain number in range is refused with a
// message naming it: nothing is written and the dialog stays open.
TEST_F(ConfigSensors, BadCoordinatesAreRefused)
{
    frmZelvane &w = bareWindow();
    const QByteArray before = readFile(QStringLiteral("Tarvix2.ini"));
    const QString latitude = "The latitude must be a number from -90 to 90 degrees.";
    const QString longitude = "The longitude must be a number from -180 to 180 degrees.";
    withDialog(w, [&](frmConfigSensors &d) {
        const struct {
            const char *lat, *lon;
            QString message;
        } rows[] = {
            {"abc", "0", latitude}, {"91", "0", latitude}, {"-90.5", "0", latitude}, {"5,25", "0", latitude},
            {"", "0", latitude},    {"1e1", "0", latitude}, {"0", "181", longitude}, {"0", "-180.01", longitude},
            {"0", "12abc", longitude},
        };
        for (const auto &r : rows) {
            SCOPED_TRACE(testing::Message() << r.lat << " " << r.lon);
            boxes.calls.clear();
            d.Text_FixedLat->setText(QString::fromLatin1(r.lat));
            d.Text_FixedLon->setText(QString::fromLatin1(r.lon));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            ASSERT_EQ(boxes.calls.size(), 1);
            EXPECT_EQ(boxes.calls[0].prompt, r.message);
            EXPECT_EQ(boxes.calls[0].title, "External Sensors Selection");
            EXPECT_TRUE(d.isVisible());
        }
        EXPECT_EQ(readFile(QStringLiteral("Tarvix2.ini")), before);
        // The ends of the ranges are positions.
        boxes.calls.clear();
        d.Text_FixedLat->setText(QStringLiteral(" -90 "));
        d.Text_FixedLon->setText(QStringLiteral("+180.0"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(boxes.calls.isEmpty());
    });
    EXPECT_EQ(mainFileLine(QStringLiteral("FixedLat")), "FixedLat=-90.0000000");
    EXPECT_EQ(mainFileLine(QStringLiteral("FixedLon")), "FixedLon=180.0000000");
}

TEST_F(ConfigSensors, CancelAndCloseBoxWriteNothing)
{
    frmZelvane &w = bareWindow();
    const QByteArray ini = readFile(QStringLiteral("Tarvix2.ini"));
    const QByteArray bak = readFile(QStringLiteral("Tarvix2.bak"));
    for (bool closeBox : {false, true}) {
        withDialog(w, [&](frmConfigSensors &d) {
            enter(d.Text_FixedLat, QStringLiteral("45"));
            QTest::mouseClick(d.Check_GPSPresent, Qt::LeftButton);
            if (closeBox)
                d.close();
            else
                QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(readFile(QStringLiteral("Tarvix2.ini")), ini);
        EXPECT_EQ(readFile(QStringLiteral("Tarvix2.bak")), bak);
        EXPECT_DOUBLE_EQ(FixedLat, 0);
        EXPECT_EQ(GPSPresent, 0);
    }
}

// A network station's settings load fills the device list from the stream
// window's capture devices and selects the stored device, which the stream
// window then captures; OK writes the selected one. Elsewhere the list stays
// empty, OK writes an empty device and the stream window is not loaded.
TEST_F(ConfigSensors, CaptureDeviceListOfANetworkStation)
{
    Store::WriteINI(Store::MainSettingsFile, QStringLiteral("StreamEncoderCaptureDevice"), QStringLiteral("Line In"));
    captureDevices({"Microphone", "Line In", "USB Audio"});
    frmZelvane &w = bareWindow();
    Store::LoadNetSettings();
    EXPECT_EQ(frmConfigSensors::Loaded(), nullptr); // not a network station: nothing to fill
    EXPECT_EQ(frmStreamEncoder::Loaded(), nullptr);
    withDialog(w, [&](frmConfigSensors &d) {
        EXPECT_EQ(d.cbRDevice->count(), 0);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(mainFileLine(QStringLiteral("StreamEncoderCaptureDevice")), "StreamEncoderCaptureDevice=");

    Store::WriteINI(Store::MainSettingsFile, QStringLiteral("StreamEncoderCaptureDevice"), QStringLiteral("Line In"));
    AppMode = 2;
    Store::LoadNetSettings();
    frmConfigSensors *d = frmConfigSensors::Loaded();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cbRDevice->count(), 3);
    EXPECT_EQ(d->cbRDevice->currentText(), "Line In");
    ASSERT_NE(frmStreamEncoder::Loaded(), nullptr);
    EXPECT_EQ(frmStreamEncoder::Loaded()->waveIn.device(), 1);
    withDialog(w, [&](frmConfigSensors &dialog) {
        EXPECT_EQ(dialog.cbRDevice->currentText(), "Line In");
        dialog.cbRDevice->setCurrentIndex(2);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(mainFileLine(QStringLiteral("StreamEncoderCaptureDevice")), "StreamEncoderCaptureDevice=USB Audio");
    EXPECT_EQ(d->cbRDevice->count(), 3); // the reload of a network station fills it again
    EXPECT_EQ(d->cbRDevice->currentText(), "USB Audio");
    EXPECT_EQ(frmStreamEncoder::Loaded()->waveIn.device(), 2);

    // A stored device that is no longer there selects nothing: the stream
    // takes the system's default device.
    audio.devices.removeLast();
    Store::LoadNetSettings();
    EXPECT_EQ(d->cbRDevice->currentIndex(), -1);
    EXPECT_EQ(frmStreamEncoder::Loaded()->waveIn.device(), -1);
}

TEST_F(ConfigSensors, Screenshot)
{
    AppMode = 2;
    captureDevices({"Microphone", "Line In"});
    frmZelvane &w = bareWindow();
    Store::LoadNetSettings();
    FixedLat = 48.137154;
    FixedLon = 11.576124;
    frmConfigSensors::Loaded()->selectCaptureDevice(1);
    withDialog(w, [&](frmConfigSensors &d) {
        EXPECT_TRUE(d.grab().save(screenshotPath(QStringLiteral("frmConfigSensors.png"))));
    });
}

} // namespace
