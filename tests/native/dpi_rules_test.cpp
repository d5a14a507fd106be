#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "tolvane/window/dpi_rules.h"
#include "tolvane/window/geometry_rules.h"

namespace window = tolvane::window;
using window::Control;
using window::DpiScale;
using window::Kind;
using window::Placement;

namespace {

constexpr int kDpis[] = {96, 120, 144, 192};

struct Rect {
    Control control;
    int left, top, right, bottom;
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The layout as the window places it at a device client size: the pass in design units,
// each placement scaled; the option buttons as pixels of their twips inside the frame.
struct DeviceLayout {
    std::vector<Rect> controls;  // the Control steps
    std::vector<Rect> options;
    Rect frame{};
    size_t steps = 0;
};

DeviceLayout Lay(std::span<const window::Step> table, int dpi, int width, int height) {
    const DpiScale scale{dpi};
    DeviceLayout out;
    std::vector<Placement> twips;
    const auto placements = window::LayoutPass(table, static_cast<int16_t>(scale.ToDesign(width)),
                                               static_cast<int16_t>(scale.ToDesign(height)));
    out.steps = placements.size();
    for (const Placement& design : placements) {
        const Placement p = window::ScalePlacement(design, scale);
        if (p.kind == Kind::ControlTwips) twips.push_back(p);
        if (p.kind != Kind::Control || !p.c || !p.d) continue;
        const Rect r{p.control, p.a, p.b, p.a + *p.c, p.b + *p.d};
        out.controls.push_back(r);
        if (p.control == Control::fraWindowState) out.frame = r;
    }
    auto px = [&](int t) { return static_cast<int>(std::lround(t * dpi / 1440.0)); };
    for (const Placement& t : twips) {
        const int left = out.frame.left + px(t.a), top = out.frame.top + px(t.b);
        out.options.push_back({t.control, left, top, left + px(*t.c), top + px(*t.d)});
    }
    return out;
}

std::set<std::pair<Control, Control>> Overlaps(const std::vector<Rect>& rects) {
    std::set<std::pair<Control, Control>> pairs;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (Overlap(rects[i], rects[j])) pairs.emplace(rects[i].control, rects[j].control);
    return pairs;
}

void ExpectSame(const Placement& a, const Placement& b) {
    EXPECT_EQ(a.control, b.control);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.fontPoints, b.fontPoints);
}

}  // namespace

TEST(DpiLayout, At96TheTableIsUnchanged) {
    const std::pair<int16_t, int16_t> sizes[] = {{368, 226}, {500, 300}, {361, 201}, {150, 200},
                                                 {50, 50},   {167, 152}, {400, 100}, {274, 154}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        for (auto table : {window::MainWindowSteps(), window::AboutBoxSteps()}) {
            for (const Placement& p : window::LayoutPass(table, w, h)) ExpectSame(window::ScalePlacement(p, {96}), p);
        }
    }
    EXPECT_EQ(window::LineThickness({96}), 1);
}

// At each DPI and at sizes from the smallest to a large one: every control inside the client
// area, the option buttons inside their frame and below its caption, and exactly the overlaps
// of the design: neighbours that share one pixel (labels and their fields, the path field and
// its button, the list and its label, the option buttons).
TEST(DpiLayout, EveryDpiKeepsTheDesign) {
    const DeviceLayout design = Lay(window::MainWindowSteps(), 96, window::kMainDesignWidth, window::kMainDesignHeight);
    const auto designed = Overlaps(design.controls);
    const std::set<std::pair<Control, Control>> neighbours = {
        {Control::txtArgument, Control::lblArgument},
        {Control::txtWorkingFolder, Control::lblWorkingFolder},
        {Control::txtPracPath, Control::lblPracPath},
        {Control::cmdReference, Control::txtPracPath},
        {Control::lvwPracSoft, Control::lblPracFile},
    };
    EXPECT_EQ(designed, neighbours);
    const auto designedOptions = Overlaps(design.options);
    EXPECT_EQ(designedOptions.size(), 2u);
    const window::PixelSize minimum = window::MainWindowMinimumClient();
    for (int dpi : kDpis) {
        const DpiScale scale{dpi};
        const std::pair<int, int> sizes[] = {
            {scale.ToDevice(368), scale.ToDevice(226)},
            {scale.ToDevice(368), scale.ToDevice(218)},
            {scale.ToDevice(minimum.width), scale.ToDevice(minimum.height)},
            {scale.ToDevice(368) + 1, scale.ToDevice(226) + 1},
            {scale.ToDevice(500) - 1, scale.ToDevice(300) + 1},
            {1500, 1000},
        };
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(testing::Message() << dpi << " DPI, " << w << " x " << h);
            const DeviceLayout l = Lay(window::MainWindowSteps(), dpi, w, h);
            ASSERT_EQ(l.steps, window::MainWindowSteps().size());
            for (const Rect& r : l.controls) {
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.left < r.right &&
                            r.top < r.bottom)
                    << "control " << static_cast<int>(r.control);
            }
            ASSERT_EQ(l.options.size(), 3u);
            // The frame's caption is drawn in its 10-point font.
            const int caption = static_cast<int>(std::lround(10.0 * dpi / 72));
            for (const Rect& o : l.options) {
                EXPECT_TRUE(o.left > l.frame.left && o.right < l.frame.right && o.top >= l.frame.top + caption &&
                            o.bottom < l.frame.bottom)
                    << "option " << static_cast<int>(o.control);
            }
            EXPECT_EQ(Overlaps(l.options), designedOptions);
            EXPECT_EQ(Overlaps(l.controls), designed);
        }
    }
}

