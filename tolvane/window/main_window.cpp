#include "tolvane/window/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <optional>

#include "platform/failure.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/caption.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/window/file_drop.h"
#include "tolvane/window/handed_files.h"
#include "tolvane/window/icon_handlers.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_icons.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/main_commands.h"
#include "tolvane/window/main_controls.h"
#include "tolvane/window/main_layout.h"
#include "tolvane/window/recent_files.h"
#include "tolvane/window/row_commands.h"
#include "tolvane/window/shell_commands.h"

namespace tolvane::window {

namespace {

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

// A disabled window still receives what is posted to it, so while the editor's run goes the
// input that would change the list waits for its end here, whichever way it came: a drop
// (released unread), the row menu, and the list's keys, double-click and header click. A
// command is refused by HandleMainCommand, which knows which ids are commands.
bool WaitsForTheRun(const FrmMain& form, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!form.runGoing) return false;
    switch (message) {
        case WM_DROPFILES: {
            const platform::UniqueDrop released(reinterpret_cast<HDROP>(wParam));
            return true;
        }
        case WM_CONTEXTMENU:
            return true;
        case WM_NOTIFY: {
            const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
            return code == NM_DBLCLK || code == LVN_KEYDOWN || code == LVN_COLUMNCLICK;
        }
    }
    return false;
}

LRESULT Dispatch(FrmMain& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WaitsForTheRun(form, message, wParam, lParam)) return 0;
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
