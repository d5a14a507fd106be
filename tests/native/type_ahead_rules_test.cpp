#include <gtest/gtest.h>

#include "tolvane/window/type_ahead_rules.h"

using tolvane::launchlist::LaunchEntry;
using tolvane::window::FindRowByPrefix;

TEST(TypeAhead, FindsThePathOrTheFileNameFromTheStartRow) {
    const std::vector<LaunchEntry> rows = {
        {L"C:\\Windows\\notepad.exe", L"", L"", 0, 0},
        {L"calc.exe", L"", L"", 0, 0},
        {L"D:/tools/Notes.txt", L"", L"", 0, 0},
        {L"https://example.com/", L"", L"", 0, 0},
    };
    struct Case {
        const wchar_t* typed;
        size_t start;
        bool wrap;
        std::optional<size_t> row;
    } cases[] = {
        {L"note", 0, true, 0},    // the file name, case aside
        {L"note", 1, true, 2},    // from the start row on; "/" ends a folder too
        {L"note", 3, true, 0},    // round to the top
        {L"note", 3, false, std::nullopt},
        {L"C:\\win", 1, true, 0}, // the whole path
        {L"CALC", 0, false, 1},
        {L"https", 0, true, 3},
        {L"example", 0, true, std::nullopt},  // not after the last "/" of a URL's host
        {L"", 0, true, std::nullopt},
        {L"zzz", 0, true, std::nullopt},
        {L"calc", 9, true, 1},    // a start past the end wraps
        {L"calc", 9, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindRowByPrefix(rows, c.typed, c.start, c.wrap), c.row) << testing::PrintToString(std::wstring(c.typed)) << c.start;
}
