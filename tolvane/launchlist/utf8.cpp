// platform-free
#include "tolvane/launchlist/utf8.h"

#include <algorithm>
#include <cstdint>

namespace tolvane::launchlist {
namespace {

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Picks one to four bytes by range: U+00E9 gives 0xC3 0xA9. A lone surrogate (0xD800 to 0xDFFF)
// falls in the three-byte branch, which is how such a unit survives the round trip.
void PutCodePoint(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// From 0x10000 up the value becomes a pair: U+1F600 less 0x10000 is 0xF600, giving 0xD83D then
// 0xDE00.
void PutUtf16(std::wstring& out, uint32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<wchar_t>(code));
        return;
    }
    code -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 | (code >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 | (code & 0x3FF)));
}

// The sequence lengths by lead byte, with the smallest value each may carry (no overlong forms).
struct Lead {
    uint8_t mask, value;
    size_t length;
    uint32_t least;
};
// An entry matches when the first byte masked equals its value, and at most one entry can match:
// 0xC3 matches only the two-byte entry, while 0x80 to 0xBF and 0xF8 to 0xFF match none.
constexpr Lead kLeads[] = {{0x80, 0x00, 1, 0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};

// Calls `take` with each code point of the bytes; false, part way, for bytes that are no such text.
template <typename Take>
bool EachCodePoint(std::string_view bytes, Take take) {
    for (size_t i = 0; i < bytes.size();) {
        const auto first = static_cast<uint8_t>(bytes[i]);
        const Lead* lead = nullptr;
        for (const Lead& candidate : kLeads)
            if ((first & candidate.mask) == candidate.value) lead = &candidate;
        // What is left after i is compared with the sequence length, so a sequence cut at the end
        // fails before anything past the buffer is read.
        if (!lead || bytes.size() - i < lead->length) return false;
        // The lead byte's payload is the bits its mask leaves clear: 0xC3 & ~0xE0 gives 0x03.
        uint32_t code = first & static_cast<uint8_t>(~lead->mask);
        for (size_t k = 1; k < lead->length; ++k) {
            const auto next = static_cast<uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The least value refuses overlong forms: 0xC0 0x80 decodes to 0, below 0x80. Surrogate
        // values pass, so a lone surrogate written by ToUtf8 decodes back.
        if (code < lead->least || code > 0x10FFFF) return false;
        take(code);
        i += lead->length;
    }
    return true;
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

size_t Utf8Size(std::wstring_view text) {
    size_t size = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<uint16_t>(text[i]);
        // A high surrogate counts as a pair only when a low one follows it. Every other unit, a
        // lone surrogate included, is sized alone, as PutCodePoint writes it.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(static_cast<uint16_t>(text[i + 1]))) {
            size += 4;
            ++i;
        } else {
            size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    return size;
}

void AppendUtf8(std::string& out, std::wstring_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = static_cast<uint16_t>(text[i]);
        if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(static_cast<uint16_t>(text[i + 1])))
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint16_t>(text[++i]) - 0xDC00);
        PutCodePoint(out, code);
    }
}

std::optional<std::wstring> FromUtf8(std::string_view bytes) {
    // Plain ASCII, most paths, widens as it is.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        return std::wstring(bytes.begin(), bytes.end());
    // Checked and counted first, so that the text takes exactly its length.
    size_t units = 0;
    // The first pass checks the bytes and counts UTF-16 units: one below 0x10000 and two above.
    // The second pass goes over the same bytes, so it cannot fail where the first succeeded.
    if (!EachCodePoint(bytes, [&units](uint32_t code) { units += code < 0x10000 ? 1 : 2; })) return std::nullopt;
    std::wstring out;
    out.reserve(units);
    EachCodePoint(bytes, [&out](uint32_t code) { PutUtf16(out, code); });
    return out;
}

}  // namespace tolvane::launchlist
