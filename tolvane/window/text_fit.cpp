#include "tolvane/window/text_fit.h"

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "platform/unique.h"

namespace tolvane::window {
namespace {

// The width of a control's text in a font, as one line; `format` holds DT_NOPREFIX where the
// control shows "&" as it is.
int TextWidth(const platform::ScreenDC& dc, const std::wstring& text, HFONT font, UINT format) {
    const platform::SelectedObject selected(dc.get(), font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | format);
    return r.right - r.left;
}

}  // namespace

void FitLabel(HWND label, platform::PointFonts& fonts, double points, LabelRoom room, int margin) {
    const HWND parent = GetParent(label);
    RECT box{};
    GetWindowRect(label, &box);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
    HFONT font = fonts.Get(points);
    const std::wstring text = platform::WindowText(label);
    // The font's height is in pixels, so any DC measures it as the control draws it.
    const platform::ScreenDC dc;
    const UINT format = (GetWindowLongPtrW(label, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    const int needed = TextWidth(dc, text, font, format) + 2 * margin;
    if (needed <= box.right - box.left) return;
    wchar_t className[16] = L"";
    GetClassNameW(label, className, 16);
    // A button's text is centred; a label's as its style says.
    const LONG_PTR align = lstrcmpiW(className, L"Button") == 0 ? SS_CENTER : GetWindowLongPtrW(label, GWL_STYLE) & SS_TYPEMASK;
    const int grow = needed - (box.right - box.left);
    if (align == SS_RIGHT) {
        box.left = std::max(room.left, static_cast<int>(box.right) - needed);
    } else if (align == SS_CENTER) {
        box.left = std::max(room.left, static_cast<int>(box.left) - (grow + 1) / 2);
        box.right = std::min(room.right, static_cast<int>(box.right) + (grow + 1) / 2);
    } else {
        box.right = std::min(room.right, static_cast<int>(box.left) + needed);
    }
    // No room left: a smaller font, one design pixel at a time, down to two thirds of the size.
    for (double smaller = points - 0.75; TextWidth(dc, text, font, format) + 2 * margin > box.right - box.left && smaller >= points * 2 / 3;
         smaller -= 0.75) {
        font = fonts.Get(smaller);
    }
    SetWindowPos(label, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace tolvane::window
