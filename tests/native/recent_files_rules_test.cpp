/*
 * Checks the rules for the recent-files list and its menu. WithRecentFile puts a file first, drops
 * any other spelling of the same path together with empty stored names, and keeps at most four.
 * WithoutRecentFile removes one file and keeps the rest in order, and RecentFileMenuText numbers
 * an entry for the menu. PlaceOfRecentFile tells a drive path from a share from anything else, and
 * IsRecentFileGone decides which look-up results drop an entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tolvane/launchlist/recent_files_rules.h"

namespace launchlist = tolvane::launchlist;
using Files = std::vector<std::wstring>;

// Paths compare without regard to case, and the new spelling replaces the stored one. A fifth
// distinct file pushes out the last of four, while a file already stored only moves up, so nothing
// is lost. An empty file name returns the list unchanged.
TEST(RecentFilesRules, NewFirstEachOnceAtMostFour) {
    struct Case {
        const char* what;
        Files before;
        std::wstring file;
        Files after;
    };
    const Case cases[] = {
        {"the first", {}, L"C:\\a.tvd", {L"C:\\a.tvd"}},
        {"a new one goes first", {L"C:\\a.tvd", L"C:\\b.tvd"}, L"C:\\c.tvd", {L"C:\\c.tvd", L"C:\\a.tvd", L"C:\\b.tvd"}},
        {"a known one moves up, in its new spelling", {L"C:\\a.tvd", L"C:\\B.tvd", L"C:\\c.tvd"}, L"c:\\b.TVD",
         {L"c:\\b.TVD", L"C:\\a.tvd", L"C:\\c.tvd"}},
        {"the first again", {L"C:\\a.tvd", L"C:\\b.tvd"}, L"C:\\a.tvd", {L"C:\\a.tvd", L"C:\\b.tvd"}},
        {"the fifth pushes out the oldest", {L"C:\\1.tvd", L"C:\\2.tvd", L"C:\\3.tvd", L"C:\\4.tvd"}, L"C:\\5.tvd",
         {L"C:\\5.tvd", L"C:\\1.tvd", L"C:\\2.tvd", L"C:\\3.tvd"}},
        {"the oldest of four comes back", {L"C:\\1.tvd", L"C:\\2.tvd", L"C:\\3.tvd", L"C:\\4.tvd"}, L"C:\\4.tvd",
         {L"C:\\4.tvd", L"C:\\1.tvd", L"C:\\2.tvd", L"C:\\3.tvd"}},
        {"empty and doubled stored names go", {L"", L"C:\\a.tvd", L"C:\\A.TVD", L"C:\\b.tvd"}, L"C:\\c.tvd",
         {L"C:\\c.tvd", L"C:\\a.tvd", L"C:\\b.tvd"}},
        {"an empty name adds nothing", {L"C:\\a.tvd"}, L"", {L"C:\\a.tvd"}},
        {"Japanese names", {L"C:\\データ\\起動.tvd"}, L"C:\\データ\\起動.tvd", {L"C:\\データ\\起動.tvd"}},
    };
    for (const Case& c : cases) EXPECT_EQ(launchlist::WithRecentFile(c.before, c.file), c.after) << c.what;
}

TEST(RecentFilesRules, RemovingAFileKeepsTheOrder) {
    const Files files{L"C:\\a.tvd", L"C:\\b.tvd", L"C:\\c.tvd"};
    // Removal matches without regard to case, and a file not in the list leaves it equal to the
    // original.
    EXPECT_EQ(launchlist::WithoutRecentFile(files, L"C:\\B.TVD"), (Files{L"C:\\a.tvd", L"C:\\c.tvd"}));
    EXPECT_EQ(launchlist::WithoutRecentFile(files, L"C:\\d.tvd"), files);
    EXPECT_EQ(launchlist::WithoutRecentFile({L"C:\\a.tvd"}, L"C:\\a.tvd"), Files{});
}

// Index 0 becomes "&1", so the number is the menu mnemonic. Every ampersand in the path is
// doubled, so the menu shows it rather than underlining the next character.
TEST(RecentFilesRules, MenuTextNumbersAndDoublesAmpersands) {
    EXPECT_EQ(launchlist::RecentFileMenuText(0, L"C:\\a.tvd"), L"&1 C:\\a.tvd");
    EXPECT_EQ(launchlist::RecentFileMenuText(3, L"C:\\R&D\\a&&b.tvd"), L"&4 C:\\R&&D\\a&&&&b.tvd");
    EXPECT_EQ(launchlist::RecentFileMenuText(1, L"C:\\...\\起動.tvd"), L"&2 C:\\...\\起動.tvd");
}

// The drive letter comes back in upper case, and forward slashes and a "\\?\" prefix are accepted.
// "\\?\UNC\" counts as a share in either case, while a "\\.\" device path, a relative name and a
// digit before the colon are Other.
TEST(RecentFilesRules, WhereAFileLiesAndWhatDropsIt) {
    using Kind = launchlist::RecentFilePlace::Kind;
    const std::pair<const wchar_t*, launchlist::RecentFilePlace> places[] = {
        {L"C:\\x\\a.tvd", {Kind::Drive, L'C'}},
        {L"q:/x/a.tvd", {Kind::Drive, L'Q'}},
        {L"\\\\?\\D:\\x\\a.tvd", {Kind::Drive, L'D'}},
        {L"\\\\server\\share\\a.tvd", {Kind::Share}},
        {L"//server/share/a.tvd", {Kind::Share}},
        {L"\\\\?\\UNC\\server\\share\\a.tvd", {Kind::Share}},
        {L"\\\\?\\unc\\server\\share\\a.tvd", {Kind::Share}},
        {L"\\\\.\\pipe\\a", {Kind::Other}},
        {L"a.tvd", {Kind::Other}},
        {L"1:\\a.tvd", {Kind::Other}},
        {L"", {Kind::Other}},
    };
    for (const auto& [path, place] : places)
        EXPECT_EQ(launchlist::PlaceOfRecentFile(path), place) << testing::PrintToString(std::wstring(path));

    using LookUp = launchlist::RecentFileLookUp;
    // Only a missing folder, or a folder without the file, drops the entry. A file that is found,
    // and a look-up not made, keep it.
    const std::pair<LookUp, bool> gone[] = {
        {LookUp::File, false},
        {LookUp::Folder, true},
        {LookUp::NoFileInItsFolder, true},
        {LookUp::NotReached, false},  // a drive not there, a share offline: it may come back
        {LookUp::NotAsked, false},
    };
    for (const auto& [lookUp, expected] : gone) EXPECT_EQ(launchlist::IsRecentFileGone(lookUp), expected) << int(lookUp);
}
