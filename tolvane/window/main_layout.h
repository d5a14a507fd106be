#pragma once
// Placement of the main window's controls and the geometry kept in the settings store.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Sets left and top, then width and height where given, then the font when points > 0.
void PlaceControl(FrmMain& form, HWND control, int16_t left, int16_t top,
                  std::optional<int16_t> width, std::optional<int16_t> height, int16_t fontPoints);
void LayoutMainWindow(FrmMain& form);
// The whole work of a size change: state, layout, size.
void ResizeMainWindow(FrmMain& form);
// Writes "Left" and "Top" in twips while the window is in the normal state.
void SaveWindowPosition(FrmMain& form);

// Start-up: the stored client size and outer position, each where it gives a usable window,
// else the first start's.
void RestoreWindowSize(FrmMain& form);
void RestoreWindowPosition(FrmMain& form);

// The smallest outer size resizing may reach: the layout's minimum client area.
void LimitTrackingSize(FrmMain& form, MINMAXINFO& info);

// The window moved to a screen of another DPI (WM_DPICHANGED): fonts for it, the rectangle
// the system suggests, the column widths and the layout scaled anew.
void ChangeMainWindowDpi(FrmMain& form, platform::Dpi dpi, const RECT& suggested);

}  // namespace tolvane::window
