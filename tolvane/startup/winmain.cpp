/*
 * Starts the program under Guarded, then passes each message with the main window and its
 * accelerators, until QuitProgram ends the process.
 */
#include <windows.h>

#include "platform/message_loop.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    tolvane::startup::Guarded([] { tolvane::startup::Main(); });

    MSG msg;
    // Ends on WM_QUIT (0) and on failure (-1).
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        using tolvane::startup::frmMain;
        platform::DispatchThreadMessage(msg, frmMain ? frmMain->hwnd : nullptr, frmMain ? frmMain->accelerators : nullptr);
    }
    tolvane::startup::QuitProgram();
}
