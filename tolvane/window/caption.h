#pragma once
// The main window's caption follows the list's file name and changed flag.
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Sets the caption when its name or changed mark differs from what it last set; cheap
// otherwise. Called after every message that may change the list or its file, and once at
// start-up, so no handler needs to.
void RefreshCaption(FrmMain& form);

}  // namespace tolvane::window
