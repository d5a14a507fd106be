/*
 * Checks the two tests a path handed over at startup must pass. HandedPath takes a raw byte buffer
 * and yields a path only when the bytes hold exactly one NUL-terminated UTF-16 string of at most
 * kHandOverMaxChars units; otherwise it yields no value. CouldNameDataFile then accepts only a
 * path that could name an ordinary file, refusing devices, drive and share roots, folders and
 * wildcards. Each test runs a table of cases and tags a failure with its case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tolvane/startup/hand_over_rules.h"

using tolvane::startup::HandedPath;
using tolvane::startup::kHandOverMaxChars;

namespace {

// Copies UTF-16 text into a vector of units, so a case can carry NULs concatenated into the string
// and hand HandedPath their raw bytes.
std::vector<char16_t> Units(const std::u16string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(HandOver, OnlyOneTerminatedPathWithinTheLimitIsTaken) {
    // Exactly kHandOverMaxChars units is the longest path taken; the "one too long" case adds a
    // single unit and is refused.
    const std::u16string longest(kHandOverMaxChars, u'a');
    struct Case {
        const char* what;
        std::vector<char16_t> units;
        size_t bytesLess;  // bytes cut from the end of the units
        std::optional<std::wstring> path;
    };
    const Case cases[] = {
        {"a path", Units(u"C:\\x\\list.tvd" + std::u16string(1, 0)), 0, L"C:\\x\\list.tvd"},
        {"no file: the terminator alone", {0}, 0, L""},
        {"a unit outside ASCII", Units(u"C:\\\u30c4\\a.tvd" + std::u16string(1, 0)), 0, L"C:\\\u30c4\\a.tvd"},
        {"no terminator", Units(u"C:\\a.tvd"), 0, std::nullopt},
        {"a NUL inside", Units(u"C:\\a" + std::u16string(1, 0) + u"b" + std::u16string(1, 0)), 0, std::nullopt},
        {"an odd count", Units(u"C:" + std::u16string(2, 0)), 1, std::nullopt},
        {"nothing", {}, 0, std::nullopt},
        {"the longest", Units(longest + std::u16string(1, 0)), 0, std::wstring(kHandOverMaxChars, L'a')},
        {"one too long", Units(longest + u"a" + std::u16string(1, 0)), 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // Byte count of each case: "an odd count" holds C, :, NUL, NUL, four units or 8 bytes,
        // less 1 gives 7, which is refused. An empty vector passes nullptr with 0 bytes.
        const size_t bytes = c.units.size() * sizeof(char16_t) - c.bytesLess;
        EXPECT_EQ(HandedPath(c.units.empty() ? nullptr : c.units.data(), bytes), c.path) << c.what;
    }
    const char unaligned[] = {'x', 'a', 0, 'b', 0, 0, 0};  // a little-endian "ab" from the second byte
    // Six bytes from the odd address read as a, b and the terminator, so HandedPath must accept a
    // buffer not aligned for char16_t.
    EXPECT_EQ(HandedPath(unaligned + 1, 6), L"ab");
}

TEST(HandOver, OnlyAPathThatCanNameAFileIsTakenToTheList) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\x\\list.tvd", true},
        {L"\\\\server\\share\\list.tvd", true},
        {L"\\\\?\\C:\\x\\list.tvd", true},
        {L"\\\\?\\UNC\\server\\share\\list.tvd", true},
        {L"C:\\x\\console.tvd", true},      // a device's name only as the whole stem
        {L"C:\\x\\com10.tvd", true},
        {L"C:\\nul\\list.tvd", true},       // a folder of that name holds files
        {L"NUL", false},
        {L"\\\\.\\NUL", false},
        {L"\\\\.\\PhysicalDrive0", false},
        {L"C:\\x\\con", false},
        {L"C:\\x\\nul.tvd", false},         // a device with any extension
        {L"C:\\x\\Aux .tvd", false},
        {L"C:\\x\\COM1", false},
        {L"C:\\x\\lpt9.txt", false},
        {L"C:\\x\\conout$", false},
        {L"C:\\", false},
        {L"C:", false},
        {L"c:/", false},
        {L"\\\\?\\C:\\", false},
        {L"\\\\server\\share", false},
        {L"\\\\server\\share\\", false},
        {L"\\\\server", false},
        {L"\\\\?\\UNC\\server\\share", false},
        {L"C:\\x\\", false},                // a folder by its separator
        {L"C:\\x\\*.tvd", false},
        {L"C:\\x\\list?.tvd", false},
        {L"", false},
    };
    for (const auto& [path, taken] : cases)
        EXPECT_EQ(tolvane::startup::CouldNameDataFile(path), taken) << testing::PrintToString(std::wstring(path));
}
