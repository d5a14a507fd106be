// platform-free
#include "settings/setting_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace settings {
namespace {

// Only space and tab count as blanks; a newline or any other whitespace stays in the text and
// makes it no number.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Blanks go from both ends only; inner ones stay, so "1 2" still reaches IsDecimal and is refused
// there.
std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Plain ASCII only: a wide digit or any other character makes the text no number.
std::optional<std::string> Narrow(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // One code unit at or above 0x80 rejects the whole text, so from_chars never sees anything
        // but ASCII.
        if (c >= 0x80) return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// [sign] digits [. digits] | [sign] . digits ; no exponent, no thousands separators.
bool IsDecimal(const std::string& s, bool allowFraction) {
    // At most one leading sign is skipped; a second sign reaches the else branch and fails.
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++digits;
        } else if (s[i] == '.' && allowFraction && !point) {
            // Only the first period is taken, and only for fractional types: "1.5" fails for Int16
            // and Int32, and "1.2.3" fails for every type.
            point = true;
        } else {
            return false;
        }
    }
    // A sign or a period with no digit is refused: "-" and "." fail, while ".5" and "5." pass for
    // fractional types.
    return digits > 0;
}

struct Range {
    double low, high;
    bool integral;
};

Range RangeOf(NumberType type) {
    switch (type) {
        // The integer limits are exact in a double, so the later range check compares without
        // rounding.
        case NumberType::Int16: return {INT16_MIN, INT16_MAX, true};
        case NumberType::Int32: return {INT32_MIN, INT32_MAX, true};
        case NumberType::Single:
            return {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), false};
        // Double leaves the switch to share the return below, which also covers a value outside
        // the enumeration.
        case NumberType::Double: break;
    }
    return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), false};
}

}  // namespace

std::wstring FormatSettingNumber(double value) {
    char buffer[64];
    std::to_chars_result result{};
    // Whole values under 1e15 print through long long with no fraction: 3.0 gives "3". The bound
    // keeps the cast in range; NaN and infinities go the other way.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    } else {
        // Seven significant digits in general format: 1234567.5 gives "1234568", and 1.5e20 gives
        // "1.5e+20".
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    }
    return std::wstring(buffer, result.ptr);
}

double ParseSettingNumber(std::wstring_view text, NumberType type, double fallback) {
    const Range range = RangeOf(type);
    std::optional<std::string> narrow = Narrow(Trim(text));
    if (!narrow || !IsDecimal(*narrow, !range.integral)) return fallback;
    const std::string& s = *narrow;
    // std::from_chars takes no leading '+', so it is stepped over; a '-' is left for from_chars to
    // read.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double value = 0;
    auto [end, error] = std::from_chars(first, s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return fallback;
    // Written as a negation so that a NaN also fails; "40000" as Int16 returns the fallback.
    if (!(value >= range.low && value <= range.high)) return fallback;
    // Rounds to float precision, so a Single read of "0.1" returns the double nearest the float
    // 0.1, not the double 0.1.
    if (type == NumberType::Single) value = static_cast<float>(value);
    return value;
}

}  // namespace settings
