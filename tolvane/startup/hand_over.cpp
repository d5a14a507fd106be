#include "tolvane/startup/hand_over.h"

#include <iterator>
#include <optional>
#include <utility>

#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/launchlist/file_commands.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/hand_over_rules.h"

namespace tolvane::startup {

namespace {

// A property rather than the class alone: an editor takes files only once its window is shown.
const wchar_t kEditorMark[] = L"Morvik.Tolvane.Editor";
// Long enough for an editor that is still starting (a slow start under Wine takes seconds).
constexpr ULONGLONG kWaitForEditorMs = 5000;
constexpr UINT kRetryMs = 100;
// A modal window of the editor is checked for this often while a handed file waits.
constexpr UINT kModalPollMs = 250;

BOOL CALLBACK FindEditorWindow(HWND window, LPARAM found) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == GetCurrentProcessId() || GetPropW(window, kEditorMark) == nullptr) return TRUE;
    wchar_t className[64] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    if (window::kMainWindowClass != std::wstring_view(className)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND FindEditor() {
    HWND found = nullptr;
    EnumWindows(FindEditorWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

void ComeForward(const window::FrmMain& form) {
    if (IsIconic(form.hwnd)) ShowWindow(form.hwnd, SW_RESTORE);
    // A modal window of the editor is what the user must see.
    SetForegroundWindow(GetLastActivePopup(form.hwnd));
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
        if (HWND editor = FindEditor()) {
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

void MarkAsEditor(window::FrmMain& form) { SetPropW(form.hwnd, kEditorMark, reinterpret_cast<HANDLE>(1)); }

void UnmarkEditor(window::FrmMain& form) { RemovePropW(form.hwnd, kEditorMark); }

LRESULT ReceiveHandOver(window::FrmMain& form, const COPYDATASTRUCT& data) {
    if (data.dwData != kHandOverTag) return FALSE;
    std::optional<std::wstring> path = HandedPath(data.lpData, data.cbData);
    if (!path) return FALSE;
    if (!path->empty()) form.handedFiles.push_back(std::move(*path));
    // A question asked here would hold the sender until it is answered.
    PostMessageW(form.hwnd, WM_HANDED_OVER, 0, 0);
    return TRUE;
}

void OpenHandedFiles(window::FrmMain& form, bool comeForward) {
    if (comeForward) ComeForward(form);
    // A modal window (a question, the file dialog) owns the list until it closes.
    if (!IsWindowEnabled(form.hwnd)) {
        SetTimer(form.hwnd, kHandOverTimer, kModalPollMs, nullptr);
        return;
    }
    KillTimer(form.hwnd, kHandOverTimer);
    while (!form.handedFiles.empty()) {
        const std::wstring fileName = std::move(form.handedFiles.front());
        form.handedFiles.pop_front();
        // A device, a root or a wildcard names no data file: said before the list is touched.
        if (!CouldNameDataFile(fileName)) {
            platform::ShowMessage(form.hwnd, platform::LoadText(IDS_CANNOT_OPEN) + L"\n" + fileName,
                                  platform::LoadText(platform::kTitleTextId), MB_OK | MB_ICONERROR);
            continue;
        }
        // As on the editor's own command line, a file that is not there opens nothing.
        if (!paths::PathExists(fileName, true, false)) continue;
        // One answer for the burst: what was handed over until the answer came goes with a
        // Cancel (or a failed save), and once the list was replaced no other question comes.
        if (!launchlist::ConfirmSaveChanges(form)) {
            form.handedFiles.clear();
            return;
        }
        launchlist::OpenListFile(form, fileName);
    }
}

}  // namespace tolvane::startup
