#pragma once
// The File menu commands New, Open, Save and Save As on frmMain's launch list.

namespace tolvane {

// Offers to save a changed list before it is replaced. False when the user cancels the
// question or the dialog, or when the save fails: the list must then stay. The save offer
// never changes the list's file name or its changed flag.
bool ConfirmSaveChanges();

void mnuFileNew_Click();
void mnuFileOpen_Click();
void mnuFileSave_Click();
void mnuFileSaveas_Click();

}  // namespace tolvane
