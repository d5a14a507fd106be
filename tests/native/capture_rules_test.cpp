/*
 * Turns a window's facts into a launch entry with EntryOfWindow, and decides with
 * OfferedForCapture which windows are offered at all. The entry takes the image path, the folder
 * of that path, the window's state and its place.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tolvane/window/capture_rules.h"

namespace launchlist = tolvane::launchlist;
using launchlist::LaunchEntry;
using launchlist::WindowPlace;
using tolvane::window::WindowFacts;

namespace {

// A place used as the window's place in the cases below.
const WindowPlace kOnSecond{L"\\\\.\\DISPLAY2", {1024, 0, 1824, 600}, {10, 20, 410, 320}, 10};

}  // namespace

TEST(CaptureRules, AWindowBecomesItsProgramInItsFolderInItsStateAndPlace) {
    const struct {
        const char* what;
        WindowFacts window;
        std::wstring folder;
    } cases[] = {
        {"normal, placed", {7, L"C:\\Tools\\Edit\\edit.exe", launchlist::kNormal, kOnSecond}, L"C:\\Tools\\Edit\\"},
        {"maximised", {7, L"C:\\Program Files\\App\\app.exe", launchlist::kMaximised, kOnSecond},
         L"C:\\Program Files\\App\\"},
        {"minimised", {7, L"D:\\メモ帳.exe", launchlist::kMinimised, kOnSecond}, L"D:\\"},
        {"no place read", {7, L"\\\\server\\share\\x.exe", launchlist::kNormal, std::nullopt}, L"\\\\server\\share\\"},
    };
    for (const auto& c : cases) {
        // The folder expected is the image path up to and including its last backslash. The
        // argument is empty, and the kind is kRun.
        LaunchEntry expected{c.window.image, c.folder, L"", c.window.state, launchlist::kRun};
        expected.Options.Place = c.window.place;
        EXPECT_EQ(tolvane::window::EntryOfWindow(c.window), expected) << c.what;
    }
    // Nothing but the place among the options: the row starts as a plain one.
    LaunchEntry entry = tolvane::window::EntryOfWindow({7, L"C:\\a.exe", launchlist::kNormal, kOnSecond});
    // With the place removed the options are default, so the place is the only option a captured
    // row sets.
    entry.Options.Place.reset();
    EXPECT_TRUE(entry.Options.IsDefault());
}

TEST(CaptureRules, OnlyOtherProgramsWindowsWithAKnownPathAreOffered) {
    const struct {
        const char* what;
        WindowFacts window;
        bool offered;
    } cases[] = {
        {"another program's", {12, L"C:\\a.exe", launchlist::kNormal, std::nullopt}, true},
        {"this program's own", {5, L"C:\\Tolvane\\TOLVANE.EXE", launchlist::kNormal, std::nullopt}, false},
        {"a path that could not be read", {12, L"", launchlist::kNormal, std::nullopt}, false},
    };
    // 5 is passed as this program's own process id, so the facts with id 5 are its own window. An
    // empty image path is refused whatever the id.
    for (const auto& c : cases) EXPECT_EQ(tolvane::window::OfferedForCapture(c.window, 5), c.offered) << c.what;
}
