#include "platform/window.h"

#include <cmath>

namespace platform {

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

Dpi ScreenDpi() {
    const ScreenDC screen;
    const int x = GetDeviceCaps(screen.get(), LOGPIXELSX);
    const int y = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return {x > 0 ? x : 96, y > 0 ? y : 96};
}

HFONT PointFonts::Get(double points) {
    // A font is as tall as its point size at the screen's DPI, negative for the character height.
    const long height = -std::lround(points * dpi_ / 72.0);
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
