// platform-free
#include "tolvane/window/option_rules.h"

#include "platform/inserts.h"

namespace tolvane::window {
namespace {

using launchlist::IfRunning;
using launchlist::WaitMode;

// Fills "%1" of the pattern with the number: "%1秒後" with 5 gives "5秒後".
std::wstring WithNumber(const std::wstring& pattern, unsigned number) {
    return platform::FillInserts(pattern, {std::to_wstring(number)});
}

// The separator goes only between parts, never before the first one.
void Append(std::wstring& summary, const std::wstring& part, const OptionTexts& texts) {
    if (!summary.empty()) summary += texts.separator;
    summary += part;
}

// U+3000 is the ideographic space that a Japanese input method types.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\x3000'; }

// The digit's value, ASCII or full-width; nothing for any other character.
std::optional<unsigned> DigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    // Full-width digits count the same as ASCII ones, so "１２" parses as 12.
    if (c >= L'\xFF10' && c <= L'\xFF19') return c - L'\xFF10';
    return std::nullopt;
}

}  // namespace

bool HasStartOptions(const launchlist::EntryOptions& options) { return options.HaveEffect(); }

RowBadges BadgesOf(const launchlist::EntryOptions& options) {
    // The options but the place.
    const launchlist::EntryOptions timing{options.DelaySeconds, options.Wait, options.WaitLimitSeconds,
                                          options.RunAsAdministrator, options.IfAlreadyRunning, {}};
    // The clock comes from HaveEffect of a copy with the place emptied, so a place alone sets only
    // `place`, and a delay together with a place sets both.
    return {timing.HaveEffect(), options.Place.has_value()};
}

std::wstring PlaceText(const launchlist::WindowPlace& place, const std::wstring& pattern) {
    const launchlist::ScreenRect& window = place.Window;
    // The rect's Width and Height fill %3 and %4, after its left and top.
    return platform::FillInserts(pattern, {std::to_wstring(window.left), std::to_wstring(window.top),
                                           std::to_wstring(window.Width()), std::to_wstring(window.Height())});
}

std::wstring OptionsSummary(const launchlist::EntryOptions& options, const OptionTexts& texts) {
    std::wstring summary;
    // Parts are added in the order a run meets them; a zero delay adds nothing.
    if (options.DelaySeconds > 0) Append(summary, WithNumber(texts.delay, options.DelaySeconds), texts);
    if (options.Wait != WaitMode::None) {
        const std::wstring& wait = options.Wait == WaitMode::Exit ? texts.waitExit : texts.waitInputIdle;
        // The limit follows the wait with no separator: a wait for exit with a 30-second limit
        // reads as the waitExit text followed by " (最長30秒)".
        Append(summary, wait + WithNumber(texts.waitLimit, options.WaitLimitSeconds), texts);
    }
    if (options.RunAsAdministrator) Append(summary, texts.administrator, texts);
    if (options.IfAlreadyRunning == IfRunning::Skip) Append(summary, texts.skipIfRunning, texts);
    // Skip and BringToFront each add their own text; any other IfAlreadyRunning value adds none.
    if (options.IfAlreadyRunning == IfRunning::BringToFront) Append(summary, texts.frontIfRunning, texts);
    if (options.Place) Append(summary, PlaceText(*options.Place, texts.place), texts);
    return summary;
}

// Blanks are trimmed only at the ends; a blank between digits fails DigitValue and refuses the
// whole text.
std::optional<uint16_t> ParseSeconds(std::wstring_view text, uint16_t least, uint16_t most) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (wchar_t c : text) {
        const std::optional<unsigned> digit = DigitValue(c);
        if (!digit) return std::nullopt;
        // Digits build the number from left to right: "120" passes through 1, 12, 120.
        value = value * 10 + *digit;
        if (value > most) return std::nullopt;  // also keeps a long run of digits from overflowing
    }
    // The lower bound is checked only at the end, because a prefix can only be smaller: with least
    // 1, "0" is refused while "01" gives 1.
    if (value < least) return std::nullopt;
    // The cast cannot lose digits, since value has been checked against `most`, a uint16_t.
    return static_cast<uint16_t>(value);
}

}  // namespace tolvane::window
