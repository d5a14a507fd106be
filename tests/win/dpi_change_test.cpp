// The main window moved to a monitor of another DPI: WM_DPICHANGED as the system sends it.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "tests/win/support.h"
#include "tolvane/window/frm_main.h"

namespace window = tolvane::window;
using testsupport::StoredValue;
using window::Control;

namespace {

class DpiChange : public testsupport::FormTest {
protected:
    // Sends the message with the rectangle the system suggests: the same frame around the
    // client size of the new DPI.
    void ChangeDpi(int dpi, int clientWidth, int clientHeight) {
        RECT outer{}, client{};
        GetWindowRect(form->hwnd, &outer);
        GetClientRect(form->hwnd, &client);
        RECT suggested{outer.left, outer.top, outer.right - client.right + clientWidth,
                       outer.bottom - client.bottom + clientHeight};
        SendMessageW(form->hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
    RECT Placed(Control c) {
        RECT r{};
        GetWindowRect(Ctl(c), &r);
        MapWindowPoints(nullptr, form->hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    LONG FontHeight(Control c) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Ctl(c), WM_GETFONT, 0, 0)), sizeof font, &font);
        return font.lfHeight;
    }
    SIZE ClientSize() {
        RECT r{};
        GetClientRect(form->hwnd, &r);
        return {r.right, r.bottom};
    }
};

}  // namespace

// To 144 DPI and back: the layout, fonts and column widths follow, and the stored size stays
// the same design size throughout.
TEST_F(DpiChange, LaysOutAgainAtTheNewDpiAndKeepsTheStoredSize) {
    struct Expected {
        int dpi;
        SIZE client;
        RECT addition;  // cmdAddition: 256, 192, 57 × 25 at the first start's 368 × 218
        LONG fontHeight, listFontHeight, firstColumn;
    };
    const Expected steps[] = {
        {144, {552, 327}, {384, 288, 470, 326}, -19, -19, 135},
        {96, {368, 218}, {256, 192, 313, 217}, -13, -13, 90},
    };
    ASSERT_EQ(ClientSize().cx, 368);
    ASSERT_EQ(ListView_GetColumnWidth(List(), 0), 90);
    for (const Expected& e : steps) {
        SCOPED_TRACE(e.dpi);
        ChangeDpi(e.dpi, e.client.cx, e.client.cy);
        EXPECT_EQ(form->dpi.x, e.dpi);
        EXPECT_EQ(ClientSize().cx, e.client.cx);
        EXPECT_EQ(ClientSize().cy, e.client.cy);
        const RECT r = Placed(Control::cmdAddition);
        EXPECT_EQ(r.left, e.addition.left);
        EXPECT_EQ(r.top, e.addition.top);
        EXPECT_EQ(r.right, e.addition.right);
        EXPECT_EQ(r.bottom, e.addition.bottom);
        EXPECT_EQ(FontHeight(Control::txtPracPath), e.fontHeight);
        EXPECT_EQ(FontHeight(Control::lvwPracSoft), e.listFontHeight);  // 9.75 points
        EXPECT_EQ(ListView_GetColumnWidth(List(), 0), e.firstColumn);
        EXPECT_EQ(StoredValue(L"Position", L"Width"), L"368");
        EXPECT_EQ(StoredValue(L"Position", L"Height"), L"218");
        // The option buttons stay inside their frame.
        const RECT frame = Placed(Control::fraWindowState);
        for (Control o : {Control::optWindowState0, Control::optWindowState1, Control::optWindowState2}) {
            const RECT b = Placed(o);
            EXPECT_TRUE(b.left > frame.left && b.right < frame.right && b.top > frame.top && b.bottom < frame.bottom)
                << static_cast<int>(o);
        }
    }
}
