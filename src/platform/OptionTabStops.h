#pragma once

namespace platform {

// Tab and Shift+Tab into a group of option buttons land on its selected
// option, as on the desktop, however the option came to be selected: before
// the keyboard moves the focus, each group's selected option becomes its one
// Tab stop (each option is one while none is selected or the selected one
// cannot take the focus). The arrows still move within the group. Installs
// the application-wide watch once; harmless to call again.
void keepTabOnSelectedOptions();

} // namespace platform
