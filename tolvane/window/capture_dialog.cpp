/*
 * Shows a modal dialog listing the rows in a two-column list view with check boxes and icons, and
 * returns the ticked row indexes. On WM_INITDIALOG, FillList sets the list's styles, image list,
 * columns and rows and gives it the focus. Command handles the buttons: OK collects the checked
 * indexes into `ticked`, which the handler shares by reference, and closes only when at least one
 * is ticked; Cancel closes without them. ShowCaptureDialog returns `ticked` only when the dialog
 * ended with IDOK.
 */
#include "tolvane/window/capture_dialog.h"

#include "platform/dialog.h"
#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/resources/resource.h"

namespace tolvane::window {
namespace {

// The title's column takes this share of the list's width, the program's path the rest.
constexpr int kTitlePercent = 45;

void AddColumns(HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    // Room for a vertical scroll bar, so that a long list brings no horizontal one.
    const int width = client.right - GetSystemMetrics(SM_CXVSCROLL);
    // Integer division: 483 × 45 / 100 = 217. The program column gets width − title (266), so the
    // two columns always fill the width exactly.
    const int title = width * kTitlePercent / 100;
    const struct {
        UINT text;
        int width;
    } columns[] = {{IDS_CAPTURE_COL_TITLE, title}, {IDS_CAPTURE_COL_PROGRAM, width - title}};
    for (int i = 0; i < static_cast<int>(std::size(columns)); ++i) {
        std::wstring text = platform::LoadText(columns[i].text);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        // The string is local to this iteration and stays alive through the insert call below.
        column.pszText = text.data();
        column.cx = columns[i].width;
        ListView_InsertColumn(list, i, &column);
    }
}

void AddRows(HWND list, const std::vector<CaptureRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        // Each row is inserted at its own index, so list index equals row index, which TickedRows
        // and the caller depend on.
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<wchar_t*>(rows[i].title.c_str());
        item.iImage = rows[i].image;
        const int at = ListView_InsertItem(list, &item);
        // The program's path goes into subitem 1, on the index the insert returned.
        ListView_SetItemText(list, at, 1, const_cast<wchar_t*>(rows[i].program.c_str()));
    }
}

void FillList(HWND dialog, const std::vector<CaptureRow>& rows, HIMAGELIST images) {
    const HWND list = GetDlgItem(dialog, IDC_CAPTURE_LIST);
    constexpr DWORD kStyles = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP;
    ListView_SetExtendedListViewStyleEx(list, kStyles, kStyles);
    ListView_SetImageList(list, images, LVSIL_SMALL);
    AddColumns(list);
    AddRows(list, rows);
    // The first window focused and chosen, the keyboard in the list: Space ticks it at once.
    ListView_SetItemState(list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // With lParam TRUE, wParam is the control to focus rather than a direction.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
    // Clears the hidden-focus UI state, so the focus rectangle shows even when the dialog was
    // opened with the mouse.
    SendMessageW(list, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

std::vector<size_t> TickedRows(HWND list) {
    std::vector<size_t> ticked;
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i)
        if (ListView_GetCheckState(list, i)) ticked.push_back(static_cast<size_t>(i));
    return ticked;
}

INT_PTR Command(HWND dialog, std::vector<size_t>& ticked, WORD id) {
    switch (id) {
        case IDOK: {
            const HWND list = GetDlgItem(dialog, IDC_CAPTURE_LIST);
            // When nothing is ticked, `ticked` stays empty but is never returned, because the
            // dialog stays open.
            ticked = TickedRows(list);
            if (!ticked.empty()) {
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            // Nothing ticked: say how to tick, rather than close as if something was added.
            platform::ShowTextMessage(dialog, IDS_CAPTURE_NOTHING_TICKED, MB_OK | MB_ICONINFORMATION);
            // Gives the focus back to the list after the message box.
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
    }
    // FALSE leaves other commands to the dialog manager.
    return FALSE;
}

}  // namespace

std::optional<std::vector<size_t>> ShowCaptureDialog(HWND owner, const std::vector<CaptureRow>& rows, HIMAGELIST images) {
    // Registers the list view classes before the template creates the list.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    std::vector<size_t> ticked;
    // The handler captures rows, images and ticked by reference; all three live until the modal
    // call returns.
    const auto handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            FillList(dialog, rows, images);
            // Returning FALSE keeps the dialog manager from moving the focus that FillList placed.
            return FALSE;  // the focus is set
        }
        return message == WM_COMMAND ? Command(dialog, ticked, LOWORD(wParam)) : FALSE;
    };
    const INT_PTR pressed = platform::ShowModalDialog(GetModuleHandleW(nullptr), IDD_CAPTURE, owner, handle);
    // -1 means the dialog could not be created; the system error text goes into the failure.
    if (pressed == -1) throw platform::Failure(platform::kInvalidArgument, platform::DescribeError(GetLastError()));
    if (pressed != IDOK) return std::nullopt;
    return ticked;
}

}  // namespace tolvane::window
