#include <windows.h>

#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    tolvane::startup::Guarded([] { tolvane::startup::Main(); });

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        using tolvane::startup::frmMain;
        if (frmMain != nullptr) {
            if (TranslateAcceleratorW(frmMain->hwnd, frmMain->accelerators, &msg)) continue;
            if (IsDialogMessageW(frmMain->hwnd, &msg)) continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    tolvane::startup::QuitProgram();
}
