#include "tolvane/window/frm_about.h"

#include <cmath>
#include <map>

#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/resources/about.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/layout_rules.h"

namespace tolvane {
namespace {

using layout::Control;

constexpr int kClientWidth = 274, kClientHeight = 154;
constexpr double kDefaultPosition = 1200, kOffset = 600;

struct ControlId {
    Control control;
    int id;
};
constexpr ControlId kControls[] = {
    {Control::imgAbout, IDC_IMG_ABOUT},           {Control::lblTitle, IDC_LBL_TITLE},
    {Control::lblVersion, IDC_LBL_VERSION},       {Control::lblCopyright, IDC_LBL_COPYRIGHT},
    {Control::lblAll, IDC_LBL_ALL},               {Control::cmdOK, IDOK},
};

// The fonts of one showing, released with the box.
struct AboutFonts {
    std::map<int16_t, platform::UniqueFont> bySize;
    HFONT Get(int16_t points, int dpi) {
        auto it = bySize.find(points);
        if (it != bySize.end()) return it->second.get();
        LOGFONTW lf{};
        lf.lfHeight = -static_cast<LONG>(std::lround(points * dpi / 72.0));
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        platform::LoadText(IDS_FONT_FACE).copy(lf.lfFaceName, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&lf);
        bySize.emplace(points, platform::UniqueFont(font));
        return font;
    }
};

int ScreenDpi(int index) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

HWND ItemOf(HWND box, Control control) {
    for (const ControlId& c : kControls)
        if (c.control == control) return GetDlgItem(box, c.id);
    return nullptr;
}

// The borders and caption stay what the system makes them; the client area gets its size.
void SizeClientArea(HWND box) {
    RECT outer, client;
    GetWindowRect(box, &outer);
    GetClientRect(box, &client);
    SetWindowPos(box, nullptr, 0, 0, (outer.right - outer.left) - client.right + kClientWidth,
                 (outer.bottom - outer.top) - client.bottom + kClientHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// 600 twips right of and below the main window's stored position, not its live one.
void PlaceBox(HWND box) {
    const double left = ReadSettingNumber(Section::Position, IDS_KEY_LEFT, settings::NumberType::Single, kDefaultPosition);
    const double top = ReadSettingNumber(Section::Position, IDS_KEY_TOP, settings::NumberType::Single, kDefaultPosition);
    const int x = static_cast<int>(std::lround((left + kOffset) / layout::TwipsPerPixel(ScreenDpi(LOGPIXELSX))));
    const int y = static_cast<int>(std::lround((top + kOffset) / layout::TwipsPerPixel(ScreenDpi(LOGPIXELSY))));
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetTexts(HWND box) {
    const struct {
        int id;
        UINT text;
    } texts[] = {{IDC_LBL_TITLE, IDS_ABOUT_TITLE},
                 {IDC_LBL_VERSION, IDS_ABOUT_VERSION},
                 {IDC_LBL_COPYRIGHT, IDS_ABOUT_COPYRIGHT},
                 {IDC_LBL_ALL, IDS_ABOUT_RIGHTS}};
    for (const auto& t : texts) SetDlgItemTextW(box, t.id, platform::LoadText(t.text).c_str());
}

INT_PTR OnInit(HWND box, AboutFonts& fonts) {
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&fonts));
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APPLICATION_ICON),
                                               IMAGE_ICON, 32, 32, LR_SHARED));
    SendDlgItemMessageW(box, IDC_IMG_ABOUT, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    SizeClientArea(box);
    LayoutAboutBox(box);
    SetTexts(box);
    PlaceBox(box);
    return TRUE;
}

INT_PTR CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded([&]() -> INT_PTR {
        switch (message) {
            case WM_INITDIALOG: return OnInit(box, *reinterpret_cast<AboutFonts*>(lParam));
            case WM_COMMAND:
                // OK is the default and the cancel button: Enter, Esc and a click close the box.
                if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(box, IDOK);
                return TRUE;
        }
        return FALSE;
    });
}

}  // namespace

void LayoutAboutBox(HWND box) {
    auto* fonts = reinterpret_cast<AboutFonts*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    const int dpi = ScreenDpi(LOGPIXELSY);
    const double twipsPerPixel = layout::TwipsPerPixel(ScreenDpi(LOGPIXELSX));
    for (const layout::Placement& p : layout::LayoutPass(layout::AboutBoxSteps(), kClientWidth, kClientHeight)) {
        HWND control = ItemOf(box, p.control);
        SetWindowPos(control, nullptr, p.a, p.b, p.c.value_or(0), p.d.value_or(0), SWP_NOZORDER | SWP_NOACTIVATE);
        if (p.fontPoints > 0 && fonts != nullptr) {
            SendMessageW(control, WM_SETFONT,
                         reinterpret_cast<WPARAM>(fonts->Get(layout::ScaleFontSize(p.fontPoints, twipsPerPixel), dpi)),
                         TRUE);
        }
    }
}

void ShowAboutBox() {
    AboutFonts fonts;  // lives as long as this showing
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUT), frmMain ? frmMain->hwnd : nullptr,
                    AboutProc, reinterpret_cast<LPARAM>(&fonts));
}

}  // namespace tolvane
