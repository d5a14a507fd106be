/*
 * Opens the About box over the main form and checks it from a second thread. That thread finds the
 * box by class and caption, records its size, texts, style and OK button place, then closes it
 * with a click or a key. The main thread stays inside ShowAboutBox until the box closes, so the
 * checks run on the other thread and the results are read only after join. Each case may first
 * store a window position, and the box's place on screen is checked against it.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "tests/win/support.h"
#include "tolvane/resources/about.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_about.h"
#include "tolvane/window/frm_main.h"

namespace window = tolvane::window;

namespace {

struct Seen {
    RECT outer{};
    RECT client{};
    std::wstring caption, title, version, copyright, rights, ok;
    LONG style = 0, exStyle = 0;
    RECT okPlace{};
};

std::wstring Text(HWND w) {
    wchar_t text[256] = L"";
    GetWindowTextW(w, text, 256);
    return text;
}

HWND FindAboutBox() {
    // Polls up to 500 times at 10 ms, about five seconds, for a visible dialog with that caption.
    // Returns nullptr if none shows.
    for (int i = 0; i < 500; ++i) {
        HWND box = FindWindowW(L"#32770", L"バージョン情報");
        if (box != nullptr && IsWindowVisible(box)) return box;
        Sleep(10);
    }
    return nullptr;
}

// Shows the box; another thread looks at it and closes it as a user would.
Seen ShowAndClose(HWND owner, WORD closeKey) {
    Seen seen;
    std::thread user([&] {
        HWND box = FindAboutBox();
        // If the box never shows, seen keeps its defaults and the checks on it fail.
        if (box == nullptr) return;
        GetWindowRect(box, &seen.outer);
        GetClientRect(box, &seen.client);
        seen.caption = Text(box);
        seen.title = Text(GetDlgItem(box, IDC_LBL_TITLE));
        seen.version = Text(GetDlgItem(box, IDC_LBL_VERSION));
        seen.copyright = Text(GetDlgItem(box, IDC_LBL_COPYRIGHT));
        seen.rights = Text(GetDlgItem(box, IDC_LBL_ALL));
        seen.ok = Text(GetDlgItem(box, IDOK));
        seen.style = GetWindowLongW(box, GWL_STYLE);
        seen.exStyle = GetWindowLongW(box, GWL_EXSTYLE);
        GetWindowRect(GetDlgItem(box, IDOK), &seen.okPlace);
        // Converts OK's screen rectangle into the box's client coordinates, two POINTs for its two
        // corners.
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&seen.okPlace), 2);
        if (closeKey == 0) {
            PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        } else {
            // The key goes both to whatever has focus and to OK itself, so whichever of them
            // handles it, the box closes.
            PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYDOWN, closeKey, 1);
            PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, closeKey, 1);
        }
    });
    window::ShowAboutBox(owner);
    // The thread writes into seen by reference, so it must finish before seen is returned.
    user.join();
    return seen;
}

class AboutBox : public testsupport::FormTest {};

}  // namespace

TEST_F(AboutBox, ShowsItsFixedClientAreaTextsAndPlace) {
    struct Case {
        const char* name;
        const wchar_t* left;  // nullptr: nothing stored
        const wchar_t* top;
        WORD closeKey;  // 0: a click on OK
        LONG x, y;
    };
    // The same stored position is expected whether the box is closed by Esc or by Enter.
    const Case cases[] = {
        {"no stored position, OK", nullptr, nullptr, 0, 120, 120},  // 1800 twips
        {"stored position, Esc", L"3000", L"1500", VK_ESCAPE, 240, 140},
        {"stored position, Enter", L"3000", L"1500", VK_RETURN, 240, 140},
    };
    Seen first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.left != nullptr) {
            testsupport::StoreValue(L"Position", L"Left", c.left);
            testsupport::StoreValue(L"Position", L"Top", c.top);
        }
        const Seen seen = ShowAndClose(form->hwnd, c.closeKey);
        // The client area must stay 274 by 154 whatever position is stored.
        EXPECT_EQ(seen.client.right, 274);
        EXPECT_EQ(seen.client.bottom, 154);
        EXPECT_EQ(seen.outer.left, c.x);
        EXPECT_EQ(seen.outer.top, c.y);
        EXPECT_EQ(seen.caption, L"バージョン情報");
        EXPECT_EQ(seen.title, L"Tolvane for Win95");
        EXPECT_EQ(seen.version, L"Version 1.02");
        EXPECT_FALSE(seen.copyright.empty());
        EXPECT_FALSE(seen.rights.empty());
        EXPECT_EQ(seen.ok, L"O K");
        EXPECT_EQ(seen.style & WS_SYSMENU, 0) << "no system menu";
        // OK's place is in client coordinates, as converted by the user thread.
        EXPECT_EQ(seen.okPlace.left, 72);
        EXPECT_EQ(seen.okPlace.top, 104);
        EXPECT_EQ(seen.okPlace.right - seen.okPlace.left, 129);
        EXPECT_EQ(seen.okPlace.bottom - seen.okPlace.top, 41);
        EXPECT_EQ(FindWindowW(L"#32770", L"バージョン情報"), nullptr) << "closed and released";
    }
}
