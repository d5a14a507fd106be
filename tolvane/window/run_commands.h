#pragma once
// Trying a list from the editor: the whole list as a batch run starts it, or the chosen rows.
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Starts every entry marked to run, in the order shown, as a batch run of the list does, with
// the same summary of what could not be started; the editor stays open.
void mnuFileRun_Click(FrmMain& form);
// Starts the selected rows in the order shown, whatever their run state.
void mnuRightClickPopupRun_Click(FrmMain& form);

// The program a run from the editor starts with "-p" and the copy of the rows: this program,
// or a test's stand-in (empty puts this program back).
void SetRunProgram(std::wstring program);

}  // namespace tolvane::window