TEST(DpiLayout, AboutBoxAtEveryDpi) {
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        const DpiScale scale{dpi};
        const int w = scale.ToDevice(274), h = scale.ToDevice(154);
        const DeviceLayout l = Lay(window::AboutBoxSteps(), dpi, w, h);
        ASSERT_EQ(l.controls.size(), window::AboutBoxSteps().size());
        for (const Rect& r : l.controls) EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h);
        EXPECT_TRUE(Overlaps(l.controls).empty());
    }
}

// Edges are scaled, halves up: at 144 DPI the path field (96, 104, 201 × 19 at the design
// size) spans 144 to 446 and 156 to 185; the Browse button covers its last design pixel, and
// the separator lines lie at 0 and 2, two pixels thick.
TEST(DpiLayout, ScalesEdgesAt144) {
    const DpiScale scale{144};
    const auto pass = window::LayoutPass(window::MainWindowSteps(), 368, 226);
    auto find = [&](Control c) {
        for (const Placement& p : pass)
            if (p.control == c) return window::ScalePlacement(p, scale);
        return Placement{};
    };
    const Placement path = find(Control::txtPracPath);
    EXPECT_EQ(path.a, 144);
    EXPECT_EQ(path.b, 156);
    EXPECT_EQ(path.c, 302);
    EXPECT_EQ(path.d, 29);
    const Placement browse = find(Control::cmdReference);
    EXPECT_EQ(browse.a, 444);  // 296, where the field ends at 297
    const Placement gray = find(Control::linGray), white = find(Control::linWhite);
    EXPECT_EQ(gray.a, -12);
    EXPECT_EQ(gray.b, 564);
    EXPECT_EQ(gray.c, 0);
    EXPECT_EQ(white.c, 2);
    EXPECT_EQ(window::LineThickness(scale), 2);
    const Placement option = find(Control::optWindowState0);
    EXPECT_EQ(option.a, 120);  // twips stay twips
    EXPECT_EQ(option.c, 975);
}

// Stored sizes and column widths are design units: one that the window read and wrote back is
// stable from then on, and at 96 DPI and above unchanged from the first time.
TEST(DpiConversion, StoredValuesDoNotDrift) {
    for (int dpi : {72, 96, 120, 144, 168, 192, 240}) {
        const DpiScale scale{dpi};
        for (int stored = -40; stored <= 2000; ++stored) {
            const int once = scale.ToDesign(scale.ToDevice(stored));
            ASSERT_EQ(scale.ToDesign(scale.ToDevice(once)), once) << dpi << " DPI, " << stored;
            if (dpi >= 96) {
                ASSERT_EQ(once, stored) << dpi << " DPI";
            }
            const double storedNumber = stored;
            ASSERT_EQ(scale.NumberToDevice(storedNumber), scale.ToDevice(stored));
        }
        // A device size written and read again moves by less than one design pixel, once.
        for (int device = 0; device <= 2000; ++device) {
            const int back = scale.ToDevice(scale.ToDesign(device));
            ASSERT_LE(std::abs(back - device), (dpi + 95) / 96) << dpi << " DPI, " << device;
            ASSERT_EQ(scale.ToDevice(scale.ToDesign(back)), back);
        }
    }
    EXPECT_EQ(DpiScale{144}.NumberToDevice(1e11), 1.5e11);  // far out of range stays far out
    EXPECT_EQ(DpiScale{120}.ToDevice(-3), -4);          // -3.75
    EXPECT_EQ(DpiScale{144}.ToDevice(-3), -4);          // -4.5, halves up
    EXPECT_EQ(DpiScale{144}.ToDevice(3), 5);            // 4.5
}
