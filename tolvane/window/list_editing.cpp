#include "tolvane/window/list_editing.h"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "platform/window.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/window/list_view.h"

namespace tolvane::window {
namespace {

using platform::WindowText;
using startup::Section;
constexpr Control kOptions[] = {Control::optWindowState0, Control::optWindowState1, Control::optWindowState2};
constexpr size_t kAccessKeySuffix = 4;  // "(&N)"

HWND ListOf(const FrmMain& form) { return form.Control(Control::lvwPracSoft); }

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::vector<size_t> SelectedRows(HWND list) {
    std::vector<size_t> rows;
    for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(list, i, LVNI_SELECTED))
        rows.push_back(static_cast<size_t>(i));
    return rows;
}

// Row by row: clearing "all rows" at once walks every row of a large list.
void ClearSelection(HWND list) {
    for (size_t row : SelectedRows(list)) ListView_SetItemState(list, static_cast<int>(row), 0, LVIS_SELECTED);
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    if (focused >= 0) ListView_SetItemState(list, focused, 0, LVIS_FOCUSED);
}

// An owner-data list view keeps selection by position: a row inserted above shifts it.
void ShiftSelectionForInsert(HWND list, size_t inserted, const std::vector<size_t>& selected, int focused) {
    ClearSelection(list);
    for (size_t row : selected) {
        const size_t moved = row >= inserted ? row + 1 : row;
        ListView_SetItemState(list, static_cast<int>(moved), LVIS_SELECTED, LVIS_SELECTED);
    }
    if (focused >= 0) {
        const int moved = static_cast<size_t>(focused) >= inserted ? focused + 1 : focused;
        ListView_SetItemState(list, moved, LVIS_FOCUSED, LVIS_FOCUSED);
    }
}

// While the program itself moves the selection: a row gaining the focus is not a user's move.
class PlacingSelection {
public:
    explicit PlacingSelection(FrmMain& form) : form_(form), was_(std::exchange(form.placingSelection, true)) {}
    ~PlacingSelection() { form_.placingSelection = was_; }
    PlacingSelection(const PlacingSelection&) = delete;
    PlacingSelection& operator=(const PlacingSelection&) = delete;

private:
    FrmMain& form_;
    bool was_;
};

// The selected entries by value, so that a sort can find them again in their new places.
struct EntryOrder {
    bool operator()(const launchlist::LaunchEntry& a, const launchlist::LaunchEntry& b) const {
        return std::tie(a.PracPath, a.WorkingFolder, a.Argument, a.WindowState, a.PracState) <
               std::tie(b.PracPath, b.WorkingFolder, b.Argument, b.WindowState, b.PracState);
    }
};
using EntryCounts = std::map<launchlist::LaunchEntry, size_t, EntryOrder>;

EntryCounts SelectedEntries(const FrmMain& form) {
    EntryCounts counts;
    for (size_t row : SelectedRows(ListOf(form))) ++counts[form.list.At(row)];
    return counts;
}

// Selects the entries where they are now, the first of them focused and in view.
void SelectEntries(FrmMain& form, EntryCounts counts) {
    HWND list = ListOf(form);
    const PlacingSelection placing(form);
    int first = -1;
    for (size_t row = 0; row < form.list.Count() && !counts.empty(); ++row) {
        const auto it = counts.find(form.list.At(row));
        if (it == counts.end()) continue;
        if (--it->second == 0) counts.erase(it);
        ListView_SetItemState(list, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
        if (first < 0) first = static_cast<int>(row);
    }
    if (first >= 0) {
        ListView_SetItemState(list, first, LVIS_FOCUSED, LVIS_FOCUSED);
        ListView_EnsureVisible(list, first, FALSE);
    }
}

void DeleteWithQuestion(FrmMain& form) {
    const int answer = platform::ShowTextMessage(form.hwnd, IDS_CONFIRM_DELETE, MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return;
    const platform::WaitCursor wait;
    DeleteSelectedEntries(form);
    form.list.ListChanged = true;
    SetFocus(ListOf(form));
}

}  // namespace

int16_t SelectedOptionIndex(const FrmMain& form) {
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(kOptions)); ++i) {
        if (Checked(form.Control(kOptions[i]))) return i;
    }
    return 0;
}

int16_t OptionIndexByCaption(const FrmMain& form, const std::wstring& text) {
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(kOptions)); ++i) {
        std::wstring caption = WindowText(form.Control(kOptions[i]));
        caption.resize(caption.size() > kAccessKeySuffix ? caption.size() - kAccessKeySuffix : 0);
        if (caption == text) return i;
    }
    return 0;
}

void DeleteSelectedEntries(FrmMain& form) {
    HWND list = ListOf(form);
    form.list.RemoveRows(SelectedRows(list));
    ClearSelection(list);
    RefreshListView(form);
}

