#pragma once
// The commands on how the list starts: the selected rows' options and the list's first delay.
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// The options dialog for the selected rows, showing the leading row's options; OK gives the
// chosen options to every selected row. Beeps without a selection.
void mnuRightClickPopupOptions_Click(FrmMain& form);
// Asks for the seconds a run of the list waits before its first entry, again after a refused answer.
void mnuFileFirstDelay_Click(FrmMain& form);

}  // namespace tolvane::window
