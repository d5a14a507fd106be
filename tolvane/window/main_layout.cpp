#include "tolvane/window/main_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"

namespace tolvane::window {
namespace {

using settings::NumberType;
using startup::Section;

constexpr double kDefaultWidth = 368, kDefaultHeight = 218, kDefaultPosition = 1200;

RECT ChildRect(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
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
    RECT band{0, 0, 32767, 2};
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
    const SIZE client = ClientSize(form.hwnd);
    const double twipsPerPixel = form.TwipsPerPixelX();
    for (const Placement& p : LayoutPass(MainWindowSteps(), static_cast<int16_t>(client.cx),
                                         static_cast<int16_t>(client.cy))) {
        const int16_t font = p.fontPoints > 0 ? ScaleFontSize(p.fontPoints, twipsPerPixel) : 0;
        Placement scaled = p;
        scaled.fontPoints = font;
        switch (p.kind) {
            case Kind::Line: PlaceLine(form, scaled); break;
            case Kind::ControlTwips: PlaceOption(form, scaled); break;
            case Kind::Control:
                PlaceControl(form, form.Control(p.control), p.a, p.b, p.c, p.d, font);
                if (p.control == Control::fraWindowState) PlaceOptions(form);
                break;
        }
    }
}

void ResizeMainWindow(FrmMain& form) {
    const WindowState state = CurrentState(form.hwnd);
    if (state != WindowState::Minimised && !form.startingUp) {
        startup::WriteSettingNumber(Section::Position, IDS_KEY_WINDOW_STATE, static_cast<int>(state));
    }
    LayoutMainWindow(form);
    if (state == WindowState::Normal && !form.startingUp) {
        const SIZE client = ClientSize(form.hwnd);
        startup::WriteSettingNumber(Section::Position, IDS_KEY_WIDTH, static_cast<int16_t>(client.cx));
        startup::WriteSettingNumber(Section::Position, IDS_KEY_HEIGHT, static_cast<int16_t>(client.cy));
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
    const double width = startup::ReadSettingNumber(Section::Position, IDS_KEY_WIDTH, NumberType::Single, kDefaultWidth);
    const double height = startup::ReadSettingNumber(Section::Position, IDS_KEY_HEIGHT, NumberType::Single, kDefaultHeight);
    RECT outer{};
    GetWindowRect(form.hwnd, &outer);
    const SIZE client = ClientSize(form.hwnd);
    // The borders and caption the window has now, added to the stored client size.
    const long outerWidth = std::lround(width) + (outer.right - outer.left - client.cx);
    const long outerHeight = std::lround(height) + (outer.bottom - outer.top - client.cy);
    SetWindowPos(form.hwnd, nullptr, 0, 0, std::max(outerWidth, 0L), std::max(outerHeight, 0L),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RestoreWindowPosition(FrmMain& form) {
    double left = startup::ReadSettingNumber(Section::Position, IDS_KEY_LEFT, NumberType::Single, kDefaultPosition);
    double top = startup::ReadSettingNumber(Section::Position, IDS_KEY_TOP, NumberType::Single, kDefaultPosition);
    RECT outer{};
    GetWindowRect(form.hwnd, &outer);
    auto placed = [&](double l, double t) {
        const long x = std::lround(l / form.TwipsPerPixelX());
        const long y = std::lround(t / form.TwipsPerPixelY());
        return RECT{x, y, x + (outer.right - outer.left), y + (outer.bottom - outer.top)};
    };
    RECT target = placed(left, top);
    // A window stored on a screen that is gone opens where a first start puts it.
    if (MonitorFromRect(&target, MONITOR_DEFAULTTONULL) == nullptr) {
        target = placed(kDefaultPosition, kDefaultPosition);
    }
    SetWindowPos(form.hwnd, nullptr, target.left, target.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tolvane::window
