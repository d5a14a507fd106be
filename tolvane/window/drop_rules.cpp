// platform-free
#include "tolvane/window/drop_rules.h"

#include <utility>

#include "tolvane/paths/path_rules.h"

namespace tolvane::window {
namespace {

// The show commands of winuser.h that minimise.
constexpr int kShowMinimized = 2, kShowMaximized = 3, kMinimize = 6, kShowMinNoActive = 7, kForceMinimize = 11;

// The header is 20 bytes: the list's offset is at 0 and the wide flag at 16.
constexpr size_t kDropHeaderSize = 20, kWideFlagAt = 16;

uint32_t ReadU32(const unsigned char* data) {
    return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
}

// The NUL-ended names from `at` up to the empty one; false when the bytes end first.
template <typename Text, typename ReadUnit>
bool ReadNames(size_t at, size_t size, size_t unit, ReadUnit readUnit, std::vector<Text>& names) {
    Text name;
    // A unit is read only when it fits whole, so a trailing odd byte of a wide list is never read.
    for (; at + unit <= size; at += unit) {
        const auto c = readUnit(at);
        if (c != 0) {
            name.push_back(c);
            continue;
        }
        // An empty name is the final NUL that ends the list.
        if (name.empty()) return true;
        names.push_back(std::move(name));
        name.clear();
    }
    // The bytes ended before the empty name; the caller then gives nullopt and drops the names
    // already read.
    return false;
}

}  // namespace

std::optional<DropNames> ReadDropNames(const unsigned char* data, size_t size) {
    if (data == nullptr || size < kDropHeaderSize) return std::nullopt;
    const size_t at = ReadU32(data);
    // An offset inside the header, or at or past the end, cannot start a list.
    if (at < kDropHeaderSize || at >= size) return std::nullopt;
    DropNames names;
    names.wide = ReadU32(data + kWideFlagAt) != 0;
    const bool whole =
        names.wide ? ReadNames(at, size, 2, [&](size_t i) { return static_cast<wchar_t>(data[i] | data[i + 1] << 8); },
                               names.wideNames)
                   : ReadNames(at, size, 1, [&](size_t i) { return static_cast<char>(data[i]); }, names.ansiNames);
    if (!whole) return std::nullopt;
    return names;
}

DroppedKind KindOfDropped(const std::wstring& path, bool isFolder) {
    // A folder counts as Other even when its name ends in ".tvd" or ".lnk".
    if (isFolder) return DroppedKind::Other;
    if (paths::HasExtension(path, L"tvd")) return DroppedKind::DataFile;
    if (paths::HasExtension(path, L"lnk")) return DroppedKind::Shortcut;
    return DroppedKind::Other;
}

std::optional<size_t> DataFileToOpen(const std::vector<DroppedKind>& kinds) {
    // Only the first data file is returned; any later ones are ignored.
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
    // The start folder is the folder part of the path; there are no arguments and the state is
    // normal.
    return {path, paths::GetFolderPart(path), L"", launchlist::kNormal, launchlist::kRun};
}

launchlist::LaunchEntry EntryForShortcut(const std::wstring& target, const std::wstring& arguments,
                                         const std::wstring& workingFolder, int showCommand) {
    // Unlike a plain item, a shortcut keeps its own arguments, working folder and the state its
    // show command maps to.
    return {target, workingFolder, arguments, WindowStateForShowCommand(showCommand), launchlist::kRun};
}

}  // namespace tolvane::window
