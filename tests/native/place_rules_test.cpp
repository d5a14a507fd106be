/*
 * Checks how a stored window place is brought back onto the present monitors. ChooseMonitor picks
 * the monitor for a place, TargetRect maps the stored window onto it, and PlaceOnMonitor records a
 * place that TargetRect can undo. MonitorOfRect finds a rectangle's monitor, and WindowOfStart
 * finds the top-level window a start produced. A Monitor is built from a name, its rectangle, its
 * work area, a DPI and whether it is primary.
 */
#include <gtest/gtest.h>

#include "tolvane/places/place_rules.h"

using namespace tolvane::places;
using tolvane::launchlist::ScreenRect;
using tolvane::launchlist::WindowPlace;

namespace {

// The primary monitor, with a taskbar at its bottom, and a second one to its right.
const Monitor kFirst{L"\\\\.\\DISPLAY1", {0, 0, 1024, 768}, {0, 0, 1024, 728}, 96, true};
// Its work area is its whole rectangle, so nothing on it is moved for a taskbar.
const Monitor kSecond{L"\\\\.\\DISPLAY2", {1024, 0, 1824, 600}, {1024, 0, 1824, 600}, 96, false};

// The place records the monitor's name and rectangle with a limit of 10 seconds.
WindowPlace On(const Monitor& monitor, ScreenRect window) { return {monitor.name, monitor.rect, window, 10}; }

}  // namespace

