#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tolvane/window/drop_rules.h"

namespace launchlist = tolvane::launchlist;
using tolvane::window::DroppedKind;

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
    for (const Case& c : cases) EXPECT_EQ(tolvane::window::KindOfDropped(c.path, c.folder), c.kind) << testing::PrintToString(c.path);
}

TEST(DropRules, TheFirstDataFileIsOpened) {
    using K = DroppedKind;
    EXPECT_EQ(tolvane::window::DataFileToOpen({K::Other, K::Shortcut}), std::nullopt);
    EXPECT_EQ(tolvane::window::DataFileToOpen({}), std::nullopt);
    EXPECT_EQ(tolvane::window::DataFileToOpen({K::Other, K::DataFile, K::Shortcut, K::DataFile}), std::optional<size_t>(1));
    EXPECT_EQ(tolvane::window::DataFileToOpen({K::DataFile}), std::optional<size_t>(0));
}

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
    EXPECT_EQ(tolvane::window::EntryForDroppedItem(L"C:\\Tools\\edit.exe"),
              (launchlist::LaunchEntry{L"C:\\Tools\\edit.exe", L"C:\\Tools\\", L"", launchlist::kNormal, launchlist::kRun}));
    EXPECT_EQ(tolvane::window::EntryForDroppedItem(L"C:\\Tools\\sub folder"),
              (launchlist::LaunchEntry{L"C:\\Tools\\sub folder", L"C:\\Tools\\", L"", launchlist::kNormal, launchlist::kRun}));
    EXPECT_EQ(tolvane::window::EntryForDroppedItem(L"D:\\"),
              (launchlist::LaunchEntry{L"D:\\", L"D:\\", L"", launchlist::kNormal, launchlist::kRun}));
    EXPECT_EQ(tolvane::window::EntryForShortcut(L"C:\\P\\a.exe", L"-x \"y z\"", L"C:\\W", 7),
              (launchlist::LaunchEntry{L"C:\\P\\a.exe", L"C:\\W", L"-x \"y z\"", launchlist::kMinimised, launchlist::kRun}));
}
