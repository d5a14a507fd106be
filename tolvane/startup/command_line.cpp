#include "tolvane/startup/command_line.h"

#include <windows.h>

#include "tolvane/launchlist/data_file.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/startup/batch.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"

namespace tolvane {

void HandleCommandLine() {
    const startup::CommandLine command = startup::ParseCommandLine(startup::ArgumentText(GetCommandLineW()));
    launchlist::LaunchList& list = frmMain->list;
    if (command.batch) {
        if (paths::PathExists(command.name, true, false)) {
            ReadDataFile(command.name, list, frmMain->hwnd);
            RunLaunchList(list, frmMain->hwnd);
        }
        QuitProgram();
    }
    if (command.name.empty() || !paths::PathExists(command.name, true, false)) return;
    if (ReadDataFile(command.name, list, frmMain->hwnd)) list.CurrentFileName = command.name;
}

}  // namespace tolvane
