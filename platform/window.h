#pragma once
// Small Win32 idioms of windows and the screen, each in one place.
#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "platform/unique.h"

namespace platform {

// The whole text of a window or control.
std::wstring WindowText(HWND window);

// The first top-level window, in the system's order, that the test takes; nullptr when none.
HWND FindTopLevelWindow(const std::function<bool(HWND)>& wanted);

// The screen's logical pixels per inch, across and down (96 when the system gives nothing).
struct Dpi {
    int x = 96, y = 96;
};
Dpi ScreenDpi();
// The DPI of the window's monitor where the system keeps one per window (GetDpiForWindow,
// looked up at run time: older systems lack it), else the screen's.
Dpi WindowDpi(HWND window);

// Fonts of one face and character set at point sizes, made on first use for a DPI and
// released with the owner. A size is as many pixels tall as on a 96 DPI screen, times DPI / 96
// rounded down.
class PointFonts {
public:
    PointFonts(std::wstring face, BYTE charset, int dpi) : face_(std::move(face)), charset_(charset), dpi_(dpi) {}
    // The font of the size; sizes that come out at the same pixel height share one font.
    HFONT Get(double points);

private:
    std::wstring face_;
    BYTE charset_;
    int dpi_;
    std::map<long, UniqueFont> fonts_;  // by pixel height
};

}  // namespace platform
