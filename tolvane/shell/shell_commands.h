#pragma once
// The File menu commands that reach the shell: the file-type registration and batch shortcuts.
#include "tolvane/window/frm_main.h"

namespace tolvane::shell {

// Sets the check mark of the File menu item from FileTypeRegistered.
void SetAssociationCheck(window::FrmMain& form);
// Registers the type when the item is unchecked, else unregisters it and deletes the
// template; then tells the shell once and shows the outcome in the check mark.
void mnuFileAssociation_Click(window::FrmMain& form);
// A shortcut that runs a data file, with the current file as the defaults.
void mnuFileShortcut_Click(window::FrmMain& form);

}  // namespace tolvane::shell
