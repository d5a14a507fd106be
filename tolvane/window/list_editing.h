#pragma once
// Editing the list in the main window: add from the fields, show a row in the fields, delete the
// selected rows, sort on a header click.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// The first option button that is on (0 when none is).
int16_t SelectedOptionIndex(const FrmMain& form);
// The first option button whose caption without its four-character access-key suffix equals
// the text exactly (0 when none does).
int16_t OptionIndexByCaption(const FrmMain& form, const std::wstring& text);
// Removes every selected row, from the last to the first.
void DeleteSelectedEntries(FrmMain& form);

// Enter in the list edits the focused row; Enter in the argument field adds the fields as a row.
void InstallEnterKeys(FrmMain& form);

// What the fields describe, as Add takes it.
launchlist::LaunchEntry EntryOfFields(const FrmMain& form);

void cmdAddition_Click(FrmMain& form);
// New rows in their order after the chosen row in the launch order, or last, each after the one
// before it; the list is changed and the new rows are chosen.
void AddEntries(FrmMain& form, std::vector<launchlist::LaunchEntry> entries);
void lvwPracSoft_ItemClick(FrmMain& form, int row);
void lvwPracSoft_KeyDown(FrmMain& form, WORD keyCode);
// A header click: the list shown sorted by that column, the direction turned round.
void lvwPracSoft_ColumnClick(FrmMain& form, int column);
// The row menu's view (Ctrl+0 to Ctrl+5): the file's order, or sorted as by a header click.
void mnuViewFileOrder_Click(FrmMain& form);
void mnuViewSort_Click(FrmMain& form, int column);
// SortKey, SortOrder and SortedView as the form has them.
void WriteSortSettings(const ListSort& sort);
void mnuRightClickPopupDelete_Click(FrmMain& form);

// The header shows which column the list is sorted on, and in which direction.
void ShowSortArrow(const FrmMain& form);
// WM_NOTIFY from lvwPracSoft; true when handled.
bool HandleListNotify(FrmMain& form, NMHDR& header, LRESULT& result);

}  // namespace tolvane::window
