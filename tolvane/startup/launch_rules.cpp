// platform-free
#include "tolvane/startup/launch_rules.h"

namespace tolvane::startup {

std::optional<int> ShowCommandForCode(uint8_t windowState) {
    constexpr int kShowCommands[] = {5, 3, 7};  // SW_SHOW, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE
    if (windowState >= std::size(kShowCommands)) return std::nullopt;
    return kShowCommands[windowState];
}

std::wstring DocumentParameters(const std::wstring& documentPath, const std::wstring& arguments) {
    const bool quote = documentPath.find(L' ') != std::wstring::npos;
    const std::wstring path = quote ? L"\"" + documentPath + L"\"" : documentPath;
    return arguments.empty() ? path : arguments + L" " + path;
}

}  // namespace tolvane::startup
