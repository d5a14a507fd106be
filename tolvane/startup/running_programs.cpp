#include "tolvane/startup/running_programs.h"

#include <psapi.h>
#include <shlwapi.h>

#include <algorithm>

#include "platform/unique.h"
#include "tolvane/paths/path_fs.h"

namespace tolvane::startup {
namespace {

std::vector<DWORD> AllProcesses() {
    std::vector<DWORD> ids(1024);
    for (;;) {
        DWORD bytes = 0;
        if (!K32EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes)) return {};
        if (bytes < ids.size() * sizeof(DWORD)) {
            ids.resize(bytes / sizeof(DWORD));
            return ids;
        }
        ids.resize(ids.size() * 2);
    }
}

std::wstring ImageOf(DWORD process) {
    platform::UniqueHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
    if (!handle) return {};
    std::wstring image(32768, L'\0');
    DWORD size = static_cast<DWORD>(image.size());
    if (!QueryFullProcessImageNameW(handle.get(), 0, image.data(), &size)) return {};
    image.resize(size);
    return image;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

struct WindowSearch {
    const std::vector<DWORD>* processes;
    HWND found = nullptr;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (std::find(search->processes->begin(), search->processes->end(), process) == search->processes->end() ||
        !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr)
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

std::vector<DWORD> ProcessesOfProgram(const std::wstring& program) {
    const std::wstring wanted = paths::GetActualPathName(program);
    const std::wstring name = PathFindFileNameW(wanted.c_str());
    std::vector<DWORD> found;
    for (DWORD process : AllProcesses()) {
        const std::wstring image = ImageOf(process);
        // The name first: the on-disk form is asked of the file system only for a likely match.
        if (image.empty() || !SameText(PathFindFileNameW(image.c_str()), name)) continue;
        if (SameText(image, program) || SameText(paths::GetActualPathName(image), wanted)) found.push_back(process);
    }
    return found;
}

FrontOutcome BringToFront(const std::vector<DWORD>& processes) {
    WindowSearch search{&processes};
    EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return FrontOutcome::NoWindow;
    // ShowWindow on another thread's window waits for that thread; a window that does not take
    // a harmless message within the limit is left as it is and named in the summary.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kWindowAnswerMs, &answer))
        return FrontOutcome::NotResponding;
    if (IsIconic(search.found)) ShowWindowAsync(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
    return FrontOutcome::Brought;
}

}  // namespace tolvane::startup
