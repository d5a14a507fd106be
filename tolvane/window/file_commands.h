#pragma once
// The File menu commands New, Open, Save and Save As on the main window's launch list.
#include <string>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Offers to save a changed list before it is replaced. False when the user cancels the
// question or the dialog, or when the save fails: the list must then stay. The save offer
// never changes the list's file name or its changed flag.
bool ConfirmSaveChanges(FrmMain& form);

// Replaces the list with the file's rows, as Open does once a name is chosen; a file that
// cannot be read leaves the list empty and untitled. Asks nothing about the rows it replaces.
void OpenListFile(FrmMain& form, const std::wstring& fileName);

void mnuFileNew_Click(FrmMain& form);
void mnuFileOpen_Click(FrmMain& form);
void mnuFileSave_Click(FrmMain& form);
void mnuFileSaveas_Click(FrmMain& form);

}  // namespace tolvane::window
