#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The shell's start of documents needs COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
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
