#pragma once
// File › 開いているウィンドウから追加: rows made from the windows of other programs open now.
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Offers the shown windows of other programs in the capture's dialog; each ticked one becomes a
// row (its program, folder, state and place) after the chosen row, as 追加 adds.
void mnuFileCapture_Click(FrmMain& form);

}  // namespace tolvane::window
