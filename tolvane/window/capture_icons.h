#pragma once
// The icons of other programs' windows, for the capture's list.
#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>

#include "platform/unique.h"

namespace tolvane::window {

// Small icons of windows in an image list of their own.
class CaptureIcons {
public:
    CaptureIcons();
    // Adds the window's small icon and returns its image: what the window answers it shows, else
    // its class's icon, else its program's as the shell shows the file, else the system's
    // program icon. A window is never waited on for long: a program that did not answer in
    // time is not asked again for its other windows.
    int Add(HWND window, DWORD process, const std::wstring& program);
    HIMAGELIST get() const { return images_.get(); }

private:
    platform::UniqueImageList images_;
    std::set<DWORD> silent_;
};

}  // namespace tolvane::window
