// platform-free
#pragma once
// The File menu's list of recent data files: newest first, each file once, at most four.
#include <cstddef>
#include <string>
#include <vector>

namespace tolvane::launchlist {

inline constexpr size_t kMaxRecentFiles = 4;

// The list with the file first. Names are compared without case and should be whole paths;
// both results hold each file once, no empty name, and at most kMaxRecentFiles.
std::vector<std::wstring> WithRecentFile(const std::vector<std::wstring>& files, const std::wstring& file);
// The list without the file (compared without case).
std::vector<std::wstring> WithoutRecentFile(const std::vector<std::wstring>& files, const std::wstring& file);
// The menu text of the entry at the index (0 first): "&1 " and the shown path, whose "&" are
// doubled so that they show as written.
std::wstring RecentFileMenuText(size_t index, const std::wstring& shownPath);

}  // namespace tolvane::launchlist
