/*
 * Checks the main-window and about-box layout passes by running each step list at a given client
 * size and comparing what it places against fixed boxes. ByControl indexes the pass's output by
 * control, and ExpectBox reads a placement's a, b, c and d fields as left, top, width and height.
 * The cases cover the design size, a larger window, sizes that stop the pass early, and the about
 * box's fixed places.
 */
#include <gtest/gtest.h>

#include <map>

#include "tolvane/window/layout_rules.h"

namespace window = tolvane::window;
using window::Control;
using window::Placement;

namespace {

// emplace never overwrites, so if a control were placed twice the map would keep its first
// placement.
std::map<Control, Placement> ByControl(const std::vector<Placement>& placements) {
    std::map<Control, Placement> map;
    for (const Placement& p : placements) map.emplace(p.control, p);
    return map;
}

struct Box {
    int16_t left, top, width, height;
};

// The fatal ASSERT_NE leaves only this helper, so the calling test goes on with its other
// controls. Width and height are optional: an unset one compares unequal to any number.
void ExpectBox(const std::map<Control, Placement>& m, Control c, Box box) {
    SCOPED_TRACE(static_cast<int>(c));
    auto it = m.find(c);
    ASSERT_NE(it, m.end());
    EXPECT_EQ(it->second.a, box.left);
    EXPECT_EQ(it->second.b, box.top);
    EXPECT_EQ(it->second.c, box.width);
    EXPECT_EQ(it->second.d, box.height);
}

}  // namespace

TEST(MainLayout, DesignSizeGivesTheDesignedLayout) {
    auto m = ByControl(window::LayoutPass(window::MainWindowSteps(), 368, 226));
    // At the design size every step runs, giving 18 placements.
    ASSERT_EQ(m.size(), 18u);
    ExpectBox(m, Control::linGray, {-8, 376, 0, 0});
    ExpectBox(m, Control::linWhite, {-8, 376, 1, 1});
    ExpectBox(m, Control::chkPractice, {256, 176, 89, 17});
    ExpectBox(m, Control::fraWindowState, {8, 176, 241, 41});
    ExpectBox(m, Control::optWindowState0, {120, 240, 975, 255});
    ExpectBox(m, Control::txtArgument, {96, 152, 265, 19});
    ExpectBox(m, Control::cmdAddition, {256, 200, 57, 25});
    ExpectBox(m, Control::cmdChange, {316, 200, 47, 25});
    ExpectBox(m, Control::txtWorkingFolder, {96, 128, 265, 19});
    ExpectBox(m, Control::cmdReference, {296, 104, 65, 19});
    ExpectBox(m, Control::txtPracPath, {96, 104, 201, 19});
    ExpectBox(m, Control::lvwPracSoft, {8, 24, 353, 73});
    ExpectBox(m, Control::lblPracFile, {8, 8, 73, 17});
    // The list view gets no font size (0) while the text box gets 10 points.
    EXPECT_EQ(m.at(Control::lvwPracSoft).fontPoints, 0);
    EXPECT_EQ(m.at(Control::txtPracPath).fontPoints, 10);
}

TEST(MainLayout, GrowsWithTheWindow) {
    // The window is 132 wider and 74 taller than the design size. Stretching controls grow by
    // those amounts (text box width 201 to 333, list height 73 to 147), and anchored ones move by
    // them (cmdReference left 296 to 428, cmdAddition top 200 to 274).
    auto m = ByControl(window::LayoutPass(window::MainWindowSteps(), 500, 300));
    ExpectBox(m, Control::txtPracPath, {96, 178, 333, 19});
    ExpectBox(m, Control::cmdReference, {428, 178, 65, 19});
    ExpectBox(m, Control::lvwPracSoft, {8, 24, 485, 147});
    ExpectBox(m, Control::cmdAddition, {388, 274, 57, 25});
    ExpectBox(m, Control::lblArgument, {40, 228, 57, 17});
}

// A negative width or height ends the pass after the properties set before it.
TEST(MainLayout, NegativeSizeStopsThePass) {
    struct Case {
        int16_t width, height;
        Control last;
        bool hasWidth;
        size_t count;
    };
    // Each case gives a size, the control placed last, whether that placement got a width, and how
    // many placements the pass made. The pairs 102/103, 166/167 and 152/153 sit on either side of
    // the points where a step's computed size turns negative. At 167 by 152 the list view gets its
    // width but no height; at 167 by 153 nothing goes negative and all 18 are placed.
    const Case cases[] = {
        {102, 300, Control::txtArgument, false, 8},
        {50, 50, Control::txtArgument, false, 8},
        {103, 300, Control::txtPracPath, false, 12},
        {150, 200, Control::txtPracPath, false, 12},
        {166, 300, Control::txtPracPath, false, 12},
        {167, 152, Control::lvwPracSoft, true, 13},
        {400, 100, Control::lvwPracSoft, true, 13},
        {167, 153, Control::cmdChange, true, 18},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        auto placements = window::LayoutPass(window::MainWindowSteps(), c.width, c.height);
        ASSERT_EQ(placements.size(), c.count);
        const Placement& last = placements.back();
        EXPECT_EQ(last.control, c.last);
        EXPECT_EQ(last.c.has_value(), c.hasWidth);
        // Only a stopped pass is checked for a missing height and no font size on its last
        // placement.
        if (c.count < 18) {
            EXPECT_FALSE(last.d.has_value());
            EXPECT_EQ(last.fontPoints, 0);
        }
    }
    // The stopped text box keeps its new left and top; the steps before it are placed whole.
    auto placements = window::LayoutPass(window::MainWindowSteps(), 150, 200);
    // At 150 by 200 the window is 218 narrower and 26 lower than designed: the text box top goes
    // from 104 to 78, and cmdReference moves from 296 to 78.
    EXPECT_EQ(placements.back().a, 96);
    EXPECT_EQ(placements.back().b, 78);
    ExpectBox(ByControl(placements), Control::cmdReference, {78, 78, 65, 19});
}

TEST(AboutLayout, FixedPlaces) {
    auto m = ByControl(window::LayoutPass(window::AboutBoxSteps(), 274, 154));
    ExpectBox(m, Control::imgAbout, {24, 16, 36, 36});
    ExpectBox(m, Control::cmdOK, {72, 104, 129, 41});
    // The about box's sizes are fixed, so its fonts come out the same at any window size.
    EXPECT_EQ(m.at(Control::cmdOK).fontPoints, 26);
    EXPECT_EQ(m.at(Control::lblAll).fontPoints, 9);
}
