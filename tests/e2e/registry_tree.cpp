/*
 * Builds a text picture of a registry subtree below HKEY_CURRENT_USER, so two pictures compare
 * with ==. RegistrySnapshot opens the path, and Collect walks it depth first, recording each key's
 * values as "name = type:hex" under the key's path relative to the start. A subkey that does not
 * open for reading gets the single entry "<unreadable>", and the walk goes on with its siblings.
 * Because the map sorts its paths, snapshots taken at different times line up key by key.
 */
#include "tests/e2e/registry_tree.h"

#include "platform/registry.h"
#include "platform/unique.h"

namespace e2e {

namespace {

// Two lowercase digits per byte, high half first: the bytes 0x1f 0xa0 give "1fa0".
std::wstring Hex(const std::vector<BYTE>& bytes) {
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text;
    for (BYTE b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

void Collect(HKEY key, const std::wstring& path, RegistryTree& tree) {
    // tree[path] creates the entry before any value is read, so a key without values still shows
    // up, with an empty list.
    std::vector<std::wstring>& values = tree[path];
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384;
        BYTE data[4096];
        DWORD size = sizeof data;
        DWORD type = 0;
        // Listing stops at the first index that does not return ERROR_SUCCESS, normally
        // ERROR_NO_MORE_ITEMS after the last value.
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        values.push_back(std::wstring(name, nameLength) + L" = " + std::to_wstring(type) + L":" +
                         Hex(std::vector<BYTE>(data, data + size)));
    }
    // The names are gathered first and opened afterwards, so the enumeration by index runs to its
    // end before any recursion.
    std::vector<std::wstring> children;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.emplace_back(name, nameLength);
    }
    for (const std::wstring& child : children) {
        // Top-level children carry no leading backslash: "Tolvane", then "Tolvane\\Position".
        const std::wstring childPath = path.empty() ? child : path + L"\\" + child;
        platform::UniqueKey sub;
        if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, sub.put()) != ERROR_SUCCESS) {
            sub.release();
            tree[childPath] = {L"<unreadable>"};
            continue;
        }
        Collect(sub.get(), childPath, tree);
    }
}

}  // namespace

RegistryTree RegistrySnapshot(const std::wstring& path) {
    RegistryTree tree;
    platform::UniqueKey key = platform::OpenKey(HKEY_CURRENT_USER, path);
    // An absent or unopenable path leaves the map empty.
    if (key) Collect(key.get(), L"", tree);
    return tree;
}

}  // namespace e2e
