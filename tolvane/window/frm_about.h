#pragma once
// The About box: modal, made anew for each showing.
#include <windows.h>

#include <optional>

#include "platform/window.h"

namespace tolvane::window {

// Shows the box over its owner and returns once it is closed; at the owner's DPI unless the
// DPI the owner is laid out for is given (the main window's, which follows WM_DPICHANGED).
void ShowAboutBox(HWND owner, std::optional<platform::Dpi> dpi = std::nullopt);
// Places its controls for its fixed client area of 274 × 154 pixels.
void LayoutAboutBox(HWND box);

}  // namespace tolvane::window
