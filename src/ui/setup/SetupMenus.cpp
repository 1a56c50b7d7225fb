#include "ui/setup/SetupMenus.h"

#include "dflink/AntennaData.h"
#include "dflink/OpModeData.h"
#include "dflink/frmChatMode.h"
#include "platform/ClickableLabel.h"
#include "platform/UpDown.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/frmZelvane.h"
#include "ui/main/frmZelvaneInternal.h"
#include "ui/setup/InterfaceOpt.h"
#include "ui/setup/frmAntData.h"
#include "ui/setup/frmAvgSelect.h"
#include "ui/setup/frmBearingOffset.h"
#include "ui/setup/frmConfigSensors.h"
#include "ui/setup/frmDisplayOptions.h"
#include "ui/setup/frmOpModes.h"
#include "ui/setup/frmPortSelect.h"

#include <QAction>

void AttachSetupDialogs(frmZelvane &w)
{
    using zelvane::onEvent;
    // The dialogs work on the window's device objects, which exist from its
    // load until its shutdown.
    const auto running = [&w] { return w.m_clsVYRState && w.m_clsBrgDisplay; };
    const auto always = [] { return true; };

    // Each handler runs in the error trap of the window's own menu entries.
    onEvent(&w, w.mnuConfigPort, &QAction::triggered, "mnuConfigPort_Click", running, [&w] {
        frmPortSelect dialog(w);
        dialog.GetSerialPort();
    });
    onEvent(&w, w.mnuConfigDisplay, &QAction::triggered, "mnuConfigDisplay_Click", running,
            [&w] { frmDisplayOptions::GetDisplayOptions(w, *w.m_clsBrgDisplay); });
    onEvent(&w, w.mnuConfigSensors, &QAction::triggered, "mnuConfigSensors_Click", always,
            [] { frmConfigSensors::Instance().GetConfigSensors(); });
    onEvent(&w, w.lblAvg, &platform::ClickableLabel::clicked, "lblAvg_Click", running, [&w] { frmAvgSelect::ShowModeless(w); });
    onEvent(&w, w.lblBearingOffset, &platform::ClickableLabel::clicked, "lblBearingOffset_Click", running,
            [&w] { frmBearingOffset::ShowModeless(w); });

    onEvent(&w, w.mnuConfigSignal, &QAction::triggered, "mnuConfigSignal_Click", always, [&w] {
        InterfaceOpt dialog(&w);
        dialog.GetSignalInterface();
    });
    // The mode list takes the new names; the selected mode goes to the
    // processor again only when one of its settings changed.
    onEvent(&w, w.mnuConfigOpModes, &QAction::triggered, "mnuConfigOpModes_Click", running, [&w] {
        OpModeData *modes = w.opModeData();
        if (!modes)
            return;
        bool modified = false;
        frmOpModes::EditOpModes(*modes, w.cboOpMode->currentIndex(), modified, &w);
        for (int i = 0; i < modes->OpModeCount() && i < w.cboOpMode->count(); ++i)
            w.cboOpMode->setItemText(i, modes->OpModeName(i));
        if (modified)
            w.cboOpMode_Click();
    });
    // A saved antenna file is read again, unless the antenna in use is the
    // one the processor reported.
    onEvent(&w, w.mnuConfigAntData, &QAction::triggered, "mnuConfigAntData_Click", always, [&w, running] {
        frmAntData editor(&w);
        editor.Form_Load();
        editor.exec();
        AntennaData *antennas = w.antennaData();
        if (editor.Modified() && running() && antennas && !antennas->KnownData()) {
            antennas->ResetData();
            w.FillAntTypeList();
        }
    });
    onEvent(&w, w.mnuChatMode, &QAction::triggered, "mnuChatMode_Click", always, [] { frmChatMode::instance().OpenFromMenu(); });

    MainWindowSeams &seams = MainSeams();
    seams.SetCaptureDeviceList = [](const QStringList &names) { frmConfigSensors::Instance().setCaptureDeviceList(names); };
    seams.SelectCaptureDevice = [](int index) { frmConfigSensors::Instance().selectCaptureDevice(index); };
    // The start-up puts the offset it found into the offset dialog's up-down,
    // which loads the dialog hidden.
    QObject::connect(&w, &frmZelvane::BearingOffsetLoaded, &w,
                     [&w](int tenths) { frmBearingOffset::Instance(w).updnBrgOffset->setValue(tenths); });
}
