#pragma once
#include <QString>
#include <QtGlobal>

#include <vector>

// The main settings file and the start-up settings load.

// Values the loads keep program-wide.
extern int RXCommPort;        // "RxCOMport": the receiver's serial port number
extern int SerialRetries;     // "SerialRetries": resends before giving up
extern int RadioPollInterval; // "RadioPollInterval": status polls, in StatusTimer ticks
extern int IFSignalInterface; // "IFSignalInterface": 1 IF signal interface, 0 AM audio
// Network forwarding ("NetEnabled" and the keys read only with it on).
extern int NetEnabled;
extern double FixedLat;
extern double FixedLon;
extern int GPSPresent;
extern qint32 StayAliveInterval;

namespace Store {

inline const QString MainSettingsFile = QStringLiteral("Tarvix2.ini");

// One key of the main settings file: the value the shipped file holds, what
// a missing key gives, and who reads and writes it.
struct MainSettingsKey {
    const char *key;
    const char *shipped;
    const char *whenMissing;
    const char *readBy;
    const char *writtenBy;
};
// Every key of "Tarvix2.ini", in the order of the shipped file. Where a key
// begins another key (VYRIF0 and VYRIF0Enabled) it stands first, as the
// reader's prefix match needs.
const std::vector<MainSettingsKey> &MainSettingsKeys();

// The start-up load, in this order: receiver port settings, receiver
// definitions, receiver lists, memory banks, receiver start, main settings,
// network settings, ATC settings, window placement.
// (Declared in Store.h too.)
void LoadSettings();
// "RxON", "RxCOMport", "RXinUse", "SerialRetries", "RadioPollInterval",
// "SerialTimeOut". Failures go to the caller.
void LoadRadioPortSettings();
// Frequency, channel, bank, mode, sliders, lists, bearing speed and menu.
// Ends the program after its box when the file is unusable.
void LoadMainSettings();
// Network forwarding, fixed position, GPS, keep-alive and (network station
// only) the capture device. Failures go to the caller.
void LoadNetSettings();
// Window position and size of the main and the ATC window.
void PositionForm();
// "IFSignalInterface"; ends the program after its box when it is unusable.
void LoadIFSignalInterface();
// The main settings file could not be read at start-up (a failure the loads
// pass on to their caller): the "Fatal Error" box, then the end of the
// program with a failure status.
[[noreturn]] void ReportMainSettingsFailure();

} // namespace Store

namespace modUtility {
// Captions and enabled state of the four IF bandwidth options.
void LoadIFBandwidthOptions();
} // namespace modUtility

// Puts the values above back to their start-up values (tests).
void ResetSettingsLoadState();
