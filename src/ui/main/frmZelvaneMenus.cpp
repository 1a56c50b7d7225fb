// The main window's own menu entries and small events: the ATC display, the
// streaming monitor of a network station, help and the about windows, and
// the receiver-mode list taking the focus.
#include "ui/main/frmZelvane.h"

#include "net/frmStreamEncoder.h"
#include "platform/Help.h"
#include "settings/Globals.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/frmAboutHardware.h"
#include "ui/main/frmSplash.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QEvent>

using namespace zelvane;

void frmZelvane::connectMenus()
{
    const auto menu = [this](QAction *entry, const char *place, void (frmZelvane::*handler)()) {
        connect(entry, &QAction::triggered, this, [this, place, handler] { skipOnError(place, [&] { (this->*handler)(); }); });
    };
    menu(mnuATC_Mode, "mnuATC_Mode_Click", &frmZelvane::mnuATC_Mode_Click);
    menu(mnuStreamingMonitor, "mnuStreamingMonitor_Click", &frmZelvane::mnuStreamingMonitor_Click);
    menu(mnuHelpHelp, "mnuHelpHelp_Click", &frmZelvane::mnuHelpHelp_Click);
    menu(mnuHelpAbout, "mnuHelpAbout_Click", &frmZelvane::mnuHelpAbout_Click);
    menu(mnuHelpHardware, "mnuHelpHardware_Click", &frmZelvane::mnuHelpHardware_Click);
    RadioOpMode->installEventFilter(this);
}

void frmZelvane::mnuATC_Mode_Click()
{
    if (AppMode != 2)
        ApplicationMode::SetApplicationMode(1);
}

void frmZelvane::mnuStreamingMonitor_Click()
{
    frmStreamEncoder *encoder = frmStreamEncoder::Loaded();
    const bool visible = encoder && encoder->isVisible();
    if (AppMode != 2) {
        mnuStreamingMonitor->setChecked(visible);
        return;
    }
    if (visible) {
        encoder->hide();
    } else {
        encoder = &frmStreamEncoder::Instance();
        // The window's close box hides it too.
        connect(encoder, &frmStreamEncoder::visibilityChanged, mnuStreamingMonitor, &QAction::setChecked,
                Qt::UniqueConnection);
        encoder->show();
    }
    mnuStreamingMonitor->setChecked(!visible);
}

void frmZelvane::mnuHelpHelp_Click() { platform::ShowHelp(0); }
void frmZelvane::mnuHelpAbout_Click() { frmSplash::ShowAbout(); }
void frmZelvane::mnuHelpHardware_Click() { frmAboutHardware::ShowHardware(); }

void frmZelvane::RadioOpMode_GotFocus()
{
    // The receiver side chose the mode last.
    RadioOpModeChg->setText(QStringLiteral("1"));
}
