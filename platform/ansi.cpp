#include "platform/ansi.h"

#include <windows.h>

#include <climits>

namespace platform {

std::optional<std::string> ToAnsi(std::wstring_view text) {
    if (text.empty()) return std::string();
    if (text.size() > INT_MAX / 4) return std::nullopt;
    const int length = static_cast<int>(text.size());
    // A character of a double-byte code page takes at most two bytes.
    std::string out(text.size() * 2, '\0');
    BOOL usedDefault = FALSE;
    int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, out.data(),
                                      static_cast<int>(out.size()), nullptr, &usedDefault);
    if (written == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        out.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                                                           length, nullptr, 0, nullptr, nullptr)));
        written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, out.data(),
                                      static_cast<int>(out.size()), nullptr, &usedDefault);
    }
    if (written == 0 || usedDefault) return std::nullopt;
    out.resize(static_cast<size_t>(written));
    return out;
}

std::wstring FromAnsi(std::string_view bytes) {
    if (bytes.empty()) return std::wstring();
    const int length = static_cast<int>(bytes.size());
    std::wstring out(bytes.size(), L'\0');  // never more characters than bytes
    const int written = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, out.data(), length);
    out.resize(static_cast<size_t>(written > 0 ? written : 0));
    return out;
}

}  // namespace platform
