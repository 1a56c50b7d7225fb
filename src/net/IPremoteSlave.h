#pragma once
#include <QString>

#include <functional>

// The network-station side of the program. For now only its program-wide
// message box lives here; the station link adds the rest.
namespace IPremoteSlave {

// The program-wide message box: in application modes 0 and 1 a modal box is
// shown and the button pressed returned. A network station (mode 2) never
// shows one: the box goes to the paired master through the route the
// station link installs, and without a route (no master paired) it is
// dropped and OK (1) is returned at once.
int MsgBoxEvent_SLAVE(const QString &Prompt, int Buttons, const QString &Title = QString());

// Where a network station's boxes go (the paired master). An empty route
// drops them.
using MasterRoute = std::function<int(const QString &prompt, int buttons, const QString &title)>;
void SetMasterMsgBoxRoute(MasterRoute route);

// Sends a receiver spectrum to the paired master: start and end frequency
// (MHz), the number of bins and one character per bin (its level). Nothing
// goes out while no master is paired.
void SendFFTspectrum_SLAVE(double SF, double EF, int bins, const QString &data);

// Where spectra go (the station link, while paired); empty: nowhere.
using SpectrumRoute = std::function<void(double SF, double EF, int bins, const QString &data)>;
void SetSpectrumRoute(SpectrumRoute route);

} // namespace IPremoteSlave
