#include "tolvane/startup/batch.h"

#include <shellapi.h>

#include <vector>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/launch_rules.h"

namespace tolvane::startup {
namespace {

// The program the shell opens the file with; empty when there is none. The buffer is far
// larger than the call promises to fill: Wine writes a longer program path whole.
std::wstring AssociatedProgram(const std::wstring& path, const std::wstring& folder) {
    std::vector<wchar_t> buffer(32768, L'\0');
    FindExecutableW(path.c_str(), folder.c_str(), buffer.data());
    buffer.back() = L'\0';
    return paths::UnquotePath(buffer.data(), false, 0);
}

// The program exits right after the run, so the shell must finish each start before it
// returns. A refused start comes back as the system's reason.
std::optional<std::wstring> ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters,
                                      const std::wstring& folder, int showCommand) {
    const std::wstring verb = platform::LoadText(IDS_VERB_OPEN);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = showCommand;
    if (ShellExecuteExW(&info)) return std::nullopt;
    return platform::DescribeError(GetLastError());
}

}  // namespace

std::optional<std::wstring> StartEntry(const std::wstring& path, int showCommand, std::wstring workingFolder,
                                       const std::wstring& arguments, HWND owner, const std::wstring& listFolder) {
    (void)listFolder;
    if (!paths::PathExists(path, true, false)) return platform::LoadText(IDS_FILE_MISSING);
    if (workingFolder.empty()) workingFolder = paths::GetFolderPart(path);
    const std::wstring program = AssociatedProgram(path, workingFolder);
    if (program.empty()) return platform::LoadText(IDS_START_NO_PROGRAM);
    const std::wstring actualPath = paths::GetActualPathName(path);
    if (paths::GetActualPathName(program) == actualPath)
        return ShellOpen(owner, actualPath, arguments, workingFolder, showCommand);
    return ShellOpen(owner, program, DocumentParameters(path, arguments), workingFolder, showCommand);
}

std::vector<StartFailure> RunLaunchList(const launchlist::LaunchList& list, HWND owner,
                                        const std::wstring& listFolder) {
    std::vector<StartFailure> failures;
    const size_t count = list.Count();  // taken once
    for (size_t i = 0; i < count && i < list.Count(); ++i) {
        const launchlist::LaunchEntry& entry = list.At(i);
        if (entry.PracState != launchlist::kRun) continue;
        const std::optional<int> show = ShowCommandForCode(entry.WindowState);
        if (!show) continue;
        std::optional<std::wstring> reason;
        try {
            reason = StartEntry(entry.PracPath, *show, entry.WorkingFolder, entry.Argument, owner, listFolder);
        } catch (const platform::Failure& failure) {
            // One entry's failure never ends the run.
            reason = failure.description();
        }
        if (reason) failures.push_back({entry.PracPath, std::move(*reason)});
    }
    return failures;
}

void ReportStartFailures(const std::vector<StartFailure>& failures, HWND owner) {
    if (failures.empty()) return;
    std::wstring text = platform::LoadText(IDS_START_FAILURES);
    for (const StartFailure& failure : failures) text += L"\n\n" + failure.path + L"\n" + failure.reason;
    platform::ShowMessage(owner, text, platform::LoadText(platform::kTitleTextId), MB_OK | MB_ICONERROR);
}

}  // namespace tolvane::startup
