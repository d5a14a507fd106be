/*
 * Hooks the three entry fields of the main form with one subclass procedure and turns their keys
 * into inline path completion. A key release that changed the text, or a Ctrl+Space, runs
 * Complete. Complete asks the completion rules what to probe, queries the disk, and writes back
 * the text with the added part selected. ForceCompletion and the two last-text strings carry state
 * from key-down through char to key-up, and InstallPathFields clears them before hooking. Enter in
 * the file field and the browse button both rewrite the file field and take the working folder
 * from it. The argument field only gets its text selected on focus.
 */
#include "tolvane/paths/path_fields.h"

#include <commctrl.h>

#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "tolvane/launchlist/file_dialog.h"
#include "tolvane/paths/completion_rules.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"

namespace tolvane {

bool ForceCompletion = false;
std::wstring LastPracPathText;
std::wstring LastWorkingFolderText;

namespace {

using layout::Control;

// Apart from the mouse-movement subclass of frm_main.cpp.
constexpr UINT_PTR kPathFieldKeys = 0x5046;

enum class Field : DWORD_PTR { kPracPath, kWorkingFolder, kArgument };

// GetWindowTextW may copy fewer characters than the length asked for first, so the string takes
// the count it returned.
std::wstring FieldText(HWND field) {
    const int length = GetWindowTextLengthW(field);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const int got = GetWindowTextW(field, buffer.data(), length + 1);
    return std::wstring(buffer.data(), static_cast<size_t>(got));
}

void Show(HWND field, const paths::CompletedText& done) {
    // The text is written only when it differs, but the selection is always set, so a completion
    // that adds nothing still puts the caret at the end.
    if (done.text != FieldText(field)) SetWindowTextW(field, done.text.c_str());
    SendMessageW(field, EM_SETSEL, done.selStart, done.selStart + done.selLength);
}

// The first name of the listing after those beginning with a period; "" when none.
std::wstring FirstUsable(paths::DirectorySearch& search) {
    std::wstring name = search.Next();
    while (paths::PassedOverAtFront(name)) name = search.Next();
    return name;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A name listed a moment ago that is gone now counts as missing.
        const int number = error == ERROR_FILE_NOT_FOUND ? platform::kFileNotFound : paths::SearchFailureNumber(error);
        throw platform::Failure(number, platform::DescribeError(error));
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void Complete(HWND field, bool foldersOnly) {
    const std::wstring typed = FieldText(field);
    try {
        const paths::CompletionPlan plan = paths::PlanCompletion(typed);
        switch (plan.query) {
            // For "c" the probe is "c:\"; when it is a folder the field shows "c:\" with ":\"
            // selected (start 1, length 2).
            case paths::CompletionQuery::kNone: return;
            case paths::CompletionQuery::kDriveRoot:
            case paths::CompletionQuery::kFolder:
                if (paths::PathExists(plan.probe, true, true)) Show(field, paths::CompleteShortText(typed));
                return;
            case paths::CompletionQuery::kListing: break;
        }
        // For "C:\Pro" the pattern is "C:\Pro*". A first name of "Program Files" has three units
        // covering "Pro", so the field shows "C:\Program Files" with the last ten units selected
        // from position 6.
        paths::DirectorySearch search(plan.probe);
        std::wstring name = FirstUsable(search);
        if (foldersOnly) {
            const std::wstring folder = paths::GetFolderPart(typed);
            while (!name.empty() && !IsFolder(folder + name)) name = search.Next();
        }
        if (!name.empty()) Show(field, paths::AppendCandidate(typed, name));
    } catch (const platform::Failure& failure) {
        // What a user can type: the field keeps its text.
        if (failure.number() != platform::kBadFileName && failure.number() != platform::kFileNotFound) throw;
    }
}

// Depends on frmMain being set; FieldSubclass checks this before any handler reaches here.
HWND Ctl(Control c) { return frmMain->Control(c); }

void SetText(Control c, const std::wstring& text) { SetWindowTextW(Ctl(c), text.c_str()); }

bool CtrlAlone() {
    // GetKeyState is negative while a key is down: Ctrl must be down with Shift and Alt up.
    return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// The key-release rule of a path field.
void KeyUp(HWND field, WPARAM key, void (*complete)(HWND), std::wstring& lastText) {
    // Delete and Backspace never trigger completion, so removing a selected completion does not
    // bring it straight back.
    if (key != VK_DELETE && key != VK_BACK) {
        if (ForceCompletion) {
            complete(field);
            ForceCompletion = false;
        } else if (FieldText(field) != lastText) {
            complete(field);
        }
    }
    // Taken after any completion, so the completed text becomes the baseline for the next release.
    lastText = FieldText(field);
}

LRESULT CALLBACK FieldSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    const Field field = static_cast<Field>(data);
    const bool pathField = field != Field::kArgument;
    // While frmMain is null every message gets the plain edit behaviour.
    if (frmMain == nullptr) return DefSubclassProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_SETFOCUS: {
            // The edit handles focus first, then the whole text is selected over the caret it
            // placed.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            SelectAllText(hwnd);
            return result;
        }
        case WM_GETDLGCODE: {
            // Enter in the file field is its own, not the dialog manager's.
            LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            // Claiming Enter keeps the dialog manager from taking it, so the edit receives the
            // WM_CHAR '\r' that the WM_CHAR case turns into txtPracPath_Enter.
            if (field == Field::kPracPath && msg != nullptr && msg->wParam == VK_RETURN &&
                (msg->message == WM_KEYDOWN || msg->message == WM_CHAR))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            if (pathField && wParam == VK_SPACE && CtrlAlone()) {
                // The key-down is swallowed and the completion waits for WM_KEYUP; while the flag
                // is set WM_CHAR also drops the space that follows.
                ForceCompletion = true;
                return 0;
            }
            break;
        case WM_CHAR:
            if (!pathField) break;
            if (ForceCompletion) return 0;
            if (field == Field::kPracPath && wParam == L'\r') {
                Guarded([] { txtPracPath_Enter(); });
                return 0;
            }
            break;
        case WM_KEYUP:
            if (!pathField) break;
            {
                // The edit handles the key-up first, and only then does completion read its text.
                const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
                Guarded([&] {
                    if (field == Field::kPracPath)
                        KeyUp(hwnd, wParam, CompleteFilePath, LastPracPathText);
                    else
                        KeyUp(hwnd, wParam, CompleteFolderPath, LastWorkingFolderText);
                });
                return result;
            }
        case WM_NCDESTROY:
            // The subclass removes itself as the window is destroyed, then lets the message go on.
            RemoveWindowSubclass(hwnd, FieldSubclass, kPathFieldKeys);
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void InstallPathFields(FrmMain& form) {
    ForceCompletion = false;
    LastPracPathText.clear();
    LastWorkingFolderText.clear();
    const struct {
        Control control;
        Field field;
    } fields[] = {{Control::txtPracPath, Field::kPracPath},
                  {Control::txtWorkingFolder, Field::kWorkingFolder},
                  {Control::txtArgument, Field::kArgument}};
    // Each field's kind travels as the subclass data, so one procedure serves all three fields.
    for (const auto& f : fields)
        SetWindowSubclass(form.Control(f.control), FieldSubclass, kPathFieldKeys, static_cast<DWORD_PTR>(f.field));
}

void SelectAllText(HWND field) { SendMessageW(field, EM_SETSEL, 0, GetWindowTextLengthW(field)); }

void CompleteFilePath(HWND field) { Complete(field, false); }

void CompleteFolderPath(HWND field) { Complete(field, true); }

void txtPracPath_Enter() {
    std::wstring path = FieldText(Ctl(Control::txtPracPath));
    try {
        // The part of the path that exists takes its stored spelling, and the working folder below
        // is derived from that result.
        path = paths::GetActualPathName(path);
    } catch (const platform::Failure& failure) {
        // A path that cannot be walked stays as typed, like a completion that cannot list.
        if (failure.number() != platform::kBadFileName && failure.number() != platform::kFileNotFound) throw;
    }
    SetText(Control::txtPracPath, path);
    SetText(Control::txtWorkingFolder, paths::GetFolderPart(path));
}

void cmdReference_Click() {
    std::wstring path = FieldText(Ctl(Control::txtPracPath));
    const int result = ShowFileDialog(frmMain->hwnd, path, kOpenDialog, platform::LoadText(IDS_FILTER_EXE),
                                      std::wstring(), 0);
    // On a cancel both fields keep their text. Otherwise path, as ShowFileDialog left it, fills
    // both fields.
    if (result == platform::kCancelled) return;
    SetText(Control::txtPracPath, path);
    SetText(Control::txtWorkingFolder, paths::GetFolderPart(path));
}

}  // namespace tolvane
