#include "ui/setup/SetupMenus.h"

#include "dflink/AntennaData.h"
#include "dflink/OpModeData.h"
#include "dflink/frmChatMode.h"
#include "platform/ClickableLabel.h"
#include "platform/UpDown.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/frmZelvane.h"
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
    // The dialogs work on the window's device objects, which exist from its
    // load until its shutdown.
    const auto running = [&w] { return w.m_clsVYRState && w.m_clsBrgDisplay; };

    QObject::connect(w.mnuConfigPort, &QAction::triggered, &w, [&w, running] {
        if (!running())
            return;
        frmPortSelect dialog(w);
        dialog.GetSerialPort();
    });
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

    QObject::connect(w.mnuConfigSignal, &QAction::triggered, &w, [&w] {
        InterfaceOpt dialog(&w);
        dialog.GetSignalInterface();
    });
    // The mode list takes the new names; the selected mode goes to the
    // processor again only when one of its settings changed.
    QObject::connect(w.mnuConfigOpModes, &QAction::triggered, &w, [&w, running] {
        OpModeData *modes = w.opModeData();
        if (!running() || !modes)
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
    QObject::connect(w.mnuConfigAntData, &QAction::triggered, &w, [&w, running] {
        frmAntData editor(&w);
        editor.Form_Load();
        editor.exec();
        AntennaData *antennas = w.antennaData();
        if (editor.Modified() && running() && antennas && !antennas->KnownData()) {
            antennas->ResetData();
            w.FillAntTypeList();
        }
    });
    QObject::connect(w.mnuChatMode, &QAction::triggered, &w, [] { frmChatMode::instance().OpenFromMenu(); });

    MainWindowSeams &seams = MainSeams();
    seams.SetCaptureDeviceList = [](const QStringList &names) { frmConfigSensors::Instance().setCaptureDeviceList(names); };
    seams.SelectCaptureDevice = [](int index) { frmConfigSensors::Instance().selectCaptureDevice(index); };
    // The start-up puts the offset it found into the offset dialog's up-down,
    // which loads the dialog hidden.
    QObject::connect(&w, &frmZelvane::BearingOffsetLoaded, &w,
                     [&w](int tenths) { frmBearingOffset::Instance(w).updnBrgOffset->setValue(tenths); });
}
