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

} // namespace IPremoteSlave
