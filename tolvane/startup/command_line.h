#pragma once
#include <string_view>

#include "tolvane/window/frm_main.h"

namespace tolvane::startup {

// Batch mode ("-p" and a data file): reads and runs the file, then ends the program.
// Otherwise opens a data file named alone on the command line in the form.
void HandleCommandLine(std::wstring_view commandLine, window::FrmMain& form);

}  // namespace tolvane::startup
