/*
 * Checks the rules applied to items dropped on the window: how a dropped path is classed by its
 * extension, which of several data files is opened, how a show command becomes a stored window
 * state, what launch row a dropped item or shortcut yields, and how the raw bytes of a drop are
 * read into names. The two helpers build drop buffers by hand: a 20-byte header carrying the
 * list's offset in its first four bytes and the wide flag in byte 16, followed by the name list.
 * Each case states either the names expected or that the buffer is refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tolvane/window/drop_rules.h"

namespace launchlist = tolvane::launchlist;
using tolvane::window::DroppedKind;

// Only the final path component's last extension counts, in any case. A folder is Other whatever
// its name, and a name that is only ".tvd" still counts as a data file.
TEST(DropRules, KindByExtensionAnyCaseFoldersNever) {
    struct Case {
        std::wstring path;
        bool folder;
        DroppedKind kind;
    };
    const Case cases[] = {
        {L"C:\\a\\list.tvd", false, DroppedKind::DataFile},
        {L"C:\\a\\LIST.TVD", false, DroppedKind::DataFile},
        {L"C:\\a\\メモ帳.lnk", false, DroppedKind::Shortcut},
        {L"C:\\a\\x.Lnk", false, DroppedKind::Shortcut},
        {L"C:\\a\\list.tvd", true, DroppedKind::Other},  // a folder named like a data file
        {L"C:\\a\\list.tvd.txt", false, DroppedKind::Other},
        {L"C:\\a\\tvd", false, DroppedKind::Other},
        {L"C:\\a.tvd\\list", false, DroppedKind::Other},  // the extension of a folder on the way
        {L"C:\\a\\.tvd", false, DroppedKind::DataFile},
        {L"C:\\", true, DroppedKind::Other},
    };
    // PrintToString makes the wide path readable in a failure message.
    for (const Case& c : cases) EXPECT_EQ(tolvane::window::KindOfDropped(c.path, c.folder), c.kind) << testing::PrintToString(c.path);
}

TEST(DropRules, TheFirstDataFileIsOpened) {
    using K = DroppedKind;
    // The index of the first DataFile is returned, or nullopt when there is none. An empty list is
    // included in that case.
    EXPECT_EQ(tolvane::window::DataFileToOpen({K::Other, K::Shortcut}), std::nullopt);
    EXPECT_EQ(tolvane::window::DataFileToOpen({}), std::nullopt);
    // With {Other, DataFile, Shortcut, DataFile}, index 1 wins and the later data file is ignored.
    EXPECT_EQ(tolvane::window::DataFileToOpen({K::Other, K::DataFile, K::Shortcut, K::DataFile}), std::optional<size_t>(1));
    EXPECT_EQ(tolvane::window::DataFileToOpen({K::DataFile}), std::optional<size_t>(0));
}

// The minimising commands 2, 6, 7 and 11 map to state 2, and 3 maps to state 1. Every other value
// maps to 0, including -1 and 99, which lie outside the listed range.
TEST(DropRules, ShowCommandsMapToWindowStates) {
    struct Case {
        int show;
        uint8_t state;
    };
    // SW_HIDE, SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, SW_SHOWNOACTIVATE, SW_SHOW,
    // SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_SHOWNA, SW_RESTORE, SW_SHOWDEFAULT, SW_FORCEMINIMIZE.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 2},  {3, 1},  {4, 0},  {5, 0},  {6, 2},
                          {7, 2}, {8, 0}, {9, 0}, {10, 0}, {11, 2}, {-1, 0}, {99, 0}};
    for (const Case& c : cases) EXPECT_EQ(tolvane::window::WindowStateForShowCommand(c.show), c.state) << c.show;
}

TEST(DropRules, RowsOfItemsAndShortcuts) {
    // The working folder is the item's parent with a trailing backslash. This holds for a folder
    // too, and a drive root is its own working folder.
    EXPECT_EQ(tolvane::window::EntryForDroppedItem(L"C:\\Tools\\edit.exe"),
              (launchlist::LaunchEntry{L"C:\\Tools\\edit.exe", L"C:\\Tools\\", L"", launchlist::kNormal, launchlist::kRun}));
    EXPECT_EQ(tolvane::window::EntryForDroppedItem(L"C:\\Tools\\sub folder"),
              (launchlist::LaunchEntry{L"C:\\Tools\\sub folder", L"C:\\Tools\\", L"", launchlist::kNormal, launchlist::kRun}));
    EXPECT_EQ(tolvane::window::EntryForDroppedItem(L"D:\\"),
              (launchlist::LaunchEntry{L"D:\\", L"D:\\", L"", launchlist::kNormal, launchlist::kRun}));
    // A shortcut keeps its own arguments and working folder, and its show value 7 becomes
    // kMinimised.
    EXPECT_EQ(tolvane::window::EntryForShortcut(L"C:\\P\\a.exe", L"-x \"y z\"", L"C:\\W", 7),
              (launchlist::LaunchEntry{L"C:\\P\\a.exe", L"C:\\W", L"-x \"y z\"", launchlist::kMinimised, launchlist::kRun}));
}

namespace {

// A drop's bytes: its header with the list's offset and wide flag, then the list as given.
std::vector<unsigned char> DropBytes(uint32_t offset, bool wide, const std::vector<unsigned char>& list) {
    // The header is 20 bytes of zeros before its fields are filled in.
    std::vector<unsigned char> bytes(20, 0);
    // The offset is stored little-endian, so an offset of 20 gives the bytes 20, 0, 0, 0.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(offset >> (8 * i));
    bytes[16] = wide ? 1 : 0;
    bytes.insert(bytes.end(), list.begin(), list.end());
    return bytes;
}

// Each UTF-16 unit is written low byte first, so u'x' becomes 'x', 0.
std::vector<unsigned char> Utf16(const std::u16string& text) {
    std::vector<unsigned char> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    return bytes;
}

}  // namespace

TEST(DropRules, ADropIsReadOnlyWithinItsBytes) {
    using namespace std::string_literals;
    // Each name ends in a NUL, and an extra NUL (an empty name) ends the list.
    const std::u16string two = u"C:\\a.exe\0D:\\資料\\b.txt\0\0"s;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::optional<std::vector<std::wstring>> names;  // nullopt: refused
    };
    // An offset of 24 leaves four padding bytes after the header, so the reader must start at the
    // offset rather than right after the header.
    std::vector<unsigned char> padded = DropBytes(24, true, {0, 0, 0, 0});
    const std::vector<unsigned char> more = Utf16(u"x\0\0"s);
    padded.insert(padded.end(), more.begin(), more.end());
    const Case cases[] = {
        {"two wide names", DropBytes(20, true, Utf16(two)), std::vector<std::wstring>{L"C:\\a.exe", L"D:\\資料\\b.txt"}},
        {"no names", DropBytes(20, true, Utf16(std::u16string(1, u'\0'))), std::vector<std::wstring>{}},
        {"the list further on", padded, std::vector<std::wstring>{L"x"}},
        {"shorter than its header", std::vector<unsigned char>(19, 0), std::nullopt},
        {"an offset into the header", DropBytes(8, true, Utf16(two)), std::nullopt},
        {"an offset past the end", DropBytes(4000, true, Utf16(two)), std::nullopt},
        {"an offset at the end", DropBytes(20, true, {}), std::nullopt},
        {"no empty name at the end", DropBytes(20, true, Utf16(u"C:\\a.exe\0"s)), std::nullopt},
        {"no NUL at all", DropBytes(20, true, Utf16(u"C:\\a.exe")), std::nullopt},
        {"half a character at the end", DropBytes(20, true, {'a', 0, 0}), std::nullopt},
        {"the offset's high byte lies", DropBytes(0x01000014, true, Utf16(two)), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<tolvane::window::DropNames> read = tolvane::window::ReadDropNames(c.bytes.data(), c.bytes.size());
        // The buffer must be refused exactly where the case expects nullopt.
        ASSERT_EQ(read.has_value(), c.names.has_value());
        if (!read) continue;
        EXPECT_TRUE(read->wide);
        EXPECT_EQ(read->wideNames, *c.names);
    }
}

TEST(DropRules, AnAnsiDropKeepsItsBytesForTheCodePage) {
    // The bytes of an ANSI drop are returned unchanged in ansiNames, to be converted later with
    // the code page.
    const std::vector<unsigned char> list{'C', ':', '\\', 0x8E, 0x91, 0x97, 0xBF, 0, 'b', 0, 0};
    const std::vector<unsigned char> bytes = DropBytes(20, false, list);
    const std::optional<tolvane::window::DropNames> read = tolvane::window::ReadDropNames(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->wide);
    EXPECT_EQ(read->ansiNames, (std::vector<std::string>{"C:\\\x8E\x91\x97\xBF", "b"}));
    // This list has no empty name at its end, so it is refused. A null buffer of length zero is
    // refused as well.
    const std::vector<unsigned char> cut = DropBytes(20, false, {'a', 0});
    EXPECT_FALSE(tolvane::window::ReadDropNames(cut.data(), cut.size()));
    EXPECT_FALSE(tolvane::window::ReadDropNames(nullptr, 0));
}
