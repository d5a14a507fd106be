#pragma once
// The Help menu: the help file in the system's help engine.
#include <windows.h>

namespace tolvane {

void mnuHelpIndex_Click();
void mnuHelpSearch_Click();
void mnuHelponHelp_Click();
void mnuHelpAbout_Click();
// Tells the help engine that the program is done with it, when it was asked for anything.
void QuitHelp(HWND owner);

}  // namespace tolvane
