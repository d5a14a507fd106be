#include <gtest/gtest.h>

#include "tolvane/window/option_rules.h"

using tolvane::launchlist::EntryOptions;
using tolvane::launchlist::IfRunning;
using tolvane::launchlist::WaitMode;
using tolvane::window::HasStartOptions;
using tolvane::window::OptionsSummary;
using tolvane::window::OptionTexts;
using tolvane::window::ParseSeconds;

namespace {
const OptionTexts kTexts{L"%1s later", L"idle", L"exit", L" (max %1s)", L"admin", L"skip", L"front", L", "};

EntryOptions Options(uint16_t delay, WaitMode wait, uint16_t limit, bool admin, IfRunning ifRunning) {
    return EntryOptions{delay, wait, limit, admin, ifRunning, {}};
}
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
    };
    for (const Case& c : cases) {
        const std::wstring summary = c.summary;
        EXPECT_EQ(OptionsSummary(c.options, kTexts), summary) << testing::PrintToString(summary);
        EXPECT_EQ(HasStartOptions(c.options), !summary.empty()) << testing::PrintToString(summary);
    }
}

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
    for (const Case& c : cases)
        EXPECT_EQ(ParseSeconds(c.text, c.least, c.most), c.seconds) << testing::PrintToString(std::wstring(c.text));
}
