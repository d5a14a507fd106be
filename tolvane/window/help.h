#pragma once
// The Help menu: the compiled HTML help in the system's viewer, or the help file in the
// older help engine where there is no viewer or no .CHM.
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

void mnuHelpIndex_Click(FrmMain& form);
void mnuHelpSearch_Click(FrmMain& form);
void mnuHelponHelp_Click(FrmMain& form);
void mnuHelpAbout_Click(FrmMain& form);
// Closes the viewer windows and tells the help engine that the program is done with it, when
// either was asked for anything.
void QuitHelp(const FrmMain& form);

}  // namespace tolvane::window
