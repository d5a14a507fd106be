#include "tolvane/window/handed_files.h"

#include <optional>
#include <utility>

#include "platform/prompts.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/hand_over_rules.h"
#include "tolvane/window/file_commands.h"

namespace tolvane::window {

namespace {

// A modal window of the editor is checked for this often while a handed file waits.
constexpr UINT kModalPollMs = 250;

void ComeForward(const FrmMain& form) {
    if (IsIconic(form.hwnd)) ShowWindow(form.hwnd, SW_RESTORE);
    // A modal window of the editor is what the user must see.
    SetForegroundWindow(GetLastActivePopup(form.hwnd));
}

}  // namespace

void MarkAsEditor(FrmMain& form) { SetPropW(form.hwnd, startup::kEditorMark, reinterpret_cast<HANDLE>(1)); }

void UnmarkEditor(FrmMain& form) { RemovePropW(form.hwnd, startup::kEditorMark); }

LRESULT ReceiveHandOver(FrmMain& form, const COPYDATASTRUCT& data) {
    if (data.dwData != startup::kHandOverTag) return FALSE;
    std::optional<std::wstring> path = startup::HandedPath(data.lpData, data.cbData);
    if (!path) return FALSE;
    if (!path->empty()) form.handedFiles.push_back(std::move(*path));
    // A question asked here would hold the sender until it is answered.
    PostMessageW(form.hwnd, WM_HANDED_OVER, 0, 0);
    return TRUE;
}

void OpenHandedFiles(FrmMain& form, bool comeForward) {
    if (comeForward) ComeForward(form);
    // A modal window (a question, the file dialog) or a run from the editor, which disables
    // the window too, owns the list until it ends.
    if (!IsWindowEnabled(form.hwnd)) {
        SetTimer(form.hwnd, kHandOverTimer, kModalPollMs, nullptr);
        return;
    }
    KillTimer(form.hwnd, kHandOverTimer);
    while (!form.handedFiles.empty()) {
        const std::wstring fileName = std::move(form.handedFiles.front());
        form.handedFiles.pop_front();
        // A device, a root or a wildcard names no data file: said before the list is touched.
        if (!startup::CouldNameDataFile(fileName)) {
            platform::ShowTextMessage(form.hwnd, IDS_CANNOT_OPEN, fileName, MB_OK | MB_ICONERROR);
            continue;
        }
        // As on the editor's own command line, a file that is not there opens nothing.
        if (!paths::PathExists(fileName, paths::PathWanted::File)) continue;
        // One answer for the burst: what was handed over until the answer came goes with a
        // Cancel (or a failed save), and once the list was replaced no other question comes.
        if (!ConfirmSaveChanges(form)) {
            form.handedFiles.clear();
            return;
        }
        OpenListFile(form, fileName);
    }
}

}  // namespace tolvane::window
