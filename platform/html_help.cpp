/*
 * Loads hhctrl.ocx from the system directory once, on the first call of any function here, and
 * keeps its HtmlHelpW in a static Viewer. When the load or the lookup fails, the function stays
 * null, so HtmlHelp returns nullptr and CloseAllHtmlHelp does nothing.
 */
#include "platform/html_help.h"

#include <htmlhelp.h>

#include "platform/system_function.h"
#include "platform/unique.h"

namespace platform {
namespace {

using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

struct Viewer {
    UniqueModule module;
    HtmlHelpFn htmlHelp = nullptr;
};

// TheViewer sets this, so that CloseAllHtmlHelp can tell whether the viewer was ever asked for
// without loading it just to close its windows.
bool loaded = false;

Viewer& TheViewer() {
    static Viewer viewer = [] {
        Viewer v;
        // A full path: the search path would let a planted hhctrl.ocx beside a data file load.
        wchar_t system[MAX_PATH];
        const UINT n = GetSystemDirectoryW(system, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return v;
        v.module.reset(LoadLibraryW((std::wstring(system, n) + L"\\hhctrl.ocx").c_str()));
        if (v.module)
            v.htmlHelp = SystemFunction<HtmlHelpFn>(v.module.get(), "HtmlHelpW");
        return v;
    }();
    loaded = true;
    return viewer;
}

}  // namespace

bool HtmlHelpAvailable() { return TheViewer().htmlHelp != nullptr; }

HWND HtmlHelp(HWND caller, const std::wstring& file, UINT command, DWORD_PTR data) {
    const Viewer& v = TheViewer();
    return v.htmlHelp ? v.htmlHelp(caller, file.c_str(), command, data) : nullptr;
}

void CloseAllHtmlHelp() {
    if (loaded && TheViewer().htmlHelp) TheViewer().htmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

}  // namespace platform
