#pragma once
// The five columns of lvwPracSoft and their stored widths.
#include <windows.h>

namespace tolvane::window {

void CreateListColumns(HWND listView);
void RestoreColumnWidths(HWND listView);
void SaveColumnWidths(HWND listView);

}  // namespace tolvane::window
