#include "platform/window.h"

#include <cmath>

#include "platform/grow_buffer.h"
#include "platform/system_function.h"

namespace platform {

std::wstring WindowText(HWND window) {
    // Room for the length it gives and one more, so that the whole text is seen to fit.
    const size_t size = static_cast<size_t>(GetWindowTextLengthW(window)) + 2;
    return GrowBuffer(TooSmall::Cuts, size, [window](wchar_t* buffer, DWORD room) {
               return static_cast<DWORD>(GetWindowTextW(window, buffer, static_cast<int>(room)));
           }).value_or(std::wstring());
}

Dpi ScreenDpi() {
    const ScreenDC screen;
    const int x = GetDeviceCaps(screen.get(), LOGPIXELSX);
    const int y = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return {x > 0 ? x : 96, y > 0 ? y : 96};
}

namespace {

struct WindowSearch {
    const std::function<bool(HWND)>* wanted;
    HWND found = nullptr;
};

// A named procedure, not a lambda: the 32-bit system calls it as stdcall.
BOOL CALLBACK TestWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    if (!(*search->wanted)(window)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND FindTopLevelWindow(const std::function<bool(HWND)>& wanted) {
    WindowSearch search{&wanted};
    EnumWindows(TestWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Dpi WindowDpi(HWND window) {
    static const auto getDpiForWindow =
        SystemFunction<UINT(WINAPI*)(HWND)>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const int dpi = static_cast<int>(getDpiForWindow(window));
        if (dpi > 0) return {dpi, dpi};
    }
    return ScreenDpi();
}

HFONT PointFonts::Get(double points) {
    // As tall as the size is on a 96 DPI screen (negative: the character height), scaled by
    // DPI / 96 and rounded down: text grows no faster than the boxes the layout scales, which at
    // 96 DPI it just fills.
    const long height = -(std::lround(points * 96 / 72.0) * dpi_ / 96);
    auto it = fonts_.find(height);
    if (it != fonts_.end()) return it->second.get();
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset_;
    lf.lfQuality = DEFAULT_QUALITY;
    face_.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    fonts_.emplace(height, UniqueFont(font));
    return font;
}

}  // namespace platform
