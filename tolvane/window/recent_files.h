#pragma once
// The File menu's recent data files, kept in the settings store (section "Tolvane\Recent",
// keys "File1" to "File4", newest first) and shown above the separator before Exit.
#include <windows.h>

#include <string>
#include <vector>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// The stored files, newest first.
std::vector<std::wstring> ReadRecentFiles();
// Puts the file (made whole) first. Called when a data file was read or written.
void RememberRecentFile(const std::wstring& fileName);
// Takes the file out of the list.
void ForgetRecentFile(const std::wstring& fileName);

// WM_INITMENUPOPUP: when the menu is the File menu, shows the stored files as its recent group
// (none: no group) and forgets those known to be gone (not in a folder that is there). A file
// out of reach (a drive not there, a share offline) stays; a file on the network is not asked
// about here, so that the menu never waits for it.
void ShowRecentFiles(HMENU menu);
// The recent entry at the index (0 first): asks about a changed list and opens the file; a file
// gone or out of reach meanwhile shows the open failure, the list staying as it is, and a gone
// one is forgotten.
void mnuFileRecent_Click(FrmMain& form, size_t index);

}  // namespace tolvane::window
