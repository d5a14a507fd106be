#include "tolvane/startup/command_line.h"

#include <windows.h>

#include <vector>

#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/launchlist/recent_files.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/startup/batch.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"

namespace tolvane::startup {

void HandleCommandLine(const CommandLine& command, window::FrmMain& form) {
    launchlist::LaunchList& list = form.list;
    if (command.usage) {
        platform::ShowTextMessage(form.hwnd, IDS_USAGE, MB_OK | MB_ICONINFORMATION);
        QuitProgram();
    }
    if (command.batch) {
        if (!paths::PathExists(command.name, true, false)) QuitProgram(kExitNoDataFile);
        // A list that starts itself, directly or further down, would start without end.
        const std::wstring listPath = paths::FullPath(command.name);
        if (ListAlreadyRunning(listPath)) {
            ReportStartFailures({{command.name, platform::LoadText(IDS_LIST_ALREADY_RUNNING)}}, form.hwnd);
            QuitProgram(kExitAlreadyRunning);
        }
        const RunningListMark running(listPath);
        if (!launchlist::ReadDataFile(command.name, list, form.hwnd)) QuitProgram(kExitNoDataFile);
        const std::vector<StartFailure> failures =
            RunLaunchList(list, form.hwnd, paths::GetFolderPart(listPath));
        ReportStartFailures(failures, form.hwnd);
        QuitProgram(static_cast<unsigned>(failures.size()));
    }
    if (command.name.empty() || !paths::PathExists(command.name, true, false)) return;
    if (!launchlist::ReadDataFile(command.name, list, form.hwnd)) return;
    list.CurrentFileName = command.name;
    launchlist::RememberRecentFile(command.name);
}

}  // namespace tolvane::startup
