#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// What the main window calls in parts of the program that plug in beside it:
// the setup dialogs. Each part installs its entries when it is built into
// the program; an empty entry does nothing.
struct MainWindowSeams {
    // ---- the setup dialogs: the sensors dialog's list of the stream
    // window's capture devices
    std::function<void(const QStringList &)> SetCaptureDeviceList;
    std::function<void(int)> SelectCaptureDevice;
};

MainWindowSeams &MainSeams();
// Back to all-empty entries (tests).
void ResetMainSeams();
