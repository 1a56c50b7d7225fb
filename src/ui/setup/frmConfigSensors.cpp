/*
 * Implements the External Sensors Selection dialog as one instance, created on first use and
 * tracked through a QPointer. GetConfigSensors fills the GPS tick and the fixed coordinates from
 * the globals GPSPresent, FixedLat and FixedLon, sets which controls are enabled and runs the
 * dialog modally. The capture-device list is filled separately through setCaptureDeviceList and
 * selectCaptureDevice. OK checks both coordinates and writes four keys to the main settings file.
 * It then reloads the network settings under ErrorTrap and hides the dialog. Cancel hides it
 * without writing.
 */
#include "ui/setup/frmConfigSensors.h"

#include "platform/MessageBox.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/frmZelvane.h"
#include "ui/setup/ButtonRow.h"
#include "ui/setup/DialogKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// QPointer turns null when the dialog is destroyed, for example together with its parent, so
// Instance then builds a fresh one and Loaded returns null.
QPointer<frmConfigSensors> g_loaded;

// Patterns for FormatDot: two or three integer digits and seven decimal places.
const QString kLatPattern = QStringLiteral("00.0000000");
const QString kLonPattern = QStringLiteral("000.0000000");

// A coordinate as typed: a plain decimal number ("." as decimal point,
// optional sign, blanks around it) of at most `limit` degrees in size.
std::optional<double> coordinate(const QString &text, double limit)
{
    // Accepts "12", "+12.", "-12.5" and ".5", with blanks around them; rejects empty text,
    // exponents, commas and a lone "." or sign.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const double v = text.trimmed().toDouble();
    // The size test means "-90" passes as a latitude and "90.1" fails.
    if (!(std::fabs(v) <= limit))
        return std::nullopt;
    return v;
}

} // namespace

frmConfigSensors &frmConfigSensors::Instance()
{
    // Created hidden on first call or after the previous instance was destroyed.
    if (!g_loaded)
        g_loaded = new frmConfigSensors;
    return *g_loaded;
}

frmConfigSensors *frmConfigSensors::Loaded() { return g_loaded; }

