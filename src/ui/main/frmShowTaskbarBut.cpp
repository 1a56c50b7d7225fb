/*
 * A single small window whose taskbar button brings the main window back. ShowParked shows it in
 * its normal state beyond the work area without activating it; when it later becomes the active
 * window, changeEvent calls the current main window's service-mode show handler.
 */
#include "ui/main/frmShowTaskbarBut.h"

#include "platform/WorkArea.h"
#include "ui/main/frmZelvane.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QEvent>

frmShowTaskbarBut::frmShowTaskbarBut() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmShowTaskbarBut"));
    setWindowTitle(QStringLiteral("REZurodedu - Site: xxx (yyy)"));
    resize(240, 40);
}

void frmShowTaskbarBut::ShowParked()
{
    frmShowTaskbarBut &w = instance();
    // Only the minimized and maximized flags are cleared, so the parked position applies to the
    // normal geometry.
    w.setWindowState(w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    platform::parkBeyondWorkArea(&w);
    // Showing it must not bring the main window back; only the operator's
    // click on its taskbar button does.
    w.setAttribute(Qt::WA_ShowWithoutActivating, true);
    w.show();
}

void frmShowTaskbarBut::HideWindow()
{
    // isLoaded keeps a hide request from loading the instance.
    if (isLoaded())
        instance().hide();
}

void frmShowTaskbarBut::Form_GotFocus()
{
    if (frmZelvane *main = frmZelvane::current())
        main->butServiceModeShow_Click();
}

void frmShowTaskbarBut::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_GotFocus();
}
