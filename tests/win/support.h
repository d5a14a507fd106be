#pragma once
// Shared helpers of the in-process tests: the test's own settings tree and prompts.
#include <windows.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prompts.h"
#include "tolvane/window/frm_main.h"

namespace testsupport {

extern const wchar_t kProductKey[];  // ...\Morvik\Tolvane under HKEY_CURRENT_USER

// The main window as the start makes it and shows it, without the single-instance check and
// without the test runner's command line.
std::unique_ptr<tolvane::window::FrmMain> OpenMainWindow();

// Removes the whole application node of the settings store.
void ClearSettings();

// Dispatches what is queued as the program's own loop does: accelerators, then the dialog keys.
void PumpAsTheProgram(const tolvane::window::FrmMain& form);

// A click on the list's column header, as the mouse gives it, through the program's loop.
void ClickListHeader(const tolvane::window::FrmMain& form, int column);

// A test on the main window, with settings of its own that it leaves empty. A test that stores
// settings before the window is made opens it itself (FormTest(kOpenedByTheTest)).
class FormTest : public testing::Test {
protected:
    enum Opening { kOpenedAtSetUp, kOpenedByTheTest };
    explicit FormTest(Opening opening = kOpenedAtSetUp) : opening_(opening) {}
    void SetUp() override;
    void TearDown() override;
    HWND Ctl(tolvane::window::Control c) const { return form->Control(c); }
    HWND List() const { return Ctl(tolvane::window::Control::lvwPracSoft); }
    void Pump() const { PumpAsTheProgram(*form); }

    std::unique_ptr<tolvane::window::FrmMain> form;

private:
    Opening opening_;
};
// A test on the list's rows: loads them as a file would, selects them, presses keys.
class ListTest : public FormTest {
protected:
    enum Modifier { kNone, kCtrl, kAlt };
    // A key as the keyboard gives it to the control (focused first), modifiers held, through
    // the program's loop.
    void Key(HWND target, WPARAM key, Modifier modifier = kNone);
    // The rows as read from a file: the list is left unchanged.
    void Load(std::vector<tolvane::launchlist::LaunchEntry> rows);
    // These rows selected, the first of them focused.
    void Select(std::initializer_list<int> rows);
    void ClickHeader(int column) { ClickListHeader(*form, column); }
};

std::optional<std::wstring> StoredValue(const std::wstring& section, const std::wstring& key);
void StoreValue(const std::wstring& section, const std::wstring& key, const std::wstring& value);
// Every value name of a section.
std::vector<std::wstring> ValueNames(const std::wstring& section);

// Answers the prompts of the kinds it is given from scripts and records every call; the other
// kinds stay as they were. A message box takes the next scripted answer, or otherBoxes when the
// script is empty and one is given. A prompt the script did not foresee fails the test and is
// cancelled.
class ScriptedPrompts {
public:
    enum Kind : unsigned { kBoxes = 1, kFileDialogs = 2, kInputBoxes = 4 };
    explicit ScriptedPrompts(unsigned kinds, std::optional<int> otherBoxes = std::nullopt);
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    std::deque<int> boxAnswers;
    std::deque<std::optional<std::wstring>> dialogAnswers;
    std::deque<std::optional<std::wstring>> inputAnswers;
    std::vector<platform::MessageBoxCall> boxes;
    std::vector<platform::FileDialogCall> dialogs;
    std::vector<platform::InputBoxCall> questions;

private:
    unsigned kinds_;
};

// Answers every message box with `answer` and records it.
class RecordedPrompts : public ScriptedPrompts {
public:
    explicit RecordedPrompts(int answer = IDOK) : ScriptedPrompts(kBoxes, answer) {}
};

}  // namespace testsupport
