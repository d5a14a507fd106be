#pragma once
// The path entry fields of the main window: inline completion as the user types, the Enter step
// and the browse button.
#include <windows.h>

#include <string>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Clears the fields' completion state and hooks the keys and focus of the three fields.
void InstallPathFields(FrmMain& form);

void SelectAllText(HWND field);
// Complete the field's text from the disk: files and folders, or folders only. A path that
// cannot be listed (failures 52 and 53) ends the completion quietly; other failures pass.
void CompleteFilePath(HWND field);
void CompleteFolderPath(HWND field);

// The path field in its stored form and the working folder taken from it.
void txtPracPath_Enter(FrmMain& form);
void cmdReference_Click(FrmMain& form);

}  // namespace tolvane::window
