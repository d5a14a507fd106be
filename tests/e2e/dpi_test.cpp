// TOLVANE on a 144 DPI screen: Wine takes the DPI from the registry when a process starts, so
// the test sets it, starts the program and reads its controls' rectangles from outside.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "tests/e2e/driver.h"
#include "tests/screen_dpi.h"
#include "tolvane/resources/about.h"
#include "tolvane/resources/resource.h"

namespace {

const wchar_t kMainClass[] = L"TolvaneMainWindow";
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";

struct Child {
    int id;
    RECT rect;  // in the parent's client coordinates
};

std::vector<Child> ChildRects(HWND parent, std::initializer_list<int> ids) {
    std::vector<Child> children;
    for (int id : ids) {
        HWND child = GetDlgItem(parent, id);
        EXPECT_NE(child, nullptr) << id;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        children.push_back({id, r});
    }
    return children;
}

SIZE ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The neighbours that share a pixel in the design: the labels and their fields, the path field
// and its button, the list and its label, the option buttons next to each other.
const std::pair<int, int> kDesignedOverlaps[] = {
    {IDC_LBL_PRAC_FILE, IDC_LVW_PRAC_SOFT},           {IDC_LBL_PRAC_PATH, IDC_TXT_PRAC_PATH},
    {IDC_TXT_PRAC_PATH, IDC_CMD_REFERENCE},           {IDC_LBL_WORKING_FOLDER, IDC_TXT_WORKING_FOLDER},
    {IDC_LBL_ARGUMENT, IDC_TXT_ARGUMENT},             {IDC_OPT_WINDOW_STATE_0, IDC_OPT_WINDOW_STATE_1},
    {IDC_OPT_WINDOW_STATE_1, IDC_OPT_WINDOW_STATE_2},
};

bool Designed(int a, int b) {
    for (auto [x, y] : kDesignedOverlaps)
        if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
}

void ExpectWholeLayout(HWND window) {
    const SIZE size = ClientSize(window);
    const RECT client{0, 0, size.cx, size.cy};
    const auto children =
        ChildRects(window, {IDC_LBL_PRAC_FILE, IDC_LVW_PRAC_SOFT, IDC_LBL_PRAC_PATH, IDC_TXT_PRAC_PATH,
                            IDC_CMD_REFERENCE, IDC_LBL_WORKING_FOLDER, IDC_TXT_WORKING_FOLDER, IDC_LBL_ARGUMENT,
                            IDC_TXT_ARGUMENT, IDC_FRA_WINDOW_STATE, IDC_OPT_WINDOW_STATE_0, IDC_OPT_WINDOW_STATE_1,
                            IDC_OPT_WINDOW_STATE_2, IDC_CHK_PRACTICE, IDC_CMD_ADDITION});
    RECT frame{};
    for (const Child& c : children) {
        if (c.id == IDC_FRA_WINDOW_STATE) frame = c.rect;
    }
    for (const Child& c : children) {
        EXPECT_TRUE(Inside(c.rect, client)) << c.id << ": " << c.rect.left << "," << c.rect.top << " - "
                                            << c.rect.right << "," << c.rect.bottom;
        if (c.id >= IDC_OPT_WINDOW_STATE_0 && c.id <= IDC_OPT_WINDOW_STATE_2) {
            // Below the frame's caption (10 points: 20 pixels at 144 DPI) and inside its border.
            RECT inner{frame.left + 1, frame.top + 20, frame.right - 1, frame.bottom - 1};
            EXPECT_TRUE(Inside(c.rect, inner)) << c.id << ": " << c.rect.left << "," << c.rect.top << " - "
                                               << c.rect.right << "," << c.rect.bottom;
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        for (size_t j = i + 1; j < children.size(); ++j) {
            const int a = children[i].id, b = children[j].id;
            if (a == IDC_FRA_WINDOW_STATE || b == IDC_FRA_WINDOW_STATE) {
                continue;  // the option buttons lie in it; the others were checked against it above
            }
            EXPECT_EQ(Overlap(children[i].rect, children[j].rect), Designed(a, b)) << a << " and " << b;
        }
    }
}

// The test's thread reads the program's rectangles in the program's own pixels; on Windows a
// thread unaware of DPI would see them scaled to 96 DPI.
void BecomePerMonitorAware() {
    using SetContext = HANDLE(WINAPI*)(HANDLE);
    const auto set = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    if (set != nullptr) set(reinterpret_cast<HANDLE>(-3));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE
}

class Dpi144 : public testing::Test {
protected:
    void SetUp() override {
        BecomePerMonitorAware();
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
    }
    void TearDown() override { platform::DeleteTree(HKEY_CURRENT_USER, kNode); }
};

}  // namespace

// The first start's window is the design scaled by 1.5, its About box too; a stored size, in
// 96 DPI pixels, opens scaled the same way, every control whole.
TEST_F(Dpi144, TheDesignScaledByOneAndAHalf) {
    testscreen::ScreenDpiSetting dpi(144);
    ASSERT_TRUE(dpi.Written());
    {
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"");
        HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ClientSize(window).cx, 552);  // 368 × 1.5
        EXPECT_EQ(ClientSize(window).cy, 327);  // 218 × 1.5
        {
            SCOPED_TRACE("first start");
            ExpectWholeLayout(window);
        }

        e2e::PostCommand(window, IDM_HELP_ABOUT);
        const auto box = e2e::WaitForMessageBox(tolvane.ProcessId());
        ASSERT_TRUE(box);
        const SIZE boxSize = ClientSize(box->window);
        EXPECT_EQ(boxSize.cx, 411);  // 274 × 1.5
        EXPECT_EQ(boxSize.cy, 231);  // 154 × 1.5
        const auto items = ChildRects(box->window, {IDC_IMG_ABOUT, IDC_LBL_TITLE, IDC_LBL_VERSION, IDC_LBL_COPYRIGHT,
                                                    IDC_LBL_ALL, IDOK});
        for (const Child& c : items) EXPECT_TRUE(Inside(c.rect, {0, 0, boxSize.cx, boxSize.cy})) << c.id;
        ASSERT_TRUE(e2e::Press(box->window, IDOK));
        ASSERT_TRUE(e2e::WaitUntilGone(box->window));

        e2e::PostCommand(window, IDM_FILE_EXIT);
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        EXPECT_EQ(code, 0u);
    }

    platform::UniqueKey position;
    ASSERT_EQ(platform::CreateKey(HKEY_CURRENT_USER, std::wstring(kNode) + L"\\Tolvane\\Position", position),
              ERROR_SUCCESS);
    platform::WriteStringValue(position.get(), L"Width", L"468");
    platform::WriteStringValue(position.get(), L"Height", L"268");
    e2e::Program again = e2e::Program::Start(L"TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(again.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ClientSize(window).cx, 702);  // 468 × 1.5
    EXPECT_EQ(ClientSize(window).cy, 402);  // 268 × 1.5
    SCOPED_TRACE("stored size");
    ExpectWholeLayout(window);
}
