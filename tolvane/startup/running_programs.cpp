#include "tolvane/startup/running_programs.h"

#include <psapi.h>
#include <shlwapi.h>

#include <algorithm>

#include "platform/grow_buffer.h"
#include "platform/unique.h"
#include "platform/window.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/places/shown_windows.h"

namespace tolvane::startup {
namespace {

std::vector<DWORD> AllProcesses() {
    const auto list = [](DWORD* ids, DWORD count) -> DWORD {
        DWORD bytes = 0;
        if (!K32EnumProcesses(ids, static_cast<DWORD>(count * sizeof(DWORD)), &bytes)) return 0;
        return static_cast<DWORD>(bytes / sizeof(DWORD));
    };
    return platform::GrowBuffer<std::vector<DWORD>>(platform::TooSmall::Cuts, 1024, list)
        .value_or(std::vector<DWORD>());
}

using paths::SameText;

// A shown top-level window of one of the processes that no other window owns.
bool IsShownWindowOf(HWND window, const std::vector<DWORD>& processes) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return std::find(processes.begin(), processes.end(), process) != processes.end() && IsWindowVisible(window) &&
           GetWindow(window, GW_OWNER) == nullptr;
}

}  // namespace

std::vector<DWORD> ProcessesOfProgram(const std::wstring& program) {
    const std::wstring wanted = paths::GetActualPathName(program);
    const std::wstring name = PathFindFileNameW(wanted.c_str());
    std::vector<DWORD> found;
    for (DWORD process : AllProcesses()) {
        const std::wstring image = places::ImageOfProcess(process);
        // The name first: the on-disk form is asked of the file system only for a likely match.
        if (image.empty() || !SameText(PathFindFileNameW(image.c_str()), name)) continue;
        if (SameText(image, program) || SameText(paths::GetActualPathName(image), wanted)) found.push_back(process);
    }
    return found;
}

FrontOutcome BringToFront(const std::vector<DWORD>& processes) {
    const HWND found = platform::FindTopLevelWindow([&](HWND window) { return IsShownWindowOf(window, processes); });
    if (found == nullptr) return FrontOutcome::NoWindow;
    // ShowWindow on another thread's window waits for that thread; a window that does not take
    // a harmless message within the limit is left as it is and named in the summary.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kWindowAnswerMs, &answer))
        return FrontOutcome::NotResponding;
    if (IsIconic(found)) ShowWindowAsync(found, SW_RESTORE);
    SetForegroundWindow(found);
    return FrontOutcome::Brought;
}

}  // namespace tolvane::startup
