#include "tolvane/places/shown_windows.h"

#include <map>
#include <string_view>

#include "platform/system_function.h"
#include "platform/unique.h"
#include "tolvane/places/monitors.h"

namespace tolvane::places {
namespace {

// How long a window may take to answer before it is left as it is.
constexpr UINT kAnswerMs = 2000;

// DWMWA_CLOAKED came with Windows 8; the attribute read fails on older systems (not cloaked).
bool Cloaked(HWND window) {
    using GetAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    static const platform::UniqueModule dwm(LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    static const auto getAttribute = platform::SystemFunction<GetAttributeFunction>(dwm.get(), "DwmGetWindowAttribute");
    constexpr DWORD kCloaked = 14;
    DWORD cloaked = 0;
    return getAttribute != nullptr && SUCCEEDED(getAttribute(window, kCloaked, &cloaked, sizeof cloaked)) && cloaked != 0;
}

bool IsProgramWindow(HWND window) {
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr) return false;
    if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0) return false;
    if (window == GetShellWindow()) return false;
    wchar_t className[32]{};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    const std::wstring_view name = className;
    if (name == L"Shell_TrayWnd" || name == L"Shell_SecondaryTrayWnd") return false;
    return !Cloaked(window);
}

BOOL CALLBACK AddWindow(HWND window, LPARAM data) {
    if (IsProgramWindow(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

// Workspace coordinates (those of a window placement) are counted from the primary monitor's
// work area, except for tool windows.
POINT WorkspaceOrigin(HWND window) {
    if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0) return {0, 0};
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {work.left, work.top};
}

bool Answers(HWND window) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerMs, &answer) != 0;
}

}  // namespace

std::wstring ImageOfProcess(DWORD process) {
    platform::UniqueHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
    if (!handle) return {};
    std::wstring image(32768, L'\0');
    DWORD size = static_cast<DWORD>(image.size());
    if (!QueryFullProcessImageNameW(handle.get(), 0, image.data(), &size)) return {};
    image.resize(size);
    return image;
}

std::vector<HWND> ShownWindowHandles() {
    std::vector<HWND> handles;
    EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&handles));
    return handles;
}

std::vector<ShownWindow> ShownWindows() {
    const std::vector<HWND> handles = ShownWindowHandles();
    std::map<DWORD, std::wstring> images;
    std::vector<ShownWindow> windows;
    windows.reserve(handles.size());
    for (HWND handle : handles) {
        DWORD process = 0;
        GetWindowThreadProcessId(handle, &process);
        auto image = images.find(process);
        if (image == images.end()) image = images.emplace(process, ImageOfProcess(process)).first;
        windows.push_back({handle, process, image->second});
    }
    return windows;
}

std::optional<WindowShape> ShapeOfWindow(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return std::nullopt;
    const POINT origin = WorkspaceOrigin(window);
    RECT normal = placement.rcNormalPosition;
    OffsetRect(&normal, origin.x, origin.y);
    const uint8_t state = IsZoomed(window) ? launchlist::kMaximised
                          : IsIconic(window) ? launchlist::kMinimised
                                             : launchlist::kNormal;
    return WindowShape{ToScreenRect(normal), state};
}

std::optional<WindowPlace> PlaceOfWindow(HWND window, const std::vector<Monitor>& monitors) {
    const std::optional<WindowShape> shape = ShapeOfWindow(window);
    if (!shape || monitors.empty()) return std::nullopt;
    RECT now{};
    const bool known = GetWindowRect(window, &now) != 0;
    // Wine gives another program's current rectangle as its normal one: for a minimised window
    // that is where its icon sits, no place to keep.
    if (shape->state == launchlist::kMinimised && (!known || ToScreenRect(now) == shape->normal)) return std::nullopt;
    // A maximised window belongs to the monitor it fills, whatever its normal rectangle says.
    const ScreenRect where = shape->state == launchlist::kMaximised && known ? ToScreenRect(now) : shape->normal;
    return PlaceOnMonitor(monitors[MonitorOfRect(monitors, where)], shape->normal);
}

namespace {

constexpr UINT kQuiet = SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER;

bool MoveTo(HWND window, const ScreenRect& rect) {
    return SetWindowPos(window, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kQuiet) != 0;
}

// The system's own way for a maximised or minimised window: its normal rectangle is set and its
// state kept, nothing activated. Wine does not take it for another program's window.
bool PlaceKeepingState(HWND window, const ScreenRect& target, bool zoomed) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return false;
    const POINT origin = WorkspaceOrigin(window);
    placement.rcNormalPosition = ToRect(target);
    OffsetRect(&placement.rcNormalPosition, -origin.x, -origin.y);
    placement.showCmd = zoomed ? SW_SHOWNA : SW_SHOWMINNOACTIVE;
    placement.flags = 0;
    return SetWindowPlacement(window, &placement) != 0;
}

// Otherwise the window is restored without activation, moved, and given its state again. Only a
// window that has the focus already is maximised again (maximising activates); another stays
// maximised and is moved onto the monitor, keeping its old normal rectangle.
bool PlaceThroughNormal(HWND window, const ScreenRect& target, bool zoomed) {
    if (zoomed && GetForegroundWindow() != window) return false;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    const bool moved = MoveTo(window, target);
    ShowWindow(window, zoomed ? SW_SHOWMAXIMIZED : SW_SHOWMINNOACTIVE);
    return moved;
}

// A maximised window fills the work area of the monitor it is on, its frame hanging past the
// edges as far as on the monitor it came from.
bool FillMonitor(HWND window, const Monitor& monitor, const std::vector<Monitor>& monitors) {
    RECT now{};
    if (!GetWindowRect(window, &now)) return false;
    const Monitor& from = monitors[MonitorOfRect(monitors, ToScreenRect(now))];
    if (from.name == monitor.name && from.rect == monitor.rect) return true;
    return MoveTo(window, {monitor.work.left + (now.left - from.work.left), monitor.work.top + (now.top - from.work.top),
                           monitor.work.right + (now.right - from.work.right),
                           monitor.work.bottom + (now.bottom - from.work.bottom)});
}

}  // namespace

bool PutWindow(HWND window, const WindowPlace& place, const std::vector<Monitor>& monitors) {
    if (monitors.empty() || !IsWindow(window) || !Answers(window)) return false;
    const Monitor& monitor = monitors[ChooseMonitor(monitors, place)];
    const ScreenRect target = TargetRect(monitor, place);
    const bool zoomed = IsZoomed(window) != 0;
    if (!zoomed && !IsIconic(window)) return MoveTo(window, target);
    if (PlaceKeepingState(window, target, zoomed)) return !zoomed || FillMonitor(window, monitor, monitors);
    if (!zoomed) return PlaceThroughNormal(window, target, false);
    return PlaceThroughNormal(window, target, true) || FillMonitor(window, monitor, monitors);
}

}  // namespace tolvane::places
