/*
 * Checks the pure path helpers on wide strings: trailing backslashes, splitting a path into folder
 * and file name, stripping quotes, SplitAtFirst and its failure, default extensions, absolute
 * paths, data streams as opposed to URLs, and rewriting paths under the system folder to its
 * alias. Every case runs without touching the file system. Japanese names are mixed in to show
 * that only a real backslash character splits or ends a path.
 */
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/startup/launch_rules.h"

using namespace tolvane::paths;

namespace {
// "表" (0x955C) and "ソ" (0x835C) end in the byte of a backslash in Shift-JIS; a wide text
// must never take them for one.
const std::wstring kNul(1, L'\0');
}  // namespace

// Only the last character is looked at: add puts one backslash on when it is missing, and remove
// takes one off when it is there. So "C:\a\\" loses only its last backslash, and an empty path
// becomes a lone backslash when one is added.
TEST(PathRules, SetTrailingBackslashAddsOrRemovesOne) {
    struct Case {
        const wchar_t* path;
        bool add;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"", true, L"\\"},
        {L"", false, L""},
        {L"\\", false, L""},
        {L"\\", true, L"\\"},
        {L"C:\\", false, L"C:"},
        {L"C:\\", true, L"C:\\"},
        {L"C:\\a\\\\", false, L"C:\\a\\"},
        {L"C:\\a\\\\", true, L"C:\\a\\\\"},
        {L"C:\\a", true, L"C:\\a\\"},
        {L"C:\\a", false, L"C:\\a"},
        {L"表", true, L"表\\"},
        {L"C:\\表", false, L"C:\\表"},
        {L"C:\\ソ\\", false, L"C:\\ソ"},
        {L"C:\\表示ソフト", true, L"C:\\表示ソフト\\"},
    };
    // Each case reports its index, since some paths print alike.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(SetTrailingBackslash(c.path, c.add), c.expected) << "case " << i;
    }
}

// The folder part keeps its backslash and the file name part takes the rest. A path with no
// backslash, such as "C:", is all file name, and "\\server\share" splits after "server\".
TEST(PathRules, FolderAndFileNamePartsSplitAtTheLastBackslash) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* file;
    };
    const Case cases[] = {
        {L"", L"", L""},
        {L"name.txt", L"", L"name.txt"},
        {L"\\", L"\\", L""},
        {L"C:\\", L"C:\\", L""},
        {L"C:", L"", L"C:"},
        {L"C:\\dir\\", L"C:\\dir\\", L""},
        {L"C:\\a\\b.txt", L"C:\\a\\", L"b.txt"},
        {L"C:\\a\\\\b", L"C:\\a\\\\", L"b"},
        {L"\\\\server\\share", L"\\\\server\\", L"share"},
        {L"表\\予", L"表\\", L"予"},
        {L"C:\\表示ソフト\\ソ", L"C:\\表示ソフト\\", L"ソ"},
        {L"C:\\表示ソフト", L"C:\\", L"表示ソフト"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << "case " << i;
        EXPECT_EQ(GetFileNamePart(c.path), c.file) << "case " << i;
        // Whatever the split, the two parts joined give the path back unchanged.
        EXPECT_EQ(GetFolderPart(c.path) + GetFileNamePart(c.path), c.path) << "case " << i;
    }
}

// When the first character is a quote, the first and last characters are dropped whether or not
// the last one is a quote: "\"abc" gives "ab", and a lone quote gives "". A leading space leaves
// the text untouched.
TEST(PathRules, StripQuotesDropsFirstAndLastWhenTheFirstIsAQuote) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"", L""},
        {L"\"", L""},
        {L"\"\"", L""},
        {L"\"abc\"", L"abc"},
        {L"\"abc", L"ab"},
        {L"abc\"", L"abc\""},
        {L" \"abc\"", L" \"abc\""},
        {L"\"C:\\a b\\\"", L"C:\\a b\\"},
        {L"\"表\"", L"表"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(StripQuotes(cases[i].text), cases[i].expected) << "case " << i;
    }
}

