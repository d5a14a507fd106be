/*
 * Tests a launch list that keeps its rows in the order written to the file while showing them
 * either in that order or sorted by an ordering. Row indexes in these tests are positions in the
 * shown order, while InFileOrder gives the file order. New rows go after a chosen row in the file,
 * moving rows makes the shown order the file order and drops the sort, and a marked row is
 * followed through every change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tolvane/launchlist/launch_list.h"

using namespace tolvane::launchlist;

namespace {
// A row with the given path and folder, no arguments, kNormal and kRun.
LaunchEntry Row(const wchar_t* path, const wchar_t* folder = L"") {
    return LaunchEntry{path, folder, L"", kNormal, kRun};
}
// Orders by path alone, so rows with the same path tie and their shown order reveals how ties are
// kept.
bool ByPath(const LaunchEntry& a, const LaunchEntry& b) { return a.PracPath < b.PracPath; }
// path/folder tells apart rows that share a path, listed in the shown order.
std::vector<std::wstring> Folders(const LaunchList& list) {
    std::vector<std::wstring> out;
    for (const LaunchEntry& e : list.Entries()) out.push_back(e.PracPath + L"/" + e.WorkingFolder);
    return out;
}
}  // namespace

TEST(LaunchList, LabelsAndCodes) {
    // Codes 0 to 2 have a label, 3 and above none; any non-zero run code shares one label.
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
    // The path keeps its spaces; 2 gives kMinimised and false gives kStop.
    e = EntryFromFields(L" C:\\A.EXE ", L"C:\\", L"-x", 2, false);
    EXPECT_EQ(e, (LaunchEntry{L" C:\\A.EXE ", L"C:\\", L"-x", kMinimised, kStop}));
}

namespace {
std::vector<std::wstring> FileOrder(const LaunchList& list) {
    // InFileOrder is handed caller-owned scratch, which is kept alive through the whole loop over
    // its result.
    std::vector<LaunchEntry> scratch;
    std::vector<std::wstring> out;
    for (const LaunchEntry& e : list.InFileOrder(scratch)) out.push_back(e.PracPath + L"/" + e.WorkingFolder);
    return out;
}
}  // namespace

TEST(LaunchList, NewRowsGoAfterTheChosenRowOrLastNeverOnTop) {
    // Insert returns the shown index: b first, a last, x after row 0, y after x, and z, for a row
    // that is not there, last at 4.
    LaunchList list;
    EXPECT_EQ(list.Insert(Row(L"b")), 0u);
    EXPECT_EQ(list.Insert(Row(L"a")), 1u);
    EXPECT_EQ(list.Insert(Row(L"x"), 0), 1u);
    EXPECT_EQ(list.Insert(Row(L"y"), 1), 2u) << "after the row added before it";
    EXPECT_EQ(list.Insert(Row(L"z"), 99), 4u) << "a row that is not there: last";
    list.AddRead({Row(L"r"), Row(L"q")});
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"b/", L"x/", L"y/", L"a/", L"z/", L"r/", L"q/"}));
    EXPECT_EQ(FileOrder(list), Folders(list));
}

TEST(LaunchList, ASortIsAViewThatLeavesTheFileOrder) {
    LaunchList list;
    list.AddRead({Row(L"c", L"1"), Row(L"a", L"1"), Row(L"c", L"2"), Row(L"b", L"1")});
    const std::vector<std::wstring> file = FileOrder(list);
    list.SetOrdering(ByPath);
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/1", L"b/1", L"c/1", L"c/2"}));
    EXPECT_EQ(FileOrder(list), file);
    // Shown at their sorted place, written after the chosen row (b/1) or last.
    EXPECT_EQ(list.Insert(Row(L"a", L"new"), 1), 1u);
    EXPECT_EQ(list.Insert(Row(L"d", L"new")), 5u);
    EXPECT_EQ(FileOrder(list), (std::vector<std::wstring>{L"c/1", L"a/1", L"c/2", L"b/1", L"a/new", L"d/new"}));
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/1", L"a/new", L"b/1", L"c/1", L"c/2", L"d/new"}))
        << "equal rows are shown in the file's order";
    // a/1 becomes e/1 and sorts last; the repeated index 2 then removes a single row.
    list.EditRows({0}, [](LaunchEntry& e) { e.PracPath = L"e"; });
    list.RemoveRows({2, 2});
    // a/1 became e/1; c/1, shown third once sorted again, is gone.
    EXPECT_EQ(FileOrder(list), (std::vector<std::wstring>{L"e/1", L"c/2", L"b/1", L"a/new", L"d/new"}));
    // An empty ordering drops the sort.
    list.SetOrdering({});
    EXPECT_FALSE(list.Ordered());
    EXPECT_EQ(Folders(list), FileOrder(list)) << "back to the file's order";
}

TEST(LaunchList, AddReadShowsEqualRowsInTheFileOrder) {
    const std::vector<LaunchEntry> existing = {Row(L"b", L"old"), Row(L"d", L"old"), Row(L"a", L"old")};
    const std::vector<LaunchEntry> read = {Row(L"b", L"r1"), Row(L"a", L"r2"), Row(L"b", L"r3"),
                                           Row(L"e", L"r4"), Row(L"a", L"r5")};
    LaunchList list;
    list.SetOrdering(ByPath);
    for (const LaunchEntry& e : existing) list.Insert(e);
    list.AddRead(read);
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/old", L"a/r2", L"a/r5", L"b/old", L"b/r1", L"b/r3",
                                                        L"d/old", L"e/r4"}));
    // Saved and opened again in a sorted view: the same rows in the same places.
    LaunchList reopened;
    reopened.SetOrdering(ByPath);
    std::vector<LaunchEntry> scratch;
    reopened.AddRead(list.InFileOrder(scratch));
    EXPECT_EQ(reopened.Entries(), list.Entries());
}

TEST(LaunchList, ASorterGivesTheOrderOfAWholeList) {
    LaunchList list;
    int sorts = 0;
    list.AddRead({Row(L"b", L"1"), Row(L"a", L"1")});
    // The sorter returns the shown order of all rows as indexes; it runs on SetOrdering and again
    // on each AddRead.
    list.SetOrdering(ByPath, [&](const std::vector<LaunchEntry>& rows) {
        ++sorts;
        std::vector<size_t> order(rows.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return ByPath(rows[x], rows[y]); });
        return order;
    });
    EXPECT_EQ(sorts, 1);
    list.AddRead({Row(L"b", L"2"), Row(L"a", L"2"), Row(L"b", L"3")});
    EXPECT_EQ(sorts, 2);
    EXPECT_EQ(Folders(list), (std::vector<std::wstring>{L"a/1", L"a/2", L"b/1", L"b/2", L"b/3"}));
    // In the file after a/1: b/1 a/1 a/4 b/2 a/2 b/3, so a/4 shows between a/1 and a/2.
    list.Insert(Row(L"a", L"4"), 0);
    EXPECT_EQ(sorts, 2) << "a single insert finds its place";
    EXPECT_EQ(Folders(list)[1], L"a/4");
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
        // The rows are already in path order, so the sort shows them as read.
        list.SetOrdering(ByPath);
        // MoveRows returns the moved rows' new indexes; a chosen row at the edge stays put and the
        // others close up on it.
        EXPECT_EQ(list.MoveRows(c.chosen, c.delta), c.moved) << testing::PrintToString(c.chosen) << c.delta;
        EXPECT_EQ(Paths(list), c.rows) << testing::PrintToString(c.chosen) << c.delta;
        const bool moves = c.rows != std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"e"};
        EXPECT_EQ(list.Ordered(), !moves) << "moving makes the order the user's; no move changes nothing";
        list.Insert(Row(L"0"));
        // After a move a new row goes last; with no move the sort holds and 0 sorts first.
        EXPECT_EQ(moves ? Paths(list).back() : Paths(list).front(), L"0") << "last in the file's order, sorted when shown sorted";
    }
}

TEST(LaunchList, MovingASortedViewMakesWhatIsShownTheFileOrder) {
    LaunchList list;
    list.AddRead({Row(L"c"), Row(L"a"), Row(L"b")});
    list.SetOrdering(ByPath);
    EXPECT_FALSE(list.CanMove({0}, -1));
    EXPECT_TRUE(list.CanMove({0}, +1));
    // The sorted view a b c becomes b a c, which is now the file order too.
    EXPECT_EQ(list.MoveRows({0}, +1), std::vector<size_t>{1});
    EXPECT_FALSE(list.Ordered());
    EXPECT_EQ(FileOrder(list), (std::vector<std::wstring>{L"b/", L"a/", L"c/"}));
}

TEST(LaunchList, TheMarkedRowIsFollowedThroughEveryChange) {
    LaunchList list;
    list.AddRead({Row(L"c", L"1"), Row(L"a", L"1"), Row(L"c", L"1"), Row(L"b", L"1")});
    list.Mark(2);  // the second of two equal rows
    // The file order becomes c x a c b, moving the marked c to 3.
    list.Insert(Row(L"x"), 0);
    EXPECT_EQ(list.Marked(), 3u);
    list.SetOrdering(ByPath);  // a b c c x: the second c stays the marked one
    EXPECT_EQ(list.Marked(), 3u);
    list.AddRead({Row(L"c", L"1"), Row(L"0")});  // the c row read goes after the marked one
    EXPECT_EQ(Paths(list), (std::vector<std::wstring>{L"0", L"a", L"b", L"c", L"c", L"c", L"x"}));
    // Shown as 0 a b c c c x; the read c lands after the marked one, which is now at 4.
    EXPECT_EQ(list.Marked(), 4u);
    list.RemoveRows({0, 6});
    // Removing 0 and x leaves a b c c c, with the mark at 3.
    EXPECT_EQ(list.Marked(), 3u);
    list.MoveRows({4}, -1);
    EXPECT_EQ(list.Marked(), 4u) << "the row below moving up past it";
    list.MoveRows({3}, +1);  // a neighbour moving past it
    EXPECT_EQ(list.Marked(), 3u);
    list.SetOrdering(ByPath);
    // The marked row's path becomes 0, so it sorts to the top.
    list.EditRows({list.Marked().value()}, [](LaunchEntry& e) { e.PracPath = L"0"; });
    EXPECT_EQ(list.Marked(), 0u) << "an edit re-sorts and the mark goes along";
    list.EditRows({1, 2}, [](LaunchEntry& e) { e.PracState = kStop; });
    EXPECT_EQ(list.At(1).PracState, kStop);
    EXPECT_EQ(list.At(2).PracState, kStop);
    list.RemoveRows({0});
    // Removing the marked row clears the mark; Clear does too, and marking an empty list marks
    // nothing.
    EXPECT_FALSE(list.Marked());
    list.Mark(1);
    list.Clear();
    EXPECT_FALSE(list.Marked());
    list.Mark(0);
    EXPECT_FALSE(list.Marked()) << "no row to mark";
}
