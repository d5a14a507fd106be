// The names a save gives the file it writes beside a list, and which names a later save or open
// of that list takes for its leftovers.
#include <gtest/gtest.h>

#include <string>

#include "tolvane/launchlist/temp_file_rules.h"

namespace launchlist = tolvane::launchlist;

TEST(TempFileRules, TheNameHoldsTheListsNameAndEightLowerCaseDigits) {
    EXPECT_EQ(launchlist::TempFileName(L"list.tvd", 0x0123ABCDu), L"~list.tvd.0123abcd.tmp");
    EXPECT_EQ(launchlist::TempFileName(L"朝の一覧.TVD", 0), L"~朝の一覧.TVD.00000000.tmp");
    EXPECT_EQ(launchlist::TempFileName(L"x", 0xFFFFFFFFu), L"~x.ffffffff.tmp");
}

TEST(TempFileRules, OnlyTheNamesASaveOfThatListMakesAreItsLeftovers) {
    struct Case {
        std::wstring file;
        bool leftover;
    };
    const std::wstring list = L"Morning List.tvd";
    const Case cases[] = {
        {launchlist::TempFileName(list, 0x9f00e1a2u), true},
        {L"~Morning List.tvd.00000000.tmp", true},
        {L"~MORNING LIST.TVD.deadbeef.tmp", true},  // the same list to the file system
        {L"~Evening List.tvd.deadbeef.tmp", false},  // another list's
        {L"~Morning List.tvd.tvd.deadbeef.tmp", false},
        {L"~Morning.tvd.deadbeef.tmp", false},
        {L"~Morning List.tvd.deadbeef.TMP", false},  // never made so
        {L"~Morning List.tvd.deadbeef.tmp.txt", false},
        {L"~Morning List.tvd.deadbeef.bak", false},
        {L"~Morning List.tvd.deadbee.tmp", false},  // 7 digits
        {L"~Morning List.tvd.deadbeef0.tmp", false},  // 9 digits
        {L"~Morning List.tvd.deadbeeg.tmp", false},  // not hexadecimal
        {L"~Morning List.tvd.DEADBEEF.tmp", false},  // the digits are made in lower case
        {L"~Morning List.tvd.dead-eef.tmp", false},
        {L"~Morning List.tvd-deadbeef.tmp", false},
        {L"Morning List.tvd.deadbeef.tmp", false},
        {L"~~Morning List.tvd.deadbeef.tmp", false},
        {L"Morning List.tvd", false},
        {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(launchlist::IsTempFileOf(c.file, list), c.leftover) << testing::PrintToString(c.file);
    EXPECT_FALSE(launchlist::IsTempFileOf(L"~.deadbeef.tmp", L"")) << "no list, no leftovers";
}
