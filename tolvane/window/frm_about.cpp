#include "tolvane/window/frm_about.h"

#include <cmath>

#include "platform/dialog.h"
#include "platform/text.h"
#include "platform/window.h"
#include "tolvane/resources/about.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/window/dpi_rules.h"
#include "tolvane/window/layout_rules.h"
#include "tolvane/window/text_fit.h"

namespace tolvane::window {
namespace {

using startup::Section;

// Design units (96 DPI pixels), scaled to the owner's DPI.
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

// What one showing needs: the owner's DPI and the fonts, released with the box.
struct AboutShowing {
    explicit AboutShowing(platform::Dpi ownerDpi) : dpi(ownerDpi) {}
    platform::Dpi dpi;
    platform::PointFonts fonts{platform::LoadText(IDS_FONT_FACE), SHIFTJIS_CHARSET, dpi.y};
};

HWND ItemOf(HWND box, Control control) {
    for (const ControlId& c : kControls)
        if (c.control == control) return GetDlgItem(box, c.id);
    return nullptr;
}

// The borders and caption stay what the system makes them; the client area gets its size.
void SizeClientArea(HWND box, DpiScale scale) {
    RECT outer, client;
    GetWindowRect(box, &outer);
    GetClientRect(box, &client);
    SetWindowPos(box, nullptr, 0, 0, (outer.right - outer.left) - client.right + scale.ToDevice(kClientWidth),
                 (outer.bottom - outer.top) - client.bottom + scale.ToDevice(kClientHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// 600 twips right of and below the main window's stored position, not its live one.
void PlaceBox(HWND box, platform::Dpi dpi) {
    const double left =
        startup::ReadSettingNumber(Section::Position, IDS_KEY_LEFT, settings::NumberType::Single, kDefaultPosition);
    const double top =
        startup::ReadSettingNumber(Section::Position, IDS_KEY_TOP, settings::NumberType::Single, kDefaultPosition);
    const int x = static_cast<int>(std::lround((left + kOffset) / TwipsPerPixel(dpi.x)));
    const int y = static_cast<int>(std::lround((top + kOffset) / TwipsPerPixel(dpi.y)));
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

INT_PTR OnInit(HWND box, AboutShowing& showing) {
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&showing));
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APPLICATION_ICON),
                                               IMAGE_ICON, 32, 32, LR_SHARED));
    SendDlgItemMessageW(box, IDC_IMG_ABOUT, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    SizeClientArea(box, {showing.dpi.x});
    SetTexts(box);  // before the layout, which measures them
    LayoutAboutBox(box);
    PlaceBox(box, showing.dpi);
    return TRUE;
}

INT_PTR HandleAboutBox(HWND box, AboutShowing& showing, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInit(box, showing);
        case WM_COMMAND:
            // OK is the default and the cancel button: Enter, Esc and a click close the box.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(box, IDOK);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void LayoutAboutBox(HWND box) {
    auto* showing = reinterpret_cast<AboutShowing*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    // As the main window: the design placed, scaled to the DPI, fonts at their design sizes.
    const DpiScale scale{showing ? showing->dpi.x : platform::WindowDpi(box).x};
    for (const Placement& design : LayoutPass(AboutBoxSteps(), kClientWidth, kClientHeight)) {
        const Placement p = ScalePlacement(design, scale);
        HWND control = ItemOf(box, p.control);
        SetWindowPos(control, nullptr, p.a, p.b, p.c.value_or(0), p.d.value_or(0), SWP_NOZORDER | SWP_NOACTIVATE);
        if (p.fontPoints > 0 && showing != nullptr) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(showing->fonts.Get(p.fontPoints)), TRUE);
        }
        // The texts beside the icon may use the box's width up to its right margin.
        if (showing != nullptr && p.control != Control::imgAbout && p.control != Control::cmdOK)
            FitLabel(control, showing->fonts, p.fontPoints, {scale.ToDevice(64), scale.ToDevice(kClientWidth - 8)});
    }
}

void ShowAboutBox(HWND owner, std::optional<platform::Dpi> dpi) {
    AboutShowing showing(dpi.value_or(platform::WindowDpi(owner)));  // lives as long as this showing
    platform::ShowModalDialog(GetModuleHandleW(nullptr), IDD_ABOUT, owner,
                              [&](HWND box, UINT message, WPARAM wParam, LPARAM) {
                                  return HandleAboutBox(box, showing, message, wParam);
                              });
}

}  // namespace tolvane::window
