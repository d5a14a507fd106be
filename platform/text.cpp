#include "platform/text.h"

#include "platform/grow_buffer.h"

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

std::wstring LoadText(UINT id, const std::vector<std::wstring>& inserts) { return FillInserts(LoadText(id), inserts); }

std::wstring DescribeError(DWORD code, const std::vector<std::wstring>& inserts) {
    wchar_t* buffer = nullptr;
    // The raw text: FormatMessageW cannot tell how many inserts a text has, and an insert it
    // is not given reads past its arguments.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = length ? FillInserts(std::wstring_view(buffer, length), inserts)
                               : L"Error " + std::to_wstring(code);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

std::optional<std::wstring> EnvironmentText(const wchar_t* name) {
    return GrowBuffer(TooSmall::NeedsSize, 0, [name](wchar_t* buffer, DWORD size) {
        return GetEnvironmentVariableW(name, buffer, size);
    });
}

std::wstring ModulePath() {
    return GrowBuffer(TooSmall::Cuts, MAX_PATH, [](wchar_t* buffer, DWORD size) {
               return GetModuleFileNameW(nullptr, buffer, size);
           }).value_or(std::wstring());
}

std::wstring ProgramFolder() {
    const std::wstring path = ModulePath();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace platform
