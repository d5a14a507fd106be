#include "tolvane/startup/command_line.h"

#include <windows.h>

#include <vector>

#include "tolvane/launchlist/data_file.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/startup/batch.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/startup/program.h"

namespace tolvane::startup {

void HandleCommandLine(const CommandLine& command, window::FrmMain& form) {
    launchlist::LaunchList& list = form.list;
    if (command.batch) {
        if (!paths::PathExists(command.name, true, false) || !launchlist::ReadDataFile(command.name, list, form.hwnd))
            QuitProgram(kExitNoDataFile);
        const std::vector<StartFailure> failures =
            RunLaunchList(list, form.hwnd, paths::GetFolderPart(paths::FullPath(command.name)));
        ReportStartFailures(failures, form.hwnd);
        QuitProgram(static_cast<unsigned>(failures.size()));
    }
    if (command.name.empty() || !paths::PathExists(command.name, true, false)) return;
    if (launchlist::ReadDataFile(command.name, list, form.hwnd)) list.CurrentFileName = command.name;
}

}  // namespace tolvane::startup
