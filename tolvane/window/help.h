#pragma once
// The Help menu: the help file in the system's help engine.
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

void mnuHelpIndex_Click(FrmMain& form);
void mnuHelpSearch_Click(FrmMain& form);
void mnuHelponHelp_Click(FrmMain& form);
void mnuHelpAbout_Click(FrmMain& form);
// Tells the help engine that the program is done with it, when it was asked for anything.
void QuitHelp(const FrmMain& form);

}  // namespace tolvane::window
