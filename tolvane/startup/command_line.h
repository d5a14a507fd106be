#pragma once
#include <windows.h>

#include "tolvane/startup/command_line_rules.h"

namespace tolvane::startup {

// A batch run's exit code is the number of entries marked to run that could not be started;
// a data file that is missing or cannot be read gives this, more than any list holds.
constexpr UINT kExitNoDataFile = 32768;
// A batch run of a list that a run further up the chain is running: it does not run again.
constexpr UINT kExitAlreadyRunning = 32769;
// kExitCancelled (32770) is the run's own: startup/batch.h.

// A start that opens no editor: "/?" shows how to call the program; batch mode ("-p" and a
// data file) reads and runs the file and reports what could not be started (a quiet run shows
// nothing). Ends the program, with the batch run's exit code.
[[noreturn]] void RunWithoutEditor(const CommandLine& command);

}  // namespace tolvane::startup
