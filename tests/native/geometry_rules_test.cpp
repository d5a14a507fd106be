#include <gtest/gtest.h>

#include "tolvane/window/geometry_rules.h"
#include "tolvane/window/layout_rules.h"

namespace window = tolvane::window;
using window::PixelPoint;
using window::PixelRect;
using window::PixelSize;
using window::Screens;

namespace {

constexpr PixelSize kMinimum{361, 201};
constexpr PixelSize kDefaultSize{368, 218};
constexpr PixelSize kFrame{16, 59};
constexpr PixelSize kOuter{384, 277};
constexpr window::TwipsPlace kDefaultPlace{1200, 1200};

// A 1920 × 1080 monitor with its task bar below, and a second one to its left, 100 pixels lower.
constexpr PixelRect kTwoMonitors[] = {{0, 0, 1920, 1040}, {-1280, 100, 0, 1124}};

Screens TwoMonitors() { return Screens{kTwoMonitors, kFrame, 31, 72}; }

}  // namespace

namespace tolvane::window {
std::ostream& operator<<(std::ostream& out, PixelSize s) { return out << s.width << " x " << s.height; }
std::ostream& operator<<(std::ostream& out, PixelPoint p) { return out << p.x << ", " << p.y; }
}  // namespace tolvane::window

// 361: the frame ends at 8 + 241 = 249, and the check box and Add button start 112 from the right
// edge. 201: the list view starts at 24 and ends 129 above the bottom, and keeps two rows of the
// path fields' 24-pixel pitch, for its header and one entry.
TEST(MainWindowMinimum, IsTheSmallestSizeThatKeepsTheDesignedShape) {
    const PixelSize minimum = window::MainWindowMinimumClient();
    EXPECT_EQ(minimum, kMinimum);
    const auto placements = window::LayoutPass(window::MainWindowSteps(), static_cast<int16_t>(minimum.width),
                                               static_cast<int16_t>(minimum.height));
    ASSERT_EQ(placements.size(), window::MainWindowSteps().size());
    EXPECT_GE(kDefaultSize.width, minimum.width);
    EXPECT_GE(kDefaultSize.height, minimum.height);
}

TEST(StoredClientSize, FallsBackPerDimensionWhenUnusable) {
    struct Case {
        double width, height;
        PixelSize expected;
    };
    const Case cases[] = {
        {500, 300, {500, 300}},
        {0, 0, kDefaultSize},
        {-500, -500, kDefaultSize},
        {1, 1, kDefaultSize},
        {1e11, 1e11, kDefaultSize},
        {-1e11, 1e11, kDefaultSize},
        {360, 200, kDefaultSize},
        {361, 201, {361, 201}},
        {0, 300, {368, 300}},
        {500, 1, {500, 218}},
        {420.4, 260.6, {420, 261}},
        // The screens' bounding box: 3200 wide, 1124 high, less the frame.
        {3184, 1065, {3184, 1065}},
        {3185, 1066, kDefaultSize},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window::UsableClientSize(c.width, c.height, kMinimum, kDefaultSize, TwoMonitors()), c.expected)
            << c.width << " x " << c.height;
    }
}

TEST(StoredClientSize, OneMonitorLimitsToItsWorkArea) {
    const PixelRect one[] = {{0, 0, 1024, 738}};
    const Screens screens{one, kFrame, 31, 72};
    EXPECT_EQ(window::UsableClientSize(1008, 679, kMinimum, kDefaultSize, screens), (PixelSize{1008, 679}));
    EXPECT_EQ(window::UsableClientSize(1009, 680, kMinimum, kDefaultSize, screens), kDefaultSize);
}

// The caption bar (31 pixels from the top) must lie in one monitor's work area over at least 72
// pixels; the window is 384 wide. Places in twips at 15 per pixel.
TEST(StoredWindowPlace, KeepsTheCaptionReachable) {
    struct Case {
        const char* name;
        double left, top;  // pixels, stored × 15
        PixelPoint expected;
    };
    const PixelPoint fallback{80, 80};
    const Case cases[] = {
        {"normal", 200, 300, {200, 300}},
        {"top-left corner", 0, 0, {0, 0}},
        {"stored 1 twip", 1.0 / 15, 1.0 / 15, {0, 0}},
        {"stored -500 twips, partly off the left", -500.0 / 15, 80, {-33, 80}},
        {"stored 0 left, -500 twips top", 0, -500.0 / 15, fallback},
        {"one pixel above the top", 200, -1, fallback},
        {"far above", 200, -200, fallback},
        {"left overflows", 1e11, 80, fallback},
        {"top overflows", 80, 1e11, fallback},
        {"far to the left", -1e11, 80, fallback},
        {"5 pixels of caption on the right edge", 1920 - 5, 80, fallback},
        {"71 pixels", 1920 - 71, 80, fallback},
        {"72 pixels", 1920 - 72, 80, {1848, 80}},
        {"caption into the task bar", 200, 1040 - 30, fallback},
        {"caption just above the task bar", 200, 1040 - 31, {200, 1009}},
        {"second monitor to the left", -1000, 200, {-1000, 200}},
        {"above the second monitor's top", -1000, 50, fallback},
        {"across both, most on the first", -200, 50, {-200, 50}},
        {"below the second monitor", -1000, 1124 - 20, fallback},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window::UsableWindowPlace({c.left * 15, c.top * 15}, kDefaultPlace, 15, 15, kOuter, TwoMonitors()),
                  c.expected)
            << c.name;
    }
}

TEST(StoredWindowPlace, UsesEachDirectionsTwipsPerPixel) {
    // 120 DPI across, 96 down.
    EXPECT_EQ(window::UsableWindowPlace({1200, 1200}, kDefaultPlace, 12, 15, kOuter, TwoMonitors()),
              (PixelPoint{100, 80}));
    EXPECT_EQ(window::UsableWindowPlace({1200, -1200}, kDefaultPlace, 12, 15, kOuter, TwoMonitors()),
              (PixelPoint{100, 80}));
}
