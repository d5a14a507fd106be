// What the list's icons ask of an entry, without a window: which path under which key, and what
// the disk and the shell answer for it.
#include <windows.h>
#include <shlwapi.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "platform/unique.h"
#include "tests/test_files.h"
#include "tolvane/shell/entry_lookup.h"

namespace launchlist = tolvane::launchlist;
namespace shell = tolvane::shell;
using shell::LookupKind;

namespace {

const std::wstring kListFolder = L"C:\\tolvane-list\\";

shell::EntryLookup LookupOf(const std::wstring& path, const std::wstring& folder = L"") {
    return shell::LookupOfEntry(launchlist::LaunchEntry{path, folder, L"", launchlist::kNormal, launchlist::kRun},
                                kListFolder);
}

std::wstring WindowsFolder() {
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    return windows;
}

}  // namespace

TEST(EntryLookup, WhatAnEntryAsksIsMadeWholeFromTheListsFolder) {
    struct Case {
        std::wstring path, folder;
        LookupKind kind;
        std::wstring file;  // the path asked about; "" when no file is
        std::wstring name;
        std::wstring folderAsked;
    };
    const Case cases[] = {
        {L"https://example.com/", L"", LookupKind::Url, L"", L"", L""},
        {L"C:\\x\\*.exe", L"work", LookupKind::File, L"", L"", kListFolder + L"work"},
        {L"", L"C:\\w\\sub\\..", LookupKind::File, L"", L"", L"C:\\w"},
        {L"sub\\..\\app.exe", L"", LookupKind::File, kListFolder + L"app.exe", L"", L""},
        {L"app.exe", L"", LookupKind::BareName, kListFolder + L"app.exe", L"app.exe", L""},
        {L"%TOLVANE_LOOKUP%\\app.exe", L"%TOLVANE_LOOKUP%", LookupKind::File, L"C:\\lookup\\app.exe", L"",
         L"C:\\lookup"},
    };
    ASSERT_TRUE(SetEnvironmentVariableW(L"TOLVANE_LOOKUP", L"C:\\lookup"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        const shell::EntryLookup lookup = LookupOf(c.path, c.folder);
        EXPECT_EQ(lookup.kind, c.kind);
        EXPECT_EQ(lookup.path, c.file);
        EXPECT_EQ(lookup.name, c.name);
        EXPECT_EQ(lookup.folder, c.folderAsked);
        EXPECT_EQ(lookup.fileKey.empty(), c.file.empty() && c.kind != LookupKind::Url);
        EXPECT_EQ(lookup.folderKey, c.folderAsked);
    }
    SetEnvironmentVariableW(L"TOLVANE_LOOKUP", nullptr);
}

// Entries share an answer exactly when they ask the same thing.
TEST(EntryLookup, EntriesShareAKeyWhenTheyAskTheSame) {
    const std::wstring whole = kListFolder + L"app.exe";
    EXPECT_EQ(LookupOf(L"https://example.com/").fileKey, LookupOf(L"mailto:someone@example.com").fileKey);
    EXPECT_EQ(LookupOf(L"sub\\..\\app.exe").fileKey, LookupOf(whole).fileKey);
    // A bare name is searched for when the list's folder lacks it; the whole path is not.
    EXPECT_NE(LookupOf(L"app.exe").fileKey, LookupOf(whole).fileKey);
    EXPECT_NE(LookupOf(L"app.exe").fileKey, LookupOf(L"https://example.com/").fileKey);
}

TEST(EntryLookup, PathsAreAskedOfTheDiskAndTheShell) {
    const platform::ComApartment com;
    const std::wstring windows = WindowsFolder();
    struct Case {
        LookupKind kind;
        std::wstring path, name;
        bool missing, icon;
    };
    const Case cases[] = {
        {LookupKind::Url, L"", L"", false, true},
        {LookupKind::Folder, windows, L"", false, false},
        {LookupKind::Folder, L"C:\\tolvane-nosuch-folder", L"", true, false},
        {LookupKind::Folder, windows + L"\\notepad.exe", L"", true, false},
        {LookupKind::File, windows + L"\\notepad.exe", L"", false, true},
        {LookupKind::File, windows, L"", false, true},
        {LookupKind::File, L"C:\\tolvane-nosuch\\notepad.exe", L"notepad.exe", true, false},
        {LookupKind::BareName, L"C:\\tolvane-nosuch\\notepad.exe", L"notepad.exe", false, true},
        {LookupKind::BareName, L"C:\\tolvane-nosuch\\tolvane-nosuch.exe", L"tolvane-nosuch.exe", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path + L" " + c.name));
        const shell::PathFacts facts = shell::LookUpPath(c.kind, c.path, c.name);
        EXPECT_EQ(facts.missing, c.missing);
        EXPECT_EQ(static_cast<bool>(facts.icon), c.icon);
        EXPECT_EQ(facts.systemImage >= 0, c.icon);
    }
}

// The program whose window "現在の位置を使う" looks for: the one a run of the entry would start.
TEST(EntryLookup, TheProgramOfAnEntryIsTheOneARunStarts) {
    const platform::ComApartment com;
    const std::wstring windows = WindowsFolder();
    wchar_t own[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    const std::wstring document = testfiles::TempPath(L"tolvane program of entry.txt");
    testfiles::WriteBytes(document, "text");
    struct Case {
        std::wstring path, folder;
        std::wstring programName;  // the file name of the program found; "" for none
    };
    const Case cases[] = {
        {own, L"", PathFindFileNameW(own)},
        // A working folder that is not there fails a start, but changes nothing of its program.
        {own, L"C:\\tolvane-nosuch-folder", PathFindFileNameW(own)},
        {L"notepad", L"", L"notepad.exe"},  // a bare name, where the search path has it
        {document, L"", L"notepad.exe"},    // a document: the program its type opens it with
        {L"https://example.com/", L"", L""},
        {windows, L"", L""},
        {L"C:\\tolvane-nosuch\\app.exe", L"", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        const std::wstring program = shell::ProgramOfEntry(
            launchlist::LaunchEntry{c.path, c.folder, L"", launchlist::kNormal, launchlist::kRun}, kListFolder);
        EXPECT_EQ(_wcsicmp(PathFindFileNameW(program.c_str()), c.programName.c_str()), 0) << testing::PrintToString(program);
        EXPECT_TRUE(program.empty() || program.find(L'\\') != std::wstring::npos) << "a whole path";
    }
    DeleteFileW(document.c_str());
}
