#pragma once
// The one way a message of this thread is dispatched: by the program's loop, by the loops that
// wait in a run, and by the tests, which pump as the program does.
#include <windows.h>

#include <optional>

namespace platform {

// A window's accelerators and dialog keys come first (either may be nullptr), then the message
// is translated and dispatched.
inline void DispatchThreadMessage(MSG& msg, HWND dialogWindow, HACCEL accelerators) {
    if (dialogWindow != nullptr) {
        if (accelerators != nullptr && TranslateAcceleratorW(dialogWindow, accelerators, &msg)) return;
        if (IsDialogMessageW(dialogWindow, &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// Dispatches every message waiting. A WM_QUIT ends the pump; its exit code is returned, and a
// caller that must end posts it again for the loop that ends the program.
inline std::optional<int> PumpWaitingMessages(HWND dialogWindow = nullptr, HACCEL accelerators = nullptr) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
        DispatchThreadMessage(msg, dialogWindow, accelerators);
    }
    return std::nullopt;
}

}  // namespace platform
