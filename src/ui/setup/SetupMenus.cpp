#include "ui/setup/SetupMenus.h"

#include "platform/ClickableLabel.h"
#include "platform/UpDown.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/frmZelvane.h"
#include "ui/setup/frmAvgSelect.h"
#include "ui/setup/frmBearingOffset.h"
#include "ui/setup/frmConfigSensors.h"
#include "ui/setup/frmDisplayOptions.h"

#include <QAction>

void AttachSetupDialogs(frmZelvane &w)
{
    // The dialogs work on the window's device objects, which exist from its
    // load until its shutdown.
    const auto running = [&w] { return w.m_clsVYRState && w.m_clsBrgDisplay; };

    QObject::connect(w.mnuConfigDisplay, &QAction::triggered, &w, [&w, running] {
        if (running())
            frmDisplayOptions::GetDisplayOptions(w, *w.m_clsBrgDisplay);
    });
    QObject::connect(w.mnuConfigSensors, &QAction::triggered, &w, [] { frmConfigSensors::Instance().GetConfigSensors(); });
    QObject::connect(w.lblAvg, &platform::ClickableLabel::clicked, &w, [&w, running] {
        if (running())
            frmAvgSelect::ShowModeless(w);
    });
    QObject::connect(w.lblBearingOffset, &platform::ClickableLabel::clicked, &w, [&w, running] {
        if (running())
            frmBearingOffset::ShowModeless(w);
    });

    MainWindowSeams &seams = MainSeams();
    seams.SetCaptureDeviceList = [](const QStringList &names) { frmConfigSensors::Instance().setCaptureDeviceList(names); };
    seams.SelectCaptureDevice = [](int index) { frmConfigSensors::Instance().selectCaptureDevice(index); };
    // The start-up puts the offset it found into the offset dialog's up-down,
    // which loads the dialog hidden.
    QObject::connect(&w, &frmZelvane::BearingOffsetLoaded, &w,
                     [&w](int tenths) { frmBearingOffset::Instance(w).updnBrgOffset->setValue(tenths); });
}