// The order of preference is name and rectangle, then name, then rectangle, then the primary, then
// the first monitor. When both share a rectangle, a matching name picks the renamed one over
// kSecond. A stored rectangle of 900 to 1900 overlaps kFirst by 124 pixels and kSecond by 800, so
// index 1 wins.
TEST(PlaceRules, TheMonitorIsFoundByNameAndRectangleThenNameThenWhereItWasThenThePrimary) {
    const Monitor moved{L"\\\\.\\DISPLAY2", {-800, 0, 0, 600}, {-800, 0, 0, 600}, 96, false};
    const Monitor renamed{L"\\\\.\\DISPLAY7", {1024, 0, 1824, 600}, {1024, 0, 1824, 600}, 96, false};
    const struct {
        const char* what;
        std::vector<Monitor> monitors;
        WindowPlace place;
        size_t expected;
    } cases[] = {
        {"both as they were", {kFirst, kSecond}, On(kSecond, {10, 10, 300, 200}), 1},
        {"the same name where the rectangle matches another", {kSecond, renamed}, On(renamed, {0, 0, 9, 9}), 1},
        {"moved to the left: the name finds it", {kFirst, moved}, On(kSecond, {10, 10, 300, 200}), 1},
        {"renamed: the rectangle finds it", {kFirst, renamed}, On(kSecond, {10, 10, 300, 200}), 1},
        {"gone: the primary", {kSecond, kFirst}, WindowPlace{L"\\\\.\\DISPLAY9", {5000, 0, 6000, 800}, {0, 0, 9, 9}, 10}, 1},
        {"gone, none primary: the first", {kSecond}, WindowPlace{L"", {5000, 0, 6000, 800}, {0, 0, 9, 9}, 10}, 0},
        {"most of the rectangle wins", {kFirst, kSecond}, WindowPlace{L"", {900, 0, 1900, 600}, {0, 0, 9, 9}, 10}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseMonitor(c.monitors, c.place), c.expected) << c.what;
}

// The window is offset by the chosen monitor's top-left corner: {10, 20} on kSecond, whose left is
// 1024, lands at 1034, 20. At 144 DPI against 96, offsets and size scale by 1.5: left 1024 + 15,
// top 30, size 600 by 450. A window past the work area is moved back by its overhang (bottom 900
// to 728, up 172), and one larger than the work area is cut to it. A frame reaching 8 pixels past
// the edge is left where it is.
TEST(PlaceRules, TheRectangleFollowsItsMonitorAndItsDpiAndStaysOnTheScreens) {
    Monitor bigger = kSecond;
    bigger.dpi = 144;
    Monitor elsewhere = kSecond;
    elsewhere.rect = elsewhere.work = {-800, -100, 0, 500};
    const struct {
        const char* what;
        Monitor monitor;
        ScreenRect window;
        ScreenRect expected;
    } cases[] = {
        {"as stored", kSecond, {10, 20, 410, 320}, {1034, 20, 1434, 320}},
        {"frames past the edge stay", kFirst, {-8, 0, 1032, 736}, {-8, 0, 1032, 736}},
        {"a monitor elsewhere takes it along", elsewhere, {10, 20, 410, 320}, {-790, -80, -390, 220}},
        {"half again the DPI, half again the size", bigger, {10, 20, 410, 320}, {1039, 30, 1639, 480}},
        {"off the right edge: moved in", kSecond, {700, 20, 1000, 320}, {1524, 20, 1824, 320}},
        {"larger than the work area: shrunk to it", kFirst, {-100, -100, 2000, 2000}, {0, 0, 1024, 728}},
        {"below the taskbar: moved above it", kFirst, {100, 700, 300, 900}, {100, 528, 300, 728}},
    };
    for (const auto& c : cases) EXPECT_EQ(TargetRect(c.monitor, On(kSecond, c.window)), c.expected) << c.what;
}

// At each DPI a place taken and mapped back lands within a pixel of the window, allowing for
// rounding. The limit passed in is stored unchanged.
TEST(PlaceRules, APlaceTakenComesBackWhereItWasAtAnyDpi) {
    for (int dpi : {96, 120, 144, 192}) {
        Monitor monitor = kSecond;
        monitor.dpi = dpi;
        const ScreenRect window{1100, 50, 1600, 450};
        const WindowPlace place = PlaceOnMonitor(monitor, window, 7);
        EXPECT_EQ(place.Monitor, monitor.name);
        EXPECT_EQ(place.MonitorRect, monitor.rect);
        EXPECT_EQ(place.LimitSeconds, 7);
        const ScreenRect back = TargetRect(monitor, place);
        EXPECT_LE(std::abs(back.left - window.left), 1) << dpi;
        EXPECT_LE(std::abs(back.bottom - window.bottom), 1) << dpi;
    }
    // A window of no size still makes a place.
    EXPECT_TRUE(tolvane::launchlist::PlaceInRange(PlaceOnMonitor(kFirst, {5, 5, 5, 5})));
}

// {1000, 0, 1400, 300} overlaps kFirst by 24 pixels and kSecond by 376, so index 1. A rectangle on
// no monitor goes to the nearest one: left of kFirst gives 0, right of kSecond gives 1.
TEST(PlaceRules, MonitorOfRectTakesMostOfItOrTheNearest) {
    const std::vector<Monitor> monitors{kFirst, kSecond};
    EXPECT_EQ(MonitorOfRect(monitors, {1000, 0, 1400, 300}), 1u);
    EXPECT_EQ(MonitorOfRect(monitors, {-500, 0, -100, 300}), 0u);
    EXPECT_EQ(MonitorOfRect(monitors, {2000, 0, 2100, 100}), 1u);
}

// A window's second number is matched against the watch's first. Its flag marks a window that was
// there before the start, and program paths compare without regard to case. The watch's last flag
// marks a start that has settled.
TEST(PlaceRules, TheWindowOfAStart) {
    const std::vector<TopWindow> windows = {
        {1, 10, L"C:\\Other\\other.exe", true},
        {2, 20, L"C:\\Apps\\Editor.exe", true},   // an instance of the program, there before
        {3, 30, L"c:\\apps\\editor.EXE", false},  // a new window of the program
        {4, 40, L"C:\\Apps\\started.exe", false},
    };
    const struct {
        const char* what;
        StartWatch watch;
        std::optional<size_t> expected;
    } cases[] = {
        {"the started process's window", {40, false, L"C:\\Apps\\started.exe", false}, 3},
        {"still running without a window: nothing yet", {50, false, L"C:\\Apps\\Editor.exe", true}, std::nullopt},
        {"handed over: a new window of its program", {50, true, L"C:\\Apps\\Editor.exe", false}, 2},
        {"no process given: a new window of its program", {0, false, L"C:\\Apps\\Editor.exe", false}, 2},
        {"unknown program: nothing", {0, false, L"", true}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowOfStart(windows, c.watch), c.expected) << c.what;
    // Only once settled does a window from before count.
    const std::vector<TopWindow> old = {windows[0], windows[1]};
    // Without a new window, an unsettled start finds nothing, even though an older instance of the
    // program is open.
    EXPECT_EQ(WindowOfStart(old, {50, true, L"C:\\Apps\\Editor.exe", false}), std::nullopt);
    // Once settled, the older instance at index 1 is taken as the start's window.
    EXPECT_EQ(WindowOfStart(old, {50, true, L"C:\\Apps\\Editor.exe", true}), 1u);
}
