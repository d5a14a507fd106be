/*
 * Handles commands on single rows of the list: marking one row as the row being edited, writing
 * the fields back into it, switching run state, moving the selection by hand, and the context
 * menu. The marked row in form.list is the state they share. BeginEditingRow and EndEditingRow set
 * it, repaint the old and new rows, and call ShowChangeButton so the change button shows only
 * while a row is marked. The Change command writes into that row, and the menu enables Change from
 * it. Moving rows first drops any shown sort so the list keeps the order the user gives it, then
 * refreshes and reselects the moved rows.
 */
#include "tolvane/window/row_commands.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "tolvane/resources/resource.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_selection.h"
#include "tolvane/window/list_view.h"

namespace tolvane::window {
namespace {

HWND ListOf(const FrmMain& form) { return form.Control(Control::lvwPracSoft); }

// An absent row is skipped, so callers can pass a mark that may be empty.
void RedrawRow(const FrmMain& form, std::optional<size_t> row) {
    if (row) ListView_RedrawItems(ListOf(form), static_cast<int>(*row), static_cast<int>(*row));
}

// The list from now on shows the order the user gives it: no sort column, no arrow. The
// column and direction stay for the next header click.
void KeepArrangedOrder(FrmMain& form) {
    // With no sort shown, the arrow and the stored settings are left untouched, so repeated moves
    // do not rewrite settings each time.
    if (!form.sort.shown) return;
    form.sort.shown = false;
    ShowSortArrow(form);
    WriteSortSettings(form.sort);
}

void MoveSelectedRows(FrmMain& form, int delta) {
    const std::vector<size_t> selected = SelectedRows(ListOf(form));
    // Nothing to move (at the edge, or no row chosen) changes nothing, not even the view.
    if (!form.list.CanMove(selected, delta)) return;
    KeepArrangedOrder(form);
    const std::vector<size_t> moved = form.list.MoveRows(selected, delta);
    form.list.ListChanged = true;
    RefreshListView(form);
    SelectRows(form, moved);
    // The edge of the moved block in the direction of travel is scrolled into view: moving rows 4
    // and 5 down gives 5 and 6, and row 6 is made visible.
    ListView_EnsureVisible(ListOf(form), static_cast<int>(delta < 0 ? moved.front() : moved.back()), FALSE);
}

struct MenuItemState {
    UINT id;
    bool enabled;
};

}  // namespace

void BeginEditingRow(FrmMain& form, int row) {
    // A negative row, or one at or past Count(), does nothing.
    if (row < 0 || static_cast<size_t>(row) >= form.list.Count()) return;
    lvwPracSoft_ItemClick(form, row);
    const std::optional<size_t> was = form.list.Marked();
    form.list.Mark(static_cast<size_t>(row));
    // The previously marked row is repainted too, so its marked look goes away.
    RedrawRow(form, was);
    RedrawRow(form, form.list.Marked());
    ShowChangeButton(form);
}

void EndEditingRow(FrmMain& form) {
    const std::optional<size_t> was = form.list.Marked();
    form.list.Mark(std::nullopt);
    RedrawRow(form, was);
    ShowChangeButton(form);
}

void mnuRightClickPopupChange_Click(FrmMain& form) {
    const std::optional<size_t> row = form.list.Marked();
    if (!row) {
        MessageBeep(MB_OK);
        return;
    }
    launchlist::LaunchEntry edited = EntryOfFields(form);
    // The fields give the new entry, but Kept and Options are carried over from the old one before
    // it is replaced.
    form.list.EditRows({*row}, [&edited](launchlist::LaunchEntry& entry) {
        edited.Kept = std::move(entry.Kept);  // bytes of a field left as read are written as read
        edited.Options = entry.Options;       // the fields do not show them
        entry = std::move(edited);
    });
    form.list.ListChanged = true;
    RefreshListView(form);
    // The mark survives the edit, so the same row is selected again after the refresh.
    SelectRows(form, {*form.list.Marked()});
}

void mnuRightClickPopupRunState_Click(FrmMain& form) {
    HWND list = ListOf(form);
    const std::vector<size_t> selected = SelectedRows(list);
    const std::optional<size_t> leading = LeadingRow(list, selected);
    if (!leading) return;
    // The leading row sets the new state for all selected rows: if it runs, every selected row
    // stops, else every one runs, so a mixed selection ends uniform.
    const uint8_t state = form.list.At(*leading).PracState == launchlist::kRun
                              ? launchlist::kStop
                              : launchlist::kRun;
    EditSelectedRows(form, selected, [state](launchlist::LaunchEntry& entry) { entry.PracState = state; });
}

void mnuRightClickPopupMoveUp_Click(FrmMain& form) { MoveSelectedRows(form, -1); }
void mnuRightClickPopupMoveDown_Click(FrmMain& form) { MoveSelectedRows(form, +1); }

void ShowListMenu(FrmMain& form, POINT at) {
    HMENU menu = GetSubMenu(form.popupMenu.get(), 0);
    HWND list = ListOf(form);
    const std::vector<size_t> selected = SelectedRows(list);
    const bool any = !selected.empty();
    // With five rows and {3, 4} selected, 4 + 1 < 5 fails, so Move Down is grayed; Move Up is
    // grayed only when row 0 is selected.
    const MenuItemState states[] = {
        {IDM_POPUP_RUN, any},
        {IDM_POPUP_CHANGE, form.list.Marked().has_value()},
        {IDM_POPUP_OPTIONS, any},
        {IDM_POPUP_MOVE_UP, any && selected.front() > 0},
        {IDM_POPUP_MOVE_DOWN, any && selected.back() + 1 < form.list.Count()},
        {IDM_POPUP_RUN_STATE, any},
        {IDM_POPUP_DELETE, true},  // asks even with nothing selected
    };
    for (const MenuItemState& item : states) EnableMenuItem(menu, item.id, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
    const std::optional<size_t> leading = LeadingRow(list, selected);
    const bool runs = leading && form.list.At(*leading).PracState == launchlist::kRun;
    CheckMenuItem(menu, IDM_POPUP_RUN_STATE, MF_BYCOMMAND | (runs ? MF_CHECKED : MF_UNCHECKED));
    // The sort items are taken as one id per key counting up from IDM_VIEW_SORT_PATH, ending at
    // IDM_VIEW_SORT_RUN_STATE; with no sort shown, File Order is the checked item.
    const UINT view = form.sort.shown ? IDM_VIEW_SORT_PATH + static_cast<UINT>(form.sort.key) : IDM_VIEW_FILE_ORDER;
    CheckMenuRadioItem(menu, IDM_VIEW_FILE_ORDER, IDM_VIEW_SORT_RUN_STATE, view, MF_BYCOMMAND);
    // Without TPM_RETURNCMD, the chosen item reaches form.hwnd as a WM_COMMAND.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, form.hwnd, nullptr);
}

POINT RowMenuPoint(const FrmMain& form) {
    HWND list = ListOf(form);
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    RECT row{};
    // With no focused row, or when its rectangle cannot be had, the point stays at the list's
    // client corner (0, 0) before conversion to the screen.
    POINT at{0, 0};
    if (focused >= 0 && ListView_GetItemRect(list, focused, &row, LVIR_LABEL)) {
        RECT client{};
        GetClientRect(list, &client);
        // Below the row's text; a row scrolled out of sight opens it at the list's edge.
        at = {std::clamp(row.left, client.left, client.right), std::clamp(row.bottom, client.top, client.bottom)};
    }
    ClientToScreen(list, &at);
    return at;
}

void ShowChangeButton(FrmMain& form) {
    HWND button = form.Control(Control::cmdChange);
    const bool editing = form.list.Marked().has_value();
    // Nothing happens while the visibility already matches, so the focus is not moved needlessly.
    if ((IsWindowVisible(button) != FALSE) == editing) return;
    // The focus leaves the button before it hides, to the field it writes from.
    if (!editing && GetFocus() == button) SetFocus(form.Control(Control::txtPracPath));
    // SW_SHOWNA shows the button without activating it, so the focus stays where it is.
    ShowWindow(button, editing ? SW_SHOWNA : SW_HIDE);
}

}  // namespace tolvane::window
