#pragma once
// One entry's start: the facts about it are gathered (the file system, the shell's associations,
// the search path), the platform-free rule decides (start_rules), and the shell is asked.
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/unique.h"
#include "tolvane/startup/start_rules.h"

namespace tolvane::startup {

// What starts a file through the shell: ShellExecuteExW, or a test's stand-in (an empty one
// puts ShellExecuteExW back). Returns the system's error, ERROR_SUCCESS for a start.
using ShellStarter = std::function<DWORD(SHELLEXECUTEINFOW&)>;
void SetShellStarter(ShellStarter starter);

// What the shell is asked to start for an entry, or why the entry cannot start.
struct StartPlan {
    std::optional<std::wstring> refusal;
    StartDecision decision;
};


// The entry's plan; the working folder (as the entry gives it) comes back as the start takes it:
// whole, native, or the file's own folder when the entry gives none.
StartPlan PlanEntry(const std::wstring& verb, const std::wstring& path, std::wstring& workingFolder,
                    const std::wstring& arguments, const std::wstring& listFolder);

// Asks the shell to start the plan and waits until it has: the system's error of a refused
// start, ERROR_SUCCESS when it started; with process, the started process where the shell
// gives it.
DWORD ShellOpen(HWND owner, const std::wstring& verb, const StartPlan& plan, const std::wstring& folder,
                int showCommand, platform::UniqueHandle* process);

// The user's words for a start the shell refused (nothing for ERROR_SUCCESS).
std::optional<std::wstring> RefusalReason(DWORD error, const std::wstring& file);

}  // namespace tolvane::startup
