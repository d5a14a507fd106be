#pragma once
// The capture's dialog: the windows of other programs open now, each with a check box.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvane::window {

// A window as the dialog lists it.
struct CaptureRow {
    std::wstring title;
    std::wstring program;  // the program's path
    int image = -1;        // its icon in the dialog's image list
};

// Shows the rows modally over the owner, with their icons from `images` (which the caller keeps
// until the dialog is gone), the first row focused and chosen. The ticked rows' indexes, top
// first, on 追加 (Enter); nothing on Cancel (Esc). 追加 with nothing ticked says so and keeps the
// dialog. Throws failure 5 when the dialog cannot be shown.
std::optional<std::vector<size_t>> ShowCaptureDialog(HWND owner, const std::vector<CaptureRow>& rows, HIMAGELIST images);

}  // namespace tolvane::window
