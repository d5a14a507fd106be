#include "tolvane/window/list_editing.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "platform/window.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/window/icon_handlers.h"
#include "tolvane/window/list_columns.h"
#include "tolvane/window/list_selection.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/row_commands.h"
#include "tolvane/window/type_ahead_rules.h"

namespace tolvane::window {
namespace {

using platform::WindowText;
using startup::Section;
constexpr Control kOptions[] = {Control::optWindowState0, Control::optWindowState1, Control::optWindowState2};
constexpr size_t kAccessKeySuffix = 4;  // "(&N)"

HWND ListOf(const FrmMain& form) { return form.Control(Control::lvwPracSoft); }

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Enter is the list's and the argument field's own key, not the window's default button.
constexpr UINT_PTR kEnterKeySubclass = 3;

LRESULT CALLBACK EnterKeySubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                  DWORD_PTR data) {
    auto& form = *reinterpret_cast<FrmMain*>(data);
    const bool argument = hwnd == form.Control(Control::txtArgument);
    switch (message) {
        case WM_NCDESTROY:
            // The subclass goes with its window, not with the form.
            RemoveWindowSubclass(hwnd, EnterKeySubclass, id);
            break;
        case WM_GETDLGCODE: {
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (msg != nullptr && msg->wParam == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR))
                return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTMESSAGE;
            break;
        }
        case WM_KEYDOWN:
            if (argument && wParam == VK_RETURN && form.hwnd != nullptr) {
                // The button's own road, so the window follows up as after a click.
                const HWND button = form.Control(Control::cmdAddition);
                SendMessageW(form.hwnd, WM_COMMAND, MAKEWPARAM(IDC_CMD_ADDITION, BN_CLICKED), reinterpret_cast<LPARAM>(button));
                return 0;
            }
            break;
        case WM_CHAR:
            if (argument && wParam == L'\r') return 0;  // no beep from a one-line field
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The fields show the entry as it is: adding them would make a second, equal row.
bool SameAsFields(const FrmMain& form, const launchlist::LaunchEntry& entry) {
    const launchlist::LaunchEntry fields = EntryOfFields(form);
    return fields.PracPath == entry.PracPath && fields.WorkingFolder == entry.WorkingFolder &&
           fields.Argument == entry.Argument && fields.WindowState == entry.WindowState &&
           fields.PracState == entry.PracState;
}

// The list shows where its focus is: with no row focused, the first row takes the focus
// (not the selection), so its focus mark shows and the arrow keys start from it.
void MarkListFocus(FrmMain& form) {
    HWND list = ListOf(form);
    if (form.list.Count() == 0 || ListView_GetNextItem(list, -1, LVNI_FOCUSED) >= 0) return;
    {
        const PlacingSelection placing(form);
        ListView_SetItemState(list, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    // The keyboard brought the focus here: let the list draw its focus mark.
    SendMessageW(list, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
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

void InstallEnterKeys(FrmMain& form) {
    for (Control c : {Control::lvwPracSoft, Control::txtArgument})
        SetWindowSubclass(form.Control(c), EnterKeySubclass, kEnterKeySubclass, reinterpret_cast<DWORD_PTR>(&form));
}

launchlist::LaunchEntry EntryOfFields(const FrmMain& form) {
    return launchlist::EntryFromFields(
        WindowText(form.Control(Control::txtPracPath)), WindowText(form.Control(Control::txtWorkingFolder)),
        WindowText(form.Control(Control::txtArgument)), SelectedOptionIndex(form),
        Checked(form.Control(Control::chkPractice)));
}

void cmdAddition_Click(FrmMain& form) {
    // A row needs something to start: say so rather than add a row that can only fail.
    if (WindowText(form.Control(Control::txtPracPath)).find_first_not_of(L" \t\u3000") == std::wstring::npos) {
        platform::ShowTextMessage(form.hwnd, IDS_EMPTY_PATH, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(form.Control(Control::txtPracPath));
        return;
    }
    // 追加 always adds; while a row is being edited, an unchanged copy of it is asked about,
    // since 変更 was the likelier wish.
    if (const std::optional<size_t> marked = form.list.Marked(); marked && SameAsFields(form, form.list.At(*marked)) &&
        platform::ShowTextMessage(form.hwnd, IDS_CONFIRM_DUPLICATE, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    HWND list = ListOf(form);
    // After the chosen row in the launch order, or last; the new row is chosen then, so that
    // rows added one after another keep the order they were added in.
    const size_t row = form.list.Insert(EntryOfFields(form), LeadingRow(list, SelectedRows(list)));
    form.list.ListChanged = true;
    RefreshListView(form);
    // The fields keep what the user typed: the moved focus must not copy a row into them.
    SelectRows(form, {row});
    ListView_EnsureVisible(list, static_cast<int>(row), FALSE);
}

void AddEntries(FrmMain& form, std::vector<launchlist::LaunchEntry> entries) {
    if (entries.empty()) return;
    HWND list = ListOf(form);
    std::optional<size_t> after = LeadingRow(list, SelectedRows(list));
    std::vector<size_t> rows;
    for (launchlist::LaunchEntry& entry : entries) {
        const size_t row = form.list.Insert(std::move(entry), after);
        for (size_t& r : rows)
            if (r >= row) ++r;
        rows.push_back(row);
        after = row;
    }
    form.list.ListChanged = true;
    RefreshListView(form);
    SelectRows(form, rows);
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
    // The fields show another row now: "change" must not write them into the one edited before.
    if (form.list.Marked() != static_cast<size_t>(row)) EndEditingRow(form);
}

void lvwPracSoft_KeyDown(FrmMain& form, WORD keyCode) {
    switch (keyCode) {
        case VK_APPS:
            ShowListMenu(form, RowMenuPoint(form));
            break;
        case VK_DELETE:
            DeleteWithQuestion(form);
            break;
        case VK_SPACE:
            mnuRightClickPopupRunState_Click(form);
            break;
        case VK_RETURN:
            BeginEditingRow(form, ListView_GetNextItem(ListOf(form), -1, LVNI_FOCUSED));
            break;
    }
}

void mnuRightClickPopupDelete_Click(FrmMain& form) { DeleteWithQuestion(form); }

namespace {

// Shows the list as the form's sort settings now say, with the same rows selected, and keeps
// the settings for the next start.
void ShowInViewOrder(FrmMain& form) {
    EntryCounts selected = SelectedEntries(form);
    ClearSelection(ListOf(form));
    ApplySortOrder(form);
    RefreshListView(form);
    SelectEntries(form, std::move(selected));
    ShowSortArrow(form);
    WriteSortSettings(form.sort);
}

}  // namespace

void WriteSortSettings(const ListSort& sort) {
    startup::WriteSettingNumber(Section::Data, IDS_KEY_SORT_KEY, sort.key);
    startup::WriteSettingNumber(Section::Data, IDS_KEY_SORT_ORDER, sort.order);
    startup::WriteSettingNumber(Section::Data, IDS_KEY_SORTED_VIEW, sort.shown ? 1 : 0);
}

void lvwPracSoft_ColumnClick(FrmMain& form, int column) {
    // The options' column is there to be read; the sort keys are the first five columns.
    if (column < 0 || column >= kOptionsColumn) return;
    form.sort.key = static_cast<int16_t>(column);
    form.sort.order = form.sort.order == 0 ? 1 : 0;
    form.sort.shown = true;
    ShowInViewOrder(form);
}

void mnuViewFileOrder_Click(FrmMain& form) {
    if (!form.sort.shown) return;
    form.sort.shown = false;
    ShowInViewOrder(form);
}

void mnuViewSort_Click(FrmMain& form, int column) { lvwPracSoft_ColumnClick(form, column); }

void ShowSortArrow(const FrmMain& form) {
    HWND header = ListView_GetHeader(ListOf(form));
    const int count = Header_GetItemCount(header);
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(header, i, &item);
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (form.sort.shown && i == form.sort.key) item.fmt |= form.sort.order == 0 ? HDF_SORTUP : HDF_SORTDOWN;
        Header_SetItem(header, i, &item);
    }
}

bool HandleListNotify(FrmMain& form, NMHDR& header, LRESULT& result) {
    if (HandleIconNotify(form, header, result)) return true;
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
        case LVN_ODFINDITEMW: {
            // Typing in the list: the row whose path or file name begins with the typed text.
            const auto& find = reinterpret_cast<NMLVFINDITEMW&>(header);
            const std::optional<size_t> row =
                find.lvfi.psz == nullptr || !(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL))
                    ? std::nullopt
                    : FindRowByPrefix(form.list.Entries(), find.lvfi.psz, static_cast<size_t>(std::max(find.iStart, 0)),
                                      (find.lvfi.flags & LVFI_WRAP) != 0);
            result = row ? static_cast<LRESULT>(*row) : -1;
            return true;
        }
        case NM_CUSTOMDRAW:
            result = RowCustomDraw(form, reinterpret_cast<NMLVCUSTOMDRAW&>(header));
            return true;
        case NM_SETFOCUS:
            MarkListFocus(form);
            return true;
        case NM_DBLCLK:
            BeginEditingRow(form, reinterpret_cast<NMITEMACTIVATE&>(header).iItem);
            return true;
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
