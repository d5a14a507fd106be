// platform-free
#include "tolvane/launchlist/recent_files_rules.h"

#include <cwctype>

#include "tolvane/paths/path_rules.h"

namespace tolvane::launchlist {
namespace {

// Membership is tested without case, through paths::EqualIgnoringCase.
bool Holds(const std::vector<std::wstring>& files, const std::wstring& file) {
    for (const std::wstring& f : files)
        if (paths::EqualIgnoringCase(f, file)) return true;
    return false;
}

// The files in order, each once and none empty or left out, at most kMaxRecentFiles.
std::vector<std::wstring> Listed(std::vector<std::wstring> result, const std::vector<std::wstring>& files,
                                 const std::wstring& leftOut) {
    // result comes in already seeded by the caller: WithRecentFile seeds it with the new file, so
    // an older copy of that file in files is skipped.
    for (const std::wstring& f : files) {
        if (result.size() >= kMaxRecentFiles) break;
        if (!f.empty() && !paths::EqualIgnoringCase(f, leftOut) && !Holds(result, f)) result.push_back(f);
    }
    return result;
}

}  // namespace

std::vector<std::wstring> WithRecentFile(const std::vector<std::wstring>& files, const std::wstring& file) {
    // An empty name is never put first; the list is only cleaned.
    if (file.empty()) return Listed({}, files, file);
    return Listed({file}, files, file);
}

std::vector<std::wstring> WithoutRecentFile(const std::vector<std::wstring>& files, const std::wstring& file) {
    return Listed({}, files, file);
}

std::wstring RecentFileMenuText(size_t index, const std::wstring& shownPath) {
    // The first "&" makes the digit the access key; for example, index 0 with C:\A&B gives "&1
    // C:\A&&B".
    std::wstring text = L"&" + std::to_wstring(index + 1) + L" ";
    for (wchar_t c : shownPath) {
        if (c == L'&') text += L'&';
        text += c;
    }
    return text;
}

RecentFilePlace PlaceOfRecentFile(const std::wstring& path) {
    const auto separator = [&](size_t i) { return i < path.size() && paths::IsPartSeparator(path[i]); };
    const size_t at = paths::PrefixLength(path);
    // After a prefix, the path is on a share when characters 4 to 6 read UNC in any case and a
    // separator follows.
    if (at > 0) {
        if (path.size() >= 8 && paths::EqualIgnoringCase(std::wstring_view(path).substr(4, 3), L"UNC") && separator(7))
            return {RecentFilePlace::Kind::Share};
    } else if (separator(0) && separator(1)) {
        return {RecentFilePlace::Kind::Share};
    }
    // A drive letter and colon directly after any prefix give Drive, upper-cased, so c:\x gives
    // 'C'.
    if (path.size() >= at + 2 && path[at + 1] == L':' && paths::IsDriveLetter(path[at]))
        return {RecentFilePlace::Kind::Drive, static_cast<wchar_t>(std::towupper(path[at]))};
    return {};
}

bool IsRecentFileGone(RecentFileLookUp lookUp) {
    // File, NotReached and NotAsked all keep the entry in the list.
    return lookUp == RecentFileLookUp::Folder || lookUp == RecentFileLookUp::NoFileInItsFolder;
}

}  // namespace tolvane::launchlist
