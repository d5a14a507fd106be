/*
 * Subclasses the main window's three text fields so that all three select their whole text on
 * focus and the file and working-folder fields complete paths inline as keys are released.
 * FieldSubclass gets the form through the subclass data and sends the two path fields' key
 * messages to PathFieldKey. PathFieldKey sets the Ctrl+Space flag in form.pathFields, takes Enter
 * in the file field, and runs KeyUp after the edit has handled each release. Complete asks
 * PlanCompletion what to look up, then either checks a folder or lists names and shows the first
 * fitting name, selected after the typed text. Enter and the browse button both set the file field
 * and take the working folder from it.
 */
#include "tolvane/window/path_fields.h"

#include <commctrl.h>

#include <optional>

#include "platform/failure.h"
#include "platform/text.h"
#include "platform/window.h"
#include "tolvane/launchlist/file_dialog.h"
#include "tolvane/paths/completion_rules.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

using paths::AppendCandidate;
using paths::CompleteShortText;
using paths::CompletedText;
using paths::CompletionPlan;
using paths::CompletionQuery;
using paths::DirectorySearch;
using paths::GetActualPathName;
using paths::GetFolderPart;
using paths::IsAbsolutePath;
using paths::PassedOverAtFront;
using paths::PathExists;
using paths::PlanCompletion;
using paths::SearchFailureNumber;

namespace {


// The subclass ids of the three fields, apart from the mouse-movement subclass of frm_main.cpp.
enum class Field : UINT_PTR { kPracPath = 0x5046, kWorkingFolder, kArgument };

using platform::WindowText;

// The text is rewritten only when it differs, then the selection marks the completed part, so
// further typing replaces it.
void Show(HWND field, const CompletedText& done) {
    if (done.text != WindowText(field)) SetWindowTextW(field, done.text.c_str());
    SendMessageW(field, EM_SETSEL, done.selStart, done.selStart + done.selLength);
}

// The first name of the listing after those beginning with a period; "" when none.
std::wstring FirstUsable(DirectorySearch& search) {
    std::wstring name = search.Next();
    while (PassedOverAtFront(name)) name = search.Next();
    return name;
}

// Throws instead of returning false; a name that vanished maps to kFileNotFound, which Complete
// swallows.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A name listed a moment ago that is gone now counts as missing.
        const int number = error == ERROR_FILE_NOT_FOUND ? platform::kFileNotFound : SearchFailureNumber(error);
        throw platform::Failure(number, platform::DescribeError(error, {path}));
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The typed text is read once, and every plan and candidate is worked out from it.
void Complete(HWND field, bool foldersOnly) {
    const std::wstring typed = WindowText(field);
    try {
        const CompletionPlan plan = PlanCompletion(typed);
        switch (plan.query) {
            // kNone leaves the field untouched.
            case CompletionQuery::kNone: return;
            case CompletionQuery::kDriveRoot:
            case CompletionQuery::kFolder:
                // For a drive root or a folder, the text is completed only when the probe names an
                // existing folder.
                if (PathExists(plan.probe, paths::PathWanted::Folder)) Show(field, CompleteShortText(typed));
                return;
            case CompletionQuery::kListing: break;
        }
        // Only kListing reaches here: the names under plan.probe are searched.
        DirectorySearch search(plan.probe);
        std::wstring name = FirstUsable(search);
        // In the folder field, each candidate is joined to the typed text's folder part and
        // skipped while it is not a folder.
        if (foldersOnly) {
            const std::wstring folder = GetFolderPart(typed);
            while (!name.empty() && !IsFolder(folder + name)) name = search.Next();
        }
        // When no usable name is found, the field keeps the text as typed.
        if (!name.empty()) Show(field, AppendCandidate(typed, name));
    } catch (const platform::Failure& failure) {
        // What a user can type: the field keeps its text.
        if (failure.number() != platform::kBadFileName && failure.number() != platform::kFileNotFound) throw;
    }
}

void SetText(const FrmMain& form, Control c, const std::wstring& text) {
    SetWindowTextW(form.Control(c), text.c_str());
}

bool CtrlAlone() {
    // A negative GetKeyState means down, so Ctrl+Space with Shift or Alt also held is left to the
    // field.
    return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// The key-release rule of a path field.
void KeyUp(bool& forceCompletion, HWND field, WPARAM key, void (*complete)(HWND), std::wstring& lastText) {
    // Delete and Backspace never complete, so removing a selected completion does not bring it
    // back at once; lastText still follows the text.
    if (key != VK_DELETE && key != VK_BACK) {
        // After Ctrl+Space, the next release completes even when the text is unchanged, and the
        // flag is then cleared.
        if (forceCompletion) {
            complete(field);
            forceCompletion = false;
        } else if (WindowText(field) != lastText) {
            complete(field);
        }
    }
    // Read after any completion, so the completed text is what the next release is compared with.
    lastText = WindowText(field);
}

// A path field's own keys: Ctrl+Space asks for a completion, Enter in the file field takes its
// path, and a key's release completes. Nothing: the field handles the key itself.
std::optional<LRESULT> PathFieldKey(FrmMain& form, HWND hwnd, Field field, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
    PathFieldState& state = form.pathFields;
    switch (message) {
        case WM_KEYDOWN:
            // Returning 0 keeps the Ctrl+Space key-down from reaching the edit.
            if (wParam != VK_SPACE || !CtrlAlone()) return std::nullopt;
            state.ForceCompletion = true;
            return 0;
        case WM_CHAR:
            // While the flag is set, characters are swallowed, so the space of Ctrl+Space never
            // enters the text.
            if (state.ForceCompletion) return 0;
            if (field != Field::kPracPath || wParam != L'\r') return std::nullopt;
            // Returning 0 keeps the '\r' out of the edit once the Enter step has run.
            startup::Guarded([&] { txtPracPath_Enter(form); });
            return 0;
        case WM_KEYUP: {
            // The edit handles the release first, so KeyUp reads the text as it now stands.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            startup::Guarded([&] {
                if (field == Field::kPracPath)
                    KeyUp(state.ForceCompletion, hwnd, wParam, CompleteFilePath, state.LastPracPathText);
                else
                    KeyUp(state.ForceCompletion, hwnd, wParam, CompleteFolderPath, state.LastWorkingFolderText);
            });
            return result;
        }
    }
    return std::nullopt;
}

