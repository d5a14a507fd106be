#include "tolvane/window/frm_main.h"

#include <commctrl.h>

#include <cmath>
#include <memory>

#include "platform/failure.h"
#include "platform/text.h"
#include "tolvane/paths/path_fields.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/list_columns.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/main_commands.h"
#include "tolvane/window/main_layout.h"

namespace tolvane {

FrmMain* frmMain = nullptr;

namespace {

using layout::Control;

const wchar_t kClassName[] = L"TolvaneMainWindow";
// The form's design font: 9.75 points.
constexpr double kFormPoints = 9.75;

std::unique_ptr<FrmMain> theForm;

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
     LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA | WS_TABSTOP, WS_EX_CLIENTEDGE, 0},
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
};

// Mouse movement over these saves the window's position; over the list view the column
// widths first. The frame, the option buttons and the check box save nothing.
constexpr UINT_PTR kSavesPosition = 1;
constexpr UINT_PTR kSavesColumnsAndPosition = 2;

LRESULT CALLBACK MouseMoveSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR) {
    if (message == WM_MOUSEMOVE && frmMain != nullptr) {
        Guarded([&] {
            if (id == kSavesColumnsAndPosition) SaveColumnWidths(frmMain->Control(Control::lvwPracSoft));
            SaveWindowPosition();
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
    CreateListColumns(list);
    SendMessageW(form.Control(Control::optWindowState0), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form.Control(Control::chkPractice), BM_SETCHECK, BST_CHECKED, 0);

    for (Control c : {Control::txtPracPath, Control::txtWorkingFolder, Control::txtArgument,
                      Control::cmdAddition, Control::cmdReference}) {
        SetWindowSubclass(form.Control(c), MouseMoveSubclass, kSavesPosition, 0);
    }
    SetWindowSubclass(list, MouseMoveSubclass, kSavesColumnsAndPosition, 0);
    SetWindowSubclass(ListView_GetHeader(list), MouseMoveSubclass, kSavesColumnsAndPosition, 0);
    InstallPathFields(form);
}

void PaintLines(const FrmMain& form) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(form.hwnd, &ps);
    struct {
        const LinePosition& line;
        COLORREF colour;
    } lines[] = {{form.linGray, RGB(128, 128, 128)}, {form.linWhite, RGB(255, 255, 255)}};
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
    for (const auto& l : lines) {
        SetDCPenColor(dc, l.colour);
        MoveToEx(dc, l.line.x1, l.line.y1, nullptr);
        LineTo(dc, l.line.x2, l.line.y2);
    }
    SelectObject(dc, oldPen);
    EndPaint(form.hwnd, &ps);
}

// The groupbox lets the pointer through to the form; over it nothing is saved.
bool OverFrame(const FrmMain& form, LPARAM lParam) {
    RECT frame{};
    GetWindowRect(form.Control(Control::fraWindowState), &frame);
    MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT*>(&frame), 2);
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&frame, pt) != FALSE;
}

LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    FrmMain* form = frmMain;
    switch (message) {
        case WM_CREATE:
            form->hwnd = hwnd;
            CreateControls(*form);
            return 0;
        case WM_SIZE:
            if (form->Control(Control::lblPracFile) != nullptr) ResizeMainWindow();
            return 0;
        case WM_PAINT:
            PaintLines(*form);
            return 0;
        case WM_MOUSEMOVE:
            if (!OverFrame(*form, lParam)) SaveWindowPosition();
            return 0;
        case WM_COMMAND:
            if (HandleMainCommand(LOWORD(wParam))) return 0;
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            LRESULT result = 0;
            if (header->idFrom == IDC_LVW_PRAC_SOFT && HandleListNotify(*form, *header, result)) return result;
            break;
        }
        case WM_CONTEXTMENU:
            return 0;  // a right click opens nothing; the context-menu key is the list's own
        case WM_CLOSE:
            QuitProgram();
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (frmMain == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return Guarded([&] { return Dispatch(hwnd, message, wParam, lParam); });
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
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // a second registration in the same process fails harmlessly
}

}  // namespace

HFONT FormFont(FrmMain& form, int16_t points) {
    auto it = form.fonts.find(points);
    if (it != form.fonts.end()) return it->second.get();
    const double size = points > 0 ? points : kFormPoints;
    LOGFONTW lf{};
    lf.lfHeight = -static_cast<LONG>(std::lround(size * form.dpiY / 72.0));
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    const std::wstring face = platform::LoadText(IDS_FONT_FACE);
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    form.fonts.emplace(points, platform::UniqueFont(font));
    return font;
}

void LoadMainWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterMainClass(instance);
    theForm = std::make_unique<FrmMain>();
    frmMain = theForm.get();
    HDC screen = GetDC(nullptr);
    frmMain->dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    frmMain->dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    frmMain->popupMenu = LoadMenuW(instance, MAKEINTRESOURCEW(IDM_POPUP));
    frmMain->accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_MAIN));
    const std::wstring caption = platform::LoadText(IDS_MAIN_CAPTION);
    HWND hwnd = CreateWindowExW(0, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr,
                                LoadMenuW(instance, MAKEINTRESOURCEW(IDM_MAIN)), instance, nullptr);
    if (hwnd == nullptr) {
        throw platform::Failure(platform::kInvalidArgument, platform::DescribeError(GetLastError()));
    }
}

void UnloadMainWindow() {
    if (frmMain == nullptr) return;
    FrmMain* form = frmMain;
    frmMain = nullptr;  // no handler runs while the window goes
    if (form->hwnd != nullptr) DestroyWindow(form->hwnd);
    if (form->popupMenu != nullptr) DestroyMenu(form->popupMenu);
    theForm.reset();
}

}  // namespace tolvane
