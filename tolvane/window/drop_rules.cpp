// platform-free
#include "tolvane/window/drop_rules.h"

#include "tolvane/paths/path_rules.h"

namespace tolvane::window {
namespace {

// The show commands of winuser.h that minimise.
constexpr int kShowMinimized = 2, kShowMaximized = 3, kMinimize = 6, kShowMinNoActive = 7, kForceMinimize = 11;

}  // namespace

DroppedKind KindOfDropped(const std::wstring& path, bool isFolder) {
    if (isFolder) return DroppedKind::Other;
    if (paths::HasExtension(path, L"tvd")) return DroppedKind::DataFile;
    if (paths::HasExtension(path, L"lnk")) return DroppedKind::Shortcut;
    return DroppedKind::Other;
}

std::optional<size_t> DataFileToOpen(const std::vector<DroppedKind>& kinds) {
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == DroppedKind::DataFile) return i;
    return std::nullopt;
}

uint8_t WindowStateForShowCommand(int showCommand) {
    switch (showCommand) {
        case kShowMaximized:
            return launchlist::kMaximised;
        case kShowMinimized:
        case kMinimize:
        case kShowMinNoActive:
        case kForceMinimize:
            return launchlist::kMinimised;
        default:
            return launchlist::kNormal;
    }
}

launchlist::LaunchEntry EntryForDroppedItem(const std::wstring& path) {
    return {path, paths::GetFolderPart(path), L"", launchlist::kNormal, launchlist::kRun};
}

launchlist::LaunchEntry EntryForShortcut(const std::wstring& target, const std::wstring& arguments,
                                         const std::wstring& workingFolder, int showCommand) {
    return {target, workingFolder, arguments, WindowStateForShowCommand(showCommand), launchlist::kRun};
}

}  // namespace tolvane::window
