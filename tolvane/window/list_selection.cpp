/*
 * Reads and sets the selection of the owner-data view lvwPracSoft by row number, and carries a
 * selection across a re-sort by value. SelectedEntries counts the selected entries in a map
 * ordered by EntryOrder. SelectEntries walks the changed list and selects each row whose entry
 * still has a count left. EditSelectedRows builds that map from the edited values, so an ordered
 * list can find the rows again. While SelectRows and SelectEntries work, a PlacingSelection keeps
 * form.placingSelection set to true.
 */
#include "tolvane/window/list_selection.h"

#include <commctrl.h>

#include <tuple>
#include <utility>

#include "tolvane/window/list_view.h"

namespace tolvane::window {
namespace {

HWND ListOf(const FrmMain& form) { return form.Control(Control::lvwPracSoft); }

void FocusRow(HWND list, int row) {
    // A negative row, which SelectEntries passes when it selected nothing, is ignored.
    if (row < 0) return;
    ListView_SetItemState(list, row, LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_EnsureVisible(list, row, FALSE);
}

}  // namespace

std::vector<size_t> SelectedRows(HWND list) {
    std::vector<size_t> rows;
    // Starting at -1 finds the first selected item, and each later search starts after the
    // previous one, so rows come out ascending.
    for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(list, i, LVNI_SELECTED))
        rows.push_back(static_cast<size_t>(i));
    return rows;
}

std::optional<size_t> LeadingRow(HWND list, const std::vector<size_t>& selected) {
    if (selected.empty()) return std::nullopt;
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    // The focused row leads only when it is also selected; otherwise the first selected row leads.
    if (focused >= 0 && ListView_GetItemState(list, focused, LVIS_SELECTED) != 0) return static_cast<size_t>(focused);
    return selected.front();
}

void ClearSelection(HWND list) {
    for (size_t row : SelectedRows(list)) ListView_SetItemState(list, static_cast<int>(row), 0, LVIS_SELECTED);
    // The focus is cleared on its own because it may sit on a row that is not selected.
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    if (focused >= 0) ListView_SetItemState(list, focused, 0, LVIS_FOCUSED);
}

void SelectRows(FrmMain& form, const std::vector<size_t>& rows) {
    HWND list = ListOf(form);
    // The guard is made before clearing, so the focus changes from both clearing and selecting
    // happen while placingSelection is set.
    const PlacingSelection placing(form);
    ClearSelection(list);
    for (size_t row : rows) ListView_SetItemState(list, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
    if (!rows.empty()) FocusRow(list, static_cast<int>(rows.front()));
}

// std::exchange saves the previous flag and sets it to true; the destructor restores it, so nested
// guards leave the flag as the outermost one found it.
PlacingSelection::PlacingSelection(FrmMain& form) : form_(form), was_(std::exchange(form.placingSelection, true)) {}
PlacingSelection::~PlacingSelection() { form_.placingSelection = was_; }

namespace {
auto Fields(const launchlist::LaunchEntry& e) {
    const launchlist::EntryOptions& o = e.Options;
    return std::tie(e.PracPath, e.WorkingFolder, e.Argument, e.WindowState, e.PracState, o.DelaySeconds, o.Wait,
                    o.WaitLimitSeconds, o.RunAsAdministrator, o.IfAlreadyRunning);
}
// Rows that differ only in their places are told apart too.
auto PlaceFields(const std::optional<launchlist::WindowPlace>& place) {
    static const launchlist::WindowPlace kNone{};
    // A missing place compares with default values, but its leading false still sets it apart from
    // a present place holding those same values.
    const launchlist::WindowPlace& p = place ? *place : kNone;
    const launchlist::ScreenRect &m = p.MonitorRect, &w = p.Window;
    return std::tuple_cat(std::make_tuple(place.has_value()),
                          std::tie(p.Monitor, m.left, m.top, m.right, m.bottom, w.left, w.top, w.right, w.bottom,
                                   p.LimitSeconds));
}
}  // namespace

bool EntryOrder::operator()(const launchlist::LaunchEntry& a, const launchlist::LaunchEntry& b) const {
    // Entries are equal only when every field in both tuples is equal; equal entries share one key
    // in EntryCounts.
    return std::tuple_cat(Fields(a), PlaceFields(a.Options.Place)) < std::tuple_cat(Fields(b), PlaceFields(b.Options.Place));
}

EntryCounts SelectedEntries(const FrmMain& form) {
    EntryCounts counts;
    // Two identical selected rows give one key with a count of 2.
    for (size_t row : SelectedRows(ListOf(form))) ++counts[form.list.At(row)];
    return counts;
}

void SelectEntries(FrmMain& form, EntryCounts counts) {
    HWND list = ListOf(form);
    const PlacingSelection placing(form);
    int first = -1;
    // The loop adds to the current selection without clearing it. Example: counts {A:2} with A at
    // rows 3, 5 and 8 selects rows 3 and 5, then erases A, and the loop stops early.
    for (size_t row = 0; row < form.list.Count() && !counts.empty(); ++row) {
        const auto it = counts.find(form.list.At(row));
        if (it == counts.end()) continue;
        if (--it->second == 0) counts.erase(it);
        ListView_SetItemState(list, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
        if (first < 0) first = static_cast<int>(row);
    }
    FocusRow(list, first);
}

void EditSelectedRows(FrmMain& form, const std::vector<size_t>& selected,
                      const std::function<void(launchlist::LaunchEntry&)>& edit) {
    HWND list = ListOf(form);
    // Sorted on what changes, the rows may move: they are found again by their new values.
    EntryCounts counts;
    // Each entry is copied and edited with the same function passed to EditRows, so counts holds
    // the values the rows will have after the edit.
    for (size_t row : selected) {
        launchlist::LaunchEntry entry = form.list.At(row);
        edit(entry);
        ++counts[entry];
    }
    form.list.EditRows(selected, edit);
    form.list.ListChanged = true;
    // When the list is ordered, the old positions are cleared and the edited rows are found by
    // value; otherwise positions stay and the current selection is kept.
    if (form.list.Ordered()) {
        ClearSelection(list);
        RefreshListView(form);
        SelectEntries(form, std::move(counts));
        return;
    }
    RefreshListView(form);
}

}  // namespace tolvane::window
