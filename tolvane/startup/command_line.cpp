#include "tolvane/startup/command_line.h"

#include <windows.h>

#include <vector>

#include "platform/message_owner.h"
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

namespace {

// The class of the hidden window that owns a batch run's messages, made only for a message.
const wchar_t kBatchOwnerClass[] = L"TolvaneBatchOwner";

}  // namespace

void RunWithoutEditor(const CommandLine& command) {
    platform::LateOwnerWindow owner(kBatchOwnerClass, platform::LoadText(IDS_PRODUCT));
    if (command.usage) {
        platform::ShowTextMessage(owner.get(), IDS_USAGE, MB_OK | MB_ICONINFORMATION);
        QuitProgram();
    }
    if (!paths::PathExists(command.name, true, false)) QuitProgram(kExitNoDataFile);
    // A list that starts itself, directly or further down, would start without end.
    const std::wstring listPath = paths::FullPath(command.name);
    if (ListAlreadyRunning(listPath)) {
        ReportStartFailures({{command.name, platform::LoadText(IDS_LIST_ALREADY_RUNNING)}}, owner);
        QuitProgram(kExitAlreadyRunning);
    }
    const RunningListMark running(listPath);
    launchlist::LaunchList list;
    if (!launchlist::ReadDataFile(command.name, list, owner)) QuitProgram(kExitNoDataFile);
    const std::vector<StartFailure> failures = RunLaunchList(list, nullptr, paths::GetFolderPart(listPath));
    ReportStartFailures(failures, owner);
    QuitProgram(static_cast<unsigned>(CountFailed(failures)));
}

void HandleCommandLine(const CommandLine& command, window::FrmMain& form) {
    if (command.name.empty() || !paths::PathExists(command.name, true, false)) return;
    if (!launchlist::ReadDataFile(command.name, form.list, form.hwnd)) return;
    form.list.CurrentFileName = command.name;
    launchlist::RememberRecentFile(command.name);
}

}  // namespace tolvane::startup