// Part 0 is the text before the first occurrence of the delimiter. Any other part (1, 2 or -1) is
// the text after its first character, so with "XY" the rest of "abcXYdef" is "Ydef". exact false
// matches without regard to case. A nonzero part with no occurrence returns the whole text.
TEST(PathRules, SplitAtFirstGivesThePartBeforeOrAfterTheFirstOccurrence) {
    struct Case {
        std::wstring text;
        std::wstring delimiter;
        int32_t part;
        bool exact;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"abc=def", L"=", 0, true, L"abc"},
        {L"abc=def", L"=", 1, true, L"def"},
        {L"abc=def", L"=", 2, true, L"def"},
        {L"abc=def", L"=", -1, true, L"def"},
        {L"a=b=c", L"=", 0, true, L"a"},
        {L"a=b=c", L"=", 1, true, L"b=c"},
        {L"=def", L"=", 0, true, L""},
        {L"abc=", L"=", 1, true, L""},
        {L"abc", L"=", 1, true, L"abc"},
        // The rest starts after the first character of the occurrence.
        {L"abcXYdef", L"XY", 1, true, L"Ydef"},
        {L"abcXYdef", L"xy", 0, false, L"abc"},
        {L"abcXYdef", L"xy", 1, false, L"Ydef"},
        {L"abcXYdef", L"xy", 1, true, L"abcXYdef"},
        {L"xyXY", L"XY", 0, false, L""},
        {L"axyXY", L"XY", 0, false, L"a"},
        {L"表\\予", L"\\", 0, true, L"表"},
        {L"表\\予", L"\\", 1, true, L"予"},
        {L"ソフト\\表", L"\\", 0, false, L"ソフト"},
        // A Win32 buffer is cut at its first NUL.
        {std::wstring(L"C:\\x\0\0\0", 7), kNul, 0, true, L"C:\\x"},
        {std::wstring(4, L'\0'), kNul, 0, true, L""},
        {std::wstring(L"C:\\\0Z:\\\0", 8), kNul, 1, true, std::wstring(L"Z:\\\0", 4)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(SplitAtFirst(c.text, c.delimiter, c.part, c.exact), c.expected) << "case " << i;
    }
}

// Part 0 with no occurrence throws platform::Failure number 5, including for empty text, an exact
// match that differs only in case, and a delimiter longer than the text.
TEST(PathRules, SplitAtFirstPartZeroWithoutTheDelimiterIsFailure5) {
    struct Case {
        const wchar_t* text;
        const wchar_t* delimiter;
        bool exact;
    };
    const Case cases[] = {
        {L"abc", L"=", true},
        {L"", L"=", false},
        {L"abc", L"B", true},
        {L"ab", L"abc", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // ADD_FAILURE marks a call that returns instead of throwing. Any exception other than
        // platform::Failure escapes the loop, and gtest fails the test.
        try {
            SplitAtFirst(c.text, c.delimiter, 0, c.exact);
            ADD_FAILURE() << "case " << i << " did not fail";
        } catch (const platform::Failure& failure) {
            EXPECT_EQ(failure.number(), 5) << "case " << i;
        }
    }
}

// The extension is added, with a period, only when the file name part has no period. Any extension
// already there stays, whatever its case, and an empty extension leaves the path as it is.
TEST(PathRules, DefaultExtensionOnlyForANameWithoutOne) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\lists\\朝の作業", L"C:\\lists\\朝の作業.tvd"},
        {L"C:\\lists\\my.list", L"C:\\lists\\my.list"},     // an extension of its own stays
        {L"C:\\a.b\\morning", L"C:\\a.b\\morning.tvd"},     // a period in a folder is no extension
        {L"C:\\lists\\old.TVD", L"C:\\lists\\old.TVD"},
        {L"name", L"name.tvd"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(WithDefaultExtension(path, L"tvd"), expected);
    EXPECT_EQ(WithDefaultExtension(L"C:\\x\\name", L""), L"C:\\x\\name");
}

TEST(PathRules, AbsolutePathsNameTheirOwnRoot) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\x\\a.exe", true},  {L"c:/x/a.exe", true},      {L"z:\\", true},
        {L"\\\\server\\share", true}, {L"//server/share", true}, {L"\\\\?\\C:\\x", true},
        {L"C:", false},           {L"C:x.exe", false},        {L"\\x\\a.exe", false},
        {L"/x", false},           {L"notepad.exe", false},    {L"", false},
        {L"1:\\x", false},        {L"\"C:\\x\"", false},      {L"ｃ:\\x", false},
    };
    // The length is streamed because a full-width letter and an ASCII one print alike.
    for (const auto& [text, expected] : cases) EXPECT_EQ(IsAbsolutePath(text), expected) << std::wstring(text).size();
}

