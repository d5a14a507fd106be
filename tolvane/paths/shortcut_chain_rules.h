// platform-free
#pragma once
// Shortcuts that point at shortcuts: where such a chain ends, or that it never does. The shell
// follows a chain without a limit and overflows its stack on a loop, so a start follows it first.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tolvane::paths {

// The most shortcuts a start follows one after another before the file they lead to.
constexpr std::size_t kMaxShortcutChain = 8;

// Whether the path is a shortcut file by its extension (.lnk, any case).
bool IsShortcutFile(const std::wstring& path);

// The target a shortcut file stores, made whole; nothing when the file cannot be read as one.
using ShortcutTargetReader = std::function<std::optional<std::wstring>(const std::wstring& link)>;

enum class ShortcutChain { Ends, Loops, TooLong };

struct ShortcutChainEnd {
    ShortcutChain kind = ShortcutChain::Ends;
    // Where it ends: the first path that is no shortcut (or a shortcut the reader cannot read, or
    // the empty target of one to no file); for a loop, the shortcut met the second time; for a
    // chain too long, the first shortcut past the limit.
    std::wstring path;
};

// Follows the path from shortcut to shortcut. Paths are the same when they are equal without
// regard to case, as the file system compares names; a spelling this misses still ends at the
// limit.
ShortcutChainEnd FollowShortcuts(const std::wstring& path, const ShortcutTargetReader& targetOf);

}  // namespace tolvane::paths
