#include "tolvane/window/main_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/window/geometry_rules.h"
#include "tolvane/window/list_columns.h"
#include "tolvane/window/text_fit.h"

namespace tolvane::window {
namespace {

using settings::NumberType;
using startup::Section;

// Design units (96 DPI pixels), as the stored size.
constexpr PixelSize kDefaultClient{368, 218};
constexpr double kDefaultPosition = 1200;

RECT ChildRect(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

PixelSize ToDevice(PixelSize design, DpiScale scale) {
    return {scale.ToDevice(design.width), scale.ToDevice(design.height)};
}


int TwipsToPixels(int twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

// The option buttons sit in the frame's own twip coordinates, so they follow the frame.
void PlaceOptions(FrmMain& form) {
    const RECT frame = ChildRect(form.hwnd, form.Control(Control::fraWindowState));
    for (size_t i = 0; i < form.optionTwips.size(); ++i) {
        const TwipRect& t = form.optionTwips[i];
        HWND option = form.Control(static_cast<Control>(static_cast<size_t>(Control::optWindowState0) + i));
        SetWindowPos(option, nullptr, frame.left + TwipsToPixels(t.left, form.TwipsPerPixelX()),
                     frame.top + TwipsToPixels(t.top, form.TwipsPerPixelY()),
                     TwipsToPixels(t.width, form.TwipsPerPixelX()),
                     TwipsToPixels(t.height, form.TwipsPerPixelY()), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void PlaceOption(FrmMain& form, const Placement& p) {
    const size_t index = static_cast<size_t>(p.control) - static_cast<size_t>(Control::optWindowState0);
    TwipRect& t = form.optionTwips[index];
    t.left = p.a;
    t.top = p.b;
    if (p.c) t.width = *p.c;
    if (p.d) t.height = *p.d;
    PlaceOptions(form);
    if (p.fontPoints > 0) {
        SendMessageW(form.Control(p.control), WM_SETFONT,
                     reinterpret_cast<WPARAM>(FormFont(form, p.fontPoints)), TRUE);
    }
}

void PlaceLine(FrmMain& form, const Placement& p) {
    LinePosition& line = p.control == Control::linGray ? form.linGray : form.linWhite;
    line = {p.a, p.b, *p.c, *p.d};
    RECT band{0, 0, 32767, std::max(line.y1, line.y2) + LineThickness(form.Scale())};
    InvalidateRect(form.hwnd, &band, TRUE);
}

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

WindowState CurrentState(HWND hwnd) {
    if (IsIconic(hwnd)) return WindowState::Minimised;
    if (IsZoomed(hwnd)) return WindowState::Maximised;
    return WindowState::Normal;
}

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The client size in design units, as the table and the stored size take it.
struct DesignSize {
    int16_t width, height;
};
DesignSize DesignClientSize(const FrmMain& form) {
    const SIZE client = ClientSize(form.hwnd);
    const DpiScale scale = form.Scale();
    return {static_cast<int16_t>(scale.ToDesign(static_cast<int>(client.cx))),
            static_cast<int16_t>(scale.ToDesign(static_cast<int>(client.cy)))};
}

// The borders, caption and menu bar the window has now around its client area.
PixelSize FrameSize(HWND hwnd) {
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    const SIZE client = ClientSize(hwnd);
    return {outer.right - outer.left - client.cx, outer.bottom - outer.top - client.cy};
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcWork;
        reinterpret_cast<std::vector<PixelRect>*>(data)->push_back({r.left, r.top, r.right, r.bottom});
    }
    return TRUE;
}

// The monitors' work areas and what of the window must show on one of them.
struct ScreenFacts {
    std::vector<PixelRect> workAreas;
    Screens screens;

    explicit ScreenFacts(HWND hwnd) {
        EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&workAreas));
        // The caption's lower edge: the window's top border and caption, without the menu bar.
        RECT caption{0, 0, 0, 0};
        AdjustWindowRectEx(&caption, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
        // The buttons take one end of the caption and the icon the other; four button widths
        // leave some bare caption to drag whichever end shows.
        screens = {workAreas, FrameSize(hwnd), -caption.top, 4 * GetSystemMetrics(SM_CXSIZE)};
    }
    ScreenFacts(const ScreenFacts&) = delete;
    ScreenFacts& operator=(const ScreenFacts&) = delete;
};

// The labels' design font, as the table sets it.
constexpr double kLabelPoints = 10;
// A push button's edge and focus mark around its text, in design units.
constexpr int kButtonTextMargin = 3;

// Each label's text on one line and whole: the right-aligned ones may reach the window's left
// edge, the list's caption the window's right margin.
void FitLabels(FrmMain& form) {
    const int right = static_cast<int>(ClientSize(form.hwnd).cx) - form.Scale().ToDevice(8);
    for (Control c : {Control::lblPracPath, Control::lblWorkingFolder, Control::lblArgument, Control::lblPracFile})
        FitLabel(form.Control(c), form.fonts, kLabelPoints, {0, right});
    // 変更 has no room beside 追加 to grow into.
    RECT change{};
    GetWindowRect(form.Control(Control::cmdChange), &change);
    MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT*>(&change), 2);
    FitLabel(form.Control(Control::cmdChange), form.fonts, kLabelPoints, {change.left, change.right},
             form.Scale().ToDevice(kButtonTextMargin));
}

}  // namespace

void PlaceControl(FrmMain& form, HWND control, int16_t left, int16_t top,
                  std::optional<int16_t> width, std::optional<int16_t> height, int16_t fontPoints) {
    const RECT old = ChildRect(form.hwnd, control);
    const int w = width ? *width : old.right - old.left;
    const int h = height ? *height : old.bottom - old.top;
    SetWindowPos(control, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (fontPoints > 0) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont(form, fontPoints)), TRUE);
    }
}

void LayoutMainWindow(FrmMain& form) {
    // The table works in design units; each placement is scaled to the window's DPI. Fonts keep
    // their design point sizes, made at that DPI (at 96 DPI the same as the pixel-keeping rule).
    const DesignSize client = DesignClientSize(form);
    for (const Placement& design : LayoutPass(MainWindowSteps(), client.width, client.height)) {
        const Placement p = ScalePlacement(design, form.Scale());
        switch (p.kind) {
            case Kind::Line: PlaceLine(form, p); break;
            case Kind::ControlTwips: PlaceOption(form, p); break;
            case Kind::Control:
                PlaceControl(form, form.Control(p.control), p.a, p.b, p.c, p.d, p.fontPoints);
                if (p.control == Control::fraWindowState) PlaceOptions(form);
                break;
        }
    }
    FitLabels(form);
}

void ResizeMainWindow(FrmMain& form) {
    // The start lays the window out itself once its size is restored: one pass, not one per
    // size it passes through.
    if (form.startingUp) return;
    const WindowState state = CurrentState(form.hwnd);
    if (state != WindowState::Minimised) {
        startup::WriteSettingNumber(Section::Position, IDS_KEY_WINDOW_STATE, static_cast<int>(state));
    }
    LayoutMainWindow(form);
    if (state == WindowState::Normal) {
        // In design units, so the window opens as large on a screen of any DPI.
        const DesignSize client = DesignClientSize(form);
        startup::WriteSettingNumber(Section::Position, IDS_KEY_WIDTH, client.width);
        startup::WriteSettingNumber(Section::Position, IDS_KEY_HEIGHT, client.height);
    }
}

void SaveWindowPosition(FrmMain& form) {
    if (CurrentState(form.hwnd) != WindowState::Normal) return;
    RECT r{};
    GetWindowRect(form.hwnd, &r);
    startup::WriteSettingNumber(Section::Position, IDS_KEY_LEFT,
                                static_cast<float>(r.left * form.TwipsPerPixelX()));
    startup::WriteSettingNumber(Section::Position, IDS_KEY_TOP,
                                static_cast<float>(r.top * form.TwipsPerPixelY()));
}

void RestoreWindowSize(FrmMain& form) {
    const double width =
        startup::ReadSettingNumber(Section::Position, IDS_KEY_WIDTH, NumberType::Single, kDefaultClient.width);
    const double height =
        startup::ReadSettingNumber(Section::Position, IDS_KEY_HEIGHT, NumberType::Single, kDefaultClient.height);
    const ScreenFacts facts(form.hwnd);
    // A size the layout cannot hold, or one beyond the screens, opens as a first start does.
    const DpiScale scale = form.Scale();
    const PixelSize client = UsableClientSize(scale.NumberToDevice(width), scale.NumberToDevice(height),
                                              ToDevice(MainWindowMinimumClient(), scale),
                                              ToDevice(kDefaultClient, scale), facts.screens);
    // The borders and caption the window has now, added to the client size.
    SetWindowPos(form.hwnd, nullptr, 0, 0, client.width + facts.screens.frame.width,
                 client.height + facts.screens.frame.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RestoreWindowPosition(FrmMain& form) {
    const double left = startup::ReadSettingNumber(Section::Position, IDS_KEY_LEFT, NumberType::Single, kDefaultPosition);
    const double top = startup::ReadSettingNumber(Section::Position, IDS_KEY_TOP, NumberType::Single, kDefaultPosition);
    RECT outer{};
    GetWindowRect(form.hwnd, &outer);
    const ScreenFacts facts(form.hwnd);
    // A place whose caption bar the user could not reach opens where a first start puts it.
    const PixelPoint at = UsableWindowPlace({left, top}, {kDefaultPosition, kDefaultPosition}, form.TwipsPerPixelX(),
                                            form.TwipsPerPixelY(), {outer.right - outer.left, outer.bottom - outer.top},
                                            facts.screens);
    SetWindowPos(form.hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LimitTrackingSize(FrmMain& form, MINMAXINFO& info) {
    const PixelSize minimum = ToDevice(MainWindowMinimumClient(), form.Scale());
    // From the styles, not the window's rectangles: this is asked while minimised too.
    RECT frame{0, 0, minimum.width, minimum.height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(form.hwnd, GWL_STYLE)),
                       GetMenu(form.hwnd) != nullptr, static_cast<DWORD>(GetWindowLongPtrW(form.hwnd, GWL_EXSTYLE)));
    info.ptMinTrackSize.x = frame.right - frame.left;
    info.ptMinTrackSize.y = frame.bottom - frame.top;
}

void ChangeMainWindowDpi(FrmMain& form, platform::Dpi dpi, const RECT& suggested) {
    const DpiScale before = form.Scale();
    const platform::PointFonts oldFonts = SetFormDpi(form, dpi);  // in use until the layout is done
    HWND list = form.Control(Control::lvwPracSoft);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont(form, 0)), TRUE);
    form.editedRowFont.reset();  // made again from the list's new font
    RescaleColumnWidths(list, before, form.Scale());
    SetWindowPos(form.hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutMainWindow(form);  // also when the suggested size is the old one
    InvalidateRect(form.hwnd, nullptr, TRUE);
}

}  // namespace tolvane::window
