/*
 * Builds the main window's child controls from a table, in the order the Tab key visits them, and
 * stores each handle in the form's control array under its Control slot. It then sets up the list
 * view's columns and icons, the default check states and the keys of the path fields. A window
 * subclass on the edit fields, the buttons, the list and the list's header saves the window's
 * position whenever the mouse moves over them, and over the list it saves the column widths too.
 * The file also paints the two lines between the controls, tells whether a point lies over the
 * window-state group box, and moves the focus as a dialog would for WM_NEXTDLGCTL.
 */
#include "tolvane/window/main_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/failure.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/list_columns.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_icons.h"
#include "tolvane/window/main_layout.h"
#include "tolvane/window/path_fields.h"

namespace tolvane::window {

namespace {

// One child control to make: its slot in form.controls, the id it reports in commands and
// notifications, its window class, its styles and the string resource of its caption.
struct ControlSpec {
    Control control;
    int id;
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
    UINT caption;  // 0: none
};

// In creation order, which is also the order of the Tab key.
const ControlSpec kControls[] = {
    {Control::lblPracFile, IDC_LBL_PRAC_FILE, L"STATIC", SS_LEFT, 0, IDS_LBL_PRAC_FILE},
    {Control::lvwPracSoft, IDC_LVW_PRAC_SOFT, WC_LISTVIEWW,
     LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA | LVS_SHAREIMAGELISTS | WS_TABSTOP, WS_EX_CLIENTEDGE, 0},
    {Control::lblPracPath, IDC_LBL_PRAC_PATH, L"STATIC", SS_RIGHT, 0, IDS_LBL_PRAC_PATH},
    {Control::txtPracPath, IDC_TXT_PRAC_PATH, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 0},
    {Control::cmdReference, IDC_CMD_REFERENCE, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, IDS_CMD_REFERENCE},
    {Control::lblWorkingFolder, IDC_LBL_WORKING_FOLDER, L"STATIC", SS_RIGHT, 0, IDS_LBL_WORKING_FOLDER},
    {Control::txtWorkingFolder, IDC_TXT_WORKING_FOLDER, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 0},
    {Control::lblArgument, IDC_LBL_ARGUMENT, L"STATIC", SS_RIGHT, 0, IDS_LBL_ARGUMENT},
    {Control::txtArgument, IDC_TXT_ARGUMENT, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 0},
    {Control::fraWindowState, IDC_FRA_WINDOW_STATE, L"BUTTON", BS_GROUPBOX, 0, IDS_FRA_WINDOW_STATE},
    {Control::optWindowState0, IDC_OPT_WINDOW_STATE_0, L"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, IDS_OPT_NORMAL},
    {Control::optWindowState1, IDC_OPT_WINDOW_STATE_1, L"BUTTON", BS_AUTORADIOBUTTON, 0, IDS_OPT_MAXIMISED},
    {Control::optWindowState2, IDC_OPT_WINDOW_STATE_2, L"BUTTON", BS_AUTORADIOBUTTON, 0, IDS_OPT_MINIMISED},
    {Control::chkPractice, IDC_CHK_PRACTICE, L"BUTTON", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0, IDS_CHK_PRACTICE},
    {Control::cmdAddition, IDC_CMD_ADDITION, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, IDS_CMD_ADDITION},
    {Control::cmdChange, IDC_CMD_CHANGE, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, IDS_CMD_CHANGE},
};

// Mouse movement over these saves the window's position; over the list view the column
// widths first. The frame, the option buttons and the check box save nothing.
constexpr UINT_PTR kSavesPosition = 1;
// The subclass id carries the choice: MouseMoveSubclass reads it to decide whether to save the
// column widths as well, so each subclassed window is given one of these two ids.
constexpr UINT_PTR kSavesColumnsAndPosition = 2;

LRESULT CALLBACK MouseMoveSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR data) {
    // data is the form's address given to SetWindowSubclass, and it is read on every message, so
    // the form must stay alive as long as the control does.
    auto& form = *reinterpret_cast<FrmMain*>(data);
    // The subclass goes with its window, not with the form.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, MouseMoveSubclass, id);
    // Nothing is saved while form.hwnd is null.
    if (message == WM_MOUSEMOVE && form.hwnd != nullptr) {
        // The saves run inside startup::Guarded, just as the main window procedure runs its
        // dispatch.
        startup::Guarded([&] {
            if (id == kSavesColumnsAndPosition) SaveColumnWidths(form.Control(Control::lvwPracSoft), form.Scale());
            SaveWindowPosition(form);
        });
    }
    // Every message, including WM_MOUSEMOVE and WM_NCDESTROY, still reaches the control's own
    // procedure.
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void CreateControls(FrmMain& form) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HFONT font = FormFont(form, 0);
    for (const ControlSpec& item : kControls) {
        // A caption id of 0 gives an empty title instead of a string load.
        std::wstring caption = item.caption ? platform::LoadText(item.caption) : std::wstring();
        // Each control is made at zero size and position; the layout pass places and sizes it
        // later.
        HWND control = CreateWindowExW(item.exStyle, item.windowClass, caption.c_str(),
                                       WS_CHILD | WS_VISIBLE | item.style, 0, 0, 0, 0, form.hwnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                                       instance, nullptr);
        // The first control that fails throws; the controls made before it are already children of
        // the form and keep their slots.
        if (control == nullptr) {
            throw platform::Failure(platform::kInvalidArgument, platform::DescribeError(GetLastError()));
        }
        // FALSE asks for no redraw, since the control has no size yet.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The slot comes from the Control value, not the table's position, so the creation order
        // can change without moving any slot.
        form.controls[static_cast<size_t>(item.control)] = control;
    }
    HWND list = form.Control(Control::lvwPracSoft);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    // The columns and the icons need the list, which exists only after the loop.
    CreateListColumns(list, form.Scale());
    form.icons = std::make_unique<ListIcons>(list, form.hwnd);
    // The first window-state option and the practice box start checked.
    SendMessageW(form.Control(Control::optWindowState0), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form.Control(Control::chkPractice), BM_SETCHECK, BST_CHECKED, 0);
    ShowWindow(form.Control(Control::cmdChange), SW_HIDE);  // until a row is being edited

    for (Control c : {Control::txtPracPath, Control::txtWorkingFolder, Control::txtArgument,
                      Control::cmdAddition, Control::cmdChange, Control::cmdReference}) {
        SetWindowSubclass(form.Control(c), MouseMoveSubclass, kSavesPosition, reinterpret_cast<DWORD_PTR>(&form));
    }
    // The header is a child window of its own, so it needs its own subclass to see the mouse over
    // the column headings.
    for (HWND c : {list, ListView_GetHeader(list)})
        SetWindowSubclass(c, MouseMoveSubclass, kSavesColumnsAndPosition, reinterpret_cast<DWORD_PTR>(&form));
    InstallPathFields(form);
    InstallEnterKeys(form);
}

void PaintLines(const FrmMain& form) {
    const platform::PaintDC paint(form.hwnd);
    const HDC dc = paint.get();
    struct {
        const LinePosition& line;
        COLORREF colour;
    } lines[] = {{form.linGray, RGB(128, 128, 128)}, {form.linWhite, RGB(255, 255, 255)}};
    // A line one design pixel thick, from its first point up to its last: as LineTo at 96 DPI.
    const int thickness = LineThickness(form.Scale());
    // Each line is filled as a rectangle rather than drawn with LineTo, so its thickness follows
    // the DPI. For example, points (200,40) and (10,40) at thickness 2 give {10,40,200,42}; min
    // and max let the points come in either order.
    for (const auto& l : lines) {
        RECT r{std::min(l.line.x1, l.line.x2), std::min(l.line.y1, l.line.y2), std::max(l.line.x1, l.line.x2),
               std::max(l.line.y1, l.line.y2)};
        if (r.bottom == r.top) r.bottom += thickness;
        if (r.right == r.left) r.right += thickness;
        // The stock DC brush takes its colour from SetDCBrushColor, so no brush is created or
        // deleted per line.
        SetDCBrushColor(dc, l.colour);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
}

bool OverFrame(const FrmMain& form, LPARAM lParam) {
    RECT frame{};
    // GetWindowRect gives screen coordinates; mapping both corners puts them in the form's client
    // coordinates, which is where a WM_MOUSEMOVE lParam points.
    GetWindowRect(form.Control(Control::fraWindowState), &frame);
    MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT*>(&frame), 2);
    // The short casts keep negative coordinates negative, as GET_X_LPARAM does.
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&frame, pt) != FALSE;
}

void NextControl(FrmMain& form, WPARAM wParam, LPARAM lParam) {
    // With LOWORD(lParam) set, wParam is the control itself. Otherwise a nonzero wParam means the
    // previous tab stop and zero means the next.
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(form.hwnd, GetFocus(), wParam != 0);
    // A null target, or a window that is not the form's child, leaves the focus where it is.
    if (target == nullptr || !IsChild(form.hwnd, target)) return;
    SetFocus(target);
    // A control that takes selections, such as an edit field, gets all its text selected, as a
    // dialog does when tabbing in.
    if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(target, EM_SETSEL, 0, -1);
}

}  // namespace tolvane::window
