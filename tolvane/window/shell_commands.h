#pragma once
// The File menu commands that reach the shell: the file-type registration and batch shortcuts.
#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Sets the check mark of the File menu item from FileTypeRegistered.
void SetAssociationCheck(FrmMain& form);
// Registers the type when the item is unchecked, else unregisters it and deletes the
// template; then tells the shell once and shows the outcome in the check mark.
void mnuFileAssociation_Click(FrmMain& form);
// A shortcut that runs a data file, with the current file as the defaults.
void mnuFileShortcut_Click(FrmMain& form);
// Enables "run at logon" for a saved list and checks it while a shortcut in the Startup folder
// runs the list; nothing for a menu without the item.
void SetLogonCheck(const FrmMain& form, HMENU menu);
// Makes the list's logon shortcut, or removes the one that runs it.
void mnuFileLogon_Click(FrmMain& form);

}  // namespace tolvane::window
