#include "tolvane/startup/hand_over.h"

#include <iterator>
#include <string_view>

#include "platform/window.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/startup/hand_over_rules.h"

namespace tolvane::startup {

namespace {

// Long enough for an editor that is still starting (a slow start under Wine takes seconds).
constexpr ULONGLONG kWaitForEditorMs = 5000;
constexpr UINT kRetryMs = 100;

// A marked main window of another process.
bool IsEditorWindow(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == GetCurrentProcessId() || GetPropW(window, kEditorMark) == nullptr) return false;
    wchar_t className[64] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    return std::wstring_view(kEditorWindowClass) == className;
}

}  // namespace

bool HandToRunningEditor(const std::wstring& fileName) {
    const std::wstring path = fileName.empty() ? std::wstring() : paths::FullPath(fileName);
    COPYDATASTRUCT data{};
    data.dwData = kHandOverTag;
    data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(path.c_str());
    const ULONGLONG deadline = GetTickCount64() + kWaitForEditorMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        if (HWND editor = platform::FindTopLevelWindow(IsEditorWindow)) {
            DWORD editorProcess = 0;
            GetWindowThreadProcessId(editor, &editorProcess);
            // This start came from the user, so it may pass the front to the editor.
            AllowSetForegroundWindow(editorProcess);
            DWORD_PTR taken = FALSE;
            if (SendMessageTimeoutW(editor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                    static_cast<UINT>(deadline - now), &taken)) {
                return taken != FALSE;
            }
        }
        // The holder of the instance may still be starting, or just ending.
        Sleep(kRetryMs);
    }
}

}  // namespace tolvane::startup
