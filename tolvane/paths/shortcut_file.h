#pragma once
// Reading a shortcut file as it stores its target: nothing is resolved or searched for, so a
// shortcut that points at itself reads like any other. Below the start-up, which follows a
// chain of shortcuts before it hands one to the shell.
#include <windows.h>

#include <optional>
#include <string>

namespace tolvane::paths {

struct ShortcutTarget {
    std::wstring path;
    std::wstring arguments;
    std::wstring workingFolder;
    int showCommand = SW_SHOWNORMAL;
};

// What the shortcut file starts, as it stores it. The path is empty for a shortcut to something
// that is no file (a virtual folder); nullopt when the file cannot be read as a shortcut.
std::optional<ShortcutTarget> ReadShortcut(const std::wstring& linkPath);

// The path a shortcut file stores, made whole; nothing when it cannot be read as a shortcut.
// The reader FollowShortcuts takes.
std::optional<std::wstring> ShortcutTargetPath(const std::wstring& linkPath);

}  // namespace tolvane::paths
