#pragma once
// The system's HTML Help viewer, hhctrl.ocx. It is no DLL every Windows has, so it is loaded
// at run time, from the system folder only, on first use, and stays loaded to the end.
#include <windows.h>

#include <string>

namespace platform {

// True when hhctrl.ocx could be loaded and exports HtmlHelpW.
bool HtmlHelpAvailable();
// HtmlHelpW; nullptr without the viewer.
HWND HtmlHelp(HWND caller, const std::wstring& file, UINT command, DWORD_PTR data);
// Closes every viewer window of the process, when the viewer was ever loaded.
void CloseAllHtmlHelp();

}  // namespace platform
