/*
 * Gives the in-process tests a fresh main window and a settings tree of their own under
 * HKEY_CURRENT_USER, read and written by section. FormTest clears that tree before and after each
 * test, and opens the window at set-up unless the test opens it itself after storing settings.
 * Keys and header clicks go in as window messages and are then dispatched by PumpAsTheProgram, so
 * the program's accelerators see them. ScriptedPrompts installs answerers for the chosen prompt
 * kinds for its own lifetime and fails the test on any call its scripts do not cover.
 */
#include "tests/win/support.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/message_loop.h"
#include "platform/registry.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/main_window.h"
#include "tolvane/window/editor_start.h"
#include "tolvane/window/list_view.h"

namespace testsupport {

const wchar_t kProductKey[] = L"Software\\VB and VBA Program Settings\\Morvik\\Tolvane";

std::unique_ptr<tolvane::window::FrmMain> OpenMainWindow() {
    tolvane::startup::RecordProgramStart();
    std::unique_ptr<tolvane::window::FrmMain> form = tolvane::window::LoadMainWindow();
    tolvane::window::RestoreMainWindow(*form);
    return form;
}

void ClearSettings() {
    // Deletes the key one level above kProductKey, so keys beside the product's key are removed
    // too.
    platform::DeleteTree(HKEY_CURRENT_USER, L"Software\\VB and VBA Program Settings\\Morvik");
}

void PumpAsTheProgram(const tolvane::window::FrmMain& form) {
    platform::PumpWaitingMessages(form.hwnd, form.accelerators);
}

void FormTest::SetUp() {
    ClearSettings();
    // With kOpenedByTheTest, form stays null until the test assigns it, so Ctl, List and Pump must
    // wait until then.
    if (opening_ == kOpenedAtSetUp) form = OpenMainWindow();
}

void FormTest::TearDown() {
    // The window goes first, so whatever it may write while closing is cleared as well.
    form.reset();
    ClearSettings();
}

std::optional<std::wstring> StoredValue(const std::wstring& section, const std::wstring& key) {
    platform::UniqueKey k = platform::OpenKey(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\" + section);
    // A missing section reads the same as a missing value.
    if (!k) return std::nullopt;
    return platform::ReadStringValue(k.get(), key);
}

void StoreValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    platform::UniqueKey k;
    platform::CreateKey(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\" + section, k);
    platform::WriteStringValue(k.get(), key, value);
}

std::vector<std::wstring> ValueNames(const std::wstring& section) {
    std::vector<std::wstring> names;
    platform::UniqueKey k = platform::OpenKey(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\" + section);
    if (!k) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // RegEnumValueW overwrites length with the name's length, so it is reset on each pass.
        DWORD length = 256;
        if (RegEnumValueW(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // The returned length leaves out the terminating null.
        names.emplace_back(name, length);
    }
    return names;
}

namespace {

// The next answer of a script; a call it did not foresee fails the test and gets `none`.
template <typename Answer>
Answer Next(std::deque<Answer>& script, Answer none, const std::string& what) {
    // ADD_FAILURE does not stop the test, so the code under test goes on with `none`.
    if (script.empty()) {
        ADD_FAILURE() << "unexpected " << what;
        return none;
    }
    Answer answer = std::move(script.front());
    script.pop_front();
    return answer;
}

}  // namespace

// The lambdas keep `this`, and copying is deleted, so the object must outlive every prompt it
// answers.
ScriptedPrompts::ScriptedPrompts(unsigned kinds, std::optional<int> otherBoxes) : kinds_(kinds) {
    if (kinds_ & kBoxes)
        platform::SetMessageBoxAnswerer([this, otherBoxes](const platform::MessageBoxCall& call) {
            boxes.push_back(call);
            // Scripted answers come first: with boxAnswers {IDYES} and otherBoxes IDOK, the first
            // box gets IDYES and every later one gets IDOK.
            if (boxAnswers.empty() && otherBoxes) return *otherBoxes;
            return Next(boxAnswers, static_cast<int>(IDCANCEL), "message box");
        });
    if (kinds_ & kFileDialogs)
        platform::SetFileDialogAnswerer([this](const platform::FileDialogCall& call) -> std::optional<std::wstring> {
            dialogs.push_back(call);
            return Next(dialogAnswers, std::optional<std::wstring>(), "file dialog");
        });
    if (kinds_ & kInputBoxes)
        platform::SetInputBoxAnswerer([this](const platform::InputBoxCall& call) -> std::optional<std::wstring> {
            questions.push_back(call);
            return Next(inputAnswers, std::optional<std::wstring>(),
                        "input box " + testing::PrintToString(call.prompt));
        });
}

ScriptedPrompts::~ScriptedPrompts() {
    // Only the kinds this object installed are reset.
    if (kinds_ & kBoxes) platform::SetMessageBoxAnswerer(nullptr);
    if (kinds_ & kFileDialogs) platform::SetFileDialogAnswerer(nullptr);
    if (kinds_ & kInputBoxes) platform::SetInputBoxAnswerer(nullptr);
}

void ListTest::Key(HWND target, WPARAM key, Modifier modifier) {
    SetFocus(target);
    BYTE state[256];
    GetKeyboardState(state);
    BYTE held[256];
    std::copy(std::begin(state), std::end(state), held);
    // The high bit marks a key as held in the keyboard state array.
    if (modifier == kCtrl) held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
    if (modifier == kAlt) held[VK_MENU] = held[VK_LMENU] = 0x80;
    SetKeyboardState(held);
    const UINT down = modifier == kAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    // Bit 29 is the context code that a key pressed with Alt carries.
    const LPARAM context = modifier == kAlt ? 0x20000000 : 0;
    PostMessageW(target, down, key, 1 | context);
    Pump();
    // down + 1 is the matching key-up message; bits 30 and 31 mark the key as previously down and
    // now released.
    PostMessageW(target, down + 1, key, 0xC0000001 | context);
    Pump();
    // Restores the saved state so the modifier does not stay held for later input.
    SetKeyboardState(state);
}

void ListTest::Load(std::vector<tolvane::launchlist::LaunchEntry> rows) {
    form->list.AddRead(std::move(rows));
    tolvane::window::RefreshListView(*form);
    // Clearing the flag makes the rows read as loaded, not as an edit.
    form->list.ListChanged = false;
}

void ClickListHeader(const tolvane::window::FrmMain& form, int column) {
    HWND header = ListView_GetHeader(form.Control(tolvane::window::Control::lvwPracSoft));
    RECT r;
    Header_GetItemRect(header, column, &r);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
    PumpAsTheProgram(form);
}

void ListTest::Select(std::initializer_list<int> rows) {
    // Index -1 applies to every row, so earlier selection and focus are cleared first.
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row : rows) ListView_SetItemState(List(), row, LVIS_SELECTED, LVIS_SELECTED);
    // Focus goes to the first row as listed, not to the lowest index.
    if (rows.size() > 0) ListView_SetItemState(List(), *rows.begin(), LVIS_FOCUSED, LVIS_FOCUSED);
}

}  // namespace testsupport
