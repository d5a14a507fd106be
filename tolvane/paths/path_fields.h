#pragma once
// The path entry fields of frmMain: inline completion as the user types, the Enter step and
// the browse button.
#include <windows.h>

#include <string>

namespace tolvane {

struct FrmMain;

// Ctrl+Space was pressed in a path field and its completion has not run yet.
extern bool ForceCompletion;
// Each path field's text after the previous key release in it.
extern std::wstring LastPracPathText;
extern std::wstring LastWorkingFolderText;

// Clears the state above and hooks the keys and focus of the three fields.
void InstallPathFields(FrmMain& form);

void SelectAllText(HWND field);
// Complete the field's text from the disk: files and folders, or folders only. A path that
// cannot be listed (failures 52 and 53) ends the completion quietly; other failures pass.
void CompleteFilePath(HWND field);
void CompleteFolderPath(HWND field);

// The path field in its stored form and the working folder taken from it.
void txtPracPath_Enter();
void cmdReference_Click();

}  // namespace tolvane
