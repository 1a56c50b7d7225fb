#include "net/IPremoteSlave.h"

#include "platform/MessageBox.h"
#include "settings/Globals.h"

namespace IPremoteSlave {

namespace {
MasterRoute g_route;
SpectrumRoute g_spectrumRoute;
} // namespace

void SetMasterMsgBoxRoute(MasterRoute route) { g_route = std::move(route); }

int MsgBoxEvent_SLAVE(const QString &Prompt, int Buttons, const QString &Title)
{
    if (AppMode != 2)
        return platform::MsgBox(Prompt, Buttons, Title);
    if (g_route)
        return g_route(Prompt, Buttons, Title);
    return platform::vbOK;
}

void SendFFTspectrum_SLAVE(double SF, double EF, int bins, const QString &data)
{
    if (g_spectrumRoute)
        g_spectrumRoute(SF, EF, bins, data);
}

void SetSpectrumRoute(SpectrumRoute route) { g_spectrumRoute = std::move(route); }

} // namespace IPremoteSlave
