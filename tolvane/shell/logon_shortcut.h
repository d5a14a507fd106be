#pragma once
// Running a list at logon: a batch shortcut for it in the user's Startup folder.
#include <windows.h>

#include <string>

namespace tolvane::shell {

// The user's Startup folder with a trailing backslash; empty when the system names none.
std::wstring StartupFolder();

// The shortcut in the Startup folder that runs this list (this program with "-p" and the list,
// paths compared whole and without case); empty when there is none. The shortcut named after
// the list is asked first. What each shortcut runs is kept with its time and size, so that the
// File menu, which asks each time it opens, reads through the shell only the shortcuts that are
// new or changed since.
std::wstring LogonShortcutOf(const std::wstring& listPath);
// How many shortcuts of the Startup folder were read through the shell so far.
size_t StartupShortcutsRead();

// Makes "<Startup folder>\<list name>.lnk", which runs the list by its whole path. The writer's
// replace question and failure message apply. True when it was written.
bool MakeLogonShortcut(HWND owner, const std::wstring& listPath);

// After the list was saved under a new name: a logon shortcut of the old one is offered to move
// to the new one (Yes: the new one made, the old one removed).
void OfferToMoveLogonShortcut(HWND owner, const std::wstring& oldPath, const std::wstring& newPath);

}  // namespace tolvane::shell