void SelectPlacedRows(FrmMain& form, const std::vector<size_t>& rows) {
    HWND list = ListOf(form);
    const PlacingSelection placing(form);
    ClearSelection(list);
    for (size_t row : rows) ListView_SetItemState(list, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
    if (rows.empty()) return;
    ListView_SetItemState(list, static_cast<int>(rows.front()), LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_EnsureVisible(list, static_cast<int>(rows.front()), FALSE);
}

void cmdAddition_Click(FrmMain& form) {
    HWND list = ListOf(form);
    const std::vector<size_t> selected = SelectedRows(list);
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    const size_t row = form.list.Insert(launchlist::EntryFromFields(
        WindowText(form.Control(Control::txtPracPath)), WindowText(form.Control(Control::txtWorkingFolder)),
        WindowText(form.Control(Control::txtArgument)), SelectedOptionIndex(form),
        Checked(form.Control(Control::chkPractice))));
    form.list.ListChanged = true;
    RefreshListView(form);
    {
        // The fields keep what the user typed: the moved focus must not copy a row into them.
        const PlacingSelection placing(form);
        ShiftSelectionForInsert(list, row, selected, focused);
    }
    ListView_EnsureVisible(list, static_cast<int>(row), FALSE);
}

void lvwPracSoft_ItemClick(FrmMain& form, int row) {
    if (row < 0 || static_cast<size_t>(row) >= form.list.Count()) return;
    const launchlist::LaunchEntry& entry = form.list.At(static_cast<size_t>(row));
    SetWindowTextW(form.Control(Control::txtPracPath), entry.PracPath.c_str());
    SetWindowTextW(form.Control(Control::txtWorkingFolder), entry.WorkingFolder.c_str());
    SetWindowTextW(form.Control(Control::txtArgument), entry.Argument.c_str());
    const int16_t option = OptionIndexByCaption(form, CellText(entry, 3));
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(kOptions)); ++i) {
        SendMessageW(form.Control(kOptions[i]), BM_SETCHECK, i == option ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    const bool run = CellText(entry, 4) == platform::LoadText(IDS_RUN);
    SendMessageW(form.Control(Control::chkPractice), BM_SETCHECK, run ? BST_CHECKED : BST_UNCHECKED, 0);
}

void lvwPracSoft_KeyDown(FrmMain& form, WORD keyCode) {
    if (keyCode == VK_APPS) {
        POINT at;
        GetCursorPos(&at);
        TrackPopupMenu(GetSubMenu(form.popupMenu.get(), 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, form.hwnd,
                       nullptr);
    } else if (keyCode == VK_DELETE) {
        DeleteWithQuestion(form);
    }
}

void mnuRightClickPopupDelete_Click(FrmMain& form) { DeleteWithQuestion(form); }

void lvwPracSoft_ColumnClick(FrmMain& form, int column) {
    form.sortKey = static_cast<int16_t>(column);
    form.sortOrder = form.sortOrder == 0 ? 1 : 0;
    EntryCounts selected = SelectedEntries(form);
    ClearSelection(ListOf(form));
    ApplySortOrder(form);
    RefreshListView(form);
    SelectEntries(form, std::move(selected));
    ShowSortArrow(form);
    startup::WriteSettingNumber(Section::Data, IDS_KEY_SORT_KEY, form.sortKey);
    startup::WriteSettingNumber(Section::Data, IDS_KEY_SORT_ORDER, form.sortOrder);
}

void ShowSortArrow(const FrmMain& form) {
    HWND header = ListView_GetHeader(ListOf(form));
    const int count = Header_GetItemCount(header);
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(header, i, &item);
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == form.sortKey) item.fmt |= form.sortOrder == 0 ? HDF_SORTUP : HDF_SORTDOWN;
        Header_SetItem(header, i, &item);
    }
}

bool HandleListNotify(FrmMain& form, NMHDR& header, LRESULT& result) {
    result = 0;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            FillCellText(form, reinterpret_cast<NMLVDISPINFOW&>(header));
            return true;
        case NM_CLICK:
            lvwPracSoft_ItemClick(form, reinterpret_cast<NMITEMACTIVATE&>(header).iItem);
            return true;
        case LVN_ITEMCHANGED: {
            // Moving to a row with the keyboard shows it as a click does.
            const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
            const UINT gained = change.uNewState & ~change.uOldState;
            if (change.iItem >= 0 && (gained & LVIS_FOCUSED) && (change.uNewState & LVIS_SELECTED) &&
                GetKeyState(VK_LBUTTON) >= 0 && !form.placingSelection)
                lvwPracSoft_ItemClick(form, change.iItem);
            return true;
        }
        case LVN_KEYDOWN:
            lvwPracSoft_KeyDown(form, reinterpret_cast<NMLVKEYDOWN&>(header).wVKey);
            return true;
        case LVN_COLUMNCLICK:
            lvwPracSoft_ColumnClick(form, reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
            return true;
    }
    return false;
}

}  // namespace tolvane::window
