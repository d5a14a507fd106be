#include <gtest/gtest.h>

#include <cwctype>

#include "tolvane/window/sort_key_rules.h"

namespace window = tolvane::window;

namespace {

// A stand-in for the system's case-blind key: the run's characters folded to lower case, two
// bytes each so that every character keeps its order.
std::string FoldedKey(std::wstring_view run) {
    std::string key;
    for (wchar_t c : run) {
        const auto folded = static_cast<unsigned>(std::towlower(c));
        key.push_back(static_cast<char>(folded >> 8));
        key.push_back(static_cast<char>(folded & 0xFF));
    }
    return key;
}

std::string Key(std::wstring_view text) { return window::SortKeyOf(text, FoldedKey); }

}  // namespace

TEST(SortKey, OrdersAsTheShellOrdersFileNames) {
    struct Case {
        const wchar_t* lower;
        const wchar_t* higher;
    };
    const Case cases[] = {
        {L"file2", L"file10"},                   // digit runs as numbers
        {L"9", L"10"},
        {L"100", L"99999999999999999999"},       // more digits than any integer holds
        {L"x\xFF19", L"x10"},                    // full-width digits count as digits
        {L"1", L"a"},                            // numbers before text
        {L"a", L"a1"},                           // a text that the other begins with comes first
        {L"ab", L"ab c"},
        {L"", L"a"},
        {L"a9z", L"a10a"},
        {L"abc", L"ABD"},                        // the text key decides the case
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(window::KeyLess(Key(c.lower), Key(c.higher))) << testing::PrintToString(std::wstring(c.lower));
        EXPECT_FALSE(window::KeyLess(Key(c.higher), Key(c.lower))) << testing::PrintToString(std::wstring(c.higher));
    }
}

TEST(SortKey, EqualTextsGiveEqualKeys) {
    const std::pair<const wchar_t*, const wchar_t*> same[] = {
        {L"007", L"7"},            // leading zeros aside
        {L"0", L"000"},
        {L"ABC", L"abc"},
        {L"x\xFF11\xFF12", L"x12"},  // full-width and ASCII digits alike
    };
    for (const auto& [a, b] : same) EXPECT_EQ(Key(a), Key(b)) << testing::PrintToString(std::wstring(a));
}

TEST(SortKey, BytesCompareUnsigned) {
    EXPECT_TRUE(window::KeyLess(std::string("\x7f"), std::string("\x80")));
    EXPECT_FALSE(window::KeyLess(std::string("\x80"), std::string("\x7f")));
}
