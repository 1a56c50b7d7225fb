/*
 * Holds the ATC display's settings and arranges the program's windows. LoadATCModeSettings reads
 * the password and picture from the main settings file, SetApplicationMode shows, hides or parks
 * the main and ATC windows, and the bearing helpers turn bearings into QDM before they reach the
 * ATC label and gauge. Each function that touches a window goes through frmZelvane::current() and
 * returns quietly when the main window or the ATC window is absent. IsWindowOpen reports a
 * platform that cannot list windows only once, until Reset clears that flag and the reporter.
 */
#include "ui/main/ApplicationMode.h"

#include "platform/AngularGauge.h"
#include "platform/ProgramFolder.h"
#include "platform/StatusLight.h"
#include "platform/WindowFunctions.h"
#include "platform/WindowSearch.h"
#include "platform/WorkArea.h"
#include "settings/Globals.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/VbRules.h"
#include "ui/main/OutOfSightKeeper.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmZelvane.h"

#include <QDir>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdio>

namespace ApplicationMode {

QString ATCMODE_Password;
QString ATCMODE_Picture;

namespace {

// Set by the first cannot-search report, so that later calls stay silent.
bool g_searchReported = false;
std::function<void(const QString &)> g_searchReporter;

// A picture path as the settings give it: "\" separators, and a relative
// path taken from the program folder.
QString picturePath(const QString &stored)
{
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // For example "pics\map.png" becomes "pics/map.png" and is then taken from the program folder.
    return QDir::isAbsolutePath(p) ? p : platform::programFile(p);
}

} // namespace

void LoadATCModeSettings()
{
    // Both are cleared first, so that a missing or empty setting leaves them empty instead of
    // keeping an earlier value.
    ATCMODE_Password.clear();
    ATCMODE_Picture.clear();
    const QString password = Store::ReadINI(Store::MainSettingsFile, QStringLiteral("ATCMODE_Password"), true);
    if (!password.isEmpty())
        ATCMODE_Password = password;
    const QString picture = Store::ReadINI(Store::MainSettingsFile, QStringLiteral("ATCMODE_Picture"), true);
    if (picture.isEmpty())
        return;
    ATCMODE_Picture = picture;
    // The picture path is kept even when there is no ATC window yet to show it in.
    frmZelvane *main = frmZelvane::current();
    if (!main || !main->atc())
        return;
    // A picture that cannot be loaded leaves the box as it was.
    const QPixmap pixmap(picturePath(picture));
    if (!pixmap.isNull())
        main->atc()->Picture1->setPixmap(pixmap);
}

void SetApplicationMode(int mode)
{
    frmZelvane *main = frmZelvane::current();
    if (!main || mode < 0 || mode > 2)
        return;
    frmATC_Zelvane *atc = main->atc();
    switch (mode) {
    case 0:
        main->show();
        if (atc)
            atc->hide();
        main->mnuConfigSensors->setVisible(false);
        main->mnuStreamingMonitor->setVisible(false);
        break;
    case 1:
        main->hide();
        if (atc)
            atc->show();
        main->mnuConfigSensors->setVisible(false);
        main->mnuStreamingMonitor->setVisible(false);
        break;
    case 2: {
        // Parked before it shows, so that it never shows anywhere else.
        main->setWindowState(main->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        platform::parkBeyondWorkArea(main);
        main->show();
        if (atc)
            atc->hide();
        main->mnuATC_Mode->setEnabled(false);
        // The way back for the parked window (a master may hide it).
        main->butServiceModeShow->show();
        main->FrameMemChControls->hide();
        main->MemBankFrame->hide();
        // Lock frames 0 to 3; an index with no entry gives null and is skipped.
        for (int i = 0; i <= 3; ++i)
            if (QLabel *lock = main->Pic_LockFrame.value(i))
                lock->show();
        // 930 twips, unless this layout's controls need more room.
        main->fraAntType->setFixedHeight(qMax(platform::twipsToPixels(930), main->fraAntType->minimumSizeHint().height()));
        // Out of sight beyond the window's right edge at any size of the
        // window, still visible to the network link that drives them.
        if (!main->findChild<QObject *>(QStringLiteral("OutOfSightKeeper"), Qt::FindDirectChildrenOnly)) {
            // The lookup by object name just above keeps a repeated mode 2 from adding a second
            // keeper; the last argument is 100 twips in pixels.
            auto *keeper = new OutOfSightKeeper(main,
                {main->Label6, main->ChFrame, main->VFOSelectFrame, main->fraBandwidth, main->fraTrackHold, main->cmdDFMode,
                 main->cmdSpeed, main->cmdFreeze},
                platform::twipsToPixels(100));
            keeper->setObjectName(QStringLiteral("OutOfSightKeeper"));
        }
        // The station list goes below the panels: the window grows to hold
        // it rather than take its room from the instruments.
        main->ListView_ConStatus->show();
        // Activating the layout now makes the size hint below count the list just shown.
        if (QLayout *l = main->content()->layout())
            l->activate();
        // The needed height is the contents' hint plus the menu bar's; the window only grows here
        // and is never made smaller.
        const int needed = main->content()->sizeHint().height() + main->menuBar()->sizeHint().height();
        if (main->height() < needed)
            main->resize(main->width(), needed);
        break;
    }
    }
}

void SetWindowSearchReporter(std::function<void(const QString &)> report) { g_searchReporter = std::move(report); }

bool IsWindowOpen(const QString &title)
{
    switch (platform::FindWindowByTitle(title)) {
    case platform::WindowSearchResult::Found:
        return true;
    case platform::WindowSearchResult::NotFound:
        return false;
    case platform::WindowSearchResult::CannotSearch:
        break;
    }
    // Only the first cannot-search result is reported; every such result still answers true.
    if (!g_searchReported) {
        g_searchReported = true;
        const QString note = QStringLiteral("Windows cannot be listed on this display: the station does not watch the "
                                            "master's window.");
        if (g_searchReporter)
            g_searchReporter(note);
        else
            std::fprintf(stderr, "%s\n", qPrintable(note));
    }
    return true;
}

float ATCBearing(float bearing, bool qdm)
{
    // 360 folds to 0 before mirroring, so for QDM 360 gives 180, 90 gives 270 and 200 gives 20.
    float b = bearing == 360.0f ? 0.0f : bearing;
    if (qdm)
        b = b >= 180.0f ? b - 180.0f : b + 180.0f;
    return b;
}

QString ATCBearingText(float bearing, bool qdm) { return vb::Format(double(ATCBearing(bearing, qdm)), QStringLiteral("##0.0")); }

namespace {
// A checked option 1 means QDM; a missing or unchecked option 1 gives the QDR reading.
bool qdmSelected(const frmATC_Zelvane &atc) { return atc.optQD.value(1) && atc.optQD.value(1)->isChecked(); }
} // namespace

void ShowATCBearingText(float bearing)
{
    frmZelvane *main = frmZelvane::current();
    if (!main || !main->atc())
        return;
    frmATC_Zelvane &atc = *main->atc();
    atc.lblBearing->setText(ATCBearingText(bearing, qdmSelected(atc)));
}

void ShowATCBearingGauge(float bearing)
{
    frmZelvane *main = frmZelvane::current();
    if (!main || !main->atc())
        return;
    frmATC_Zelvane &atc = *main->atc();
    atc.anggBrgDisplay->setValue(ATCBearing(bearing, qdmSelected(atc)));
}

void ParkFocus()
{
    frmZelvane *main = frmZelvane::current();
    if (!main)
        return;
    // In mode 1 focus goes to the ATC window's light, and only if that window is visible;
    // otherwise it goes to the main window's light, again only when that window is visible.
    if (AppMode == 1) {
        if (main->atc() && main->atc()->isVisible())
            main->atc()->RXStatusLight->setFocus();
    } else if (main->isVisible()) {
        main->RXStatusLight->setFocus();
    }
}

void Reset()
{
    ATCMODE_Password.clear();
    ATCMODE_Picture.clear();
    // With the reporter cleared, the next note goes to standard error.
    g_searchReported = false;
    g_searchReporter = {};
}

} // namespace ApplicationMode
