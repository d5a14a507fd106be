#include <gtest/gtest.h>

#include <algorithm>

#include "tolvane/launchlist/launch_list.h"

using namespace tolvane::launchlist;

namespace {
LaunchEntry Row(const wchar_t* path, const wchar_t* folder = L"") {
    return LaunchEntry{path, folder, L"", kNormal, kRun};
}
bool ByPath(const LaunchEntry& a, const LaunchEntry& b) { return a.PracPath < b.PracPath; }
std::vector<std::wstring> Folders(const LaunchList& list) {
    std::vector<std::wstring> out;
    for (const LaunchEntry& e : list.Entries()) out.push_back(e.PracPath + L"/" + e.WorkingFolder);
    return out;
}
}  // namespace

TEST(LaunchList, LabelsAndCodes) {
    EXPECT_EQ(WindowStateLabelId(0), 35u);
    EXPECT_EQ(WindowStateLabelId(2), 37u);
    EXPECT_FALSE(WindowStateLabelId(3));
    EXPECT_FALSE(WindowStateLabelId(255));
    EXPECT_EQ(RunStateLabelId(0), 38u);
    EXPECT_EQ(RunStateLabelId(1), 39u);
    EXPECT_EQ(RunStateLabelId(7), 39u);
}

TEST(LaunchList, FieldsToEntryAndBack) {
    LaunchEntry e = EntryFromFields(L"", L"", L"", 0, true);
    EXPECT_EQ(e, (LaunchEntry{L"", L"", L"", kNormal, kRun}));
    e = EntryFromFields(L" C:\\A.EXE ", L"C:\\", L"-x", 2, false);
    EXPECT_EQ(e, (LaunchEntry{L" C:\\A.EXE ", L"C:\\", L"-x", kMinimised, kStop}));
    EXPECT_EQ(OptionIndexForCode(kMaximised), 1);
    EXPECT_EQ(OptionIndexForCode(9), 0);
    EXPECT_TRUE(PracticeCheckedForCode(kRun));
    EXPECT_FALSE(PracticeCheckedForCode(kStop));
    EXPECT_FALSE(PracticeCheckedForCode(5));
}

TEST(LaunchList, UnorderedInsertGoesOnTopAndReadRowsKeepFileOrder) {
    LaunchList list;
    list.Insert(Row(L"b"));
    list.Insert(Row(L"a"));
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/", L"b/"}));
    list.AddRead({Row(L"z"), Row(L"y")});
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/", L"b/", L"z/", L"y/"}));
}

TEST(LaunchList, OrderedInsertPutsTheNewestFirstAmongEquals) {
    LaunchList list;
    list.SetOrdering(ByPath);
    list.Insert(Row(L"b", L"1"));
    list.Insert(Row(L"a", L"1"));
    EXPECT_EQ(list.Insert(Row(L"b", L"2")), 1u);
    list.Insert(Row(L"c", L"1"));
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/1", L"b/2", L"b/1", L"c/1"}));
}

TEST(LaunchList, AddReadKeepsTheFileOrderAmongEqualRows) {
    const std::vector<LaunchEntry> existing = {Row(L"b", L"old"), Row(L"d", L"old"), Row(L"a", L"old")};
    const std::vector<LaunchEntry> read = {Row(L"b", L"r1"), Row(L"a", L"r2"), Row(L"b", L"r3"),
                                           Row(L"e", L"r4"), Row(L"a", L"r5")};
    LaunchList list;
    list.SetOrdering(ByPath);
    for (const LaunchEntry& e : existing) list.Insert(e);
    list.AddRead(read);
    // Equal rows of the file in file order, ahead of the equal rows that were there.
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/r2", L"a/r5", L"a/old", L"b/r1", L"b/r3", L"b/old",
                                                        L"d/old", L"e/r4"}));
    // Opening a file into an empty sorted list and listing it again keeps equal rows in place.
    LaunchList reopened;
    reopened.SetOrdering(ByPath);
    reopened.AddRead(list.Entries());
    EXPECT_EQ(reopened.Entries(), list.Entries());
}

TEST(LaunchList, SetOrderingSortsStablyAndRemoveRowsTakesExactlyThose) {
    LaunchList list;
    list.AddRead({Row(L"c", L"1"), Row(L"a", L"1"), Row(L"c", L"2"), Row(L"b", L"1")});
    list.SetOrdering(ByPath);
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/1", L"b/1", L"c/1", L"c/2"}));
    list.RemoveRows({3, 1, 3});
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/1", L"c/1"}));
    list.RemoveRows({});
    EXPECT_EQ(list.Count(), 2u);
}

