// platform-free
#pragma once
// The name of the file a save writes beside a list before it takes the list's place, and which
// names are such files of one list: a save cut short leaves its file, and the next save or open
// of the list removes it.
#include <cstdint>
#include <string>

namespace tolvane::launchlist {

// "~", the list's file name, ".", the number as 8 lower-case hexadecimal digits, ".tmp".
std::wstring TempFileName(const std::wstring& listName, uint32_t number);

// Whether the file name is one TempFileName gives for the list's file name: the list's name
// compared without regard to case (the file system names the same list so), the rest exactly
// as made.
bool IsTempFileOf(const std::wstring& fileName, const std::wstring& listName);

}  // namespace tolvane::launchlist
