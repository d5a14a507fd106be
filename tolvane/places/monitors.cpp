/*
 * Asks the system for its monitors and turns each into the place rules' Monitor: device name, full
 * and work rectangles as ScreenRect, effective DPI and whether it is primary. EnumDisplayMonitors
 * calls AddMonitor once per monitor, and AddMonitor appends to the vector passed as its LPARAM.
 * DpiOfMonitor looks GetDpiForMonitor up at run time and falls back to the screen DPI.
 */
#include "tolvane/places/monitors.h"

#include "platform/system_function.h"
#include "platform/unique.h"
#include "platform/window.h"

namespace tolvane::places {
namespace {

// GetDpiForMonitor came with Windows 8.1, in a library the program does not import.
int DpiOfMonitor(HMONITOR monitor) {
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    // These are static, so the library is loaded and the function looked up on the first call
    // only, and LOAD_LIBRARY_SEARCH_SYSTEM32 loads it from the system folder alone.
    static const platform::UniqueModule shcore(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    static const auto getDpiForMonitor = platform::SystemFunction<GetDpiForMonitorFunction>(shcore.get(), "GetDpiForMonitor");
    UINT x = 0, y = 0;
    constexpr int kEffectiveDpi = 0;
    // A missing function, a failed call or a zero DPI all fall back to the screen DPI.
    if (getDpiForMonitor != nullptr && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && x > 0)
        return static_cast<int>(x);
    return platform::ScreenDpi().x;
}

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM data) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    // Returning TRUE keeps the enumeration going, so a monitor whose info cannot be read is
    // skipped rather than ending the list.
    if (!GetMonitorInfoW(handle, &info)) return TRUE;
    reinterpret_cast<std::vector<Monitor>*>(data)->push_back({info.szDevice, ToScreenRect(info.rcMonitor),
                                                              ToScreenRect(info.rcWork), DpiOfMonitor(handle),
                                                              (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

}  // namespace

ScreenRect ToScreenRect(const RECT& rect) {
    return {static_cast<int32_t>(rect.left), static_cast<int32_t>(rect.top), static_cast<int32_t>(rect.right),
            static_cast<int32_t>(rect.bottom)};
}

RECT ToRect(const ScreenRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

std::vector<Monitor> CurrentMonitors() {
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const ScreenRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // The work area is used only when it has width; otherwise the whole screen stands for it.
        monitors.push_back({L"", screen, work.right > work.left ? ToScreenRect(work) : screen, platform::ScreenDpi().x, true});
    }
    return monitors;
}

}  // namespace tolvane::places