frmConfigSensors::frmConfigSensors() : QDialog(frmZelvane::current())
{
    using namespace ControlFactory;
    setObjectName(QStringLiteral("frmConfigSensors"));
    setWindowTitle(QStringLiteral("External Sensors Selection"));

    Frame_Position = group(this, QStringLiteral("Frame_Position"), QStringLiteral("Position Source"));
    Check_GPSPresent = named(new QCheckBox(QStringLiteral("Derive position from GPS receiver (Mobile DF Site)"), Frame_Position),
                             QStringLiteral("Check_GPSPresent"));
    Label_Fixed = named(new QLabel(QStringLiteral("Fixed Position"), Frame_Position), QStringLiteral("Label_Fixed"));
    Label_FixedNote = named(new QLabel(QStringLiteral("If Fixed DF Site and no GPS receiver is connected to the VYR for real "
                                                      "time positioning and tracking, then enter fixed DF location below."),
                                       Frame_Position),
                            QStringLiteral("Label_FixedNote"));
    Label_FixedNote->setWordWrap(true);
    Label_Lat = named(new QLabel(QStringLiteral("Latitude (degrees):"), Frame_Position), QStringLiteral("Label_Lat"));
    Text_FixedLat = named(new QLineEdit(Frame_Position), QStringLiteral("Text_FixedLat"));
    Label_Lon = named(new QLabel(QStringLiteral("Longitude (degrees):"), Frame_Position), QStringLiteral("Label_Lon"));
    Text_FixedLon = named(new QLineEdit(Frame_Position), QStringLiteral("Text_FixedLon"));
    auto *position = new QGridLayout(Frame_Position);
    position->addWidget(Check_GPSPresent, 0, 0, 1, 2);
    position->addWidget(Label_Fixed, 1, 0, 1, 2);
    position->addWidget(Label_FixedNote, 2, 0, 1, 2);
    position->addWidget(Label_Lat, 3, 0);
    position->addWidget(Text_FixedLat, 3, 1);
    position->addWidget(Label_Lon, 4, 0);
    position->addWidget(Text_FixedLon, 4, 1);
    position->setColumnStretch(1, 1);

    Frame_Stream = group(this, QStringLiteral("Frame_Stream"), QStringLiteral("Stream Encoder Configuration"));
    Label_Device = named(new QLabel(QStringLiteral("Select input audio device used to stream audio to VoskNET. If using a USB "
                                                   "radio, select the USB audio source to stream direct digital audio into "
                                                   "the network."),
                                    Frame_Stream),
                         QStringLiteral("Label_Device"));
    Label_Device->setWordWrap(true);
    cbRDevice = combo(Frame_Stream, QStringLiteral("cbRDevice"));
    cbRDevice->setMinimumContentsLength(30);
    auto *stream = new QVBoxLayout(Frame_Stream);
    stream->addWidget(Label_Device);
    stream->addWidget(cbRDevice);

    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"),
                   QStringLiteral("Set external sensors selection and return to main screen."));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                       QStringLiteral("Return to main screen without changing external sensors."));
    auto *all = new QVBoxLayout(this);
    all->addWidget(Frame_Position);
    all->addWidget(Frame_Stream);
    all->addLayout(buttonRow({cmdOK, cmdCancel}));
    setMinimumWidth(440);

    DialogKeys::plainDialog(this, cmdCancel);
    // clicked fires only on user action and not on setChecked, so GetConfigSensors calls
    // UpdateFixedCoordsEnabling itself after loading the tick.
    connect(Check_GPSPresent, &QCheckBox::clicked, this, [this] { UpdateFixedCoordsEnabling(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmConfigSensors::GetConfigSensors()
{
    Check_GPSPresent->setChecked(GPSPresent != 0);
    Text_FixedLat->setText(Utilities::FormatDot(FixedLat, kLatPattern));
    Text_FixedLon->setText(Utilities::FormatDot(FixedLon, kLonPattern));
    UpdateFixedCoordsEnabling();
    // exec returns when OK or Cancel hides the dialog.
    exec();
}

void frmConfigSensors::UpdateFixedCoordsEnabling()
{
    const bool fixed = !Check_GPSPresent->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(Text_FixedLat), static_cast<QWidget *>(Text_FixedLon),
                       static_cast<QWidget *>(Label_Lat), static_cast<QWidget *>(Label_Lon)})
        w->setEnabled(fixed);
}

void frmConfigSensors::setCaptureDeviceList(const QStringList &names)
{
    cbRDevice->clear();
    cbRDevice->addItems(names);
    // No device is selected until selectCaptureDevice picks one; if none is picked, OK writes an
    // empty device name.
    cbRDevice->setCurrentIndex(-1);
}

void frmConfigSensors::selectCaptureDevice(int index) { cbRDevice->setCurrentIndex(index); }

void frmConfigSensors::cmdOK_Click()
{
    // Both coordinates are checked even while GPS is ticked and their boxes are disabled.
    const auto lat = coordinate(Text_FixedLat->text(), 90);
    const auto lon = coordinate(Text_FixedLon->text(), 180);
    if (!lat || !lon) {
        // When both coordinates are bad, the latitude is reported first.
        QLineEdit *bad = lat ? Text_FixedLon : Text_FixedLat;
        platform::MsgBox(lat ? QStringLiteral("The longitude must be a number from -180 to 180 degrees.")
                             : QStringLiteral("The latitude must be a number from -90 to 90 degrees."),
                         platform::vbExclamation, windowTitle());
        // A disabled box cannot take the focus, so while GPS is ticked the message is the only
        // feedback.
        if (bad->isEnabled()) {
            bad->setFocus();
            bad->selectAll();
        }
        return;
    }
    const QString &file = Store::MainSettingsFile;
    Store::WriteINI(file, QStringLiteral("GPSPresent"), Check_GPSPresent->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The checked values are written in the fixed seven-decimal format, not as they were typed.
    Store::WriteINI(file, QStringLiteral("FixedLat"), Utilities::FormatDot(*lat, kLatPattern));
    Store::WriteINI(file, QStringLiteral("FixedLon"), Utilities::FormatDot(*lon, kLonPattern));
    // An empty value is stored when the list has no current entry.
    Store::WriteINI(file, QStringLiteral("StreamEncoderCaptureDevice"),
                    cbRDevice->currentIndex() >= 0 ? cbRDevice->currentText() : QString());
    // The values are written; a key the reload cannot take was there before
    // and is reported at the next start.
    ErrorTrap::Logged(QStringLiteral("'cmdOK_Click' of Form 'frmConfigSensors'"), [] { Store::LoadNetSettings(); });
    // Hiding ends the exec started in GetConfigSensors.
    hide();
}

// Nothing is written, but the boxes keep what was typed until the next GetConfigSensors fills them
// again.
void frmConfigSensors::cmdCancel_Click() { hide(); }
