// The open and save dialogs and the input box, apart from the message box so that a
// program that asks only yes or no needs no dialog library.
#include "platform/prompts.h"

#include <commdlg.h>

#include <algorithm>
#include <exception>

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

// What the dialog procedure of the input box works on; lives on the caller's stack.
struct InputBoxState {
    const InputBoxForm* form;
    const InputBoxCall* call;
    std::wstring answer;
    // A failure inside the procedure waits here until the dialog has ended: no exception
    // may cross the system's callback.
    std::exception_ptr failure;
};

INT_PTR CALLBACK InputBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    try {
        switch (message) {
            case WM_INITDIALOG: {
                state = reinterpret_cast<InputBoxState*>(lParam);
                SetWindowLongPtrW(dialog, DWLP_USER, lParam);
                const InputBoxForm& form = *state->form;
                SetWindowTextW(dialog, state->call->title.c_str());
                SetDlgItemTextW(dialog, form.promptControl, state->call->prompt.c_str());
                SetDlgItemTextW(dialog, IDOK, form.okText.c_str());
                SetDlgItemTextW(dialog, IDCANCEL, form.cancelText.c_str());
                const HWND answer = GetDlgItem(dialog, form.answerControl);
                SetWindowTextW(answer, state->call->defaultAnswer.c_str());
                // The default is selected, so that typing replaces it.
                SendMessageW(answer, EM_SETSEL, 0, -1);
                SetFocus(answer);
                return FALSE;  // the focus is set
            }
            case WM_COMMAND:
                if (!state) break;
                if (LOWORD(wParam) == IDOK) {
                    state->answer = WindowText(GetDlgItem(dialog, state->form->answerControl));
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                if (LOWORD(wParam) == IDCANCEL) {
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                }
                break;
        }
    } catch (...) {
        if (state) state->failure = std::current_exception();
        EndDialog(dialog, IDCANCEL);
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
    InputBoxState state{&form, &call, {}, nullptr};
    const INT_PTR pressed = DialogBoxParamW(form.module, MAKEINTRESOURCEW(form.dialog), call.owner,
                                            InputBoxProcedure, reinterpret_cast<LPARAM>(&state));
    if (state.failure) std::rethrow_exception(state.failure);
    if (pressed == -1) throw Failure(kInvalidArgument, DescribeError(GetLastError()));
    return pressed == IDOK ? state.answer : std::wstring();
}

void SetInputBoxAnswerer(InputBoxAnswerer answerer) { InputAnswerer() = std::move(answerer); }

}  // namespace platform
