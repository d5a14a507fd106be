/*
 * Creates the late owner's hidden window on the first get and returns that same handle on every
 * later call.
 */
#include "platform/message_owner.h"

namespace platform {

HWND LateOwnerWindow::get() {
    if (window_) return window_.get();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = className_.c_str();
    RegisterClassExW(&wc);  // a second registration in the same process fails harmlessly
    // No call here shows the window. If creation fails, the owner stays empty, so the next get
    // tries again.
    window_.reset(CreateWindowExW(0, className_.c_str(), caption_.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr));
    return window_.get();
}

}  // namespace platform
