#pragma once
// The selection of lvwPracSoft as the commands change the list under it. An owner-data list view
// keeps its selection by position, so every command that moves rows sets it again.
#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// The selected rows, ascending.
std::vector<size_t> SelectedRows(HWND list);
// The row a command on the selection follows: the focused row when it is selected, else the
// first selected row; nothing without a selection.
std::optional<size_t> LeadingRow(HWND list, const std::vector<size_t>& selected);
// Row by row: clearing "all rows" at once walks every row of a large list.
void ClearSelection(HWND list);
// Selects exactly these rows; the first is focused and scrolled into view.
void SelectRows(FrmMain& form, const std::vector<size_t>& rows);

// While the program itself moves the selection: a row gaining the focus is not a user's move.
class PlacingSelection {
public:
    explicit PlacingSelection(FrmMain& form);
    ~PlacingSelection();
    PlacingSelection(const PlacingSelection&) = delete;
    PlacingSelection& operator=(const PlacingSelection&) = delete;

private:
    FrmMain& form_;
    bool was_;
};

// The selected entries by value, so that a re-sort can find them again in their new places.
struct EntryOrder {
    bool operator()(const launchlist::LaunchEntry& a, const launchlist::LaunchEntry& b) const;
};
using EntryCounts = std::map<launchlist::LaunchEntry, size_t, EntryOrder>;
EntryCounts SelectedEntries(const FrmMain& form);
// Selects the entries where they are now, the first of them focused and in view.
void SelectEntries(FrmMain& form, EntryCounts counts);
// Edits the selected rows in place and marks the list changed; the edited rows stay selected
// where an ordered list puts them.
void EditSelectedRows(FrmMain& form, const std::vector<size_t>& selected,
                      const std::function<void(launchlist::LaunchEntry&)>& edit);

}  // namespace tolvane::window
