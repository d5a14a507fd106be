#include "platform/registry.h"

#include <cwchar>

#include "platform/grow_buffer.h"
#include "platform/system_function.h"

namespace platform {

LSTATUS OpenKey(HKEY root, const std::wstring& path, REGSAM access, UniqueKey& key) {
    const LSTATUS status = RegOpenKeyExW(root, path.c_str(), 0, access, key.put());
    if (status != ERROR_SUCCESS) key.release();  // the call leaves no handle behind
    return status;
}

UniqueKey OpenKey(HKEY root, const std::wstring& path, REGSAM access) {
    UniqueKey key;
    OpenKey(root, path, access, key);
    return key;
}

LSTATUS CreateKey(HKEY root, const std::wstring& path, UniqueKey& key) {
    LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_READ | KEY_WRITE, nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) key.release();
    return status;
}

std::optional<std::wstring> ReadStringValue(HKEY key, const std::wstring& name) {
    return GrowBuffer(TooSmall::NeedsSize, MAX_PATH, [&](wchar_t* buffer, DWORD size) -> DWORD {
        // The stored text need not end in a null: the last character is kept for one.
        DWORD type = 0;
        DWORD bytes = (size - 1) * sizeof(wchar_t);
        LSTATUS status =
            RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
        if (status == ERROR_MORE_DATA) return static_cast<DWORD>((bytes + 1) / sizeof(wchar_t) + 1);
        if (status == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) status = ERROR_INVALID_DATATYPE;
        SetLastError(static_cast<DWORD>(status));
        if (status != ERROR_SUCCESS) return 0;
        buffer[bytes / sizeof(wchar_t)] = L'\0';
        return static_cast<DWORD>(std::wcslen(buffer));  // the text up to its first null
    });
}

LSTATUS WriteStringValue(HKEY key, const std::wstring& name, const std::wstring& value) {
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LSTATUS OpenKeyItself(HKEY root, const std::wstring& path, REGSAM access, UniqueKey& key) {
    const LSTATUS status = RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, access, key.put());
    if (status != ERROR_SUCCESS) key.release();
    return status;
}

namespace {

constexpr REGSAM kDeleteAccess = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;

// Deletes the key the handle stands for: the registry's own calls take a name and would follow
// a link that the handle was opened as. Taken from ntdll, which every process has loaded, so
// that the programs import only the documented system DLLs.
LSTATUS DeleteOpenKey(HKEY key) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto deleteKey = SystemFunction<LONG(WINAPI*)(HANDLE)>(ntdll, "NtDeleteKey");
    const auto toError = SystemFunction<ULONG(WINAPI*)(LONG)>(ntdll, "RtlNtStatusToDosError");
    if (deleteKey == nullptr || toError == nullptr) return ERROR_CALL_NOT_IMPLEMENTED;
    return static_cast<LSTATUS>(toError(deleteKey(key)));
}

// Opens every key below as the deletion will, without changing anything. A subkey gone since it
// was listed has nothing left to refuse.
LSTATUS CheckOpenTree(HKEY key) {
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        LSTATUS status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) return status;
        UniqueKey child;
        status = OpenKeyItself(key, std::wstring(name, length), kDeleteAccess, child);
        if (status == ERROR_SUCCESS) status = CheckOpenTree(child.get());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return status;
    }
}

// Every key is opened as itself, so a link shows no subkeys of its own and goes alone.
LSTATUS DeleteOpenTree(HKEY key) {
    for (;;) {
        // Key names are at most 255 characters.
        wchar_t name[256];
        DWORD length = 256;
        LSTATUS status = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) return status;
        UniqueKey child;
        status = OpenKeyItself(key, std::wstring(name, length), kDeleteAccess, child);
        if (status == ERROR_SUCCESS) status = DeleteOpenTree(child.get());
        // A subkey that stays would come first again: stop at it.
        if (status != ERROR_SUCCESS) return status;
    }
    return DeleteOpenKey(key);
}

}  // namespace

LSTATUS CheckTreeDeletable(HKEY root, const std::wstring& path) {
    UniqueKey key;
    const LSTATUS status = OpenKeyItself(root, path, kDeleteAccess, key);
    return status == ERROR_SUCCESS ? CheckOpenTree(key.get()) : status;
}

LSTATUS DeleteTree(HKEY root, const std::wstring& path) {
    UniqueKey key;
    LSTATUS status = OpenKeyItself(root, path, kDeleteAccess, key);
    // All or nothing: a tree half gone is worse than one left whole with the reason.
    if (status == ERROR_SUCCESS) status = CheckOpenTree(key.get());
    if (status != ERROR_SUCCESS) return status;
    return DeleteOpenTree(key.get());
}

}  // namespace platform
