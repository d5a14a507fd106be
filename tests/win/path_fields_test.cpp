/*
 * Tests the main form's file path and working folder fields: completion of partly typed paths,
 * what Enter writes, the Browse button and selection on focus. The fixture builds a small tree in
 * a per-process folder under the temp folder, then opens the form through FormTest and records
 * message boxes, which TearDown requires to be none. Keys are simulated by posting messages
 * straight to a field and pumping them through the program's own loop after each one, so
 * completion has run before the next character or check. Expected texts are built from the tree's
 * actual on-disk names.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include <optional>
#include <string>
#include <vector>

#include "tests/test_files.h"
#include "platform/message_loop.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tests/win/support.h"
#include "tolvane/window/path_fields.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"

namespace paths = tolvane::paths;
namespace window = tolvane::window;
using window::Control;

namespace {

// Lowercases in place so a test can type a path in another case than the disk's and check that the
// field writes back the actual case.
std::wstring Lower(std::wstring text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Empty when the call fails or when the returned length is the needed size rather than a written
// one (at least MAX_PATH); callers treat empty as no short name.
std::wstring ShortForm(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// CREATE_NEW fails on an existing file, so SetUp clears the tree first; attributes are set after
// creation so hidden files can be made.
void MakeFile(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file) << "cannot make the fixture file";
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
}

// Attributes are set after creation so a folder can also carry the system bit.
void MakeFolder(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_DIRECTORY) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << "cannot make the fixture folder";
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
}


// The first name a plain listing yields after those beginning with a period, of the wanted
// kind: the order is the file system's, so the tests ask it the same way.
std::wstring FirstListed(const std::wstring& pattern, bool foldersOnly) {
    // Finds the name the field should offer when several match, asking the file system in the same
    // order the field sees.
    WIN32_FIND_DATAW entry;
    platform::UniqueFind find(FindFirstFileW(pattern.c_str(), &entry));
    if (!find) return {};
    // Only the leading run of period names is skipped; once another name is seen, later period
    // names count. The continue jumps to the while condition, so the search still advances.
    bool front = true;
    do {
        const std::wstring name = entry.cFileName;
        if (front && name[0] == L'.') continue;
        front = false;
        if (!foldersOnly || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return name;
    } while (FindNextFileW(find.get(), &entry));
    return {};
}

// Start and end as EM_GETSEL reports them; the defaulted equality and the stream operator let
// EXPECT_EQ compare and print them.
struct Selection {
    DWORD start, end;
    bool operator==(const Selection&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Selection& s) {
    return out << "(" << s.start << ", " << s.end << ")";
}

class PathFields : public testsupport::FormTest {
protected:
    // The process ID keeps concurrent runs apart, and GetActualPathName gives the root's on-disk
    // case so expected texts match what the fields write. The tree must exist before the form is
    // opened.
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root_ = paths::GetActualPathName(std::wstring(temp) + L"TolvaneFields" + std::to_wstring(GetCurrentProcessId()));
        testfiles::RemoveTree(root_);
        MakeFolder(root_);
        MakeFile(root_ + L"\\notes.txt");
        MakeFolder(root_ + L"\\Tolvane Data");
        MakeFile(root_ + L"\\Tolvane Data\\viewer.exe");
        MakeFolder(root_ + L"\\Tolvane Data\\表示ソフト");
        MakeFolder(root_ + L"\\work");
        for (const wchar_t* name : {L"data1.txt", L"data2.txt", L"data3.txt"}) MakeFile(root_ + L"\\work\\" + name);
        MakeFolder(root_ + L"\\work\\dataset");
        MakeFolder(root_ + L"\\hid");
        MakeFile(root_ + L"\\hid\\secret.txt", FILE_ATTRIBUTE_HIDDEN);
        MakeFolder(root_ + L"\\hid\\sysfolder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
        MakeFolder(root_ + L"\\dots");
        MakeFolder(root_ + L"\\dots\\.config");
        MakeFile(root_ + L"\\dots\\.cache");
        MakeFile(root_ + L"\\longfilename document.txt");
        MakeFolder(root_ + L"\\ab");
        FormTest::SetUp();
        prompts_.emplace();
    }
    // The file dialog answerer is cleared before the form goes, and the tree is removed last,
    // after the form.
    void TearDown() override {
        EXPECT_TRUE(prompts_->boxes.empty()) << "no message box is expected";
        prompts_.reset();
        platform::SetFileDialogAnswerer(nullptr);
        FormTest::TearDown();
        testfiles::RemoveTree(root_);
    }

    HWND PracPath() { return Ctl(Control::txtPracPath); }
    HWND WorkingFolder() { return Ctl(Control::txtWorkingFolder); }

    // As the program's own message loop does it.
    void Pump() {
        // Passing the form's window and accelerators lets keys be translated and dispatched
        // exactly as at run time, including WM_KEYDOWN producing WM_CHAR.
        platform::PumpWaitingMessages(form ? form->hwnd : nullptr, form ? form->accelerators : nullptr);
    }

    // Texts longer than the buffer come back cut; the longest texts checked here stay within it.
    static std::wstring Text(HWND field) {
        wchar_t text[1024] = L"";
        GetWindowTextW(field, text, 1024);
        return text;
    }

    static Selection Sel(HWND field) {
        DWORD start = 0, end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    // A text placed by other code, with the caret at its end.
    void Place(HWND field, const std::wstring& text) {
        SetFocus(field);
        SetWindowTextW(field, text.c_str());
        SendMessageW(field, EM_SETSEL, text.size(), text.size());
    }

    // Characters as the keyboard gives them: the character, then the key's release.
    void Type(HWND field, const std::wstring& text) {
        for (wchar_t ch : text) {
            const SHORT scan = VkKeyScanW(ch);
            // -1 means no key on the layout makes the character (as for 表), so the IME's key code
            // stands in; otherwise the low byte is the virtual key.
            const WPARAM key = scan == -1 ? VK_PROCESSKEY : static_cast<WPARAM>(scan & 0xFF);
            PostMessageW(field, WM_CHAR, ch, 1);
            // lParam with bits 30 and 31 set and a repeat count of 1 marks a release; each
            // character is pumped alone so completion reacts per character.
            PostMessageW(field, WM_KEYUP, key, 0xC0000001);
            Pump();
        }
    }

    // A non-character key; the loop's translation makes the character of Enter or Backspace.
    void Key(HWND field, WPARAM key, bool ctrl = false, bool shift = false) {
        // Ctrl and Shift are faked by setting the high bit in a copy of the keyboard state, which
        // the handler's key-state checks read; the real state is restored afterwards.
        BYTE state[256];
        GetKeyboardState(state);
        BYTE held[256];
        std::copy(std::begin(state), std::end(state), held);
        if (ctrl) held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
        if (shift) held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
        SetKeyboardState(held);
        PostMessageW(field, WM_KEYDOWN, key, 1);
        Pump();
        PostMessageW(field, WM_KEYUP, key, 0xC0000001);
        Pump();
        SetKeyboardState(state);
    }

    // Bit n of the drive mask is drive 'A' + n, so Q is bit 16; letters Q down to E are tried and
    // empty comes back when all are in use.
    static std::wstring MissingDrive() {
        const DWORD drives = GetLogicalDrives();
        for (wchar_t letter = L'Q'; letter > L'D'; --letter)
            if (!(drives & (1u << (letter - L'A')))) return std::wstring(1, letter);
        return {};
    }

    std::wstring root_;
    std::optional<testsupport::RecordedPrompts> prompts_;
};

}  // namespace

// The current folder is set to the root so the typed "ab" is found as a relative folder, and
// restored at the end.
TEST_F(PathFields, DriveLettersAndTwoCharacterFolders) {
    const std::wstring missing = Lower(MissingDrive());
    ASSERT_FALSE(missing.empty());
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryW(root_.c_str());
    struct Case {
        std::wstring typed;
        std::wstring text;
        Selection sel;
    };
    const Case cases[] = {
        {L"c", L"c:\\", {1, 3}},            // the letter keeps its case; ":\" selected
        {L"c:", L"c:\\", {2, 3}},           // the colon replaces the selection and completes again
        {L"c:\\", L"c:\\", {3, 3}},         // a backslash replaces the one selected
        {L"cx", L"cx", {2, 2}},             // any other character replaces ":\"
        {missing, missing, {1, 1}},         // no such drive
        {L"ab", L"ab\\", {2, 3}},           // a folder of two characters in the current folder
    };
    // Each case is typed into both fields from an empty text.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        for (HWND field : {PracPath(), WorkingFolder()}) {
            Place(field, L"");
            Type(field, c.typed);
            EXPECT_EQ(Text(field), c.text) << "case " << i;
            EXPECT_EQ(Sel(field), c.sel) << "case " << i;
        }
    }
    SetCurrentDirectoryW(before);
}

// After "NO" the added "tes.txt" is selected, from base size + 2 to base size + 9, the length of
// "NOtes.txt".
TEST_F(PathFields, PartialNamesCompleteWithTheAddedPartSelected) {
    const std::wstring base = root_ + L"\\";
    HWND field = PracPath();
    Place(field, base);
    Type(field, L"NO");
    EXPECT_EQ(Text(field), base + L"NOtes.txt") << "the typed characters keep their case";
    EXPECT_EQ(Sel(field), (Selection{DWORD(base.size() + 2), DWORD(base.size() + 9)}));

    Type(field, L"x");
    EXPECT_EQ(Text(field), base + L"NOx") << "typing on replaces the selection";

    Key(field, VK_BACK);
    EXPECT_EQ(Text(field), base + L"NO") << "Backspace does not complete";
    Type(field, L"t");
    EXPECT_EQ(Text(field), base + L"NOtes.txt");
    Key(field, VK_DELETE);
    EXPECT_EQ(Text(field), base + L"NOt") << "Delete does not complete";
    Key(field, VK_END);
    EXPECT_EQ(Text(field), base + L"NOt") << "an unchanged text is not completed";

    Key(field, VK_SPACE, true, true);
    EXPECT_FALSE(Text(field) == base + L"NOtes.txt") << "Ctrl+Shift+Space is not the shortcut";
    // The shortcut flag must be back to false whether or not the shortcut was taken.
    EXPECT_FALSE(form->pathFields.ForceCompletion);
    Place(field, base + L"NOt");
    Key(field, VK_DELETE);
    Key(field, VK_SPACE, true);
    EXPECT_EQ(Text(field), base + L"NOtes.txt") << "Ctrl+Space completes and inserts no space";
    EXPECT_EQ(Sel(field), (Selection{DWORD(base.size() + 3), DWORD(base.size() + 9)}));
    EXPECT_FALSE(form->pathFields.ForceCompletion);

    // A character typed in the middle completes the end of the text.
    const std::wstring viewer = base + L"Tolvane Data\\vie";
    Place(field, base + L"Tolvane Data\\ve");
    // The placed text ends "\ve", one shorter than viewer, so the caret at viewer.size() - 2 sits
    // between 'v' and 'e'; typing 'i' makes "vie" and "wer.exe" is added and selected at the end.
    SendMessageW(field, EM_SETSEL, viewer.size() - 2, viewer.size() - 2);
    Type(field, L"i");
    EXPECT_EQ(Text(field), viewer + L"wer.exe");
    EXPECT_EQ(Sel(field), (Selection{DWORD(viewer.size()), DWORD(viewer.size() + 7)}));
}

// Each case places a folder and types a prefix into the field for its kind; an empty expected name
// is read from the file system's own listing.
TEST_F(PathFields, FileAndFolderFieldsOfferTheirKinds) {
    const std::wstring base = root_ + L"\\";
    struct Case {
        std::wstring folder;  // under the root
        std::wstring typed;
        bool foldersOnly;
        std::wstring expected;  // "" : the first of a plain listing
    };
    const Case cases[] = {
        {L"work\\", L"da", false, L""},
        {L"work\\", L"da", true, L"dataset"},
        {L"hid\\", L"se", false, L"secret.txt"},   // hidden
        {L"hid\\", L"sy", true, L"sysfolder"},     // system
        {L"hid\\", L"se", true, L"se"},            // only a file matches
        {L"dots\\", L".c", false, L".c"},          // names beginning with a period are passed over
        {L"dots\\", L".c", true, L".c"},
        {L"Tolvane Data\\", L"表", false, L"表示ソフト"},
        {L"Tolvane Data\\", L"表", true, L"表示ソフト"},
        {L"", L"tolvane", true, L"tolvane Data"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::wstring typedPath = base + c.folder + c.typed;
        std::wstring name = c.expected;
        if (name.empty()) name = FirstListed(typedPath + L"*", c.foldersOnly);
        // A name no longer than the typed part means no completion; e.g. "se" with folders only
        // leaves the text as typed with an empty selection at its end. Otherwise only the
        // characters past the typed prefix are added, so "tolvane" becomes "tolvane Data".
        const std::wstring expected = name.size() <= c.typed.size() ? typedPath : typedPath + name.substr(c.typed.size());
        HWND field = c.foldersOnly ? WorkingFolder() : PracPath();
        Place(field, base + c.folder);
        Type(field, c.typed);
        EXPECT_EQ(Text(field), expected) << "case " << i;
        EXPECT_EQ(Sel(field), (Selection{DWORD(typedPath.size()), DWORD(expected.size())})) << "case " << i;
    }
}

// The short alias is cut just after its '~'; typing that prefix of length k must give the prefix
// followed by the long name from character k on, so the long name completes by length, not by
// matching text. Skipped where the volume keeps no short names.
TEST_F(PathFields, AShortAliasCompletesByLength) {
    const std::wstring longName = L"longfilename document.txt";
    const std::wstring alias = paths::GetFileNamePart(ShortForm(root_ + L"\\" + longName));
    if (alias.empty() || alias == longName) GTEST_SKIP() << "no short names here";
    const std::wstring partial = alias.substr(0, alias.find(L'~') + 1);
    ASSERT_NE(partial.find(L'~'), std::wstring::npos);
    Place(PracPath(), root_ + L"\\");
    Type(PracPath(), partial);
    EXPECT_EQ(Text(PracPath()), root_ + L"\\" + partial + longName.substr(partial.size()));
}

// Enter in the path field rewrites the path and sets the working folder to its folder with a
// trailing backslash; a relative text without a folder sets it to empty.
TEST_F(PathFields, EnterWritesTheStoredFormAndTheWorkingFolder) {
    const std::wstring data = root_ + L"\\Tolvane Data";
    struct Case {
        std::wstring typed;
        std::wstring path;
        std::wstring folder;
    };
    const Case cases[] = {
        {Lower(data + L"\\viewer.exe"), data + L"\\viewer.exe", data + L"\\"},
        {ShortForm(data + L"\\viewer.exe"), data + L"\\viewer.exe", data + L"\\"},
        {Lower(data) + L"\\Missing.EXE", data + L"\\Missing.EXE", data + L"\\"},
        // Nothing typed is lost: what does not exist stays, a relative text stays whole.
        {Lower(root_) + L"\\nofolder\\x.exe", root_ + L"\\nofolder\\x.exe", root_ + L"\\nofolder\\"},
        {L"C:\\nosuch\\dir\\app.exe", L"C:\\nosuch\\dir\\app.exe", L"C:\\nosuch\\dir\\"},
        {L"notepad.exe", L"notepad.exe", L""},
        {L"tolvane data\\viewer.exe", L"tolvane data\\viewer.exe", L"tolvane data\\"},
        {L"", L"", L""},
        // "." and ".." resolved and "/" read as "\\" before the stored form is taken.
        {Lower(data) + L"\\.\\..\\tolvane data\\viewer.exe", data + L"\\viewer.exe", data + L"\\"},
        {Lower(root_) + L"/work/./new/a.exe", root_ + L"\\work\\new\\a.exe", root_ + L"\\work\\new\\"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // "old" is placed first so each case shows the working folder is overwritten, even with an
        // empty text.
        Place(WorkingFolder(), L"old");
        Place(PracPath(), c.typed);
        Key(PracPath(), VK_RETURN);
        EXPECT_EQ(Text(PracPath()), c.path) << "case " << i;
        EXPECT_EQ(Text(WorkingFolder()), c.folder) << "case " << i;
    }
    // The working folder's own Enter leaves its lowercase text untouched.
    Place(WorkingFolder(), Lower(data));
    Key(WorkingFolder(), VK_RETURN);
    EXPECT_EQ(Text(WorkingFolder()), Lower(data)) << "Enter in the working folder does nothing";
}

// Covers an absent drive, a name part of 300 characters, characters not allowed in names and a
// file used as a folder.
TEST_F(PathFields, PathsThatCannotBeListedEndTheCompletionQuietly) {
    const std::wstring missing = MissingDrive();
    const std::wstring cases[] = {
        missing + L":\\abc\\de",
        missing + L":\\ab",
        root_ + L"\\" + std::wstring(300, L'a') + L"\\xy",
        root_ + L"\\" + std::wstring(300, L'a'),
        L"C:\\a<b\\cd",
        L"C:\\a|b\\cd",
        root_ + L"\\notes.txt\\ab",
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (HWND field : {PracPath(), WorkingFolder()}) {
            const std::wstring& text = cases[i];
            // All but the last character is placed, then the last is typed; the field must show
            // exactly what was typed, and TearDown checks no box appeared.
            Place(field, text.substr(0, text.size() - 1));
            Type(field, text.substr(text.size() - 1));
            EXPECT_EQ(Text(field), text) << "case " << i;
        }
    }
}

TEST_F(PathFields, BrowseFillsBothFieldsOrNothing) {
    std::vector<platform::FileDialogCall> calls;
    std::optional<std::wstring> answer;
    // Records each dialog request and answers with the current value, where no value means cancel.
    platform::SetFileDialogAnswerer([&](const platform::FileDialogCall& call) {
        calls.push_back(call);
        return answer;
    });
    HWND button = Ctl(Control::cmdReference);
    Place(PracPath(), L"C:\\start.exe");
    Place(WorkingFolder(), L"C:\\w");
    // The first click is cancelled: the dialog must open on the current path with the executable
    // filter first, and both fields must stay as they were.
    SendMessageW(button, BM_CLICK, 0, 0);
    Pump();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].save);
    EXPECT_EQ(calls[0].startName, L"C:\\start.exe");
    EXPECT_EQ(calls[0].filter.rfind(platform::LoadText(IDS_FILTER_EXE), 0), 0u) << "executables first";
    EXPECT_TRUE(calls[0].title.empty());
    EXPECT_EQ(Text(PracPath()), L"C:\\start.exe") << "cancel changes nothing";
    EXPECT_EQ(Text(WorkingFolder()), L"C:\\w");

    // A lowercase answer must come back in the disk's case, with the working folder set to its
    // folder and a trailing backslash.
    answer = Lower(root_ + L"\\Tolvane Data\\viewer.exe");
    SendMessageW(button, BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Text(PracPath()), root_ + L"\\Tolvane Data\\viewer.exe");
    EXPECT_EQ(Text(WorkingFolder()), root_ + L"\\Tolvane Data\\");
}

TEST_F(PathFields, FocusSelectsTheWholeText) {
    // Focus is first moved to another control so setting it on the field is a real gain of focus,
    // and the caret at 2 must become a selection of all seven characters of "abc def".
    for (Control c : {Control::txtPracPath, Control::txtWorkingFolder, Control::txtArgument}) {
        SetFocus(Ctl(Control::cmdAddition));
        SetWindowTextW(Ctl(c), L"abc def");
        SendMessageW(Ctl(c), EM_SETSEL, 2, 2);
        SetFocus(Ctl(c));
        EXPECT_EQ(Sel(Ctl(c)), (Selection{0, 7}));
    }
}
