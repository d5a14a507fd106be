// platform-free
#pragma once
// Path texts as texts: the rules that need no file system. Paths are wide strings, so a
// double-byte character is never taken for a backslash. The only separator is "\".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::paths {

// "\" or "/", either of which the system takes between a path's parts.
inline bool IsPartSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
// A letter that can name a drive ("C" of "C:").
inline bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
// Where the "\\?\" or "\\.\" prefix of a path ends (0 without one).
inline std::size_t PrefixLength(std::wstring_view path) {
    const bool prefixed = path.size() >= 4 && IsPartSeparator(path[0]) && IsPartSeparator(path[1]) &&
                          (path[2] == L'?' || path[2] == L'.') && IsPartSeparator(path[3]);
    return prefixed ? 4 : 0;
}

// The path with exactly one trailing backslash added (add) or removed (!add).
std::wstring SetTrailingBackslash(std::wstring path, bool add);
// The text after the last backslash (all of it when there is none).
std::wstring GetFileNamePart(const std::wstring& path);
// The path with "." and the extension added when its file name has no period, as a save
// dialog's default extension does; unchanged when the extension is empty.
std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension);
// Whether the text is a whole path that names its own root: a drive letter, a colon and a
// separator ("C:\x", "c:/x"), or two separators at the start (a network or device path).
// "C:x", "\\x" and "x" depend on a current drive or folder and are not.
bool IsAbsolutePath(const std::wstring& text);
// Whether the text names an alternate data stream of a file with an extension: "a.txt:s",
// "C:\x\a.txt:s", "a.txt:s:$DATA". In the last part of the path, a name with a period, a colon and
// a stream name (no separator, at most a second colon before a "$" type). Such a text also has
// the form of a URL with a dotted scheme ("a.txt:"); a dotted scheme of a real URL is followed
// by "/" ("com.example.app:/x").
bool NamesDataStream(const std::wstring& text);
// The text up to and including the last backslash (empty when there is none).
std::wstring GetFolderPart(const std::wstring& path);
// Without its first and last characters when the first is a double quote.
std::wstring StripQuotes(std::wstring text);
// Whether the texts are equal without regard to case.
bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b);
// Whether the file name's extension (after its last period; "\" and "/" end a folder) is this
// one, given without the period, any case.
bool HasExtension(std::wstring_view path, std::wstring_view extension);
// Where the delimiter first occurs in the text (npos when it does not), compared exactly or
// without regard to case.
std::size_t FindFirst(const std::wstring& text, const std::wstring& delimiter, bool exact);
// The text before (part 0) or after (any other part) the first occurrence of the delimiter,
// compared exactly or without regard to case. Part 0 of a text without the delimiter is
// failure 5; any other part of it is the whole text.
std::wstring SplitAtFirst(const std::wstring& text, const std::wstring& delimiter, int32_t part, bool exact);

// The path through `alias` when it lies in `systemFolder` (the folder itself or below it, any
// case); nothing otherwise. A 32-bit program on 64-bit Windows sees the 32-bit system folder under
// the system folder's name, and only the alias ("C:\Windows\Sysnative") reaches the folder a
// user means by it.
std::optional<std::wstring> ThroughSystemFolderAlias(const std::wstring& path, const std::wstring& systemFolder,
                                                     const std::wstring& alias);

// Whether the path holds "*" or "?", which name no one file. The "?" of a "\\?\" prefix is
// not a wildcard.
bool HoldsWildcards(const std::wstring& path);

// Whether the path is a bare file name ("notepad.exe"): no folder, no drive. The shell finds
// such a name on the search path when the list's folder does not hold it.
bool IsBareName(const std::wstring& path);
// A program by its extension (.exe, .com, any case): it starts itself, so the association
// lookups that find a document's program are not needed.
bool IsProgramFile(const std::wstring& path);

// The path as the list means it, so that a list travels with its programs: an absolute path as
// it is; one that starts at a root ("\x\y.exe") on the list folder's drive or share; any other
// relative path inside the list folder. "C:x" (a drive's current folder) and any path without
// a list folder stay as they are.
std::wstring PathFromListFolder(const std::wstring& path, const std::wstring& listFolder);

}  // namespace tolvane::paths
