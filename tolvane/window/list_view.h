#pragma once
// lvwPracSoft as a view of the launch list: an owner-data list view that asks for each cell's
// text as it paints, so the largest list costs nothing to show.
#include <windows.h>
#include <commctrl.h>

#include "tolvane/window/frm_main.h"

namespace tolvane {

// After the list changed: the row count, and everything repainted.
void RefreshListView(FrmMain& form);
// LVN_GETDISPINFOW: the text of one cell.
void FillCellText(const FrmMain& form, NMLVDISPINFOW& info);

}  // namespace tolvane
