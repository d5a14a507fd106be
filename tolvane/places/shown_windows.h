#pragma once
// The top-level windows a user sees as programs' windows, and their places: what a run looks
// for after a start, what the capture offers, and how a window is put where a place says.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tolvane/places/place_rules.h"

namespace tolvane::places {

// The windows a user sees as programs' windows, topmost first: shown, owned by no other window,
// no tool window, not cloaked (kept out of sight by the system), neither the shell's desktop
// nor its taskbar. Images are read for each process once.
struct ShownWindow {
    HWND window = nullptr;
    DWORD process = 0;
    std::wstring image;
};
std::vector<ShownWindow> ShownWindows();
// The same windows without asking for their programs' paths.
std::vector<HWND> ShownWindowHandles();

// The path of a process's program; empty when it cannot be read.
std::wstring ImageOfProcess(DWORD process);

// A window's normal (restored) rectangle in screen pixels, and its state as an entry's window
// state code (normal, maximised, minimised).
struct WindowShape {
    ScreenRect normal;
    uint8_t state = launchlist::kNormal;
};
std::optional<WindowShape> ShapeOfWindow(HWND window);

// The place of a window as it is now, on the monitor that holds most of it.
std::optional<WindowPlace> PlaceOfWindow(HWND window, const std::vector<Monitor>& monitors);

// Puts the window where the place says, on the monitor found for it, in the state it is in
// (a maximised window is maximised on that monitor), without activating it; a window that does
// not answer is left alone. False when the window is gone or does not answer.
bool PutWindow(HWND window, const WindowPlace& place, const std::vector<Monitor>& monitors);

}  // namespace tolvane::places