LRESULT CALLBACK FieldSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR data) {
    const Field field = static_cast<Field>(id);
    // The data is the FrmMain pointer given in InstallPathFields, so the form must outlive the
    // three fields.
    FrmMain& form = *reinterpret_cast<FrmMain*>(data);
    // The subclass removes itself on WM_NCDESTROY before anything reads the form.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, FieldSubclass, id);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    // While the form's hwnd is null, every message goes straight to the edit.
    if (form.hwnd == nullptr) return DefSubclassProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_SETFOCUS: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            // Selecting after the default focus handling leaves the whole text selected on entry.
            SelectAllText(hwnd);
            return result;
        }
        case WM_GETDLGCODE: {
            // Enter in the file field is its own, not the dialog manager's.
            LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            // Only Enter, as a key-down or a character in the file field, is claimed; other keys
            // keep the edit's usual code.
            if (field == Field::kPracPath && msg != nullptr && msg->wParam == VK_RETURN &&
                (msg->message == WM_KEYDOWN || msg->message == WM_CHAR))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
    }
    // The argument field gets only the select-all on focus.
    if (field != Field::kArgument) {
        if (const std::optional<LRESULT> result = PathFieldKey(form, hwnd, field, message, wParam, lParam))
            return *result;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void InstallPathFields(FrmMain& form) {
    // Clears ForceCompletion and the last texts left from an earlier install.
    form.pathFields = {};
    const struct {
        Control control;
        Field field;
    } fields[] = {{Control::txtPracPath, Field::kPracPath},
                  {Control::txtWorkingFolder, Field::kWorkingFolder},
                  {Control::txtArgument, Field::kArgument}};
    // Each field's Field value is also its subclass id, which is how FieldSubclass tells the three
    // fields apart.
    for (const auto& f : fields)
        SetWindowSubclass(form.Control(f.control), FieldSubclass, static_cast<UINT_PTR>(f.field),
                          reinterpret_cast<DWORD_PTR>(&form));
}

void SelectAllText(HWND field) { SendMessageW(field, EM_SETSEL, 0, GetWindowTextLengthW(field)); }

void CompleteFilePath(HWND field) { Complete(field, false); }

void CompleteFolderPath(HWND field) { Complete(field, true); }

void txtPracPath_Enter(FrmMain& form) {
    std::wstring path = WindowText(form.Control(Control::txtPracPath));
    // A relative text depends on a current folder the user does not see: it stays as typed.
    if (IsAbsolutePath(path)) try {
        path = GetActualPathName(path);
    } catch (const platform::Failure& failure) {
        // A path that cannot be walked stays as typed, like a completion that cannot list.
        if (failure.number() != platform::kBadFileName && failure.number() != platform::kFileNotFound) throw;
    }
    // The working folder is always overwritten from the path, even one left as typed.
    SetText(form, Control::txtPracPath, path);
    SetText(form, Control::txtWorkingFolder, GetFolderPart(path));
}

void cmdReference_Click(FrmMain& form) {
    std::wstring path = WindowText(form.Control(Control::txtPracPath));
    // The dialog starts from the typed path and writes the chosen path back into `path`.
    const int result = launchlist::ShowFileDialog(form.hwnd, path, launchlist::kOpenDialog,
                                                  platform::LoadText(IDS_FILTER_EXE), std::wstring(), 0);
    // Cancel leaves both fields as they were.
    if (result == platform::kCancelled) return;
    SetText(form, Control::txtPracPath, path);
    SetText(form, Control::txtWorkingFolder, GetFolderPart(path));
}

}  // namespace tolvane::window
