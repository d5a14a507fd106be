// platform-free
#include "tolvane/startup/hand_over_rules.h"

#include <cstring>

namespace tolvane::startup {

std::optional<std::wstring> HandedPath(const void* data, size_t bytes) {
    if (data == nullptr || bytes == 0 || bytes % sizeof(char16_t) != 0) return std::nullopt;
    const size_t units = bytes / sizeof(char16_t);
    if (units - 1 > kHandOverMaxChars) return std::nullopt;
    std::wstring path;
    path.reserve(units - 1);
    const auto* raw = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < units; ++i) {
        char16_t unit;
        std::memcpy(&unit, raw + i * sizeof unit, sizeof unit);  // the sender's buffer need not be aligned
        const bool last = i + 1 == units;
        if ((unit == 0) != last) return std::nullopt;
        if (!last) path.push_back(static_cast<wchar_t>(unit));
    }
    return path;
}

}  // namespace tolvane::startup