// A file's data stream has the form of a URL with a dotted scheme; it is started as a path.
TEST(PathRules, ADataStreamOfAFileIsNoUrl) {
    // A data stream is a name with an extension, a colon, and a stream name of allowed characters,
    // optionally followed by a type that starts with "$". Text that fails those rules but has a
    // scheme before a colon counts as a URL instead. A leading period counts as neither an
    // extension nor a scheme.
    const struct {
        const wchar_t* text;
        bool stream, url;
    } cases[] = {
        {L"a.txt:s", true, false},
        {L"a.txt:s:$DATA", true, false},
        {L"C:\\x\\a.txt:s", true, false},
        {L"C:a.txt:s", true, false},
        {L"sub/list.tvd:notes", true, false},
        {L"\\\\server\\share\\a.b.txt:zone", true, false},
        {L"https://example.com/a.b", false, true},
        {L"mailto:a.b@example.com", false, true},  // the period is after the colon
        {L"ms-settings:display", false, true},     // no period: a scheme, whatever a file might be called
        {L"com.example.app:/open", false, true},   // a dotted scheme, then "/"
        {L"tv+x.1:/go", false, true},
        {L"a.txt:", false, true},                  // no stream name
        {L"a.txt:s:DATA", false, true},            // a type starts with "$"
        {L"a.txt:s*", false, true},                // no stream name holds "*"
        {L".txt:s", false, false},                 // a period first is no extension, nor a scheme
        {L"a.:s", false, true},
        {L"C:\\x\\a.txt", false, false},
        {L"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(NamesDataStream(c.text), c.stream);
        EXPECT_EQ(tolvane::startup::IsUrl(c.text), c.url);
    }
}

// The system folder is matched without regard to case and must end at a backslash or at the path's
// end, so "System32x" is not taken. The matched prefix is replaced by the alias as given, and the
// rest of the path is kept in its own spelling.
TEST(PathRules, ThroughSystemFolderAliasTakesOnlyTheSystemFolderAndBelow) {
    const std::wstring system = L"C:\\Windows\\system32";
    const std::wstring alias = L"C:\\Windows\\Sysnative";
    struct Case {
        const wchar_t* path;
        const wchar_t* expected;  // nullptr: not in the system folder
    };
    const Case cases[] = {
        {L"C:\\Windows\\System32\\OpenSSH\\ssh.exe", L"C:\\Windows\\Sysnative\\OpenSSH\\ssh.exe"},
        {L"c:\\WINDOWS\\SYSTEM32\\notepad.exe", L"C:\\Windows\\Sysnative\\notepad.exe"},
        {L"C:\\Windows\\System32", L"C:\\Windows\\Sysnative"},
        {L"C:\\Windows\\System32\\", L"C:\\Windows\\Sysnative\\"},
        {L"C:\\Windows\\System32x\\a.exe", nullptr},  // a neighbour, not the folder
        {L"C:\\Windows\\SysWOW64\\a.exe", nullptr},
        {L"C:\\Windows\\a.exe", nullptr},
        {L"D:\\Windows\\System32\\a.exe", nullptr},
        {L"System32\\a.exe", nullptr},
        {L"", nullptr},
    };
    // An empty optional means the path was left alone. Its value is the rewritten path.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        const auto reached = ThroughSystemFolderAlias(c.path, system, alias);
        if (c.expected == nullptr) {
            EXPECT_FALSE(reached);
        } else {
            ASSERT_TRUE(reached);
            EXPECT_EQ(*reached, c.expected);
        }
    }
    // The system folder as the system gives it, with a trailing backslash, is the same folder.
    EXPECT_EQ(ThroughSystemFolderAlias(L"C:\\Windows\\System32\\a.exe", system + L"\\", alias),
              std::optional<std::wstring>(L"C:\\Windows\\Sysnative\\a.exe"));
    // With no system folder known nothing matches, rather than every path matching an empty
    // prefix.
    EXPECT_FALSE(ThroughSystemFolderAlias(L"C:\\Windows\\System32\\a.exe", L"", alias)) << "no system folder known";
}
