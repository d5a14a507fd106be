// Where a chain of shortcuts ends, read from a table of links instead of the disk.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tolvane/paths/shortcut_chain_rules.h"

namespace paths = tolvane::paths;
using paths::ShortcutChain;

namespace {

using Links = std::map<std::wstring, std::wstring>;

// A reader of the links in the table; a shortcut not in it cannot be read.
paths::ShortcutTargetReader ReaderOf(const Links& links, std::vector<std::wstring>* asked = nullptr) {
    // The lambda keeps a reference to the table, so the table must outlive every call of the
    // reader. Each request is logged before the lookup, so reads that find nothing are recorded
    // too.
    return [&links, asked](const std::wstring& link) -> std::optional<std::wstring> {
        if (asked) asked->push_back(link);
        const auto found = links.find(link);
        // A link missing from the table reads as nullopt, which stands for a shortcut that cannot
        // be read.
        if (found == links.end()) return std::nullopt;
        return found->second;
    };
}

// n shortcuts C:\c\1.lnk .. n.lnk, each to the next, the last to the end.
Links Chain(int n, const std::wstring& end) {
    Links links;
    // For n = 3 the table holds 1.lnk to 2.lnk, 2.lnk to 3.lnk and 3.lnk to the end, so reaching
    // the end takes n reads.
    for (int i = 1; i <= n; ++i)
        links[L"C:\\c\\" + std::to_wstring(i) + L".lnk"] = i == n ? end : L"C:\\c\\" + std::to_wstring(i + 1) + L".lnk";
    return links;
}

}  // namespace

TEST(ShortcutChainRules, ChainsEndLoopOrGoOnTooLong) {
    struct Case {
        const char* name;
        Links links;
        std::wstring start;
        ShortcutChain kind;
        std::wstring end;
    };
    // Paths are compared without regard to case, both for the .lnk extension and for spotting a
    // repeat. For a loop, path is the target that closed it, spelled as that target spells it.
    // Eight links still end at the program, while nine give TooLong with the ninth link as path.
    // An unreadable shortcut, or one with an empty target, ends at the shortcut itself. A name
    // ending in .lnk.exe is not taken for a shortcut.
    const Case cases[] = {
        {"a program", {}, L"C:\\a\\app.exe", ShortcutChain::Ends, L"C:\\a\\app.exe"},
        {"a shortcut to a program", {{L"C:\\a\\app.lnk", L"C:\\a\\app.exe"}}, L"C:\\a\\app.lnk", ShortcutChain::Ends,
         L"C:\\a\\app.exe"},
        {"to itself", {{L"C:\\a\\self.lnk", L"C:\\a\\self.lnk"}}, L"C:\\a\\self.lnk", ShortcutChain::Loops,
         L"C:\\a\\self.lnk"},
        {"to itself spelled in another case", {{L"C:\\a\\self.lnk", L"c:\\A\\SELF.LNK"}}, L"C:\\a\\self.lnk",
         ShortcutChain::Loops, L"c:\\A\\SELF.LNK"},
        {"A to B to A", {{L"C:\\a\\A.lnk", L"C:\\a\\B.lnk"}, {L"C:\\a\\B.lnk", L"C:\\a\\A.lnk"}}, L"C:\\a\\A.lnk",
         ShortcutChain::Loops, L"C:\\a\\A.lnk"},
        {"A to B to a in another case",
         {{L"C:\\a\\A.lnk", L"C:\\a\\B.lnk"}, {L"C:\\a\\B.lnk", L"c:\\A\\a.LNK"}}, L"C:\\a\\A.lnk",
         ShortcutChain::Loops, L"c:\\A\\a.LNK"},
        {"a loop further on",
         {{L"C:\\a\\A.lnk", L"C:\\a\\B.lnk"}, {L"C:\\a\\B.lnk", L"C:\\a\\C.lnk"}, {L"C:\\a\\C.lnk", L"C:\\a\\b.lnk"}},
         L"C:\\a\\A.lnk", ShortcutChain::Loops, L"C:\\a\\b.lnk"},
        {"8 shortcuts to a program", Chain(8, L"C:\\a\\app.exe"), L"C:\\c\\1.lnk", ShortcutChain::Ends,
         L"C:\\a\\app.exe"},
        {"9 shortcuts to a program", Chain(9, L"C:\\a\\app.exe"), L"C:\\c\\1.lnk", ShortcutChain::TooLong,
         L"C:\\c\\9.lnk"},
        {"a shortcut the reader cannot read", {}, L"C:\\a\\broken.lnk", ShortcutChain::Ends, L"C:\\a\\broken.lnk"},
        {"a shortcut to no file", {{L"C:\\a\\folder.lnk", L""}}, L"C:\\a\\folder.lnk", ShortcutChain::Ends,
         L"C:\\a\\folder.lnk"},
        {"a name that only looks like a shortcut's", {}, L"C:\\a\\x.lnk.exe", ShortcutChain::Ends,
         L"C:\\a\\x.lnk.exe"},
        {"an extension in capitals", {{L"C:\\a\\UP.LNK", L"C:\\a\\UP.LNK"}}, L"C:\\a\\UP.LNK", ShortcutChain::Loops,
         L"C:\\a\\UP.LNK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ReaderOf borrows c.links, which lives in the cases array for the whole call.
        const paths::ShortcutChainEnd end = paths::FollowShortcuts(c.start, ReaderOf(c.links));
        EXPECT_EQ(end.kind, c.kind);
        EXPECT_EQ(end.path, c.end);
    }
}

// A file that is no shortcut is never read as one, and a loop is read once round.
TEST(ShortcutChainRules, ReadsEachShortcutOnceAndNothingElse) {
    // A and B point to each other. app.lnk points to a program that has no entry of its own.
    const Links links{{L"C:\\a\\A.lnk", L"C:\\a\\B.lnk"}, {L"C:\\a\\B.lnk", L"C:\\a\\A.lnk"},
                      {L"C:\\a\\app.lnk", L"C:\\a\\app.exe"}};
    std::vector<std::wstring> asked;
    paths::FollowShortcuts(L"C:\\a\\A.lnk", ReaderOf(links, &asked));
    // Two reads are enough: B's target A has already been seen, so the loop is found without
    // reading A a second time.
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"C:\\a\\A.lnk", L"C:\\a\\B.lnk"}));
    asked.clear();
    paths::FollowShortcuts(L"C:\\a\\app.lnk", ReaderOf(links, &asked));
    EXPECT_EQ(asked, std::vector<std::wstring>{L"C:\\a\\app.lnk"});
    asked.clear();
    paths::FollowShortcuts(L"C:\\a\\app.exe", ReaderOf(links, &asked));
    // The name has no .lnk extension, so the reader is never asked about it.
    EXPECT_TRUE(asked.empty());
}
