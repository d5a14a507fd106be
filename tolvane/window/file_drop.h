#pragma once
// Files dropped on the main window or pasted into it (Ctrl+V of files copied in a folder
// window): a data file among them is opened, otherwise every item becomes a new row.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// The one way from files to rows. A shortcut gives what it starts; any other item its own
// path in its folder. The rows come in the given order, selected, the first in view. With a
// data file among the files, only the first data file is opened, after the question about a
// changed list.
void AddDroppedFiles(FrmMain& form, const std::vector<std::wstring>& files);

// WM_DROPFILES; releases the drop.
void frmMain_DropFiles(FrmMain& form, HDROP drop);
// Lets the shell drop files on the window (drops on the controls reach it too).
void AcceptDroppedFiles(FrmMain& form);
// Ctrl+V: an edit field with the focus pastes its text; elsewhere the files on the clipboard
// are added as a drop adds them, and anything else on it is left alone.
void mnuEditPaste_Click(FrmMain& form);

}  // namespace tolvane::window
