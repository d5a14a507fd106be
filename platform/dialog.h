#pragma once
// The program's dialogs, each with a handler for its messages in place of a dialog procedure of
// its own. What a handler throws never unwinds through the system's frames: the one procedure
// keeps it, and it is thrown again in the program's own code.
#include <windows.h>

#include <functional>
#include <memory>

#include "platform/unique.h"

namespace platform {

// A dialog procedure's work: TRUE for a message it handled, FALSE to leave it to the system.
// WM_INITDIALOG's lParam and the dialog's DWLP_USER are the helper's: a handler keeps its state
// in what it captures.
using DialogHandler = std::function<INT_PTR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)>;

// A dialog, its handler and what the handler threw.
struct DialogCall;

// Shows the dialog resource modally over the owner; the result the handler gave EndDialog, or
// -1 when the dialog could not be made (the last error says why). What the handler throws ends
// the dialog and is thrown from here once the dialog is gone.
INT_PTR ShowModalDialog(HINSTANCE module, UINT dialogId, HWND owner, DialogHandler handler);

// A modeless dialog and its handler, destroyed with the owner object. What the handler throws
// stops the handler (the system alone handles the dialog from then on) and waits for
// ThrowFailure, which the owner calls after dispatching the dialog's messages.
class ModelessDialog {
public:
    ModelessDialog();
    ~ModelessDialog();
    ModelessDialog(const ModelessDialog&) = delete;
    ModelessDialog& operator=(const ModelessDialog&) = delete;

    // Makes the dialog from the resource; false when it could not be made. What the handler
    // throws while the dialog is made is thrown from here.
    bool Create(HINSTANCE module, UINT dialogId, HWND owner, DialogHandler handler);
    HWND get() const { return window_.get(); }
    explicit operator bool() const { return static_cast<bool>(window_); }
    // Throws what the handler threw, if it did.
    void ThrowFailure() const;

private:
    std::unique_ptr<DialogCall> call_;
    UniqueWindow window_;  // after the call: the dialog goes first
};

}  // namespace platform
