#pragma once
// The About box: modal, made anew for each showing.
#include <windows.h>

namespace tolvane::window {

// Shows the box over its owner and returns once it is closed.
void ShowAboutBox(HWND owner);
// Places its controls for its fixed client area of 274 × 154 pixels.
void LayoutAboutBox(HWND box);

}  // namespace tolvane::window
