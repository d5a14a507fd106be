#pragma once
// The menu and accelerator commands of the main window, one handler per command id.
#include <windows.h>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// True when the id is a command of the main window and was handled.
bool HandleMainCommand(FrmMain& form, WORD id);

void mnuFileExit_Click(FrmMain& form);

}  // namespace tolvane::window
