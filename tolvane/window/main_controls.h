#pragma once
// The main window's controls: made in the order of the Tab key, with the subclasses that save
// the window's place; the lines painted between them; the form's answers for a label's access key.
#include <windows.h>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Makes the controls, their columns and icons, and hooks their keys and mouse.
void CreateControls(FrmMain& form);
void PaintLines(const FrmMain& form);
// The groupbox lets the pointer through to the form; over it nothing is saved.
bool OverFrame(const FrmMain& form, LPARAM lParam);
// As a dialog does it: IsDialogMessage sends WM_NEXTDLGCTL for a label's access key (to the
// label, then on to the next control), which a plain window would ignore.
void NextControl(FrmMain& form, WPARAM wParam, LPARAM lParam);

}  // namespace tolvane::window
