/*
 * Checks the option rules against a fixed set of texts. OptionsSummary joins, with the separator,
 * a text for each option that differs from a plain start. HasStartOptions must be true exactly
 * when that summary is nonempty. BadgesOf sets the clock and place badges shown on a row, and
 * ParseSeconds reads a typed number of seconds within an inclusive range.
 */
#include <gtest/gtest.h>

#include "tolvane/window/option_rules.h"

using tolvane::launchlist::EntryOptions;
using tolvane::launchlist::IfRunning;
using tolvane::launchlist::WaitMode;
using tolvane::launchlist::WindowPlace;
using tolvane::window::BadgesOf;
using tolvane::window::HasStartOptions;
using tolvane::window::OptionsSummary;
using tolvane::window::OptionTexts;
using tolvane::window::ParseSeconds;
using tolvane::window::RowBadges;

namespace {
// In order: delay pattern, input-idle wait, exit wait, limit suffix, admin, skip, bring to front,
// separator, and place pattern. As the place cases show, %1 to %4 take the window's left, top,
// width and height, so {1034, 20, 1434, 320} reads "at 1034, 20 (400x300)".
const OptionTexts kTexts{L"%1s later", L"idle", L"exit", L" (max %1s)", L"admin",
                         L"skip",       L"front", L", ",  L"at %1, %2 (%3x%4)"};

// The place defaults to none, so most cases build an entry without a window place.
EntryOptions Options(uint16_t delay, WaitMode wait, uint16_t limit, bool admin, IfRunning ifRunning,
                     std::optional<WindowPlace> place = std::nullopt) {
    return EntryOptions{delay, wait, limit, admin, ifRunning, place};
}

// A window of 400 x 300 at (1034, 20) of a monitor right of a 1920-pixel one.
const WindowPlace kPlace{L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, {1034, 20, 1434, 320}, 10};
// Hanging past its monitor's left and top edges, as a window's invisible frame does.
const WindowPlace kPlaceOverEdge{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {-8, -1, 792, 599}, 600};
}  // namespace

TEST(OptionRules, OnlyWhatDiffersFromAPlainStartIsNamed) {
    struct Case {
        EntryOptions options;
        const wchar_t* summary;
    } cases[] = {
        {EntryOptions{}, L""},
        // A limit kept while nothing waits changes nothing a run does.
        {Options(0, WaitMode::None, 300, false, IfRunning::Start), L""},
        {Options(5, WaitMode::None, 60, false, IfRunning::Start), L"5s later"},
        {Options(0, WaitMode::InputIdle, 60, false, IfRunning::Start), L"idle (max 60s)"},
        {Options(0, WaitMode::Exit, 3600, false, IfRunning::Start), L"exit (max 3600s)"},
        {Options(0, WaitMode::None, 60, true, IfRunning::Start), L"admin"},
        {Options(0, WaitMode::None, 60, false, IfRunning::BringToFront), L"front"},
        {Options(600, WaitMode::Exit, 1, true, IfRunning::Skip), L"600s later, exit (max 1s), admin, skip"},
        // A place alone is an option; its limit is not named.
        {Options(0, WaitMode::None, 60, false, IfRunning::Start, kPlace), L"at 1034, 20 (400x300)"},
        {Options(0, WaitMode::None, 60, false, IfRunning::Start, kPlaceOverEdge), L"at -8, -1 (800x600)"},
        {Options(5, WaitMode::InputIdle, 30, true, IfRunning::BringToFront, kPlace),
         L"5s later, idle (max 30s), admin, front, at 1034, 20 (400x300)"},
    };
    // Checking HasStartOptions against the summary keeps both in agreement on what counts as an
    // option.
    for (const Case& c : cases) {
        const std::wstring summary = c.summary;
        EXPECT_EQ(OptionsSummary(c.options, kTexts), summary) << testing::PrintToString(summary);
        EXPECT_EQ(HasStartOptions(c.options), !summary.empty()) << testing::PrintToString(summary);
    }
}

// The clock appears for a delay, a wait, running as admin or skipping a running program. The
// window badge appears only for a stored place. A limit with no wait sets neither.
TEST(OptionRules, TheClockMarksHowAnEntryStartsAndTheWindowMarkItsPlace) {
    struct Case {
        EntryOptions options;
        RowBadges badges;
    } cases[] = {
        {EntryOptions{}, {false, false}},
        {Options(0, WaitMode::None, 300, false, IfRunning::Start), {false, false}},
        {Options(0, WaitMode::None, 60, false, IfRunning::Start, kPlace), {false, true}},
        {Options(0, WaitMode::None, 60, false, IfRunning::Skip), {true, false}},
        {Options(3, WaitMode::None, 60, false, IfRunning::Start, kPlace), {true, true}},
        {Options(0, WaitMode::Exit, 60, false, IfRunning::Start, kPlace), {true, true}},
        {Options(0, WaitMode::None, 60, true, IfRunning::Start, kPlace), {true, true}},
    };
    for (const Case& c : cases) {
        // The trace prints the summary so a failing case can be told apart from the others.
        SCOPED_TRACE(testing::PrintToString(OptionsSummary(c.options, kTexts)));
        const RowBadges badges = BadgesOf(c.options);
        EXPECT_EQ(badges.clock, c.badges.clock);
        EXPECT_EQ(badges.place, c.badges.place);
    }
}

// The number must be digits alone, between the least and most inclusive: 600 passes and 601 fails
// for 0 to 600, and 0 fails for 1 to 3600. Surrounding spaces are trimmed, including the
// ideographic space, and full-width digits count as digits. Signs, inner spaces, exponents, other
// characters and a value too large for the type give no result.
TEST(OptionRules, SecondsAreDigitsWithinTheRange) {
    struct Case {
        const wchar_t* text;
        uint16_t least, most;
        std::optional<uint16_t> seconds;
    } cases[] = {
        {L"0", 0, 600, 0},
        {L"600", 0, 600, 600},
        {L"601", 0, 600, std::nullopt},
        {L"0", 1, 3600, std::nullopt},
        {L"3600", 1, 3600, 3600},
        {L" 007 ", 0, 600, 7},
        {L"\x3000\xFF11\xFF12", 0, 600, 12},  // typed with the IME on
        {L"99999999999999999999", 0, 600, std::nullopt},
        {L"", 0, 600, std::nullopt},
        {L"  ", 0, 600, std::nullopt},
        {L"-1", 0, 600, std::nullopt},
        {L"+5", 0, 600, std::nullopt},
        {L"1 0", 0, 600, std::nullopt},
        {L"5秒", 0, 600, std::nullopt},
        {L"1e2", 0, 600, std::nullopt},
    };
    // The text is printed as a wide string so that Japanese input shows in a failure.
    for (const Case& c : cases)
        EXPECT_EQ(ParseSeconds(c.text, c.least, c.most), c.seconds) << testing::PrintToString(std::wstring(c.text));
}
