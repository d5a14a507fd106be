#include "tolvane/window/frm_main.h"

#include <utility>

#include "platform/text.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/list_icons.h"

namespace tolvane::window {

namespace {

// The form's design font: 9.75 points.
constexpr double kFormPoints = 9.75;

}  // namespace

FrmMain::FrmMain()
    : dpi(platform::ScreenDpi()), fonts(platform::LoadText(IDS_FONT_FACE), SHIFTJIS_CHARSET, dpi.y) {}

FrmMain::~FrmMain() {
    icons.reset();  // its thread posts nothing to the window from here on
    if (hwnd == nullptr) return;
    const HWND window = std::exchange(hwnd, nullptr);  // the subclasses see the form as gone
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

HFONT FormFont(FrmMain& form, int16_t points) { return form.fonts.Get(points > 0 ? points : kFormPoints); }

platform::PointFonts SetFormDpi(FrmMain& form, platform::Dpi dpi) {
    form.dpi = dpi;
    return std::exchange(form.fonts, platform::PointFonts(platform::LoadText(IDS_FONT_FACE), SHIFTJIS_CHARSET, dpi.y));
}

}  // namespace tolvane::window
