/*
 * Every dialog shares one dialog procedure. The DialogCall that arrives as WM_INITDIALOG's lParam
 * is stored in DWLP_USER and read back for each later message, which goes to that call's handler.
 * An exception from the handler is kept in the call, the handler is not called again, and a modal
 * dialog is ended with IDCANCEL. ShowModalDialog keeps its call on the stack and rethrows once
 * DialogBoxParamW returns. A ModelessDialog owns its call on the heap and rethrows from Create or
 * ThrowFailure.
 */
#include "platform/dialog.h"

#include <exception>
#include <utility>

namespace platform {

struct DialogCall {
    DialogHandler handler;
    bool modal;
    std::exception_ptr failure;
};

namespace {

INT_PTR CALLBACK HandlerProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* call = reinterpret_cast<DialogCall*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Before WM_INITDIALOG (WM_SETFONT comes first) and after a failure, the system handles all.
    if (call == nullptr || call->failure) return FALSE;
    try {
        return call->handler(dialog, message, wParam, lParam);
    } catch (...) {
        call->failure = std::current_exception();
        if (call->modal) EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
}

}  // namespace

INT_PTR ShowModalDialog(HINSTANCE module, UINT dialogId, HWND owner, DialogHandler handler) {
    DialogCall call{std::move(handler), true, nullptr};
    const INT_PTR result = DialogBoxParamW(module, MAKEINTRESOURCEW(dialogId), owner, HandlerProcedure,
                                           reinterpret_cast<LPARAM>(&call));
    if (call.failure) std::rethrow_exception(call.failure);
    return result;
}

ModelessDialog::ModelessDialog() = default;
ModelessDialog::~ModelessDialog() = default;

bool ModelessDialog::Create(HINSTANCE module, UINT dialogId, HWND owner, DialogHandler handler) {
    // The old dialog is destroyed before its call is replaced, because that dialog's procedure
    // still reads the old call through DWLP_USER.
    window_.reset();
    call_ = std::make_unique<DialogCall>(DialogCall{std::move(handler), false, nullptr});
    window_.reset(CreateDialogParamW(module, MAKEINTRESOURCEW(dialogId), owner, HandlerProcedure,
                                     reinterpret_cast<LPARAM>(call_.get())));
    ThrowFailure();
    return static_cast<bool>(window_);
}

void ModelessDialog::ThrowFailure() const {
    if (call_ && call_->failure) std::rethrow_exception(call_->failure);
}

}  // namespace platform
