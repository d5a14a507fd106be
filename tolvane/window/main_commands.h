#pragma once
// The menu and accelerator commands of frmMain, one handler per command id.
#include <windows.h>

namespace tolvane {

// True when the id is a command of the main window and was handled.
bool HandleMainCommand(WORD id);

void mnuFileExit_Click();

}  // namespace tolvane
