#pragma once
// Commands on the rows of lvwPracSoft beyond add, delete and sort: editing a row in place,
// switching its run state, arranging the order by hand, and the list's context menu.
#include <windows.h>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Shows the row in the fields and marks it as the row being edited (double-click, Enter).
void BeginEditingRow(FrmMain& form, int row);
// The fields now show another row (or none): no row is being edited any more.
void EndEditingRow(FrmMain& form);

// Writes the fields back into the row being edited; nothing while no row is.
void mnuRightClickPopupChange_Click(FrmMain& form);
// Switches the selected rows between run and stop, all to the opposite of the focused row.
void mnuRightClickPopupRunState_Click(FrmMain& form);
void mnuRightClickPopupMoveUp_Click(FrmMain& form);
void mnuRightClickPopupMoveDown_Click(FrmMain& form);

// The list's context menu at a point on the screen, its items enabled for the selection.
void ShowListMenu(FrmMain& form, POINT at);
// Where the keyboard opens that menu: at the focused row, else at the list's corner (screen).
POINT RowMenuPoint(const FrmMain& form);

// The 変更 button shows while a row is being edited, and only then.
void ShowChangeButton(FrmMain& form);

}  // namespace tolvane::window
