// platform-free
#include "tolvane/startup/launch_rules.h"

#include <string_view>

#include "tolvane/paths/path_rules.h"

namespace tolvane::startup {

std::optional<int> ShowCommandForCode(uint8_t windowState) {
    // Indexed by the code itself, so only codes 0, 1 and 2 map; any other is nothing.
    constexpr int kShowCommands[] = {5, 3, 7};  // SW_SHOW, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE
    if (windowState >= std::size(kShowCommands)) return std::nullopt;
    return kShowCommands[windowState];
}

std::wstring DocumentParameters(const std::wstring& documentPath, const std::wstring& arguments) {
    // Only a blank causes quoting: "C:\a b\x.tvd" with arguments "/p" gives `/p "C:\a b\x.tvd"`.
    const bool quote = documentPath.find(L' ') != std::wstring::npos;
    const std::wstring path = quote ? L"\"" + documentPath + L"\"" : documentPath;
    return arguments.empty() ? path : arguments + L" " + path;
}

bool IsUrl(const std::wstring& text) {
    if (text.empty() || !paths::IsDriveLetter(text[0])) return false;
    std::size_t i = 1;
    // IsDriveLetter serves as the letter test for the scheme's characters.
    while (i < text.size() && (paths::IsDriveLetter(text[i]) || (text[i] >= L'0' && text[i] <= L'9') || text[i] == L'+' ||
                               text[i] == L'-' || text[i] == L'.'))
        ++i;
    return i >= 2 && i < text.size() && text[i] == L':' && !paths::NamesDataStream(text);
}

EntryTarget TargetOfEntry(const std::wstring& path, const std::wstring& workingFolder, const std::wstring& listFolder) {
    EntryTarget target;
    // The folder is resolved even when the path is empty, so an entry without a path still reports
    // its folder.
    target.folder = paths::PathFromListFolder(workingFolder, listFolder);
    if (path.empty()) return target;
    if (IsUrl(path)) {
        target.kind = EntryTarget::Kind::Url;
        target.path = path;
    } else if (paths::HoldsWildcards(path)) {
        target.kind = EntryTarget::Kind::Wildcards;
        target.path = path;
    } else {
        target.kind = EntryTarget::Kind::Path;
        target.path = paths::PathFromListFolder(path, listFolder);
        // The bare-name test looks at the path as the entry gives it, not at the one taken from
        // the list's folder.
        target.bareName = paths::IsBareName(path);
    }
    return target;
}

std::wstring ProgramOfCommand(const std::wstring& command, const std::wstring& file) {
    const std::size_t start = command.find_first_not_of(L' ');
    if (start == std::wstring::npos) return {};
    std::wstring program;
    if (command[start] == L'"') {
        const std::size_t close = command.find(L'"', start + 1);
        // A quote that never closes takes the rest of the command.
        program = command.substr(start + 1, close == std::wstring::npos ? std::wstring::npos : close - start - 1);
    } else {
        // The added blank lets ".exe" at the very end match; for `C:\x\app.exe /o %1` the match is
        // at 8, so end is 12 and the program is "C:\x\app.exe".
        const std::size_t exe = paths::FindFirst(command.substr(start) + L" ", L".exe ", false);
        const std::size_t end = exe == std::wstring::npos ? command.find(L' ', start) : start + exe + 4;
        program = command.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    }
    // A command that starts with the file itself names a file that runs on its own.
    if (program == L"%1" || program == L"%L" || program == L"%l") return file;
    return program;
}

}  // namespace tolvane::startup
