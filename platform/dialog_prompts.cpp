// The open and save dialogs and the input box, apart from the message box so that a
// program that asks only yes or no needs no dialog library.
#include "platform/prompts.h"

#include <commdlg.h>

#include <algorithm>

#include "platform/dialog.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "platform/window.h"

namespace platform {
namespace {
FileDialogAnswerer& FileAnswerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

InputBoxAnswerer& InputAnswerer() {
    static InputBoxAnswerer answerer;
    return answerer;
}

// What the input box's handler works on; lives on the caller's stack.
struct InputBoxState {
    const InputBoxForm* form;
    const InputBoxCall* call;
    std::wstring answer;
};

// The field gets the text selected, so that typing replaces it.
HWND SelectAnswer(HWND dialog, const InputBoxForm& form, const std::wstring& text) {
    const HWND answer = GetDlgItem(dialog, form.answerControl);
    SetWindowTextW(answer, text.c_str());
    SendMessageW(answer, EM_SETSEL, 0, -1);
    return answer;
}

void InitInputBox(HWND dialog, const InputBoxState& state) {
    const InputBoxForm& form = *state.form;
    SetWindowTextW(dialog, state.call->title.c_str());
    SetDlgItemTextW(dialog, form.promptControl, state.call->prompt.c_str());
    SetDlgItemTextW(dialog, IDOK, form.okText.c_str());
    SetDlgItemTextW(dialog, IDCANCEL, form.cancelText.c_str());
    if (const HWND browse = form.browseControl ? GetDlgItem(dialog, form.browseControl) : nullptr) {
        // Hidden and disabled unless offered, so that its access key does nothing either.
        const bool offered = static_cast<bool>(state.call->browse);
        SetWindowTextW(browse, form.browseText.c_str());
        EnableWindow(browse, offered);
        ShowWindow(browse, offered ? SW_SHOW : SW_HIDE);
    }
    SetFocus(SelectAnswer(dialog, form, state.call->defaultAnswer));
}

void Browse(HWND dialog, const InputBoxState& state) {
    const std::wstring typed = WindowText(GetDlgItem(dialog, state.form->answerControl));
    const std::optional<std::wstring> chosen = state.call->browse(dialog, typed);
    const HWND answer = SelectAnswer(dialog, *state.form, chosen.value_or(typed));
    // Through the dialog, so that OK is the default button again, not the browse button.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(answer), TRUE);
}

INT_PTR InputBoxCommand(HWND dialog, InputBoxState& state, WORD id) {
    if (id == IDOK) {
        state.answer = WindowText(GetDlgItem(dialog, state.form->answerControl));
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (state.form->browseControl && id == state.form->browseControl && state.call->browse) {
        Browse(dialog, state);
        return TRUE;
    }
    return FALSE;
}

// Room for the longest path the system accepts (\\?\ names), plus the terminator.
constexpr size_t kFileBufferLength = 32768;
}  // namespace

std::wstring DialogFilter(const std::wstring& barred) {
    std::wstring filter = barred;
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    if (filter.empty() || filter.back() != L'\0') filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

FileDialogResult ShowFileDialogPrompt(const FileDialogCall& call) {
    if (FileAnswerer()) {
        std::optional<std::wstring> chosen = FileAnswerer()(call);
        if (!chosen) return {kCancelled, {}};
        return {0, std::move(*chosen)};
    }
    std::wstring buffer(kFileBufferLength, L'\0');
    std::copy_n(call.startName.begin(), std::min(call.startName.size(), kFileBufferLength - 1), buffer.begin());
    const std::wstring filter = DialogFilter(call.filter);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = call.owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(kFileBufferLength);
    dialog.lpstrTitle = call.title.empty() ? nullptr : call.title.c_str();
    dialog.Flags = call.flags;
    dialog.lpstrDefExt = call.defaultExtension.empty() ? nullptr : call.defaultExtension.c_str();
    const BOOL chosen = call.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) {
        const DWORD error = CommDlgExtendedError();
        return {error == 0 ? kCancelled : static_cast<int>(error), {}};
    }
    return {0, std::wstring(buffer.c_str())};
}

void SetFileDialogAnswerer(FileDialogAnswerer answerer) { FileAnswerer() = std::move(answerer); }

std::wstring ShowInputBox(const InputBoxForm& form, const InputBoxCall& call) {
    if (InputAnswerer()) return InputAnswerer()(call).value_or(std::wstring());
    InputBoxState state{&form, &call, {}};
    const INT_PTR pressed =
        ShowModalDialog(form.module, form.dialog, call.owner, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_INITDIALOG) {
                InitInputBox(dialog, state);
                return INT_PTR{FALSE};  // the focus is set
            }
            return message == WM_COMMAND ? InputBoxCommand(dialog, state, LOWORD(wParam)) : INT_PTR{FALSE};
        });
    if (pressed == -1) throw Failure(kInvalidArgument, DescribeError(GetLastError()));
    return pressed == IDOK ? state.answer : std::wstring();
}

void SetInputBoxAnswerer(InputBoxAnswerer answerer) { InputAnswerer() = std::move(answerer); }

}  // namespace platform