TEST(LaunchList, ASorterTakesTheWholeListSorts) {
    LaunchList list;
    int sorts = 0;
    list.AddRead({Row(L"b", L"1"), Row(L"a", L"1")});
    list.SetOrdering(ByPath, [&](std::vector<LaunchEntry>& rows) {
        ++sorts;
        std::stable_sort(rows.begin(), rows.end(), ByPath);
    });
    EXPECT_EQ(sorts, 1);
    list.AddRead({Row(L"b", L"2"), Row(L"a", L"2"), Row(L"b", L"3")});
    EXPECT_EQ(sorts, 2);
    // The file's equal rows b/2 and b/3 keep their order, ahead of the b/1 already there.
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/2", L"a/1", L"b/2", L"b/3", L"b/1"}));
    list.Insert(Row(L"a", L"4"));
    EXPECT_EQ(sorts, 2) << "a single insert finds its place";
    EXPECT_EQ(Folders(list).front(), L"a/4");
}

namespace {
std::vector<std::wstring> Paths(const LaunchList& list) {
    std::vector<std::wstring> out;
    for (const LaunchEntry& e : list.Entries()) out.push_back(e.PracPath);
    return out;
}
}  // namespace

TEST(LaunchList, MoveRowsMovesBlocksAndStopsAtTheEdges) {
    struct Case {
        std::vector<size_t> chosen;
        int delta;
        std::vector<std::wstring> rows;
        std::vector<size_t> moved;
    } cases[] = {
        {{2}, -1, {L"a", L"c", L"b", L"d", L"e"}, {1}},
        {{1, 2}, -1, {L"b", L"c", L"a", L"d", L"e"}, {0, 1}},
        {{0, 2}, -1, {L"a", L"c", L"b", L"d", L"e"}, {0, 1}},  // the top row stays, the other closes up
        {{0, 1}, -1, {L"a", L"b", L"c", L"d", L"e"}, {0, 1}},
        {{1, 3}, +1, {L"a", L"c", L"b", L"e", L"d"}, {2, 4}},
        {{3, 4}, +1, {L"a", L"b", L"c", L"d", L"e"}, {3, 4}},
        {{2, 4}, +1, {L"a", L"b", L"d", L"c", L"e"}, {3, 4}},
        {{9, 4, 4}, +1, {L"a", L"b", L"c", L"d", L"e"}, {4}},  // out of range and repeated indexes
        {{}, -1, {L"a", L"b", L"c", L"d", L"e"}, {}},
    };
    for (const Case& c : cases) {
        LaunchList list;
        list.AddRead({Row(L"a"), Row(L"b"), Row(L"c"), Row(L"d"), Row(L"e")});
        list.SetOrdering(ByPath);
        EXPECT_EQ(list.MoveRows(c.chosen, c.delta), c.moved) << testing::PrintToString(c.chosen) << c.delta;
        EXPECT_EQ(Paths(list), c.rows) << testing::PrintToString(c.chosen) << c.delta;
        EXPECT_FALSE(list.Ordered()) << "moving makes the order the user's";
        list.Insert(Row(L"z"));
        EXPECT_EQ(Paths(list).front(), L"z") << "unordered: a new row goes on top";
    }
}

TEST(LaunchList, TheMarkedRowIsFollowedThroughEveryChange) {
    LaunchList list;
    list.AddRead({Row(L"c", L"1"), Row(L"a", L"1"), Row(L"c", L"1"), Row(L"b", L"1")});
    list.Mark(2);  // the second of two equal rows
    list.Insert(Row(L"x"));
    EXPECT_EQ(list.Marked(), 3u);
    list.SetOrdering(ByPath);  // a b c c x: the second c stays the marked one
    EXPECT_EQ(list.Marked(), 3u);
    list.AddRead({Row(L"c", L"1"), Row(L"0")});  // both c rows read go before the marked one
    EXPECT_EQ(Paths(list), (std::vector<std::wstring>{L"0", L"a", L"b", L"c", L"c", L"c", L"x"}));
    EXPECT_EQ(list.Marked(), 5u);
    list.RemoveRows({0, 6});
    EXPECT_EQ(list.Marked(), 4u);
    list.MoveRows({4}, -1);
    EXPECT_EQ(list.Marked(), 3u);
    list.MoveRows({2}, +1);  // a neighbour moving past it
    EXPECT_EQ(list.Marked(), 2u);
    list.SetOrdering(ByPath);
    list.EditRows({list.Marked().value()}, [](LaunchEntry& e) { e.PracPath = L"0"; });
    EXPECT_EQ(list.Marked(), 0u) << "an edit re-sorts and the mark goes along";
    list.EditRows({1, 2}, [](LaunchEntry& e) { e.PracState = kStop; });
    EXPECT_EQ(list.At(1).PracState, kStop);
    EXPECT_EQ(list.At(2).PracState, kStop);
    list.RemoveRows({0});
    EXPECT_FALSE(list.Marked());
    list.Mark(1);
    list.Clear();
    EXPECT_FALSE(list.Marked());
    list.Mark(0);
    EXPECT_FALSE(list.Marked()) << "no row to mark";
}
