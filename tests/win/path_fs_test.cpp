/*
 * Exercises the path helpers against a real tree built in the temp folder: GetActualPathName
 * turning typed, lowercased or 8.3 forms into the stored spelling, PathExists with each PathWanted
 * mode, DirectorySearch with attribute masks and its failures, the mapping of Windows error codes
 * to failure numbers, and UnquotePath. The PathFs fixture rebuilds the tree in SetUp and removes
 * it in TearDown, so each test starts from the same files and attributes. Local helpers lowercase
 * text, fetch 8.3 aliases, drain a listing and catch a search's failure number.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/test_files.h"
#include "platform/failure.h"
#include "platform/unique.h"
#include "tolvane/paths/path_fs.h"

using namespace tolvane::paths;

namespace {

// Shift-JIS puts the byte of a backslash second in "表" and "ソ".
const std::wstring kJapanese = L"表示ソフト";

// Lowercases in place, so a typed path differs from the stored one only by case and the tests can
// see GetActualPathName restore the stored case.
std::wstring Lower(std::wstring text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// GetShortPathNameW returns 0 on failure and the needed size when the buffer is too small, so both
// cases give an empty string; the tests then fail on the missing '~' instead of using a truncated
// alias.
std::wstring ShortForm(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// CREATE_NEW fails on an existing file, which is why SetUp clears the tree first; the attributes
// are set after creation, as CreateFileW here passes none.
void MakeFile(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file) << "cannot make the fixture file";
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
}

// The default leaves a plain folder; a caller adds bits such as FILE_ATTRIBUTE_HIDDEN to the
// directory bit.
void MakeFolder(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_DIRECTORY) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << "cannot make the fixture folder";
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
}


// Calls Next until it gives an empty name, then once more to check the end sticks, and sorts the
// names because the expected lists are written sorted rather than in the order the file system
// returns them.
std::vector<std::wstring> Listing(const std::wstring& pattern, DWORD mask) {
    DirectorySearch search(pattern, mask);
    std::vector<std::wstring> names;
    for (std::wstring name = search.Next(); !name.empty(); name = search.Next()) names.push_back(name);
    EXPECT_EQ(search.Next(), L"") << "a finished listing stays finished";
    std::sort(names.begin(), names.end());
    return names;
}

// The failure number a listing of the pattern throws, 0 when it throws none.
int SearchFailure(const std::wstring& pattern) {
    // Both the constructor and the first Next sit inside the try, so a failure from either one is
    // caught.
    try {
        DirectorySearch search(pattern);
        search.Next();
    } catch (const platform::Failure& failure) {
        EXPECT_FALSE(failure.description().empty());
        return failure.number();
    }
    return 0;
}

// The current folder moved for the life of the object; the fixture cannot remove a current folder.
class CurrentFolder {
public:
    // The previous folder is read before the move, so the destructor can restore it even when the
    // move fails.
    explicit CurrentFolder(const std::wstring& folder) {
        GetCurrentDirectoryW(MAX_PATH, previous_);
        EXPECT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    }
    ~CurrentFolder() { SetCurrentDirectoryW(previous_); }

private:
    wchar_t previous_[MAX_PATH] = {};
};

// A small tree in the temp folder: base_ is its path as the file system stores it.
class PathFs : public testing::Test {
protected:
    // The process id in the folder name keeps concurrent test processes apart, and removing the
    // tree first clears any leftovers so that CREATE_NEW in MakeFile succeeds.
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        DWORD length = GetTempPathW(MAX_PATH, temp);
        ASSERT_GT(length, 0u);
        base_ = std::wstring(temp, length) + L"TvPaths" + std::to_wstring(GetCurrentProcessId());
        testfiles::RemoveTree(base_);
        MakeFolder(base_);
        MakeFile(base_ + L"\\Long File Name.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        MakeFolder(base_ + L"\\Long Folder Name");
        MakeFile(base_ + L"\\Long Folder Name\\Inner File.txt");
        MakeFolder(base_ + L"\\" + kJapanese);
        MakeFile(base_ + L"\\" + kJapanese + L"\\ソフト表.txt");
        MakeFile(base_ + L"\\Hidden.txt", FILE_ATTRIBUTE_HIDDEN);
        MakeFile(base_ + L"\\System.txt", FILE_ATTRIBUTE_SYSTEM);
        MakeFolder(base_ + L"\\Hidden Folder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
        // The listing cases for mask 4 depend on System.txt keeping its system bit, so the setup
        // stops here if that bit was not set.
        ASSERT_TRUE(GetFileAttributesW((base_ + L"\\System.txt").c_str()) & FILE_ATTRIBUTE_SYSTEM);
    }
    void TearDown() override { testfiles::RemoveTree(base_); }

    std::wstring base_;
};

}  // namespace

TEST_F(PathFs, GetActualPathNameGivesTheStoredForm) {
    const std::wstring inner = base_ + L"\\Long Folder Name\\Inner File.txt";
    const std::wstring japanese = base_ + L"\\" + kJapanese + L"\\ソフト表.txt";
    const std::wstring shortInner = ShortForm(inner);
    const std::wstring shortJapanese = ShortForm(japanese);
    // Both checks stop the test on a volume that makes no 8.3 names, where the short-form cases
    // would prove nothing.
    ASSERT_NE(shortInner.find(L'~'), std::wstring::npos) << "no 8.3 alias to test with";
    ASSERT_NE(shortJapanese.find(L'~'), std::wstring::npos) << "no 8.3 alias to test with";
    // The drive cases below type c: and expect C:, which holds only when the temp folder is on C:.
    ASSERT_EQ(base_.substr(0, 3), L"C:\\");
    struct Case {
        std::wstring typed;
        std::wstring expected;
    };
    // A trailing backslash survives resolution, and only the part that exists on disk takes its
    // stored spelling.
    const Case cases[] = {
        {Lower(inner), inner},
        {shortInner, inner},
        {Lower(shortInner), inner},
        {shortJapanese, japanese},
        {Lower(base_ + L"\\Long Folder Name\\"), base_ + L"\\Long Folder Name\\"},
        {Lower(base_ + L"\\Long Folder Name"), base_ + L"\\Long Folder Name"},
        {Lower(base_ + L"\\hidden.txt"), base_ + L"\\Hidden.txt"},
        {Lower(base_ + L"\\hidden folder\\"), base_ + L"\\Hidden Folder\\"},
        // A missing last name is kept as typed behind the stored folder.
        {Lower(base_ + L"\\long folder name") + L"\\Missing File.TXT", base_ + L"\\Long Folder Name\\Missing File.TXT"},
        {Lower(base_ + L"\\" + kJapanese) + L"\\ない.txt", base_ + L"\\" + kJapanese + L"\\ない.txt"},
        // Whatever does not exist stays as typed behind the part that does.
        {Lower(base_) + L"\\no such\\", base_ + L"\\no such\\"},
        {Lower(base_) + L"\\no such\\file.txt", base_ + L"\\no such\\file.txt"},
        {Lower(base_) + L"\\long file name.txt\\x.tvd", base_ + L"\\Long File Name.txt\\x.tvd"},
        {L"", L""},
        {L"NoSuchNameHere.txt", L"NoSuchNameHere.txt"},
        // An absolute path is made whole first.
        {Lower(base_) + L"\\.\\long folder name\\..\\long folder name\\inner file.txt", inner},
        {Lower(base_) + L"/long folder name/", base_ + L"\\Long Folder Name\\"},
        {Lower(base_) + L"\\no such\\..\\long file name.txt", base_ + L"\\Long File Name.txt"},
        {L"c:", L"C:"},
        {L"c:\\", L"C:\\"},
        {L"c:\\no such file.txt", L"C:\\no such file.txt"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(GetActualPathName(c.typed), c.expected) << "case " << i;
    }
}

// Only names after the first are resolved: "long folder name\inner file.txt" comes back as "long
// folder name\Inner File.txt".
TEST_F(PathFs, GetActualPathNameKeepsARelativeFirstNameAsTyped) {
    // Relative names resolve against base_ only while this object holds the current folder there.
    CurrentFolder inBase(base_);
    struct Case {
        const wchar_t* typed;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"long file name.txt", L"long file name.txt"},
        {L"long folder name\\inner file.txt", L"long folder name\\Inner File.txt"},
        {L"long folder name\\missing.txt", L"long folder name\\missing.txt"},
        {L"long folder name\\", L"long folder name\\"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GetActualPathName(cases[i].typed), cases[i].expected) << "case " << i;
}

// Each path is checked in all three modes, so one row states whether it counts as anything, as a
// folder and as a file.
TEST_F(PathFs, PathExistsInEachMode) {
    struct Case {
        std::wstring path;
        bool any, folder, file;  // no kind test, folder wanted, file wanted
    };
    const std::wstring file = base_ + L"\\Long File Name.txt";
    const std::wstring folder = base_ + L"\\Long Folder Name";
    const Case cases[] = {
        {L"", false, false, false},
        {folder, true, true, false},
        {folder + L"\\", true, true, false},
        {Lower(folder), true, true, false},
        {base_ + L"\\" + kJapanese, true, true, false},
        {file, true, false, true},
        {ShortForm(file), true, false, true},
        {base_ + L"\\Hidden.txt", true, false, true},
        {L"C:\\", true, true, false},
        {L"C:", true, true, false},
        {L"z:\\", true, true, false},
        // Found only in the list of drive roots: any kind passes.
        {L"c", true, true, true},
        {L"Q:\\", false, false, false},
        {base_ + L"\\missing", false, false, false},
        {base_ + L"\\missing\\", false, false, false},
        {base_ + L"\\missing\\file.txt", false, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(PathExists(c.path, PathWanted::Anything), c.any) << "case " << i;
        EXPECT_EQ(PathExists(c.path, PathWanted::Folder), c.folder) << "case " << i;
        EXPECT_EQ(PathExists(c.path, PathWanted::File), c.file) << "case " << i;
    }
}

// Mask bits are file attribute bits: 0 lists plain files only, 2 adds hidden entries, 4 system
// ones, and 16 folders including "." and "..". Long File Name.txt is read-only and archived yet is
// listed at mask 0, so those bits need no mask bit. A pattern naming a folder with no wildcard
// matches it only at 16.
TEST_F(PathFs, DirectorySearchListsSpecialEntriesOnlyWithTheirBits) {
    using Names = std::vector<std::wstring>;
    struct Case {
        std::wstring pattern;
        DWORD mask;
        Names expected;  // sorted
    };
    const Case cases[] = {
        {base_ + L"\\*", 0, {L"Long File Name.txt"}},
        {base_ + L"\\*", 2, {L"Hidden.txt", L"Long File Name.txt"}},
        {base_ + L"\\*", 4, {L"Long File Name.txt", L"System.txt"}},
        {base_ + L"\\*", 16, {L".", L"..", L"Long File Name.txt", L"Long Folder Name", kJapanese}},
        {base_ + L"\\*", 18,
         {L".", L"..", L"Hidden Folder", L"Hidden.txt", L"Long File Name.txt", L"Long Folder Name", kJapanese}},
        {base_ + L"\\*", 22,
         {L".", L"..", L"Hidden Folder", L"Hidden.txt", L"Long File Name.txt", L"Long Folder Name", L"System.txt",
          kJapanese}},
        {Lower(base_) + L"\\long*", 22, {L"Long File Name.txt", L"Long Folder Name"}},
        {base_ + L"\\?idden*", 2, {L"Hidden.txt"}},
        {base_ + L"\\" + kJapanese + L"\\*.txt", 0, {L"ソフト表.txt"}},
        {base_ + L"\\no match*", 22, {}},
        {base_ + L"\\Long Folder Name", 0, {}},
        {base_ + L"\\Long Folder Name", 16, {L"Long Folder Name"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Listing(c.pattern, c.mask), c.expected) << "case " << i;
    }
}

// A row passes when the failure number equals either of its two numbers.
TEST_F(PathFs, DirectorySearchOfAPlaceThatCannotBeListedFails) {
    struct Case {
        std::wstring pattern;
        int number;
        int orNumber;  // where Windows and Wine report the error differently
    };
    const Case cases[] = {
        {base_ + L"\\missing\\*", 53, 53},
        {L"Q:\\x*", 53, 53},  // Wine: path not found; Windows: path not found or invalid drive
        {base_ + L"\\a<b\\*", 52, 52},
        {base_ + L"\\a|b\\x*", 52, 52},
        // Windows: name too long (52); Wine: path not found (53).
        {base_ + L"\\" + std::wstring(300, L'a') + L"\\x*", 52, 53},
        // A file used as a folder: Wine says ill-formed name (52), Windows path not found (53).
        {base_ + L"\\Long File Name.txt\\*", 52, 53},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int number = SearchFailure(c.pattern);
        EXPECT_TRUE(number == c.number || number == c.orNumber) << "case " << i << " gave " << number;
    }
}

// Checks SearchFailureNumber alone, with no search, so each Windows error code's number is tested
// without needing that error to happen.
TEST(PathFsFailures, UserTypedPlacesMapTo52Or53AndTheRestTo5) {
    struct Case {
        DWORD error;
        int number;
    };
    const Case cases[] = {
        {ERROR_PATH_NOT_FOUND, 53},  {ERROR_ACCESS_DENIED, 53},   {ERROR_NOT_READY, 53},
        {ERROR_INVALID_DRIVE, 53},   {ERROR_BAD_NETPATH, 53},     {ERROR_BAD_NET_NAME, 53},
        {ERROR_NETWORK_UNREACHABLE, 53}, {ERROR_LOGON_FAILURE, 53}, {ERROR_SHARING_VIOLATION, 53},
        {ERROR_INVALID_NAME, 52},    {ERROR_BAD_PATHNAME, 52},    {ERROR_FILENAME_EXCED_RANGE, 52},
        {ERROR_DIRECTORY, 52},       {ERROR_INVALID_PARAMETER, 52}, {ERROR_BAD_NET_RESP, 52},
        {ERROR_NOT_ENOUGH_MEMORY, 5}, {ERROR_OUTOFMEMORY, 5},     {ERROR_GEN_FAILURE, 5},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(SearchFailureNumber(cases[i].error), cases[i].number) << "case " << i;
    }
}

// Kind 16 asks for a folder, while 0 and 1 accept the file, and a folder is refused at kind 0.
// With mustExist false no kind is checked and the missing file comes back unquoted. Text without
// quotes is kept, and "c" passes at both kinds, as the drive root did in PathExists.
TEST_F(PathFs, UnquotePathChecksTheKindOnlyWhenTheTextMustExist) {
    const std::wstring file = base_ + L"\\Long File Name.txt";
    const std::wstring folder = base_ + L"\\" + kJapanese;
    const std::wstring missing = base_ + L"\\missing.txt";
    // Wraps the text in double quotes so each path is also tried in the quoted form.
    auto quoted = [](const std::wstring& text) { return L"\"" + text + L"\""; };
    struct Case {
        std::wstring text;
        bool mustExist;
        int32_t kind;
        std::wstring expected;
    };
    const Case cases[] = {
        {quoted(missing), false, 0, missing},
        {quoted(missing), false, 16, missing},
        {file, false, 0, file},
        {quoted(file), true, 0, file},
        {quoted(file), true, 1, file},
        {quoted(file), true, 16, L""},
        {quoted(folder), true, 16, folder},
        {folder, true, 16, folder},
        {quoted(folder), true, 0, L""},
        {quoted(missing), true, 0, L""},
        {L"\"" + file, true, 0, L""},  // the last character goes even when it is no quote
        {L"\"\"", true, 16, L""},
        {L"", true, 0, L""},
        {L"c", true, 16, L"c"},
        {L"c", true, 0, L"c"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(UnquotePath(c.text, c.mustExist, c.kind), c.expected) << "case " << i;
    }
}
