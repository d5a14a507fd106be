#pragma once
// A stand-in for the ANSI code page in platform-free tests: ASCII as one byte, every other
// character of the Basic Multilingual Plane as two bytes (0x80 | high bits, low byte), and
// characters from U+8000 up without any form.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace testansi {

inline constexpr wchar_t kUnrepresentable[] = L"\x9999";

inline std::optional<std::string> ToAnsi(std::wstring_view text) {
    std::string out;
    for (wchar_t c : text) {
        const auto code = static_cast<uint32_t>(c);
        if (code >= 0x8000) return std::nullopt;  // no form in this code page
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(0x80 | (code >> 8)));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

inline std::wstring FromAnsi(std::string_view bytes) {
    std::wstring out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b < 0x80) {
            out.push_back(static_cast<wchar_t>(b));
        } else if (i + 1 < bytes.size()) {
            out.push_back(static_cast<wchar_t>(((b & 0x7F) << 8) | static_cast<uint8_t>(bytes[++i])));
        } else {
            out.push_back(L'?');
        }
    }
    return out;
}

// A file's bytes written as numbers.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

inline bool ConvertsBack(std::wstring_view text, std::string_view bytes) {
    const std::optional<std::string> back = ToAnsi(text);
    return back && *back == bytes;
}

}  // namespace testansi
