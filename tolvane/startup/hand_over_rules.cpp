// platform-free
#include "tolvane/startup/hand_over_rules.h"

#include <cstring>
#include <string_view>

#include "tolvane/paths/file_name_rules.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/startup/launch_rules.h"

namespace tolvane::startup {
// Leading parts are stripped so that only the path's own parts are counted: a share root (after
// "\\" or a prefix plus "UNC\") sets shareParts to 2, so "\\srv\share" has 2 parts and is refused
// while "\\srv\share\a.tvd" has 3 and goes on to the device test of "a.tvd".
bool CouldNameDataFile(const std::wstring& path) {
    if (path.empty() || paths::IsPartSeparator(path.back()) || paths::HoldsWildcards(path)) return false;
    std::wstring_view rest(path);
    size_t shareParts = 0;  // the parts of a share's root: server and share
    if (const size_t prefix = paths::PrefixLength(path); prefix > 0) {
        rest.remove_prefix(prefix);
        if (rest.size() >= 4 && paths::EqualIgnoringCase(rest.substr(0, 3), L"UNC") && paths::IsPartSeparator(rest[3])) {
            rest.remove_prefix(4);
            shareParts = 2;
        } else if (!(rest.size() >= 2 && paths::IsDriveLetter(rest[0]) && rest[1] == L':')) {
            // After a prefix, anything but "UNC\" or a drive letter with its colon is refused.
            return false;  // a device or volume by its own name
        }
    } else if (rest.size() >= 2 && paths::IsPartSeparator(rest[0]) && paths::IsPartSeparator(rest[1])) {
        rest.remove_prefix(2);
        shareParts = 2;
    }
    if (shareParts == 0 && rest.size() >= 2 && paths::IsDriveLetter(rest[0]) && rest[1] == L':') {
        rest.remove_prefix(2);
        // "C:" and "C:\" are refused, but "C:x" goes on as a relative name on that drive.
        if (rest.empty() || (rest.size() == 1 && paths::IsPartSeparator(rest[0]))) return false;  // a drive or its root
    }
    size_t parts = 0;
    std::wstring_view last;
    while (!rest.empty()) {
        // Both separators split parts, and the empty parts from doubled separators are not
        // counted.
        const size_t end = rest.find_first_of(L"\\/");
        const std::wstring_view part = rest.substr(0, end);
        if (!part.empty()) {
            ++parts;
            last = part;
        }
        rest.remove_prefix(end == std::wstring_view::npos ? rest.size() : end + 1);
    }
    if (parts <= shareParts) return false;  // a server or a share's root
    return !paths::IsDeviceName(last);
}

std::optional<std::wstring> HandedPath(const void* data, size_t bytes) {
    if (data == nullptr || bytes == 0 || bytes % sizeof(char16_t) != 0) return std::nullopt;
    const size_t units = bytes / sizeof(char16_t);
    // units is at least 1 here because bytes is non-zero, so this cannot wrap; 65536 bytes are
    // 32768 units, 32767 characters, just within the limit.
    if (units - 1 > kHandOverMaxChars) return std::nullopt;
    std::wstring path;
    path.reserve(units - 1);
    const auto* raw = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < units; ++i) {
        char16_t unit;
        std::memcpy(&unit, raw + i * sizeof unit, sizeof unit);  // the sender's buffer need not be aligned
        const bool last = i + 1 == units;
        // The NUL must be exactly the last unit: an earlier NUL or a missing final one refuses the
        // whole text.
        if ((unit == 0) != last) return std::nullopt;
        if (!last) path.push_back(static_cast<wchar_t>(unit));
    }
    return path;
}

}  // namespace tolvane::startup
