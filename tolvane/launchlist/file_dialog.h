#pragma once
// The open and save dialogs of the File commands.
#include <windows.h>
#include <commdlg.h>

#include <string>

namespace tolvane::launchlist {

enum FileDialogMode : int { kOpenDialog = 0, kSaveDialog = 1 };

// The flags used when the caller passes 0.
constexpr DWORD kDefaultOpenFlags = OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kDefaultSaveFlags = OFN_LONGNAMES | OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

// The walk that brings a chosen path to its stored form. A test puts a failing one in place
// of paths::GetActualPathName (nullptr restores it): a refused listing cannot be made here.
using StoredFormWalk = std::wstring (*)(const std::wstring& path);
void SetStoredFormWalk(StoredFormWalk walk);

// Shows an Explorer-style open (mode 0) or save (mode 1) dialog starting at fileName. The
// filter (bar-separated pairs, may be empty) is followed by "all files"; an empty title keeps
// the system's. Returns 0 and the chosen path in its stored form in fileName, 32755 when the
// user cancelled, 5 for an unknown mode, else the dialog's extended error with fileName
// untouched. When the chosen path cannot be brought to its stored form, fileName holds it as
// the dialog gave it and the walk's failure number is returned. A default extension (without
// its period) is added to a chosen name that has none, as the system's dialog adds it.
int ShowFileDialog(HWND owner, std::wstring& fileName, int mode, const std::wstring& filter,
                   const std::wstring& title, DWORD flags, const std::wstring& defaultExtension = {});

}  // namespace tolvane::launchlist
