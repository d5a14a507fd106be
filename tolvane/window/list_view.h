#pragma once
// lvwPracSoft as a view of the launch list: an owner-data list view that asks for each cell's
// text as it paints, so the largest list costs nothing to show.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// The text a cell of the row shows (column 0 to 4; 5 the start options' summary).
std::wstring CellText(const launchlist::LaunchEntry& entry, int column);
// The row's start options for its tip, with the wait's limit; empty without any.
std::wstring OptionsTip(const launchlist::LaunchEntry& entry);
// Keeps the list sorted on the form's sort column and direction, comparing the texts as the
// shell compares file names; arranged by hand, the rows stay where they are.
void ApplySortOrder(FrmMain& form);

// After the list changed: the row count, and everything repainted.
void RefreshListView(FrmMain& form);
// LVN_GETDISPINFOW: the text of one cell.
void FillCellText(const FrmMain& form, NMLVDISPINFOW& info);
// NM_CUSTOMDRAW: a missing entry in grey, the row being edited in bold, the options badge over
// the icon of a row with start options.
LRESULT RowCustomDraw(FrmMain& form, NMLVCUSTOMDRAW& draw);

}  // namespace tolvane::window
