#pragma once

namespace tolvane {

// Batch mode ("-p" and a data file): reads and runs the file, then ends the program.
// Otherwise opens a data file named alone on the command line.
void HandleCommandLine();

}  // namespace tolvane
