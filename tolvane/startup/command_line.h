#pragma once
#include <windows.h>

#include "tolvane/startup/command_line_rules.h"
#include "tolvane/window/frm_main.h"

namespace tolvane::startup {

// A batch run's exit code is the number of entries marked to run that could not be started;
// a data file that is missing or cannot be read gives this, more than any list holds.
constexpr UINT kExitNoDataFile = 32768;

// Batch mode ("-p" and a data file): reads and runs the file, then ends the program.
// Otherwise opens a data file named alone on the command line in the form.
void HandleCommandLine(const CommandLine& command, window::FrmMain& form);

}  // namespace tolvane::startup
