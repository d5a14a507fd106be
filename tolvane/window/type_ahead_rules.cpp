// platform-free
#include "tolvane/window/type_ahead_rules.h"

#include "tolvane/paths/path_rules.h"

namespace tolvane::window {
namespace {

// Checks the length first, so a text shorter than the typed prefix never matches.
bool BeginsWith(std::wstring_view text, std::wstring_view typed) {
    return text.size() >= typed.size() && paths::EqualIgnoringCase(text.substr(0, typed.size()), typed);
}

bool Matches(const launchlist::LaunchEntry& entry, std::wstring_view typed) {
    const std::wstring_view path = entry.PracPath;
    // The file name is whatever follows the last backslash or slash; a path with neither is
    // matched only as a whole.
    const size_t slash = path.find_last_of(L"\\/");
    return BeginsWith(path, typed) || (slash != std::wstring_view::npos && BeginsWith(path.substr(slash + 1), typed));
}

}  // namespace

std::optional<size_t> FindRowByPrefix(const std::vector<launchlist::LaunchEntry>& rows, std::wstring_view typed,
                                      size_t start, bool wrap) {
    if (typed.empty() || rows.empty()) return std::nullopt;
    // A start past the end restarts at the top when wrapping; otherwise it leaves zero steps, so
    // nothing is found.
    if (start >= rows.size()) start = wrap ? 0 : rows.size();
    // Without wrap only rows from start to the end are tried; with wrap every row is tried once.
    const size_t steps = wrap ? rows.size() : rows.size() - start;
    for (size_t step = 0; step < steps; ++step) {
        // Example: five rows, start 3, wrap set: rows 3, 4, 0, 1, 2 are tried in that order.
        const size_t row = (start + step) % rows.size();
        if (Matches(rows[row], typed)) return row;
    }
    return std::nullopt;
}

}  // namespace tolvane::window
