#include "tolvane/startup/batch.h"

#include <shellapi.h>

#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/launch_rules.h"

namespace tolvane::startup {
namespace {

// The program the shell opens the file with; empty when there is none.
std::wstring AssociatedProgram(const std::wstring& path, const std::wstring& folder) {
    wchar_t buffer[MAX_PATH] = {};
    FindExecutableW(path.c_str(), folder.c_str(), buffer);
    buffer[MAX_PATH - 1] = L'\0';
    return paths::UnquotePath(paths::SplitAtFirst(std::wstring(buffer, MAX_PATH), std::wstring(1, L'\0'), 0, true),
                              false, 0);
}

// The program exits right after the run, so the shell must finish each start before it
// returns; a start it refuses shows nothing.
void ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters, const std::wstring& folder,
               int showCommand) {
    const std::wstring verb = platform::LoadText(IDS_VERB_OPEN);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = showCommand;
    ShellExecuteExW(&info);
}

}  // namespace

void StartEntry(const std::wstring& path, int showCommand, std::wstring workingFolder,
                const std::wstring& arguments, HWND owner) {
    if (!paths::PathExists(path, true, false)) {
        platform::ShowTextMessage(owner, IDS_FILE_MISSING, MB_OK | MB_ICONERROR);
        return;
    }
    if (workingFolder.empty()) workingFolder = paths::GetFolderPart(path);
    const std::wstring program = AssociatedProgram(path, workingFolder);
    // A document that no program opens is skipped: there is nothing to start.
    if (program.empty()) return;
    const std::wstring actualPath = paths::GetActualPathName(path);
    if (paths::GetActualPathName(program) == actualPath) {
        ShellOpen(owner, actualPath, arguments, workingFolder, showCommand);
    } else {
        ShellOpen(owner, program, DocumentParameters(path, arguments), workingFolder, showCommand);
    }
}

void RunLaunchList(const launchlist::LaunchList& list, HWND owner) {
    const size_t count = list.Count();  // taken once
    for (size_t i = 0; i < count && i < list.Count(); ++i) {
        const launchlist::LaunchEntry& entry = list.At(i);
        if (entry.PracState != launchlist::kRun) continue;
        const std::optional<int> show = ShowCommandForCode(entry.WindowState);
        if (!show) continue;
        StartEntry(entry.PracPath, *show, entry.WorkingFolder, entry.Argument, owner);
    }
}

}  // namespace tolvane::startup
