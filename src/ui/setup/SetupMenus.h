#pragma once

class frmZelvane;

// Opens the setup dialogs from the main window (Configure menu entries and
// the averaging and offset labels), and lets the start-up and the settings
// load reach the dialogs they fill. Called once, before the window's load.
void AttachSetupDialogs(frmZelvane &w);
