#pragma once
// The main window: its controls, fonts and the dispatcher of its messages.
#include <windows.h>

#include <array>
#include <cstdint>
#include <map>

#include "platform/unique.h"
#include "tolvane/launchlist/launch_list.h"
#include "tolvane/window/layout_rules.h"

namespace tolvane {

struct LinePosition {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

struct FrmMain {
    HWND hwnd = nullptr;
    // Indexed by layout::Control; the About box's entries stay empty.
    std::array<HWND, static_cast<size_t>(layout::Control::cmdOK) + 1> controls{};
    LinePosition linGray, linWhite;
    HMENU popupMenu = nullptr;
    HACCEL accelerators = nullptr;
    int dpiX = 96, dpiY = 96;
    // Fonts of the form's face by point size; 0 is the form's own 9.75-point font.
    std::map<int16_t, platform::UniqueFont> fonts;
    // The launch list that lvwPracSoft shows.
    launchlist::LaunchList list;
    // The list's sort column (0 to 4) and direction (0 ascending, 1 descending).
    int16_t sortKey = 0;
    int32_t sortOrder = 0;

    HWND Control(layout::Control c) const { return controls[static_cast<size_t>(c)]; }
    double TwipsPerPixelX() const { return layout::TwipsPerPixel(dpiX); }
    double TwipsPerPixelY() const { return layout::TwipsPerPixel(dpiY); }
};

// The one main window, from Main to QuitProgram.
extern FrmMain* frmMain;

// Creates frmMain hidden; its load runs now.
void LoadMainWindow();
// Destroys frmMain, if there is one.
void UnloadMainWindow();

// The font of the form's face at a point size (0: the form's own size).
HFONT FormFont(FrmMain& form, int16_t points);

}  // namespace tolvane
