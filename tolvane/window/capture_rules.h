// platform-free
#pragma once
// What the capture makes of the windows open now: which of them it offers, and the row a ticked
// one becomes.
#include <cstdint>
#include <optional>
#include <string>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::window {

// What the capture knows of a program's window.
struct WindowFacts {
    uint32_t process = 0;
    std::wstring image;  // the program's path; empty when it cannot be read
    uint8_t state = launchlist::kNormal;
    std::optional<launchlist::WindowPlace> place;
};

// Whether the capture offers the window: not one of this program's own, and its program's path
// known (a row needs a program to start).
bool OfferedForCapture(const WindowFacts& window, uint32_t ownProcess);

// The row of a window: its program, started in that program's folder, without arguments (no
// program can read another's), in the window's state and put where the window is now.
launchlist::LaunchEntry EntryOfWindow(const WindowFacts& window);

}  // namespace tolvane::window
