#pragma once
// The five columns of lvwPracSoft and their stored widths.
#include <windows.h>

#include "tolvane/window/dpi_rules.h"

namespace tolvane::window {

// Widths are stored in design units (96 DPI pixels) and shown scaled to the window's DPI.
void CreateListColumns(HWND listView, DpiScale scale);
void RestoreColumnWidths(HWND listView, DpiScale scale);
void SaveColumnWidths(HWND listView, DpiScale scale);
// The window's DPI changed: each column keeps its design width.
void RescaleColumnWidths(HWND listView, DpiScale from, DpiScale to);

}  // namespace tolvane::window
