#include "platform/ansi.h"

#include <windows.h>

#include <climits>

#include "platform/grow_buffer.h"

namespace platform {

std::optional<std::string> ToAnsi(std::wstring_view text) {
    if (text.empty()) return std::string();
    if (text.size() > INT_MAX / 4) return std::nullopt;
    const int length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    // A character of a double-byte code page takes at most two bytes.
    std::optional<std::string> out =
        GrowBuffer<std::string>(TooSmall::Fails, text.size() * 2, [&](char* buffer, DWORD size) {
            return static_cast<DWORD>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, buffer,
                                                          static_cast<int>(size), nullptr, &usedDefault));
        });
    if (usedDefault) return std::nullopt;
    return out;
}

// Texts up to this many characters convert through a buffer on the stack: a data file's
// fields are read by the hundred thousand, and their strings take exactly their length.
constexpr size_t kStackChars = 512;

std::wstring FromAnsi(std::string_view bytes) {
    if (bytes.empty()) return std::wstring();
    if (bytes.size() > INT_MAX) return std::wstring();
    const int length = static_cast<int>(bytes.size());
    if (bytes.size() <= kStackChars) {
        wchar_t buffer[kStackChars];  // never more characters than bytes
        const int written = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, buffer, length);
        return std::wstring(buffer, static_cast<size_t>(written > 0 ? written : 0));
    }
    std::wstring out(bytes.size(), L'\0');
    const int written = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, out.data(), length);
    out.resize(static_cast<size_t>(written > 0 ? written : 0));
    return out;
}

bool ConvertsBack(std::wstring_view text, std::string_view bytes) {
    if (text.empty()) return bytes.empty();
    if (text.size() > kStackChars) return ToAnsi(text) == bytes;
    // No code page takes more than three bytes for a UTF-16 unit.
    char buffer[3 * kStackChars];
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                            buffer, static_cast<int>(sizeof buffer), nullptr, &usedDefault);
    return written > 0 && !usedDefault && std::string_view(buffer, static_cast<size_t>(written)) == bytes;
}

}  // namespace platform
