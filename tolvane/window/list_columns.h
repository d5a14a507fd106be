#pragma once
// The six columns of lvwPracSoft and their stored widths.
#include <windows.h>

#include "tolvane/window/dpi_rules.h"

namespace tolvane::window {

// The last column reads out each row's start options; the five before it are the sort keys.
inline constexpr int kOptionsColumn = 5;

// Widths are stored in design units (96 DPI pixels) and shown scaled to the window's DPI.
void CreateListColumns(HWND listView, DpiScale scale);
void RestoreColumnWidths(HWND listView, DpiScale scale);
void SaveColumnWidths(HWND listView, DpiScale scale);
// The window's DPI changed: each column keeps its design width.
void RescaleColumnWidths(HWND listView, DpiScale from, DpiScale to);

}  // namespace tolvane::window
