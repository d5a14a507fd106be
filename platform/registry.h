#pragma once
// Registry access in the few shapes the programs need; keys are closed by their owners.
#include <optional>
#include <string>

#include "platform/unique.h"

namespace platform {

// The key, or an empty owner when it cannot be opened.
UniqueKey OpenKey(HKEY root, const std::wstring& path, REGSAM access = KEY_READ);
// The same with the system's answer, for callers that must tell "not there" from "refused".
LSTATUS OpenKey(HKEY root, const std::wstring& path, REGSAM access, UniqueKey& key);
// Creates the key and every missing key above it; the error code of the refusal otherwise.
LSTATUS CreateKey(HKEY root, const std::wstring& path, UniqueKey& key);
std::optional<std::wstring> ReadStringValue(HKEY key, const std::wstring& name);
LSTATUS WriteStringValue(HKEY key, const std::wstring& name, const std::wstring& value);
// The key itself: where it is a symbolic link, the link and not the key it names.
LSTATUS OpenKeyItself(HKEY root, const std::wstring& path, REGSAM access, UniqueKey& key);
// Whether the key and everything below it can be removed: each key opens as DeleteTree opens it
// (itself, for DELETE with enumeration and query). ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when the
// key is not there, or the refusal of the first key that cannot go. Nothing is changed.
LSTATUS CheckTreeDeletable(HKEY root, const std::wstring& path);
// Removes the key with everything below it, or nothing when any key of the tree refuses (the
// check above comes first, and its answer is returned). Symbolic links in the tree, and the key
// itself when it is one, go as links: the keys they name stay.
LSTATUS DeleteTree(HKEY root, const std::wstring& path);

}  // namespace platform
