// platform-free
#include "tolvane/paths/path_rules.h"

#include <algorithm>
#include <cwctype>

#include "platform/failure.h"

namespace tolvane::paths {

namespace {
// This is the one separator that GetFileNamePart, GetFolderPart and SetTrailingBackslash look for,
// so a "/" in their input stays part of a name.
constexpr wchar_t kBackslash = L'\\';

// Equal characters pass at once; others are compared after towlower, which follows the C library's
// current locale.
bool SameIgnoringCase(wchar_t a, wchar_t b) {
    return a == b || std::towlower(static_cast<std::wint_t>(a)) == std::towlower(static_cast<std::wint_t>(b));
}
}  // namespace

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    // The size test comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameIgnoringCase);
}

bool HasExtension(std::wstring_view path, std::wstring_view extension) {
    // The last of ".", "\" or "/" decides: a separator there means the file name has no period, so
    // "C:\a.b\c" has no extension, and "a." has the empty one.
    const std::size_t dot = path.find_last_of(L".\\/");
    return dot != std::wstring_view::npos && path[dot] == L'.' && EqualIgnoringCase(path.substr(dot + 1), extension);
}

std::wstring SetTrailingBackslash(std::wstring path, bool add) {
    // Only one backslash is added or taken: "C:\x\\" without add keeps one, and a trailing "/"
    // does not count.
    const bool ends = !path.empty() && path.back() == kBackslash;
    if (ends && !add) path.pop_back();
    if (!ends && add) path.push_back(kBackslash);
    return path;
}

std::wstring GetFileNamePart(const std::wstring& path) {
    // Together with GetFolderPart, which keeps the backslash, the two parts always join back into
    // the path.
    const std::size_t last = path.find_last_of(kBackslash);
    return last == std::wstring::npos ? path : path.substr(last + 1);
}

bool IsAbsolutePath(const std::wstring& text) {
    const auto separator = [&](std::size_t i) { return i < text.size() && (text[i] == kBackslash || text[i] == L'/'); };
    if (separator(0)) return separator(1);
    const bool letter = !text.empty() && ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z'));
    return letter && text.size() > 1 && text[1] == L':' && separator(2);
}

bool NamesDataStream(const std::wstring& text) {
    // Unlike the backslash-only helpers, this one also lets "/" end a folder.
    std::size_t start = text.find_last_of(L"\\/");
    start = start == std::wstring::npos ? 0 : start + 1;
    // "C:a.txt:s": the drive's colon is no stream's.
    if (start == 0 && text.size() > 2 && text[1] == L':' && IsDriveLetter(text[0]))
        start = 2;
    const std::size_t colon = text.find(L':', start);
    if (colon == std::wstring::npos) return false;
    const std::wstring_view name(text.data() + start, colon - start);
    const std::size_t period = name.find_last_of(L'.');
    // "a.txt:s" passes, with its period at 1 of "a.txt"; ".txt:s" and "a.:s" do not, because their
    // period is at the start or the end.
    if (period == std::wstring_view::npos || period == 0 || period + 1 == name.size()) return false;
    const std::wstring_view rest(text.data() + colon + 1, text.size() - colon - 1);
    const std::size_t type = rest.find(L':');
    const std::wstring_view stream = rest.substr(0, type);
    if (stream.empty() || stream.find_first_of(L"*?\"<>|") != std::wstring_view::npos) return false;
    if (type == std::wstring_view::npos) return true;
    const std::wstring_view streamType = rest.substr(type + 1);
    // "a.txt:s:$DATA" gives stream "s" and type "$DATA"; a bare "$" is too short.
    return streamType.size() > 1 && streamType[0] == L'$' && streamType.find(L':') == std::wstring_view::npos;
}

std::wstring GetFolderPart(const std::wstring& path) {
    const std::size_t last = path.find_last_of(kBackslash);
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

std::wstring StripQuotes(std::wstring text) {
    if (text.empty() || text.front() != L'"') return text;
    // The last character goes whatever it is: an unbalanced quote loses a character too.
    text.erase(0, 1);
    // A lone quote becomes the empty text.
    if (!text.empty()) text.pop_back();
    return text;
}

std::size_t FindFirst(const std::wstring& text, const std::wstring& delimiter, bool exact) {
    // With an empty delimiter, both ways answer 0.
    if (delimiter.size() > text.size()) return std::wstring::npos;
    if (exact) return text.find(delimiter);
    // Every start is compared character by character, and the loop bound keeps start + i inside
    // the text.
    for (std::size_t start = 0; start + delimiter.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < delimiter.size() && SameIgnoringCase(text[start + i], delimiter[i])) ++i;
        if (i == delimiter.size()) return start;
    }
    return std::wstring::npos;
}

