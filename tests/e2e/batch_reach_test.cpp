// Batch runs reach what an entry names where the name alone is not enough: a path that only
// Unicode can write (a list of version 110), and the system folder, which a 32-bit program on
// 64-bit Windows sees redirected to the 32-bit one.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/ansi.h"
#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/e2e/driver.h"
#include "tests/test_files.h"
#include "tolvane/launchlist/data_file_codec.h"

namespace launchlist = tolvane::launchlist;
using launchlist::LaunchEntry;

namespace {

const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";

class BatchReach : public testing::Test {
protected:
    void SetUp() override {
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tolvane reach " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        testfiles::RemoveTree(folder_);
        CreateDirectoryW(folder_.c_str(), nullptr);
        probe_ = folder_ + L"PROBE.EXE";
        ASSERT_TRUE(CopyFileW((e2e::TestFolder() + L"\\PROBE.EXE").c_str(), probe_.c_str(), FALSE));
        log_ = folder_ + L"probe.log";
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log_.c_str());
    }

    void TearDown() override {
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        testfiles::RemoveTree(folder_);
    }

    // Writes the list and runs it; the exit code.
    DWORD Run(const std::vector<LaunchEntry>& rows, const std::string& expectedVersion) {
        const launchlist::Encoded encoded = launchlist::EncodeDataFile(rows, false, platform::ToAnsi, 0);
        EXPECT_EQ(encoded.bytes.substr(0, 3), "TV" + expectedVersion);
        const std::wstring list = folder_ + L"list.tvd";
        platform::UniqueFile file(CreateFileW(list.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), encoded.bytes.data(), static_cast<DWORD>(encoded.bytes.size()), &written, nullptr);
        file.reset();
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
        DWORD code = 99;
        if (!tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) {
            const auto shown = e2e::WaitForMessageBox(tolvane.ProcessId(), 0);
            ADD_FAILURE() << "still running; box: " << testing::PrintToString(shown ? shown->text : L"(none)");
        }
        return code;
    }

    std::wstring folder_, probe_, log_;
};

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::wstring SystemWindowsFolder() {
    wchar_t folder[MAX_PATH] = L"";
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

// The 64-bit system folder as this test program reaches it: through the alias from a 32-bit one.
std::wstring NativeSystemFolder() {
    BOOL wow64 = FALSE;
    if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64) return SystemWindowsFolder() + L"\\Sysnative";
    wchar_t folder[MAX_PATH] = L"";
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

}  // namespace

TEST_F(BatchReach, AVersion110ListReachesAUnicodePath) {
    // No code page of the system writes these names: only the list's Unicode texts do.
    const std::wstring place = folder_ + L"Ünï ☃ 東京";
    ASSERT_TRUE(CreateDirectoryW(place.c_str(), nullptr));
    const std::wstring program = place + L"\\PRÖBE ☃.EXE";
    ASSERT_TRUE(CopyFileW(probe_.c_str(), program.c_str(), FALSE));

    EXPECT_EQ(Run({{program, place, L"ärg ☃", launchlist::kNormal, launchlist::kRun}}, "n"), 0u)
        << "'n' is version 110";
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));
    const auto records = e2e::ReadProbeLog(log_);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(EndsWith(records[0].commandLine, L"PRÖBE ☃.EXE\" ärg ☃")) << testing::PrintToString(records[0].commandLine);
    EXPECT_EQ(records[0].currentFolder, place);
}

TEST_F(BatchReach, AnEntryInTheSystemFolderReachesTheNativeOne) {
    // A program and a folder that only the 64-bit system folder holds, as its own tools are.
    const std::wstring name = L"tvnative" + std::to_wstring(GetCurrentProcessId());
    const std::wstring native = NativeSystemFolder();
    ASSERT_TRUE(CopyFileW(probe_.c_str(), (native + L"\\" + name + L".exe").c_str(), FALSE));
    ASSERT_TRUE(CreateDirectoryW((native + L"\\" + name).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    struct Cleanup {
        std::wstring file, folder;
        ~Cleanup() {
            DeleteFileW(file.c_str());
            RemoveDirectoryW(folder.c_str());
        }
    } cleanup{native + L"\\" + name + L".exe", native + L"\\" + name};

    // The user's words: the system folder by its own name.
    const std::wstring system = SystemWindowsFolder() + L"\\System32\\";
    EXPECT_EQ(Run({{system + name + L".exe", L"", L"native program", launchlist::kNormal, launchlist::kRun},
                   {probe_, system + name, L"native folder", launchlist::kNormal, launchlist::kRun}},
                  "d"),
              0u)
        << "'d' is version 100; a failure would end with 1 after its summary";
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 2));
    const auto records = e2e::ReadProbeLog(log_);
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        if (EndsWith(record.commandLine, L" native program")) {
            EXPECT_NE(record.commandLine.find(name + L".exe"), std::wstring::npos);
        } else {
            EXPECT_TRUE(EndsWith(record.commandLine, L" native folder")) << testing::PrintToString(record.commandLine);
            EXPECT_TRUE(EndsWith(record.currentFolder, L"\\" + name)) << testing::PrintToString(record.currentFolder);
        }
    }
}
