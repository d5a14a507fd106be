/*
 * Checks that MainCaption builds the caption from the path's last part, with "*" in front when
 * there are changes, then " - " and the product. With no path, only the product shows, or the
 * third argument when there are changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "tolvane/window/caption_rules.h"

using tolvane::window::CaptionState;
using tolvane::window::MainCaption;

TEST(CaptionRules, NameAndChangeMarkBeforeTheProduct) {
    struct Case {
        CaptionState state;
        std::wstring caption;
    };
    const Case cases[] = {
        {{L"", false}, L"Tolvane"},
        {{L"", true}, L"*無題 - Tolvane"},
        {{L"C:\\Data\\my list.tvd", false}, L"my list.tvd - Tolvane"},
        {{L"C:\\Data\\my list.tvd", true}, L"*my list.tvd - Tolvane"},
        {{L"C:\\データ\\起動.tvd", false}, L"起動.tvd - Tolvane"},
        {{L"\\\\server\\share\\a.b.TVD", true}, L"*a.b.TVD - Tolvane"},
        {{L"list", false}, L"list - Tolvane"},  // a name without a folder or extension
    };
    // The file part is taken after the last backslash, whatever the drive, share or number of
    // dots.
    for (const Case& c : cases) EXPECT_EQ(MainCaption(c.state, L"Tolvane", L"無題"), c.caption);
}
