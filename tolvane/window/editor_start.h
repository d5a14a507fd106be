#pragma once
// The editor's start once its window is made: the file named on the command line, then the
// stored size, sort order and columns, the list and the position, and the first show.
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Opens a data file named alone on the command line in the form.
void HandleCommandLine(const startup::CommandLine& command, FrmMain& form);
// The restore steps of the start, after the command line: size, layout, sort order, columns,
// the list, the association check mark and the position; then the form is shown.
void RestoreMainWindow(FrmMain& form);

}  // namespace tolvane::window
