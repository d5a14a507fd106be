#include "helpgen/encoding.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace helpgen {
namespace {

[[noreturn]] void Unconvertible(const char* to, const std::string& in) {
    throw std::runtime_error(std::string("text cannot be converted to ") + to + ": \"" + in + "\"");
}

#ifdef _WIN32

// Code page 932 maps these to bytes Shift-JIS leaves unassigned (0x80, 0xA0, 0xFD-0xFF);
// iconv refuses them, and every host must accept the same text.
bool Unassigned(wchar_t c) { return c == 0x80 || (c >= 0xF8F0 && c <= 0xF8F3); }

std::wstring ToWide(const std::string& in, UINT code_page, const char* to) {
    if (in.empty()) return {};
    const int size = static_cast<int>(in.size());
    const int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, in.data(), size, nullptr, 0);
    if (n <= 0) Unconvertible(to, in);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, in.data(), size, wide.data(), n);
    for (const wchar_t c : wide)
        if (Unassigned(c)) Unconvertible(to, in);
    return wide;
}

// used_default is null for UTF-8, which rejects that argument.
std::string FromWide(const std::wstring& wide, UINT code_page, DWORD flags, BOOL* used_default, const char* to,
                     const std::string& in) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, used_default);
    if (n <= 0 || (used_default && *used_default)) Unconvertible(to, in);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(code_page, flags, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) {
    // Without WC_NO_BEST_FIT_CHARS look-alikes (U+301C, U+00A5) would pass as other characters.
    BOOL used_default = FALSE;
    return FromWide(ToWide(utf8, CP_UTF8, "CP932"), 932, WC_NO_BEST_FIT_CHARS, &used_default, "CP932", utf8);
}

std::string Cp932ToUtf8(const std::string& cp932) {
    return FromWide(ToWide(cp932, 932, "UTF-8"), CP_UTF8, 0, nullptr, "UTF-8", cp932);
}

#else

std::string Convert(const std::string& in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    std::string out(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = out.data();
    std::size_t dst_left = out.size();
    const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1) || src_left != 0) Unconvertible(to, in);
    out.resize(out.size() - dst_left);
    return out;
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) {
    std::string cp932 = Convert(utf8, "CP932", "UTF-8");
    // glibc also maps look-alikes one way (U+301C to 0x8160, U+00A5 to 0x5C); code page 932 reads
    // those bytes as other characters and Windows refuses them, so only what reads back passes.
    if (Convert(cp932, "UTF-8", "CP932") != utf8) Unconvertible("CP932", utf8);
    return cp932;
}

std::string Cp932ToUtf8(const std::string& cp932) { return Convert(cp932, "UTF-8", "CP932"); }

#endif

}  // namespace helpgen
