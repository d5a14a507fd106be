// platform-free
#include "tolvane/paths/shortcut_chain_rules.h"

#include <algorithm>
#include <vector>

#include "tolvane/paths/path_rules.h"

namespace tolvane::paths {

bool IsShortcutFile(const std::wstring& path) { return HasExtension(path, L"lnk"); }

ShortcutChainEnd FollowShortcuts(const std::wstring& path, const ShortcutTargetReader& targetOf) {
    std::vector<std::wstring> followed;
    std::wstring at = path;
    while (IsShortcutFile(at)) {
        const auto same = [&at](const std::wstring& seen) { return EqualIgnoringCase(seen, at); };
        if (std::any_of(followed.begin(), followed.end(), same)) return {ShortcutChain::Loops, at};
        if (followed.size() == kMaxShortcutChain) return {ShortcutChain::TooLong, at};
        std::optional<std::wstring> target = targetOf(at);
        // What cannot be read as a shortcut, or points at no file, is for the shell to refuse.
        if (!target || target->empty()) break;
        followed.push_back(std::move(at));
        at = std::move(*target);
    }
    return {ShortcutChain::Ends, at};
}

}  // namespace tolvane::paths
