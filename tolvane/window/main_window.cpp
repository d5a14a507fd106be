#include "tolvane/window/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/failure.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/window/recent_files.h"
#include "tolvane/window/path_fields.h"
#include "tolvane/window/shell_commands.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/handed_files.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/caption.h"
#include "tolvane/window/file_drop.h"
#include "tolvane/window/icon_handlers.h"
#include "tolvane/window/list_columns.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_icons.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/main_commands.h"
#include "tolvane/window/main_layout.h"
#include "tolvane/window/row_commands.h"

namespace tolvane::window {

namespace {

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
constexpr UINT_PTR kSavesColumnsAndPosition = 2;

LRESULT CALLBACK MouseMoveSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR data) {
    auto& form = *reinterpret_cast<FrmMain*>(data);
    // The subclass goes with its window, not with the form.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, MouseMoveSubclass, id);
    if (message == WM_MOUSEMOVE && form.hwnd != nullptr) {
        startup::Guarded([&] {
            if (id == kSavesColumnsAndPosition) SaveColumnWidths(form.Control(Control::lvwPracSoft), form.Scale());
            SaveWindowPosition(form);
        });
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void CreateControls(FrmMain& form) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HFONT font = FormFont(form, 0);
    for (const ControlSpec& item : kControls) {
        std::wstring caption = item.caption ? platform::LoadText(item.caption) : std::wstring();
        HWND control = CreateWindowExW(item.exStyle, item.windowClass, caption.c_str(),
                                       WS_CHILD | WS_VISIBLE | item.style, 0, 0, 0, 0, form.hwnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                                       instance, nullptr);
        if (control == nullptr) {
            throw platform::Failure(platform::kInvalidArgument, platform::DescribeError(GetLastError()));
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        form.controls[static_cast<size_t>(item.control)] = control;
    }
    HWND list = form.Control(Control::lvwPracSoft);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    CreateListColumns(list, form.Scale());
    form.icons = std::make_unique<ListIcons>(list, form.hwnd);
    SendMessageW(form.Control(Control::optWindowState0), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form.Control(Control::chkPractice), BM_SETCHECK, BST_CHECKED, 0);
    ShowWindow(form.Control(Control::cmdChange), SW_HIDE);  // until a row is being edited

    for (Control c : {Control::txtPracPath, Control::txtWorkingFolder, Control::txtArgument,
                      Control::cmdAddition, Control::cmdChange, Control::cmdReference}) {
        SetWindowSubclass(form.Control(c), MouseMoveSubclass, kSavesPosition, reinterpret_cast<DWORD_PTR>(&form));
    }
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
    for (const auto& l : lines) {
        RECT r{std::min(l.line.x1, l.line.x2), std::min(l.line.y1, l.line.y2), std::max(l.line.x1, l.line.x2),
               std::max(l.line.y1, l.line.y2)};
        if (r.bottom == r.top) r.bottom += thickness;
        if (r.right == r.left) r.right += thickness;
        SetDCBrushColor(dc, l.colour);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
}

// The groupbox lets the pointer through to the form; over it nothing is saved.
bool OverFrame(const FrmMain& form, LPARAM lParam) {
    RECT frame{};
    GetWindowRect(form.Control(Control::fraWindowState), &frame);
    MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT*>(&frame), 2);
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&frame, pt) != FALSE;
}

// As a dialog does it: IsDialogMessage sends this for a label's access key (to the label, then
// on to the next control), which a plain window would ignore.
void NextControl(FrmMain& form, WPARAM wParam, LPARAM lParam) {
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(form.hwnd, GetFocus(), wParam != 0);
    if (target == nullptr || !IsChild(form.hwnd, target)) return;
    SetFocus(target);
    if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(target, EM_SETSEL, 0, -1);
}

// What a message of the window does: its result, or nothing for the system's own handling.
using MessageResult = std::optional<LRESULT>;
using MessageHandler = MessageResult (*)(FrmMain& form, HWND hwnd, WPARAM wParam, LPARAM lParam);

constexpr MessageResult kHandled = 0;
constexpr MessageResult kSystems = std::nullopt;

MessageResult OnCreate(FrmMain& form, HWND hwnd, WPARAM, LPARAM) {
    form.hwnd = hwnd;
    SetFormDpi(form, platform::WindowDpi(hwnd));  // no control uses the old fonts yet
    CreateControls(form);
    return kHandled;
}

MessageResult OnNotify(FrmMain& form, HWND, WPARAM, LPARAM lParam) {
    auto& header = *reinterpret_cast<NMHDR*>(lParam);
    LRESULT result = 0;
    if (header.idFrom == IDC_LVW_PRAC_SOFT && HandleListNotify(form, header, result)) return result;
    return kSystems;
}

// A right click on the list, or Shift+F10 (F10 still down); the context-menu key is the list's
// own key (LVN_KEYDOWN), so its release must not open the menu again. From the keyboard the menu
// opens at the focused row, not where the mouse is.
MessageResult OnContextMenu(FrmMain& form, HWND, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(wParam) != form.Control(Control::lvwPracSoft)) return kHandled;
    if (lParam == -1 && GetKeyState(VK_F10) >= 0) return kHandled;
    ShowListMenu(form, lParam == -1 ? RowMenuPoint(form) : POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return kHandled;
}

const struct {
    UINT message;
    MessageHandler handle;
} kMessages[] = {
    {WM_CREATE, OnCreate},
    {WM_SIZE,
     [](FrmMain& form, HWND, WPARAM, LPARAM) {
         if (form.Control(Control::lblPracFile) != nullptr) ResizeMainWindow(form);
         return kHandled;
     }},
    // Also asked during creation, before WM_CREATE names the window.
    {WM_GETMINMAXINFO,
     [](FrmMain& form, HWND, WPARAM, LPARAM lParam) {
         if (form.hwnd != nullptr) LimitTrackingSize(form, *reinterpret_cast<MINMAXINFO*>(lParam));
         return kHandled;
     }},
    {WM_DPICHANGED,
     [](FrmMain& form, HWND, WPARAM wParam, LPARAM lParam) {
         ChangeMainWindowDpi(form, {LOWORD(wParam), HIWORD(wParam)}, *reinterpret_cast<const RECT*>(lParam));
         return kHandled;
     }},
    {WM_PAINT,
     [](FrmMain& form, HWND, WPARAM, LPARAM) {
         PaintLines(form);
         return kHandled;
     }},
    {WM_MOUSEMOVE,
     [](FrmMain& form, HWND, WPARAM, LPARAM lParam) {
         if (!OverFrame(form, lParam)) SaveWindowPosition(form);
         return kHandled;
     }},
    {WM_COMMAND,
     [](FrmMain& form, HWND, WPARAM wParam, LPARAM) {
         return HandleMainCommand(form, LOWORD(wParam)) ? kHandled : kSystems;
     }},
    {WM_NOTIFY, OnNotify},
    // Files may have come or gone meanwhile.
    {WM_ACTIVATE,
     [](FrmMain& form, HWND, WPARAM wParam, LPARAM) {
         if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) ListIconsActivated(form);
         return kSystems;
     }},
    {WM_LIST_ICONS,
     [](FrmMain& form, HWND, WPARAM, LPARAM) {
         ListIconsAnswered(form);
         return kHandled;
     }},
    {WM_COPYDATA,
     [](FrmMain& form, HWND, WPARAM, LPARAM lParam) -> MessageResult {
         return ReceiveHandOver(form, *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
     }},
    {WM_HANDED_OVER,
     [](FrmMain& form, HWND, WPARAM, LPARAM) {
         OpenHandedFiles(form, true);
         return kHandled;
     }},
    {WM_TIMER,
     [](FrmMain& form, HWND, WPARAM wParam, LPARAM) {
         if (wParam != kHandOverTimer) return kSystems;
         OpenHandedFiles(form, false);
         return kHandled;
     }},
    {WM_DROPFILES,
     [](FrmMain& form, HWND, WPARAM wParam, LPARAM) {
         frmMain_DropFiles(form, reinterpret_cast<HDROP>(wParam));
         return kHandled;
     }},
    {WM_INITMENUPOPUP,
     [](FrmMain& form, HWND, WPARAM wParam, LPARAM) {
         ShowRecentFiles(reinterpret_cast<HMENU>(wParam));
         SetLogonCheck(form, reinterpret_cast<HMENU>(wParam));
         return kHandled;
     }},
    {WM_CONTEXTMENU, OnContextMenu},
    {WM_NEXTDLGCTL,
     [](FrmMain& form, HWND, WPARAM wParam, LPARAM lParam) {
         NextControl(form, wParam, lParam);
         return kHandled;
     }},
    // The close box and Alt+F4: as Exit.
    {WM_CLOSE,
     [](FrmMain& form, HWND, WPARAM, LPARAM) {
         mnuFileExit_Click(form);
         return kHandled;
     }},
    // Windows asks before the session ends: a list the user wants to keep holds it up.
    {WM_QUERYENDSESSION,
     [](FrmMain& form, HWND, WPARAM, LPARAM) -> MessageResult { return ConfirmSaveChanges(form) ? TRUE : FALSE; }},
    {WM_ENDSESSION,
     [](FrmMain&, HWND, WPARAM wParam, LPARAM) {
         if (wParam) startup::QuitProgram();
         return kHandled;
     }},
};

LRESULT Dispatch(FrmMain& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    for (const auto& entry : kMessages) {
        if (entry.message != message) continue;
        if (const MessageResult result = entry.handle(form, hwnd, wParam, lParam)) return *result;
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The messages whose handlers change the list or its file: the caption follows after them.
bool MayChangeTheList(UINT message) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DROPFILES:
        case WM_COPYDATA:
        case WM_HANDED_OVER:
        case WM_TIMER:
            return true;
    }
    return false;
}

// The form rides in the window's user data from WM_NCCREATE until the form lets go of it.
LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<FrmMain*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return startup::Guarded([&] {
        const LRESULT result = Dispatch(*form, hwnd, message, wParam, lParam);
        if (MayChangeTheList(message)) {
            RefreshCaption(*form);
            if (form->hwnd != nullptr) ShowChangeButton(*form);
        }
        return result;
    });
}

void RegisterMainClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kMainWindowClass.data();
    RegisterClassExW(&wc);  // a second registration in the same process fails harmlessly
}

}  // namespace

std::unique_ptr<FrmMain> LoadMainWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterMainClass(instance);
    auto form = std::make_unique<FrmMain>();
    form->popupMenu.reset(LoadMenuW(instance, MAKEINTRESOURCEW(IDM_POPUP)));
    form->accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_MAIN));
    const std::wstring caption = platform::LoadText(IDS_MAIN_CAPTION);
    HWND hwnd = CreateWindowExW(0, kMainWindowClass.data(), caption.c_str(), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr,
                                LoadMenuW(instance, MAKEINTRESOURCEW(IDM_MAIN)), instance, form.get());
    if (hwnd == nullptr) {
        throw platform::Failure(platform::kInvalidArgument, platform::DescribeError(GetLastError()));
    }
    return form;
}

}  // namespace tolvane::window
