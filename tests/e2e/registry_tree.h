#pragma once
// A registry tree as text, to compare before and after a program ran and to say what it wrote.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace e2e {

// Each key's path (relative, "" for the key itself) and its values as "name = type:hex data".
using RegistryTree = std::map<std::wstring, std::vector<std::wstring>>;

// Every key under the path below HKEY_CURRENT_USER; empty when the path is absent.
RegistryTree RegistrySnapshot(const std::wstring& path);

}  // namespace e2e