std::wstring SplitAtFirst(const std::wstring& text, const std::wstring& delimiter, int32_t part, bool exact) {
    const std::size_t at = FindFirst(text, delimiter, exact);
    if (part == 0) {
        if (at == std::wstring::npos)
            throw platform::Failure(platform::kInvalidArgument, L"The delimiter does not occur in the text.");
        return text.substr(0, at);
    }
    // For the rest, the min keeps substr in range when text and delimiter are both empty:
    // FindFirst gives 0, and substr(1) of "" would throw. "::" in "a::b" gives part 1 ":b".
    if (at == std::wstring::npos) return text;
    // The rest starts one character into the occurrence, not after all of it: callers split
    // at one-character delimiters, and longer ones keep this long-standing behaviour.
    return text.substr(std::min(at + 1, text.size()));
}

std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension) {
    // Any period in the file name counts, so "a.b.c" and ".profile" stay as they are; a period in
    // a folder, as in "C:\v1.2\app", does not.
    if (extension.empty() || GetFileNamePart(path).find(L'.') != std::wstring::npos) return path;
    return path + L"." + extension;
}

std::optional<std::wstring> ThroughSystemFolderAlias(const std::wstring& path, const std::wstring& systemFolder,
                                                     const std::wstring& alias) {
    // The folder's trailing backslash is dropped so that the test below can ask for a backslash
    // right after it; an empty folder matches nothing.
    const std::wstring folder = SetTrailingBackslash(systemFolder, false);
    if (folder.empty() || path.size() < folder.size() ||
        !EqualIgnoringCase(std::wstring_view(path).substr(0, folder.size()), folder))
        return std::nullopt;
    // The folder must end at a backslash or at the path's end, so "C:\Windows\System32x" is not in
    // "C:\Windows\System32". With alias "C:\Windows\Sysnative", "c:\windows\system32\cmd.exe"
    // gives "C:\Windows\Sysnative\cmd.exe", and the folder itself gives the alias.
    if (path.size() > folder.size() && path[folder.size()] != kBackslash) return std::nullopt;
    return SetTrailingBackslash(alias, false) + path.substr(folder.size());
}

namespace {

// The drive ("C:") or share ("\\server\share") a folder lies on, with any prefix; empty when
// the folder names neither.
std::wstring RootOf(const std::wstring& folder) {
    std::size_t at = PrefixLength(folder);
    // After any prefix, a drive letter and a colon end the root: "\\?\C:\x" gives "\\?\C:".
    if (folder.size() >= at + 2 && IsDriveLetter(folder[at]) && folder[at + 1] == L':') return folder.substr(0, at + 2);
    if (at == 4) {
        // A prefixed path without a drive is a share only when "UNC\" follows, exactly in that
        // case and with a backslash; "\\.\pipe\x" gives nothing.
        if (folder.compare(4, 4, L"UNC\\") != 0) return {};
        at = 8;
    } else if (folder.size() >= 2 && IsPartSeparator(folder[0]) && IsPartSeparator(folder[1])) {
        at = 2;
    } else {
        return {};
    }
    const std::size_t server = folder.find_first_of(L"\\/", at);
    // A server name with no separator after it, as in "\\server", has no share and so no root.
    if (server == std::wstring::npos) return {};
    const std::size_t share = folder.find_first_of(L"\\/", server + 1);
    // Cutting at npos keeps the rest: "\\server\share" is its own root, "\\server\share\x" gives
    // "\\server\share", and "\\?\UNC\s\d\x" gives "\\?\UNC\s\d".
    return folder.substr(0, share);
}

}  // namespace

bool HoldsWildcards(const std::wstring& path) {
    // The search starts past the prefix: "\\?\C:\a" holds no wildcard, while "\\?\C:\a*" holds
    // one.
    return path.find_first_of(L"*?", PrefixLength(path)) != std::wstring::npos;
}

bool IsProgramFile(const std::wstring& path) {
    return HasExtension(path, L"exe") || HasExtension(path, L"com");
}

bool IsBareName(const std::wstring& path) {
    // "C:a" is no bare name, because of its colon.
    return !path.empty() && path.find_first_of(L"\\/:") == std::wstring::npos;
}

std::wstring PathFromListFolder(const std::wstring& path, const std::wstring& listFolder) {
    // With list folder "D:\Tools", "y.exe" becomes "D:\Tools\y.exe" and "\x\y.exe" becomes
    // "D:\x\y.exe".
    if (listFolder.empty() || path.empty() || IsAbsolutePath(path)) return path;
    if (IsPartSeparator(path[0])) {
        const std::wstring root = RootOf(listFolder);
        // A list folder on no drive or share, such as a relative one, leaves a rooted path as
        // written.
        return root.empty() ? path : root + path;
    }
    // Here any character before a colon counts, not only a letter.
    if (path.size() >= 2 && path[1] == L':') return path;
    return SetTrailingBackslash(listFolder, true) + path;
}

}  // namespace tolvane::paths
