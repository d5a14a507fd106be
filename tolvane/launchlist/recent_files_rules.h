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

// Where a recent file lies, as far as its text tells: on a share ("\\server\share\x",
// "\\?\UNC\..."), on a drive letter (which may be a mapped share: the system tells), or
// elsewhere (a relative or device path).
struct RecentFilePlace {
    enum class Kind { Share, Drive, Other };
    Kind kind = Kind::Other;
    wchar_t drive = 0;  // Drive: the letter, upper case
    bool operator==(const RecentFilePlace&) const = default;
};
RecentFilePlace PlaceOfRecentFile(const std::wstring& path);

// What a look-up of a recent file found. Only a file known to be gone leaves the list: one
// whose folder is there without it, or a folder in its place. A file that did not answer (a
// drive not there, a share offline, a network not asked) stays for when it is back.
enum class RecentFileLookUp { File, Folder, NoFileInItsFolder, NotReached, NotAsked };
bool IsRecentFileGone(RecentFileLookUp lookUp);

}  // namespace tolvane::launchlist
