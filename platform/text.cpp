#include "platform/text.h"

namespace platform {

std::wstring LoadText(UINT id) {
    // Read from the string table with the kernel's resource calls, as LoadStringW does: a start
    // that shows nothing then never loads the window library.
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC block = FindResourceW(module, MAKEINTRESOURCEW(id / 16 + 1), MAKEINTRESOURCEW(6));  // RT_STRING
    if (block == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module, block);
    const auto* entry = static_cast<const wchar_t*>(LockResource(loaded));
    if (entry == nullptr) return {};
    // Sixteen texts, each its length in characters followed by the characters.
    const wchar_t* end = entry + SizeofResource(module, block) / sizeof(wchar_t);
    for (UINT skip = id % 16; skip > 0 && entry < end; --skip) entry += 1 + *entry;
    if (entry >= end || entry + 1 + *entry > end) return {};
    return std::wstring(entry + 1, *entry);
}

std::wstring DescribeError(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : L"Error " + std::to_wstring(code);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A full buffer means the path was cut: try again with room for it.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ProgramFolder() {
    const std::wstring path = ModulePath();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace platform
