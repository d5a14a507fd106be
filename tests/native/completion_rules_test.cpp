/*
 * Table-driven tests of the path completion rules: PlanCompletion chooses what to ask the disk for
 * from the typed text, CompleteShortText finishes one- and two-character texts, PassedOverAtFront
 * decides which names are skipped, and AppendCandidate joins a found name onto the typed text.
 * Each table row is checked field by field, with its index in the failure message.
 */
#include <gtest/gtest.h>

#include "tolvane/paths/completion_rules.h"

using namespace tolvane::paths;

// As the rows show, an empty text or one ending in a backslash plans nothing, one character probes
// its drive root, two characters probe the text as a folder, and three or more probe a listing
// with "*" appended; a forward slash is an ordinary character here, so "C:\\a/b" still lists.
TEST(CompletionRules, PlanFollowsTheLengthOfTheTypedText) {
    struct Case {
        const wchar_t* typed;
        CompletionQuery query;
        const wchar_t* probe;
    };
    const Case cases[] = {
        {L"", CompletionQuery::kNone, L""},
        {L"\\", CompletionQuery::kNone, L""},
        {L"C:\\", CompletionQuery::kNone, L""},
        {L"C:\\Program Files\\", CompletionQuery::kNone, L""},
        {L"c", CompletionQuery::kDriveRoot, L"c:\\"},
        {L"表", CompletionQuery::kDriveRoot, L"表:\\"},
        {L"C:", CompletionQuery::kFolder, L"C:"},
        {L"ab", CompletionQuery::kFolder, L"ab"},
        {L"C:\\", CompletionQuery::kNone, L""},
        {L"C:w", CompletionQuery::kListing, L"C:w*"},
        {L"C:\\w", CompletionQuery::kListing, L"C:\\w*"},
        {L"C:\\表示ソ", CompletionQuery::kListing, L"C:\\表示ソ*"},
        {L"C:\\a/b", CompletionQuery::kListing, L"C:\\a/b*"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CompletionPlan plan = PlanCompletion(cases[i].typed);
        EXPECT_EQ(plan.query, cases[i].query) << "case " << i;
        EXPECT_EQ(plan.probe, cases[i].probe) << "case " << i;
    }
}

// The selection covers only what was added: "c" becomes "c:\\" with the two added characters
// selected from position 1, and a two-character text gains one backslash selected at position 2.
TEST(CompletionRules, ShortTextsGetTheirRootSelected) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* text;
        size_t selStart, selLength;
    };
    const Case cases[] = {
        {L"c", L"c:\\", 1, 2},
        {L"Z", L"Z:\\", 1, 2},
        {L"c:", L"c:\\", 2, 1},
        {L"ab", L"ab\\", 2, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CompletedText done = CompleteShortText(cases[i].typed);
        EXPECT_EQ(done.text, cases[i].text) << "case " << i;
        EXPECT_EQ(done.selStart, cases[i].selStart) << "case " << i;
        EXPECT_EQ(done.selLength, cases[i].selLength) << "case " << i;
    }
}

// Only an ASCII period in the first position counts; a full-width period or a leading space does
// not, and the empty name is not passed over.
TEST(CompletionRules, OnlyNamesBeginningWithAPeriodArePassedOver) {
    for (const wchar_t* name : {L".", L"..", L".git", L"...x"}) EXPECT_TRUE(PassedOverAtFront(name)) << name;
    for (const wchar_t* name : {L"", L"a.", L"a..b", L"．全角", L" .x"}) EXPECT_FALSE(PassedOverAtFront(name)) << name;
}

// The part of the candidate past the length of the partial name after the last backslash is
// appended and selected; for "C:\\LONG~F" the partial name is six characters, so the
// sixteen-character candidate adds its last ten, starting at 9.
TEST(CompletionRules, TheTailOfTheCandidateIsAppendedAndSelected) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* candidate;
        const wchar_t* text;
        size_t selStart, selLength;
    };
    const Case cases[] = {
        // The typed case stays; only the added part comes from the disk.
        {L"c:\\win", L"Windows", L"c:\\windows", 6, 4},
        {L"C:\\WIN", L"windows", L"C:\\WINdows", 6, 4},
        {L"C:\\a\\b", L"bcd.exe", L"C:\\a\\bcd.exe", 6, 6},
        // Already whole: the caret goes to the end.
        {L"C:\\a\\bcd", L"BCD", L"C:\\a\\bcd", 8, 0},
        // Matched through a short alias: appended by length.
        {L"C:\\LONG~F", L"longfilename.txt", L"C:\\LONG~Flename.txt", 9, 10},
        // A long name shorter than the alias typed: nothing added.
        {L"C:\\ABCDEF~1", L"ab.c", L"C:\\ABCDEF~1", 11, 0},
        // No backslash at all: the whole text is the partial name.
        {L"abc", L"abcdef", L"abcdef", 3, 3},
        {L"C:\\表示", L"表示ソフト", L"C:\\表示ソフト", 5, 3},
        {L"C:\\フォルダ\\ソ", L"ソフト", L"C:\\フォルダ\\ソフト", 9, 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CompletedText done = AppendCandidate(c.typed, c.candidate);
        EXPECT_EQ(done.text, c.text) << "case " << i;
        EXPECT_EQ(done.selStart, c.selStart) << "case " << i;
        EXPECT_EQ(done.selLength, c.selLength) << "case " << i;
        // Every case keeps the selection running to the end of the text, so an empty selection
        // leaves the caret at the end.
        EXPECT_EQ(done.selStart + done.selLength, done.text.size()) << "case " << i;
    }
}
